#include "common/weather/vapor_pressure_calculators.h"

#include "common/weather/weather_element.h"

#include <algorithm>

using namespace weather_element;
using physics::saturation_vapor_pressure_over_water;
using physics::Vapor_pressure_interface;

namespace {

constexpr double least_actual_vapor_pressure = 0.001;  // kPa
constexpr double least_daytime_deficit = 0.00001;      // kPa

}  // namespace

// Actual vapour pressure

Vapor_pressure_actual_calculator::Vapor_pressure_actual_calculator(
    VD::Parameter_float64 *dew_point_temperature_max_, VD::Parameter_float64 *relative_humidity_min_,
    VD::Parameter_float64 *air_temperature_max_, VD::Parameter_float64 *air_temperature_min_,
    VD::Parameter_float64 *dew_point_temperature_min_, VD::Parameter_float64 *relative_humidity_max_,
    VD::Parameter_float64 *vapor_pressure_deficit_fullday_, VD::Parameter_float64 *dew_point_temperature_avg_)
    : Vapor_pressure_parameter(dew_point_temperature_max_, relative_humidity_min_, air_temperature_max_,
                               air_temperature_min_),
      dew_point_temperature_min(dew_point_temperature_min_),
      relative_humidity_max(relative_humidity_max_),
      vapor_pressure_deficit_fullday(vapor_pressure_deficit_fullday_),
      dew_point_temperature_avg(dew_point_temperature_avg_) {}

int32_t Vapor_pressure_actual_calculator::update() {
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);
  int32_t quality = missing_code;
  double actual = 0.0;

  const double dew_point_max = read(dew_point_temperature_max);
  const double dew_point_min = read(dew_point_temperature_min);
  const double humidity_max = read(relative_humidity_max);
  const double humidity_min = read(relative_humidity_min);
  const double temperature_max = read(air_temperature_max);
  const double temperature_min = read(air_temperature_min);
  const double dew_point_avg = read(dew_point_temperature_avg);

  const bool both_dew_points = dew_point_temperature_max != nullptr && dew_point_temperature_min != nullptr &&
                               dew_point_temperature_max->is_valid() && dew_point_temperature_min->is_valid();
  const bool both_humidities = relative_humidity_max != nullptr && relative_humidity_min != nullptr &&
                               relative_humidity_max->is_valid() && relative_humidity_min->is_valid();
  const bool both_temperatures = air_temperature_max != nullptr && air_temperature_min != nullptr &&
                                 air_temperature_max->is_valid() && air_temperature_min->is_valid();
  if (both_dew_points && code_of(dew_point_temperature_max) < code_of(relative_humidity_max) &&
      code_of(dew_point_temperature_min) < code_of(relative_humidity_min)) {
    actual =
        (saturation_vapor_pressure_over_water(dew_point_min) + saturation_vapor_pressure_over_water(dew_point_max)) /
        2.0;
    quality = worse_code(dew_point_temperature_max->get_code(), dew_point_temperature_min->get_code());
  } else if (both_humidities) {
    actual = (saturation_vapor_pressure_over_water(temperature_min) * humidity_max / 100.0 +
              saturation_vapor_pressure_over_water(temperature_max) * humidity_min / 100.0) /
             2.0;
    quality = worse_code(relative_humidity_max->get_code(), relative_humidity_min->get_code());
  } else if (both_temperatures) {
    const double deficit = read(vapor_pressure_deficit_fullday);
    if (vapor_pressure_deficit_fullday != nullptr && vapor_pressure_deficit_fullday->is_valid()) {
      actual = (saturation_vapor_pressure_over_water(temperature_max) +
                saturation_vapor_pressure_over_water(temperature_min)) /
                   2.0 -
               deficit;
      actual = std::max(actual, least_actual_vapor_pressure);
      quality = vapor_pressure_deficit_fullday->get_code();
    } else if (dew_point_temperature_avg != nullptr && dew_point_temperature_avg->is_valid()) {
      actual = saturation_vapor_pressure_over_water(dew_point_avg);
      quality = ORVEX::derived_quality(dew_point_temperature_avg->get_code(), 1);
    }
  }
  set_qualified(actual, quality);
  return get_code();
}

// Full-day vapour pressure deficit

Vapor_pressure_deficit_fullday_calculator::Vapor_pressure_deficit_fullday_calculator(
    VD::Parameter_float64 *vapor_pressure_actual_, VD::Parameter_float64 *vapor_pressure_deficit_max_,
    VD::Parameter_float64 *dew_point_temperature_max_, VD::Parameter_float64 *relative_humidity_min_,
    VD::Parameter_float64 *air_temperature_max_, VD::Parameter_float64 *air_temperature_min_)
    : Vapor_pressure_parameter(dew_point_temperature_max_, relative_humidity_min_, air_temperature_max_,
                               air_temperature_min_),
      vapor_pressure_deficit_max(vapor_pressure_deficit_max_),
      vapor_pressure_actual(vapor_pressure_actual_) {}

int32_t Vapor_pressure_deficit_fullday_calculator::update() {
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);
  const int32_t inputs =
      vapor_pressure_actual == nullptr
          ? missing_code
          : std::max({code_of(air_temperature_max), code_of(air_temperature_min), code_of(vapor_pressure_actual)});
  const int32_t from_max = code_of(vapor_pressure_deficit_max);
  double deficit = 0.0;
  int32_t quality = not_determined_code;
  if (inputs < from_max) {
    const double t_max = read(air_temperature_max);
    const double t_min = read(air_temperature_min);
    const double actual = read(vapor_pressure_actual);
    deficit =
        (saturation_vapor_pressure_over_water(t_max) + saturation_vapor_pressure_over_water(t_min)) / 2.0 - actual;
    quality = ORVEX::derived_quality(worse_code(worse_code(code_of(air_temperature_max), code_of(air_temperature_min)),
                                                code_of(vapor_pressure_actual)),
                                     1);
  } else {
    deficit = 0.55 * read(vapor_pressure_deficit_max);
    quality = ORVEX::derived_quality(code_of(vapor_pressure_deficit_max), 1);
  }
  update_qualified(deficit, quality, false);
  return get_code();
}

// Daytime vapour pressure deficit

Vapor_pressure_deficit_daytime_calculator::Vapor_pressure_deficit_daytime_calculator(
    VD::Parameter_float64 *vapor_pressure_deficit_max_)
    : vapor_pressure_deficit_max(vapor_pressure_deficit_max_) {}

int32_t Vapor_pressure_deficit_daytime_calculator::update() {
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);
  if (vapor_pressure_deficit_max != nullptr && vapor_pressure_deficit_max->is_valid()) {
    ORVEX::Quality_clad quality(not_determined_code);
    const double deficit = estimate_from_vapor_pressure_deficit_max(quality);
    update_qualified(deficit, quality, false);
  }
  return get_code();
}

double Vapor_pressure_deficit_daytime_calculator::estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality) {
  double deficit = 0.666666 * read(vapor_pressure_deficit_max);
  if (deficit <= 0.0) deficit = least_daytime_deficit;
  quality.set_code(ORVEX::derived_quality(code_of(vapor_pressure_deficit_max), 4));
  return deficit;
}
