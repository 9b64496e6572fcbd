#include "common/weather/wind_speed.h"

#include "orvex/chronometry/is_approximately.h"
#include "orvex/units/units_codes.h"

#include <cmath>

namespace {

// The profile is defined only above 5.42 / 67.8 m; a lower height is taken as
// the lowest height at which the factor stays finite and positive.
constexpr double lowest_height = 0.1;

float adjustment_to_2_m(float height) {
  double z = height;
  if (ORVEX::is_approximately(z, 2.0, 0.00001)) return 1.0f;
  if (z < lowest_height) z = lowest_height;
  return static_cast<float>(4.87 / std::log(67.8 * z - 5.42));
}

}  // namespace

Wind_speed::Wind_speed(float measurement_height_)
    : VD::Parameter_float64(false, 0.0, ORVEX::units_code::m_per_s, 191),
      measurement_height(measurement_height_),
      adjustment_factor(adjustment_to_2_m(measurement_height_)) {}

double Wind_speed::get_m_per_s() { return get_value_updating(); }

double Wind_speed::get_m_per_day() { return get_m_per_s() * 86400.0; }

double Wind_speed::get_adjusted_m_per_s() { return get_m_per_s() * adjustment_factor; }

double Wind_speed::get_adjusted_m_per_day() { return get_m_per_day() * adjustment_factor; }
