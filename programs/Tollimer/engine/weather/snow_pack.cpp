/*
 * Carries a snow pack through one weather step and returns the water released, rain included.
 * process_day() first sorts the precipitation into ice or rain and then calls melt(), which has a
 * version driven by temperature alone and one driven by an energy balance. The second collects the
 * weather into one record for melt_with(), which does the computation. The ice and liquid stores
 * persist between calls, so each step starts from what the last one left.
 */
#include "programs/Tollimer/engine/weather/snow_pack.h"

#include <algorithm>
#include <cmath>

#include "programs/Tollimer/engine/weather/weather_base.h"

namespace Tollimer {

double Snow_pack_base::process_day() {
  snowed_today = false;
  const double precipitation = weather.get_precipitation_m();
  const double temperature = weather.get_air_temperature_avg();
  double rain = precipitation;
  if (is_snowfall(temperature)) {
    outflow = 0.0;
    ice_water_equivalent += precipitation;
    // Traces up to 1e-7 m are still stored, but do not count as a day with snow.
    if (precipitation > 1e-7) snowed_today = true;
    // The snowfall is already in the ice store; left in rain as well, it would be counted twice.
    rain = 0.0;
  }
  return melt(temperature, rain);
}

double Snow_pack_temperature_based::melt(double air_temperature, double rain) {
  // At 5 °C the potential melt is 4 · 0.0025 = 0.010 m. A pack holding 0.004 m then empties and
  // releases 0.004 m plus the rain.
  const double potential = air_temperature >= 1.0 ? (air_temperature - 1.0) * 0.0025 : 0.0;
  outflow = potential;
  const double stored = get_stored_water();
  if (stored <= 0.0) {
    outflow = 0.0;
  } else if (stored > potential) {
    ice_water_equivalent -= potential;
  } else {
    outflow = stored;
    liquid_water = 0.0;
    ice_water_equivalent = 0.0;
  }
  return outflow + rain;
}

// The temperature argument is ignored, because the balance reads its weather directly; q_max and
// q_min only receive codes that are not used further.
double Snow_pack_energy_based::melt(double, double rain) {
  int32_t q_max = 0, q_min = 0;
  const double dew_point =
      (weather.get_dew_point_temperature_max(q_max) + weather.get_dew_point_temperature_min(q_min)) / 2.0;
  // The values are matched by position, so their order must follow that of Step_weather.
  const Step_weather w{weather.get_air_temperature_avg(),
                       weather.get_solar_radiation(),
                       dew_point,
                       weather.get_aerodynamic_resistance(),
                       static_cast<double>(weather.get_time_step_seconds()),
                       weather.get_solar_elevation_rad(),
                       weather.get_albedo(),
                       weather.get_sky_emissivity()};
  return melt_with(w, rain);
}

double Snow_pack_energy_based::melt_with(const Step_weather &w, double rain) {
  const double L = liquid_water;
  const double I = ice_water_equivalent;
  const double S = L + I;
  // Without a pack the rain passes straight through; this also keeps S from being 0 in the
  // division below.
  if (S <= 0.0) return rain;
  const double r = w.resistance / w.time_step;
  const double beta = std::atan(slope / 100.0);
  const double psi = aspect * 0.017453293;
  double incidence =
      std::cos(beta) * std::sin(w.solar_elevation) + std::sin(beta) * std::cos(w.solar_elevation) * std::cos(psi);
  // A slope turned away from the sun gives a negative value, which counts as no radiation. On
  // level ground incidence equals the sine of the elevation, so the radiation is not changed by
  // the slope.
  if (incidence <= 0.0) incidence = 0.0;
  const double ice_share = std::fabs(S) < 1e-6 ? 97.0 : I / S * 100.0;
  const double canopy_factor = under_canopy ? 0.25 : 1.0;
  // With the sun at or below the horizon at noon (polar night) no shortwave
  // radiation reaches the pack.
  const double sin_elevation = std::sin(w.solar_elevation);
  const double on_slope =
      sin_elevation > 0.0 ? w.solar_radiation * 1000.0 * canopy_factor * incidence / sin_elevation : 0.0;
  Qs = (1.0 - w.albedo) * on_slope;
  const double emissivity = under_canopy ? 0.9 : std::max(w.sky_emissivity, 0.76);
  const double air_kelvin = w.air_temperature + 273.15;
  const double snow_kelvin = 273.15;
  Ql = w.time_step * 5.67e-8 * 0.001 * (emissivity * std::pow(air_kelvin, 4) - 0.97 * std::pow(snow_kelvin, 4));
  // A dew point of 0 °C gives about 0.611 kPa and a density near 0.00485, so the latent heat below
  // almost vanishes there.
  const double vapor_pressure = std::exp((16.78 * w.dew_point - 116.9) / (w.dew_point + 237.3));
  const double vapor_density = vapor_pressure / (w.dew_point + 273.15) / 0.4615;
  Qe = (vapor_density - 0.0048) * 2500.0 / r;
  Qh = 1.0 * 1.29 * (w.air_temperature - 0.0) / r;
  // The last factor is 1/86400, so a step of a whole day receives 173 and shorter steps their
  // share.
  Qg = w.time_step * 173.0 * 1.1574074074074073e-05;
  Qr = 4.2 * rain * 1000.0 * (w.air_temperature - get_snow_threshold_temperature());
  const double Q = Qs + Ql + Qe + Qh + Qr + Qg;
  const double potential = Q / (916.0 * 335.0 * ice_share / 100.0);
  const double M = potential >= 0.0 ? potential : 0.0;
  // Uses the snow temperature from before this step, which is replaced only after the balance. At
  // -5 °C a pack of 0.1 m could refreeze about 0.0031 m.
  const double refreeze_capacity = -snow_temperature * S * 2.1 / 335.0;
  const double C = refreeze_capacity > 0.0 ? refreeze_capacity : 0.0;
  const double F = std::min(L, C);
  const double W = std::min({M + rain, L + rain, std::max(0.0, C + F)});
  const double V = std::max(0.0, M - W);
  const double new_ice = std::max(0.0, std::min(F + W, L + rain) + I - V);
  // The pack holds liquid up to 3% of its content before the step, 0.003 m for 0.1 m; the excess
  // leaves through the balance returned below.
  const double new_liquid = new_ice < 1e-7 ? 0.0 : std::min(std::max(0.0, L + rain + V - F - W), 0.03 * S);
  ice_water_equivalent = new_ice;
  liquid_water = new_liquid;
  snow_temperature = w.dew_point < 0.0 ? w.dew_point : 0.0;
  // What is not stored flows out: with S = 0.1, rain 0.005, ice 0.09 and liquid 0.002 the pack
  // loses 0.008 and 0.013 m is returned.
  return std::max(0.0, rain - (new_liquid + new_ice - S));
}

}  // namespace Tollimer
