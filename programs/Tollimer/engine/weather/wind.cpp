/*
 * Computes aerodynamic resistance from logarithmic height profiles and a wind speed. The other
 * resistance methods end in resistance_at, and update stores its result in aerodynamic_resistance,
 * while quality records when a calm wind was replaced or cut short.
 */
#include "programs/Tollimer/engine/weather/wind.h"

#include <cmath>

namespace Tollimer {

double Wind::resistance(double wind_speed, double d, double zom, double zoh, double a, double b) {
  return resistance_at(measurement_height, wind_speed, d, zom, zoh, a, b);
}

double Wind::resistance_at(double wind_height, double wind_speed, double d, double zom, double zoh, double a,
                           double b) {
  if (std::fabs(wind_speed) < 1e-5) {
    quality = 2;
    return 1e-6;
  }
  constexpr double k = 0.41;
  return std::log((wind_height - d + a) / zom) * std::log((reference_height - d + b) / zoh) / (wind_speed * k * k);
}

double Wind::crop_height_resistance(double wind_speed, double crop_height) {
  const double zom = 0.123 * crop_height;
  // The speed is the one converted to 2 m: its height is 2 m, not the
  // anemometer's.
  return resistance_at(2.0, wind_speed, 0.6666666 * crop_height, zom, 0.1 * zom, 0.0, 0.0);
}

void Wind::update(double wind_speed_m_per_s) {
  // Calm wind becomes 3 m/s here, so resistance_at does not take its calm branch and quality stays
  // 4.
  if (std::fabs(wind_speed_m_per_s) < 1e-5) {
    wind_speed_m_per_s = 3.0;
    quality = 4;
  }
  aerodynamic_resistance = resistance(wind_speed_m_per_s, 0.0, 0.001, 0.0002, 0.001, 0.0002);
}

double Wind::wind_speed_at_2m(double wind_speed) const {
  if (std::fabs(measurement_height - 2.0) < 1e-5) return wind_speed;
  // At 10 m the divisor is ln(672.58), about 6.51, so 10 m/s becomes about 7.5 m/s.
  return wind_speed * 4.87 / std::log(67.8 * measurement_height - 5.42);
}

}  // namespace Tollimer
