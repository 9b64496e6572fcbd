/*
 * Converts between temperature and saturation vapour pressure with a Magnus formula and derives
 * the curve's slope from it. Both directions pick their constants through constants_for, so a
 * conversion and its inverse need the same reference temperature and over_water flag.
 */
#include "common/physics/vapor_pressure_interface.h"

#include <cmath>

namespace physics {

namespace {

struct Magnus_constants {
  double a;
  double b;
};

Magnus_constants constants_for(double temperature_reference, bool over_water) {
  if (over_water || temperature_reference >= -2.0) return {17.2693882, 35.86};
  return {21.8745584, 7.66};
}

}  // namespace

double Vapor_pressure_interface::calc_saturation_vapor_pressure(double temperature, double temperature_reference,
                                                                bool over_water) {
  const Magnus_constants c = constants_for(temperature_reference, over_water);
  return 0.6108 * std::exp(c.a * temperature / (temperature + 273.15 - c.b));
}

double Vapor_pressure_interface::calc_dew_point_temperature(double vapor_pressure, double temperature_reference,
                                                            bool over_water) {
  // The floor keeps the logarithm's argument positive; 0, negative and NaN input become 0.001,
  // about -64.27 °C over water.
  const double e = vapor_pressure > 0.001 ? vapor_pressure : 0.001;
  const Magnus_constants c = constants_for(temperature_reference, over_water);
  const double l = std::log(e * 1.6371971185330713561);
  return (273.16 - c.b) * l / (c.a - l);
}

double saturation_vapor_pressure_slope(double temperature) {
  const double denominator = (temperature + 237.3) * (temperature + 237.3);
  // A square is not negative, so this catches just the zero divisor.
  if (denominator <= 0.0) return 0.0;
  return 4098.0 * saturation_vapor_pressure_over_water(temperature) / denominator;
}

}  // namespace physics
