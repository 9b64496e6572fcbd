/*
 * Estimates a day's grass evapotranspiration with several models and picks one of them as the
 * result. reset() opens the day: it forgets the kept estimates and computes the terms the models
 * share. Each kept model then first asks recall() for today's estimate, and otherwise computes it
 * and hands it to keep(), which stores value, quality and a bit in computed. Changed weather
 * therefore has no effect on a model already computed until the next reset().
 * ET_Reference_calculator::update() drives this once per call, falling back from model to model by
 * quality.
 */
#include "common/biometeorology/reference_evapotranspiration_model_set.h"

#include <algorithm>
#include <cmath>

#include "common/weather/weather_provider.h"
#include "orvex/units/units_codes.h"

namespace {

constexpr double specific_heat_of_air = 0.001013;  // MJ kg-1 °C-1
constexpr double canopy_resistance = 0.00081;      // day/m: 70 s/m of the grass reference
constexpr double grass_height = 0.12;              // m
constexpr int32_t not_valid = 128;

// A division that answers 0 instead of an infinity or a NaN.
double ratio(double numerator, double denominator) {
  // Only the denominator is checked; a numerator that is not finite passes through and is caught
  // by keep().
  return (denominator != 0.0 && std::isfinite(denominator)) ? numerator / denominator : 0.0;
}

// 0 for a value that is not a finite number.
double finite_or_zero(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

// Binds to the provider's own elements instead of copying them, so the set works on whatever the
// provider holds at the time of a call.
Reference_evapotranspiration_model_set::Reference_evapotranspiration_model_set(float elevation,
                                                                               const double *day_length,
                                                                               Weather_provider &weather,
                                                                               bool advection_adjusted_)
    : ET_Reference_common(elevation, day_length, weather.aerodynamics, weather.extraterrestrial_radiation,
                          weather.air_temperature_max, weather.air_temperature_min, weather.atmospheric_pressure,
                          weather.vapor_pressure_actual, weather.solar_radiation,
                          weather.vapor_pressure_saturation_slope, weather.latent_heat_vaporization,
                          weather.psychrometric_constant),
      temperature_average(weather.air_temperature_avg),
      wind(weather.wind_speed),
      vapor_pressure_deficit(weather.vapor_pressure_deficit_fullday),
      advection_adjusted(advection_adjusted_) {}

// The order matters. The models read slope, latent heat and psychrometric constant through plain
// getters that do not refresh them, so the updates here must come first, and radiation_term needs
// both the net radiation and the updated slope. The result is only a report: the terms are
// computed even when it is false.
bool Reference_evapotranspiration_model_set::reset() {
  for (Evapotranspiration_parameter &estimate : estimates) estimate.invalidate(true);
  computed = 0;
  wind_speed_2m = wind.get_adjusted_m_per_s();
  soil_heat_flux = 0.0;
  net_radiation_day = calc_net_radiation(false);
  latent_heat.update();
  slope.update();
  psychrometric_constant.update();
  // With Δ 0.122 and Rn 13.28 this is about 1.62. Priestley-Taylor and ASCE read this product,
  // while both Penman-Monteith forms use net_radiation_day directly.
  radiation_term = slope_value() * (net_radiation_day - soil_heat_flux);
  VPD = vapor_pressure_deficit.get_value_updating();
  return temperature_max.is_valid() && temperature_min.is_valid() && solar_radiation.is_valid() && wind.is_valid() &&
         vapor_pressure_deficit.is_valid();
}

// On false, quality and value are left untouched. is_computed() also rejects numbers beyond the
// array, so the indexing after it stays in range.
bool Reference_evapotranspiration_model_set::recall(uint8_t model, ORVEX::Quality &quality, double &value) const {
  if (!is_computed(model)) return false;
  quality.set_code(estimates[model].get_code());
  value = estimates[model].get_amount();
  return true;
}

// The caller must pass a model below ET_model_count, as nothing is checked here. A value that is
// not finite is kept as 0 and still counts as computed, so it is not tried again that day.
double Reference_evapotranspiration_model_set::keep(uint8_t model, double value, int32_t quality_code,
                                                    ORVEX::Quality &quality) {
  value = finite_or_zero(value);
  estimates[model].set_qualified(value, quality_code);
  // The shift yields an unsigned int, hence the cast back; the highest model, 13, sets bit 8192
  // and fits the 16 bits.
  computed = static_cast<uint16_t>(computed | (1u << model));
  quality.set_code(quality_code);
  return value;
}

// A higher code is a worse one, so a single poor input decides the quality of the whole estimate.
int32_t Reference_evapotranspiration_model_set::estimated_from(
    std::initializer_list<const ORVEX::Quality *> inputs) const {
  int32_t worst = 0;
  for (const ORVEX::Quality *input : inputs) worst = std::max(worst, input->get_code());
  return ORVEX::derived_quality(worst, 4);
}

double Reference_evapotranspiration_model_set::average_temperature() {
  return temperature_average.get_value_updating();
}

// Only reads what is stored and never starts a computation; a number outside the array answers 0.
double Reference_evapotranspiration_model_set::get_estimate_mm(uint8_t model) const {
  return model < ET_model_count ? estimates[model].get_amount() : 0.0;
}

double Reference_evapotranspiration_model_set::get_estimate_m(uint8_t model) const {
  return get_estimate_mm(model) * 0.001;
}

double Reference_evapotranspiration_model_set::calc_priestley_taylor(ORVEX::Quality &quality) {
  double value = 0.0;
  if (recall(priestley_taylor, quality, value)) return value;
  double alpha = priestley_taylor_alpha;
  // The adjusted alpha joins the default one without a jump: a deficit of 1 kPa gives 1.26, and 2
  // kPa gives 1.52. Above 1 kPa it replaces priestley_taylor_alpha altogether.
  if (VPD > 1.0 && advection_adjusted) alpha = VPD * (1.26 - 1.0) + 1.0;
  const double estimate = ratio(ratio(alpha * radiation_term, slope_value() + gamma_value()), lambda_value());
  // The floor of 0.05 mm covers days with a net loss of energy. The quality is the deficit's own
  // code, passed on without a derivation step.
  return keep(priestley_taylor, std::max(estimate, 0.05), vapor_pressure_deficit.get_code(), quality);
}

double Reference_evapotranspiration_model_set::calc_penman_monteith(ORVEX::Quality &quality) {
  double value = 0.0;
  if (recall(penman_monteith, quality, value)) return value;
  const double ra = aerodynamics.calc_resistance_grass(grass_height, true, ORVEX::units_code::day);
  aerodynamic_resistance_daily = ra;
  slope_plus_psychrometric_resistance.update();
  const double D = slope_plus_psychrometric_resistance.get_amount();
  const double density = calc_air_density(average_temperature() + 273.15);
  const double lambda = lambda_value();
  // Radiation part plus aerodynamic part, each divided by D and by the latent heat to give mm. On
  // the FAO-56 example day that is about 2.81 + 1.06 = 3.87 mm. The nested ratio() calls drop just
  // the part whose divisor is 0, so a zero ra still leaves the radiation part.
  const double estimate = ratio(ratio(slope_value() * net_radiation_day, D), lambda) +
                          ratio(ratio(ratio(VPD * density * specific_heat_of_air, ra), D), lambda);
  const int32_t code =
      estimated_from({&vapor_pressure_deficit, &wind, &solar_radiation, &temperature_min, &temperature_max});
  return keep(penman_monteith, estimate, code, quality);
}

double Reference_evapotranspiration_model_set::calc_hargreaves(ORVEX::Quality &quality) {
  double value = 0.0;
  if (recall(hargreaves, quality, value)) return value;
  // A maximum below the minimum has no range.
  const double range = std::max(temperature_max.get_amount() - temperature_min.get_amount(), 0.0);
  // The factor 0.408 turns MJ/m2 into mm of water. For 16.9 °C on average, a range of 9.2 °C and
  // Ra 41.09 the estimate is 4.06 mm.
  const double estimate = 0.0023 * (average_temperature() + 17.8) * std::sqrt(range) * extraterrestrial_today() * 0.408;
  return keep(hargreaves, estimate, estimated_from({&temperature_max, &temperature_min}), quality);
}

double Reference_evapotranspiration_model_set::calc_hargreaves_adjusted(ORVEX::Quality &quality) {
  double value = 0.0;
  if (recall(hargreaves_adjusted, quality, value)) return value;
  // Without a calibration the answer is 0 with code 191, and it is kept like any estimate. Set the
  // coefficients and the flag before the first call of the day.
  if (!hargreaves_calibrated) return keep(hargreaves_adjusted, 0.0, 191, quality);
  ORVEX::Quality_clad hargreaves_quality(191);
  const double estimate = calc_hargreaves(hargreaves_quality) * hargreaves_slope + hargreaves_intercept;
  return keep(hargreaves_adjusted, estimate, hargreaves_quality.get_code(), quality);
}

double Reference_evapotranspiration_model_set::calc_penman_monteith_FAO56(ORVEX::Quality &quality) {
  double value = 0.0;
  if (recall(penman_monteith_FAO56, quality, value)) return value;
  const double Rs = solar_radiation.get_amount();
  const double Ra = extraterrestrial_today();
  const double ea = std::max(vapor_pressure_actual.get_value_updating(), 0.0);
  // Without extraterrestrial radiation (polar night) the sky counts as clear.
  const double cloudiness = Ra > 0.0 ? 1.35 * Rs / (0.75 * Ra) - 0.35 : 1.0;
  // Overwrites the net radiation from reset(), which calc_penman_monteith() also reads, so the
  // order of the two calls can change that model's result. Here the clear sky is 0.75 Ra without
  // the elevation term and the cloudiness is not limited to [0, 1].
  net_radiation_day = Rs * (1.0 - 0.23) - calc_mean_blackbody_emission() * cloudiness * (0.34 - 0.14 * std::sqrt(ea));
  const double ra = aerodynamics.calc_resistance_grass(grass_height, true, ORVEX::units_code::day);
  aerodynamic_resistance_FAO56 = ra;
  const double P = atmospheric_pressure.get_value_updating();
  const double lambda = lambda_value();
  const double gamma = ratio(specific_heat_of_air * P, 0.622 * lambda);
  const double N = slope_value() + gamma * (1.0 + ratio(canopy_resistance, ra));
  const double T = average_temperature();
  const double aerodynamic =
      ratio(ratio(ratio(specific_heat_of_air * ratio(3.486 * P, (T + 273.0) * 1.01) * VPD, ra), N), lambda);
  const double radiation = ratio(ratio(slope_value() * net_radiation_day, N), lambda);
  const int32_t code =
      estimated_from({&vapor_pressure_actual, &wind, &solar_radiation, &temperature_min, &temperature_max});
  return keep(penman_monteith_FAO56, aerodynamic + radiation, code, quality);
}

// Each part is switched by its bit while the denominator stays the same, so the two calls in
// get_ASCE_ratio() differ only in the numerator: with A 0.661 and B 0.252 the ratio is 1.38.
double Reference_evapotranspiration_model_set::calc_ASCE(ORVEX::Quality &quality, uint8_t terms, double Cn, double Cd) {
  const double TK = average_temperature() + 273.15;
  const double gamma = gamma_value();
  const double A = (terms & 1) ? 0.408 * radiation_term : 0.0;
  const double B = (terms & 2) ? gamma * ratio(Cn, TK) * wind_speed_2m * VPD : 0.0;
  const double result = ratio(A + B, slope_value() + gamma * (1.0 + Cd * wind_speed_2m));
  quality.set_code(
      estimated_from({&vapor_pressure_deficit, &wind, &solar_radiation, &temperature_min, &temperature_max}));
  return result;
}

double Reference_evapotranspiration_model_set::get_ASCE_ratio(ORVEX::Quality &quality) {
  const double full = calc_ASCE(quality, 3, 900.0, 0.34);
  return ratio(full, calc_ASCE(quality, 1, 900.0, 0.34));
}

void Reference_evapotranspiration_model_set::write_header(std::ostream &stream) const {
  ET_Reference_common::write_header(stream);
  stream << "WindSp\t"
         << "Tavg\t"
         << "VPDfullday\t"
         << "SlopeVPSat\t"
         << "Pschro\t"
         << "LatentHeatVap\t"
         << "aeroresist\t"
         << "ETref\t";
}

void Reference_evapotranspiration_model_set::write_values(std::ostream &stream) {
  ORVEX::Quality_clad quality(191);
  // Computed before anything is printed, because it fills the resistance column. The net radiation
  // column still shows the value from calc_net_radiation(), not this model's own.
  const double fao56 = calc_penman_monteith_FAO56(quality);
  ET_Reference_common::write_values(stream);
  stream << wind_speed_2m << '\t' << temperature_average.get_amount() << '\t' << VPD << '\t' << slope_value() << '\t'
         << gamma_value() << '\t' << lambda_value() << '\t' << aerodynamic_resistance_FAO56 << '\t' << fao56 << '\t';
}

ET_Reference_calculator::ET_Reference_calculator(float elevation, const double *day_length, Weather_provider &weather)
    : model_set(elevation, day_length, weather, true) {}

int32_t ET_Reference_calculator::update() {
  static ORVEX::Quality_clad working_quality(191);
  // The answer of reset() is not needed: each model reports a quality of its own, and that decides
  // the fallback.
  model_set.reset();
  double value = model_set.calc_penman_monteith(working_quality);
  bool valid = working_quality.is_valid();
  if (!valid) {
    ORVEX::Quality_clad fallback_quality(get_code());
    value = model_set.calc_hargreaves_adjusted(fallback_quality);
    // Reached only when the calibrated Hargreaves is not valid, which includes the uncalibrated
    // case with its code 191.
    if (!fallback_quality.is_valid()) value = model_set.calc_priestley_taylor(fallback_quality);
    valid = fallback_quality.is_valid();
  }
  // Only an estimate from valid inputs counts as calculated.
  working_quality.set_code(valid && std::isfinite(value) ? 1 : not_valid);
  // The models work in mm, this element in metres. The amount is stored even when the code says
  // not valid, but it is always finite.
  set_qualified(finite_or_zero(value) * 0.001, working_quality);
  return working_quality.get_code();
}
