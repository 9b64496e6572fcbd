#pragma once
// Pressures and vapour pressures, with the saturation vapour pressure
// function e°(T) and its inverse, the dew point of a vapour pressure.

#include "orvex/validate/property_cowl_t.h"

namespace physics {

class Pressure_interface : public virtual Property_interface {
public:
  ~Pressure_interface() override = default;
};

class Vapor_pressure_interface : public virtual Pressure_interface {
public:
  ~Vapor_pressure_interface() override = default;

  // e°(T) in kPa for T in °C: over water when over_water is set or the
  // reference temperature is -2 °C or above, otherwise over ice.
  static double calc_saturation_vapor_pressure(double temperature, double temperature_reference, bool over_water);
  // The temperature (°C) at which e (kPa) is the saturation vapour
  // pressure, with the constants chosen as above; e is taken as at least
  // 0.001 kPa.
  static double calc_dew_point_temperature(double vapor_pressure, double temperature_reference, bool over_water);
};

// The over-water form, used by almost every estimate.
inline double saturation_vapor_pressure_over_water(double temperature) {
  return Vapor_pressure_interface::calc_saturation_vapor_pressure(temperature, temperature, true);
}

// The slope Δ of the over-water curve in kPa/°C at T in °C,
// 4098 e°(T) / (T + 237.3)²; 0 at -237.3 °C, where the quotient has no value.
double saturation_vapor_pressure_slope(double temperature);

}  // namespace physics
