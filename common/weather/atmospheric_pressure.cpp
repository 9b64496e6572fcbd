#include "common/weather/atmospheric_pressure.h"

#include <cmath>

Atmospheric_pressure::Atmospheric_pressure(double elevation_)
    : VD::Parameter_float64(false, 0.0, 0x5803, 191), elevation(elevation_) {}

double Atmospheric_pressure::calc_pressure() const {
  constexpr long double reciprocal_293 = 1.0L / 293.0L;
  // An elevation that is no finite number is not given: that of sea level.
  const double height = std::isfinite(elevation) ? elevation : 0.0;
  const long double ratio = (293.0L - 0.0065L * height) * reciprocal_293;
  // Above about 45 km the profile has no meaning; the pressure is then 0.
  if (ratio <= 0.0L) return 0.0;
  return static_cast<double>(101.3L * std::pow(ratio, 5.26L));
}

int32_t Atmospheric_pressure::update() {
  set_qualified(calc_pressure(), 4);
  return get_code();
}
