/*
 * Converts between fractions of a day and whole units or days, rounding first so that float error
 * does not lose a unit.
 */
#include "orvex/chronometry/day_fraction.h"

#include <cmath>

#include "orvex/chronometry/is_approximately.h"

namespace ORVEX {

uint32_t units_of_day_fraction(double day_fraction, uint32_t units_per_day) {
  const double units = std::round(std::fabs(day_fraction) * units_per_day);
  // A fraction of 0.999999 rounds to 86400 seconds and is held at 86399, so the result stays
  // within the day.
  if (!(units < units_per_day))  // also catches NaN
    return std::isnan(units) ? 0 : units_per_day - 1;
  return static_cast<uint32_t>(units);
}

uint32_t seconds_of_day_fraction(double day_fraction) { return units_of_day_fraction(day_fraction, seconds_per_day); }

double add_day_fraction(double time_of_day, double increment, int32_t &days) {
  double t = time_of_day + increment;
  const double nearest = std::round(t);
  // Sums near 0 are left alone; the snap must come before the whole days are split off.
  if (nearest >= 1.0 && is_approximately(t, nearest, 1e-7)) t = nearest;
  days = 0;
  if (t >= 1.0) {
    const double whole = std::trunc(t);
    days = static_cast<int32_t>(whole);
    t -= whole;
  }
  return t;
}

Whole_and_fraction split_day(double value) {
  const double whole = std::trunc(value);
  return {whole, value - whole};
}

}  // namespace ORVEX
