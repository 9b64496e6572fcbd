/*
 * Turns wind speed into aerodynamic resistance through logarithmic profiles. calc_resistance holds
 * the formula, the grass and smooth methods supply its lengths, and update stores both results in
 * seconds per metre.
 */
#include "common/weather/aerodynamics.h"

#include <cmath>

namespace {
constexpr double adjusted_wind_height = 2.0;  // metres
}

Aerodynamics::Aerodynamics(Wind_speed &wind_speed_, double measurement_height_)
    : wind_speed(wind_speed_), measurement_height(measurement_height_) {}

double Aerodynamics::calc_resistance(uint32_t time_step, bool adjusted, double c, double zom, double e, double zoh,
                                     double d, double k) const {
  double u = 0.0;
  if (time_step == step_second)
    u = adjusted ? wind_speed.get_adjusted_m_per_s() : wind_speed.get_m_per_s();
  else
    u = adjusted ? wind_speed.get_adjusted_m_per_day() : wind_speed.get_m_per_day();
  // The formula divides by u, so calm air must leave before it.
  if (std::fabs(u) <= 0.00001) return 0.0012;
  // An adjusted wind speed is that at 2 m, so the profile starts there.
  const double zw = adjusted ? adjusted_wind_height : wind_speed.get_measurement_height();
  const double zh = measurement_height;
  // Both heights must lie above the displacement, or a logarithm is undefined.
  return std::log((zw - d + c) / zom) * std::log((zh - d + e) / zoh) / (k * k * u);
}

double Aerodynamics::calc_resistance_grass(double h, bool adjusted, uint32_t time_step) const {
  // For 0.12 m grass: zom 0.01476, zoh 0.001476 and d 0.08 m. With 2 m/s at 2 m this gives about
  // 103.83 s/m.
  const double zom = 0.123 * h;
  return calc_resistance(time_step, adjusted, 0.0, zom, 0.0, 0.1 * zom, 0.6666666 * h, 0.41);
}

double Aerodynamics::calc_resistance_smooth() const {
  return calc_resistance(step_second, false, 0.001, 0.001, 0.0002, 0.0002, 0.0, 0.41);
}

bool Aerodynamics::update() {
  resistance_grass.set_qualified(calc_resistance_grass(0.12, true, step_second), 4);
  resistance_smooth.set_qualified(calc_resistance_smooth(), 4);
  return true;
}

int32_t Aerodynamics::invalidate(bool forced) {
  resistance_grass.invalidate(forced);
  return resistance_smooth.invalidate(forced);
}
