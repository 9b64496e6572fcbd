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
  const double t = read(temperature_average);
  const double denominator = (t + 237.3) * (t + 237.3);
  if (denominator <= 0.0) return 0.0;
  return 4098.0 * physics::saturation_vapor_pressure_over_water(t) / denominator;
}

int32_t Vapor_pressure_saturation_slope_calculator::update() {
  const double slope = calc_slope();
  set_qualified(slope, ORVEX::derived_quality(code_of(temperature_average), 1));
  return get_code();
}
