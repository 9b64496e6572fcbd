/*
 * Computes a day's reference evapotranspiration from the weather object by the methods that the
 * model selects. update() clears the former results, joins the input qualities into one code, and
 * then derives radiation, slope, psychrometric constant and resistance, on which the
 * Penman–Monteith formula rests. Hargreaves follows and feeds its adjusted form. The intermediate
 * values stay in members, so resistance_denominator() can be used afterwards.
 */
#include "programs/Tollimer/engine/weather/reference_et.h"

#include <algorithm>
#include <cmath>

#include "programs/Tollimer/engine/weather/weather_base.h"

namespace Tollimer {

namespace wq = weather_quality;

double ET_common::net_longwave_radiation(bool with_elevation) {
  const double maximum = weather_interface.get_air_temperature_max() + 273.15;
  const double minimum = weather_interface.get_air_temperature_min() + 273.15;
  // A negative vapor pressure would turn the square root below into NaN.
  const double actual = std::max(weather_interface.get_vapor_pressure_actual(), 0.0);
  const double extraterrestrial = weather_interface.get_extraterrestrial_radiation();
  // The elevation adds 0.00002 per metre: at 500 m the share of the extraterrestrial radiation is
  // 0.76 instead of 0.75.
  const double clear_sky =
      (with_elevation ? 0.75 + 2e-5 * weather_interface.get_elevation_m() : 0.75) * extraterrestrial;
  return 4.903e-9 * (std::pow(maximum, 4) + std::pow(minimum, 4)) / 2.0 * (0.34 - 0.14 * std::sqrt(actual)) *
         weather_interface.get_cloudiness_factor(clear_sky);
}

double ET_common::calc_net_radiation() {
  net_longwave = net_longwave_radiation(true);
  net_radiation = weather_interface.get_net_shortwave_radiation(0.23) - net_longwave;
  return net_radiation;
}

Reference_ET_FAO::Reference_ET_FAO(Weather_base &weather_, uint8_t model_)
    : ET_common(weather_), weather(weather_), model(model_) {}

// Uses the slope, constant and resistance left by the last update(), so it has no meaningful
// result before the first one.
double Reference_ET_FAO::resistance_denominator(double r) const {
  return slope + psychrometric_constant * (1.0 + r / aerodynamic_resistance);
}

void Reference_ET_FAO::update() {
  results.fill(0.0);
  qualities.fill(wq::undetermined);
  // The lower code of the two humidity sources is taken, so either can suffice, whereas the max
  // below lets the highest code among the inputs decide.
  const int32_t humidity =
      std::min(weather.get_relative_humidity_max_quality(), weather.get_vapor_pressure_deficit_fullday_quality());
  int32_t q = std::max({weather.get_air_temperature_max_quality(), weather.get_air_temperature_min_quality(),
                        weather.get_solar_radiation_quality(), weather.get_wind_speed_quality(), humidity});
  if (wq::is_valid(q)) q = wq::derived(wq::estimated, q);
  const double T = weather.get_air_temperature_avg();
  air_temperature_mean = T;
  calc_net_radiation();
  slope = saturation_vapor_pressure_slope(T);
  // At 20 °C this gives about 2.454 MJ/kg, and with a pressure of 101.3 kPa the constant below
  // becomes about 0.0672 kPa/°C.
  latent_heat = 2.501 - 0.002361 * T;
  const double pressure = weather_interface.get_atmospheric_pressure();
  psychrometric_constant = 0.001013 * pressure / (0.622 * latent_heat);
  int32_t deficit_quality = wq::undetermined;
  const double deficit = weather_interface.get_vapor_pressure_deficit_fullday(deficit_quality);
  // Stores the deficit and its quality back in the weather object. The humidity quality above was
  // read before this, so moving the call up could change q.
  weather.set_vapor_pressure_deficit_fullday(deficit, deficit_quality);
  // Wind in metres per day gives a resistance in days per metre, the unit of surface_resistance,
  // so their ratio has no unit.
  const double wind_2m = weather.wind_speed_at_2m(weather.get_wind_speed_m_per_day());
  aerodynamic_resistance = weather.crop_height_resistance(wind_2m, 0.12);
  const bool inputs_valid = wq::is_valid(q);
  if ((model == all_methods || model == penman_monteith) && inputs_valid) {
    const double density = 3.486 * pressure / (1.01 * (T + 273.15));
    const double et = (slope * net_radiation + density * 0.001013 * deficit / aerodynamic_resistance) /
                      (latent_heat * resistance_denominator(surface_resistance));
    results[penman_monteith] = et;
    // Slot 0 repeats the Penman–Monteith result; when that method is not run, it keeps the 0 and
    // the undetermined quality set at the start.
    results[0] = et;
    qualities[0] = q;
  }
  qualities[penman_monteith] = inputs_valid && (model == all_methods || model == penman_monteith) ? q : wq::not_valid;
  // The adjusted form is computed from the plain one, so choosing it runs this block too.
  if (model == all_methods || model == adjusted_hargreaves || model == hargreaves) {
    const int32_t temperatures =
        std::max(weather.get_air_temperature_max_quality(), weather.get_air_temperature_min_quality());
    if (inputs_valid) {
      // Never negative, so the square root stays defined. With a mean of 20 °C, a range of 10 and
      // 40 MJ/m² of radiation the result is about 4.49 mm.
      const double range = std::max(0.0, weather.get_air_temperature_max() - weather.get_air_temperature_min());
      results[hargreaves] =
          0.0023 * (T + 17.8) * std::sqrt(range) * weather_interface.get_extraterrestrial_radiation() * 0.408;
      qualities[hargreaves] = wq::derived(wq::estimated, temperatures);
    } else {
      qualities[hargreaves] = wq::not_valid;
    }
  }
  if (model == all_methods || model == adjusted_hargreaves) {
    // The location parameters may be null; the adjusted result then stays 0 and is marked not
    // valid.
    if (const Weather_location_parameters *location = weather.get_location_parameters()) {
      results[adjusted_hargreaves] = results[hargreaves] * location->hargreaves_slope + location->hargreaves_intercept;
      qualities[adjusted_hargreaves] = qualities[hargreaves];
    } else {
      qualities[adjusted_hargreaves] = wq::not_valid;
    }
  }
}

}  // namespace Tollimer
