/*
 * Interpolates linearly in a table through one template that serves integer and float abscissas,
 * and truncates floats to a multiple of a given precision.
 */
#include "orvex/numeric/table_interpolation.h"

#include <cmath>

namespace ORVEX {

namespace {

template <typename Abscissa>
float interpolate_in(float x, const Abscissa *abscissas, const float *values, std::size_t points) {
  if (points == 0 || !abscissas || !values) return 0;
  for (std::size_t i = 0; i + 1 < points; ++i) {
    // A double holds every int32_t exactly, which a float does not beyond 2^24.
    const double a = abscissas[i], b = abscissas[i + 1];
    // Both ends count, so an x on a shared abscissa is settled by the interval to its left.
    if (a <= x && x <= b) {
      // An interval without width would otherwise divide zero by zero.
      if (b == a) return values[i];
      return static_cast<float>(values[i] + (static_cast<double>(values[i + 1]) - values[i]) * (x - a) / (b - a));
    }
  }
  // Also reached by an x below the first abscissa, and by a table of one point, for which the loop
  // never runs.
  return values[points - 1];
}

}  // namespace

float interpolate(float x, const int32_t *abscissas, const float *values, std::size_t points) {
  return interpolate_in(x, abscissas, values, points);
}

float interpolate(float x, const float *abscissas, const float *values, std::size_t points) {
  return interpolate_in(x, abscissas, values, points);
}

float ORVEX_clean_float(float value, float precision) {
  if (precision == 0) return value;
  // The nudge follows the sign: -0.299999 at 0.1 becomes -0.300999 and truncates to -3 steps, or
  // -0.3.
  const double nudged = value + (value < 0 ? -0.01 : 0.01) * precision;
  return static_cast<float>(std::trunc(nudged / precision) * precision);
}

}  // namespace ORVEX
