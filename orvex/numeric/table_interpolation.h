#pragma once
// Linear interpolation in a table of points, and small float helpers of the
// older library generation.

#include <cstddef>
#include <cstdint>

namespace ORVEX {

// In the first interval [abscissa i, abscissa i + 1] that holds x, the
// straight line between its values (the left value when the interval has no
// width); the last value when x lies in none; 0 for no points.
float interpolate(float x, const int32_t *abscissas, const float *values, std::size_t points);
float interpolate(float x, const float *abscissas, const float *values, std::size_t points);

inline float ORVEX_sqr(float x) { return x * x; }

// The value moved by 1% of the precision away from zero and truncated to a
// multiple of the precision (0.299999 at 0.1 is 0.3); unchanged for a
// precision of 0.
float ORVEX_clean_float(float value, float precision);

}  // namespace ORVEX
