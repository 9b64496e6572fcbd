/*
 * Turns the day's average air temperature into the slope of the saturation curve, using a shared
 * physics function. The quality follows the temperature's, so a measured average (0) gives code 1.
 */
#include "common/weather/vapor_pressure_saturation_slope.h"

#include "common/physics/vapor_pressure_interface.h"
#include "common/weather/weather_element.h"

using namespace weather_element;

Vapor_pressure_saturation_slope::Vapor_pressure_saturation_slope()
    : VD::Parameter_float64(false, 0.0, 0x01805803, not_determined_code) {}

Vapor_pressure_saturation_slope_calculator::Vapor_pressure_saturation_slope_calculator(
    VD::Parameter_float64 *temperature_average_)
    : temperature_average(temperature_average_) {}

double Vapor_pressure_saturation_slope_calculator::calc_slope() {
  return physics::saturation_vapor_pressure_slope(read(temperature_average));
}

int32_t Vapor_pressure_saturation_slope_calculator::update() {
  const double slope = calc_slope();
  // Replaces the earlier slope whatever its quality was.
  set_qualified(slope, ORVEX::derived_quality(code_of(temperature_average), 1));
  return get_code();
}
