/*
 * Estimates the day's greatest vapour pressure deficit in three ways and keeps the best. update()
 * tries the air temperature range, the minimum humidity and the maximum dew point in turn; each
 * estimate returns kPa and sets a quality code, by which update_qualified() decides whether the
 * stored deficit gives way. Humidity and dew point derive by 1 and so beat the range, which
 * derives by 6, when the inputs are equally good. Only the range estimate uses the coefficients,
 * so it counts only after set_parameters().
 */
#include "common/weather/vapor_pressure_deficit_max_calculator.h"

#include "common/weather/weather_element.h"
#include "orvex/chronometry/is_approximately.h"

#include <algorithm>

using namespace weather_element;
using physics::saturation_vapor_pressure_over_water;
using physics::Vapor_pressure_interface;

namespace {

// Caps the range estimate only; the humidity and dew point estimates are returned without it.
constexpr double greatest_range_deficit = 7.0;  // kPa
constexpr float default_aridity_factor = 0.03f;
constexpr float coefficient_tolerance = 1e-5f;

bool is_near(float value, float target) { return ORVEX::is_approximately(value, target, coefficient_tolerance); }

}  // namespace

void Vapor_pressure_deficit_max_calculator::Parameters::reset() {
  aridity_factor = 0.0f;
  VPDmax_slope = 1.0f;
  VPDmax_intercept = 0.0f;
  VPDmax_adj.set_amount(0.0);
  VPDavg_seasonal_fullday_observed.set_amount(0.0);
  RHavg_seasonal_observed.set_amount(0.0);
}

// The observed values get their codes first, because the adjustment is derived from the humidity
// only when that code is valid. A humidity of 60 % gives 0.0134 · 60 + 0.1587 = 0.9627.
void Vapor_pressure_deficit_max_calculator::Parameters::complete() {
  for (VD::Parameter_float64 *observed : {&VPDavg_seasonal_fullday_observed, &RHavg_seasonal_observed})
    observed->set_code(ORVEX::is_approximately(observed->get(), 0.0, 1e-7) ? missing_code : 0);
  if (!ORVEX::is_approximately(VPDmax_adj.get(), 0.0, 1e-7))
    VPDmax_adj.set_code(0);
  else if (RHavg_seasonal_observed.is_valid())
    VPDmax_adj.set_qualified(0.0134 * RHavg_seasonal_observed.get() + 0.1587, 1);
  else
    VPDmax_adj.set_qualified(1.0, missing_code);
}

Vapor_pressure_deficit_max_calculator::Vapor_pressure_deficit_max_calculator(
    VD::Parameter_float64 *dew_point_temperature_max_, VD::Parameter_float64 *relative_humidity_min_,
    VD::Parameter_float64 *air_temperature_max_, VD::Parameter_float64 *air_temperature_min_)
    : Vapor_pressure_parameter(dew_point_temperature_max_, relative_humidity_min_, air_temperature_max_,
                               air_temperature_min_) {}

// Only the pointer is kept, so the parameters must live as long as they are in use here. With null
// the range estimate reports missing.
void Vapor_pressure_deficit_max_calculator::set_parameters(Parameters *parameters_) { parameters = parameters_; }

// Works back from the deficit: the same temperature passed as both extremes gives e° at that
// temperature, and the deficit is taken off it.
double Vapor_pressure_deficit_max_calculator::actual_vapor_pressure(bool over_water) {
  const double t = read(air_temperature_max);
  return Vapor_pressure_interface::calc_saturation_vapor_pressure(t, t, over_water) - get_value_updating();
}

int32_t Vapor_pressure_deficit_max_calculator::update() {
  // The estimates bring their inputs up to date, and an input may ask for this deficit in turn;
  // such a nested call ends here with the present code.
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);

  ORVEX::Quality_clad from_range(not_determined_code);
  const double range_estimate = estimate_from_temperature_range(from_range);
  update_qualified(range_estimate, from_range, false);

  // Stored as a qualified update too, so that a deficit of better quality
  // (a measured one from the database) is not replaced by the estimate.
  ORVEX::Quality_clad from_humidity(not_determined_code);
  // Runs before the validity check, since it is this call that brings the humidity up to date.
  const double humidity_estimate = estimate_from_relative_humidity_min(from_humidity);
  if (relative_humidity_min != nullptr && relative_humidity_min->is_valid())
    update_qualified(humidity_estimate, from_humidity, false);

  ORVEX::Quality_clad from_dew_point(not_determined_code);
  const double dew_point_estimate = estimate_from_dew_point(from_dew_point);
  // Needs no check of its own: a dew point that is not valid arrives as 0 with not_valid_code,
  // which does not displace a valid deficit.
  update_qualified(dew_point_estimate, from_dew_point, false);
  return get_code();
}

