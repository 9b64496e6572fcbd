#include "common/weather/vapor_pressure.h"

#include "common/weather/weather_element.h"
#include "orvex/units/units_codes.h"

using namespace weather_element;
using physics::saturation_vapor_pressure_over_water;

Vapor_pressure_base::Vapor_pressure_base(double initial_kPa, int32_t initial_quality)
    : VD::Parameter_float64(false, initial_kPa, ORVEX::units_code::kPa, initial_quality) {}

Vapor_pressure_base::~Vapor_pressure_base() = default;

double Vapor_pressure_base::get_kPa() const { return read_value(); }

double Vapor_pressure_base::set_kPa(double kPa) { return store_amount(kPa); }

Vapor_pressure_daytime::Vapor_pressure_daytime() : Vapor_pressure_base(0.0, not_determined_code) {}
Vapor_pressure_nighttime::Vapor_pressure_nighttime() : Vapor_pressure_base(0.0, not_determined_code) {}
Vapor_pressure_actual::Vapor_pressure_actual() : Vapor_pressure_base(0.0, not_determined_code) {}
Vapor_pressure_deficit::Vapor_pressure_deficit() : Vapor_pressure_base(0.0, not_determined_code) {}

Vapor_pressure_parameter::Vapor_pressure_parameter(VD::Parameter_float64 *dew_point_temperature_max_,
                                                   VD::Parameter_float64 *relative_humidity_min_,
                                                   VD::Parameter_float64 *air_temperature_max_,
                                                   VD::Parameter_float64 *air_temperature_min_)
    : dew_point_temperature_max(dew_point_temperature_max_),
      relative_humidity_min(relative_humidity_min_),
      air_temperature_max(air_temperature_max_),
      air_temperature_min(air_temperature_min_) {}

double estimate_vapor_pressure_from_humidity(VD::Parameter_float64 *relative_humidity,
                                             VD::Parameter_float64 *air_temperature, ORVEX::Quality &quality) {
  if (relative_humidity == nullptr || air_temperature == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  quality.set_code(not_determined_code);
  const int32_t inputs = worse_code(relative_humidity->get_code(), air_temperature->get_code());
  if (!is_valid_code(inputs)) return 0.0;
  quality.set_code(ORVEX::derived_quality(inputs, 1));
  return saturation_vapor_pressure_over_water(air_temperature->get_value_updating()) *
         relative_humidity->get_value_updating() * 0.01;
}

Vapor_pressure_daytime_calculator::Vapor_pressure_daytime_calculator(VD::Parameter_float64 *dew_point_temperature_max_,
                                                                     VD::Parameter_float64 *relative_humidity_min_,
                                                                     VD::Parameter_float64 *air_temperature_max_)
    : dew_point_temperature_max(dew_point_temperature_max_),
      air_temperature_max(air_temperature_max_),
      relative_humidity_min(relative_humidity_min_) {}

int32_t Vapor_pressure_daytime_calculator::update() {
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);
  if (dew_point_temperature_max == nullptr && relative_humidity_min == nullptr) set_code(missing_code);
  if (dew_point_temperature_max != nullptr) {
    const double dew_point = dew_point_temperature_max->get_value_updating();
    const int32_t quality = ORVEX::derived_quality(dew_point_temperature_max->get_code(), 1);
    update_qualified(saturation_vapor_pressure_over_water(dew_point), quality, false);
  }
  if (relative_humidity_min != nullptr && air_temperature_max != nullptr) {
    ORVEX::Quality_clad quality(not_determined_code);
    const double estimate = estimate_vapor_pressure_from_humidity(relative_humidity_min, air_temperature_max, quality);
    update_qualified(estimate, quality, false);
  }
  return get_code();
}

Vapor_pressure_nighttime_calculator::Vapor_pressure_nighttime_calculator(
    VD::Parameter_float64 *dew_point_temperature_min_, VD::Parameter_float64 *dew_point_temperature_max_,
    VD::Parameter_float64 *air_temperature_min_, VD::Parameter_float64 *vapor_pressure_daytime_,
    VD::Parameter_float64 *relative_humidity_max_)
    : dew_point_temperature_min(dew_point_temperature_min_),
      dew_point_temperature_max(dew_point_temperature_max_),
      air_temperature_min(air_temperature_min_),
      vapor_pressure_daytime(vapor_pressure_daytime_),
      relative_humidity_max(relative_humidity_max_) {}

int32_t Vapor_pressure_nighttime_calculator::update() {
  if (suppressed) return get_code();
  Updating_guard guard(suppressed);
  ORVEX::Quality_clad quality(not_determined_code);
  const double estimate = estimate_vapor_pressure_from_humidity(relative_humidity_max, air_temperature_min, quality);
  update_qualified(estimate, quality, false);
  return get_code();
}
