/*
 * Computes the energy and resistance terms from which the reference evapotranspiration models are
 * built. Net radiation is the absorbed short-wave part less a long-wave loss, which in turn
 * combines the blackbody emission, the humidity of the air and the cloudiness.
 * calc_net_radiation() stores both results in members, and write_values() prints those, so it has
 * to run before a diagnostic line means anything. The inputs are references to elements owned
 * elsewhere: some steps ask them for an updated value, others read the amount they already hold.
 */
#include "common/biometeorology/et_reference_common.h"

#include <algorithm>
#include <cmath>

Slope_saturated_vapor_pressure_plus_psychrometric_resistance::
    Slope_saturated_vapor_pressure_plus_psychrometric_resistance(VD::Parameter_float64 &slope_,
                                                                 VD::Parameter_float64 &psychrometric_constant_,
                                                                 Aerodynamics &aerodynamics_, double canopy_resistance_)
    : VD::Parameter_float64(true, 0.0, kilopascal_per_celsius, 1),
      slope(slope_),
      psychrometric_constant(psychrometric_constant_),
      aerodynamics(aerodynamics_),
      canopy_resistance(canopy_resistance_) {}

// The grass resistance comes in s/m and the canopy resistance in day/m, hence the division by
// 86400. For example 100 s/m is 0.00116 day/m, and 0.00081 / 0.00116 gives a ratio of about 0.70,
// so γ is weighted by 1.70. A resistance of 0 leaves plain Δ + γ instead of dividing by zero.
int32_t Slope_saturated_vapor_pressure_plus_psychrometric_resistance::update() {
  const double resistance_days = aerodynamics.resistance_grass.get_amount() / 86400.0;
  const double ratio = resistance_days > 0.0 ? canopy_resistance / resistance_days : 0.0;
  set_amount(slope.get_value_updating() + psychrometric_constant.get_value_updating() * (1.0 + ratio));
  return get_code();
}

// The canopy resistance of 0.00081 day/m is 70 s/m. The FAO-56 model uses a constant of the same
// value in its own source file; change both together.
ET_Reference_common::ET_Reference_common(
    float elevation_, const double *day_length_, Aerodynamics &aerodynamics_,
    const VD::Solar_radiation_extraterrestrial &extraterrestrial_, Air_temperature_maximum &temperature_max_,
    Air_temperature_minimum &temperature_min_, VD::Parameter_float64 &atmospheric_pressure_,
    VD::Parameter_float64 &vapor_pressure_actual_, VD::Parameter_float64 &solar_radiation_,
    VD::Parameter_float64 &slope_, VD::Parameter_float64 &latent_heat_, VD::Parameter_float64 &psychrometric_constant_)
    : extraterrestrial(extraterrestrial_),
      day_length(day_length_),
      elevation(elevation_),
      atmospheric_pressure(atmospheric_pressure_),
      vapor_pressure_actual(vapor_pressure_actual_),
      temperature_max(temperature_max_),
      temperature_min(temperature_min_),
      solar_radiation(solar_radiation_),
      aerodynamics(aerodynamics_),
      slope(slope_),
      latent_heat(latent_heat_),
      psychrometric_constant(psychrometric_constant_),
      slope_plus_psychrometric_resistance(slope_, psychrometric_constant_, aerodynamics_, 0.00081) {}

// Averages the fourth powers, not the temperatures. With 21.5 and 12.3 °C: 294.65^4 and 285.45^4
// average 7.088e9, which gives 34.75 MJ m-2 day-1.
double ET_Reference_common::calc_mean_blackbody_emission() const {
  const double maximum = std::pow(kelvin(temperature_max.get_amount()), 4);
  const double minimum = std::pow(kelvin(temperature_min.get_amount()), 4);
  return stefan_boltzmann * (maximum + minimum) * 0.5;
}

double ET_Reference_common::calc_cloudiness_factor(double clear_sky_radiation) const {
  const double ratio =
      clear_sky_radiation > 0.0 ? std::clamp(solar_radiation.get_amount() / clear_sky_radiation, 0.0, 1.0) : 1.0;
  return std::clamp(1.35 * ratio - 0.35, 0.0, 1.0);
}

double ET_Reference_common::calc_net_longwave_radiation() {
  const double clear_sky = (0.75 + 0.00002 * elevation) * extraterrestrial_today();
  // A negative vapour pressure would make the square root below a NaN.
  const double ea = std::max(vapor_pressure_actual.get_value_updating(), 0.0);
  return calc_mean_blackbody_emission() * (0.34 - 0.14 * std::sqrt(ea)) * calc_cloudiness_factor(clear_sky);
}

double ET_Reference_common::calc_net_radiation(bool hourly) {
  // Only the long-wave loss is scaled: 16.1 hours of daylight give a share of 0.67. The stored
  // net_longwave_radiation stays the unscaled daily value.
  const double share = (hourly && day_length != nullptr) ? *day_length / 24.0 : 1.0;
  net_longwave_radiation = calc_net_longwave_radiation();
  net_radiation = (1.0 - 0.23) * solar_radiation.get_value_updating() - net_longwave_radiation * share;
  return net_radiation;
}

// At 100.1 kPa and 290.05 K this is 348.9 / 293.0 = 1.19 kg/m3.
double ET_Reference_common::calc_air_density(double temperature_kelvin) {
  return 3.486 * atmospheric_pressure.get_value_updating() / (1.01 * temperature_kelvin);
}

// Column order must match write_values(). The trailing tab lets a derived class append its own
// columns.
void ET_Reference_common::write_header(std::ostream &stream) const {
  stream << "Tmax\t"
         << "Tmin\t"
         << "Ra\t"
         << "Srad\t"
         << "AtmsPress\t"
         << "VPact\t"
         << "LWRiso\t"
         << "RadNet\t";
}

void ET_Reference_common::write_values(std::ostream &stream) {
  stream << temperature_max.get_amount() << '\t' << temperature_min.get_amount() << '\t' << extraterrestrial_today()
         << '\t' << solar_radiation.get_amount() << '\t' << atmospheric_pressure.get_amount() << '\t'
         << vapor_pressure_actual.get_amount() << '\t' << net_longwave_radiation << '\t' << net_radiation << '\t';
}