double Vapor_pressure_deficit_max_calculator::estimate_from_temperature_range(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  double deficit = 0.0;
  if (air_temperature_max == nullptr || air_temperature_min == nullptr || parameters == nullptr)
    quality.set_code(missing_code);
  else {
    const double t_max = air_temperature_max->get_value_updating();
    const double t_min = air_temperature_min->get_value_updating();
    // The codes are taken after the values, because get_value_updating() can change them.
    int32_t combined = worse_code(air_temperature_max->get_code(), air_temperature_min->get_code());
    if (is_valid_code(combined)) {
      const double range = saturation_vapor_pressure_over_water(t_max) - saturation_vapor_pressure_over_water(t_min);
      const float aridity = parameters->aridity_factor;
      // The initial 0.03 counts as no aridity factor, just as 0 and 1 do. A factor that is set
      // takes precedence, and VPDmax_adj is then left out.
      const bool aridity_set =
          !is_near(aridity, default_aridity_factor) && !is_near(aridity, 0.0f) && !is_near(aridity, 1.0f);
      const double adjustment = parameters->VPDmax_adj.get();
      if (aridity_set) {
        // With a factor of 0.1 and a range of 2.54 kPa the denominator is 0.746 and the deficit
        // 3.40 kPa.
        const double denominator = 1.0 - aridity * range;
        // At or beyond the pole of the formula the deficit is at its limit.
        deficit = denominator > 1e-6 ? range / denominator : greatest_range_deficit;
        combined = 1;
      } else if (parameters->VPDmax_adj.is_valid() && !ORVEX::is_approximately(adjustment, 0.0, 1e-7))
        deficit = range / adjustment;
      else
        deficit = range;
      // The intercept counts only together with a slope other than 1. Code 1 then makes the final
      // quality 0x16.
      if (!is_near(parameters->VPDmax_slope, 1.0f)) {
        deficit = deficit * parameters->VPDmax_slope + parameters->VPDmax_intercept;
        combined = 1;
      }
      quality.set_code(ORVEX::derived_quality(combined, 6));
    }
  }
  // A minimum temperature above the maximum gives a negative range, which becomes 0 here.
  return std::clamp(deficit, 0.0, greatest_range_deficit);
}

double Vapor_pressure_deficit_max_calculator::estimate_from_relative_humidity_min(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (air_temperature_max == nullptr || relative_humidity_min == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  const double humidity = relative_humidity_min->get_value_updating();
  if (!relative_humidity_min->is_valid()) return 0.0;
  const double t_max = air_temperature_max->get_value_updating();
  const int32_t combined = worse_code(relative_humidity_min->get_code(), air_temperature_max->get_code());
  if (!is_valid_code(combined)) return 0.0;
  quality.set_code(ORVEX::derived_quality(combined, 1));
  // For 40 % at 30 °C this is 0.6 · 4.24 = 2.55 kPa.
  return (1.0 - humidity / 100.0) * saturation_vapor_pressure_over_water(t_max);
}

double Vapor_pressure_deficit_max_calculator::estimate_from_dew_point(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (air_temperature_max == nullptr || dew_point_temperature_max == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  const double t_max = air_temperature_max->get_value_updating();
  const double dew_point = dew_point_temperature_max->get_value_updating();
  const int32_t combined = worse_code(air_temperature_max->get_code(), dew_point_temperature_max->get_code());
  if (!is_valid_code(combined)) {
    quality.set_code(not_valid_code);
    return 0.0;
  }
  quality.set_code(ORVEX::derived_quality(combined, 1));
  return saturation_vapor_pressure_over_water(t_max) - saturation_vapor_pressure_over_water(dew_point);
}
