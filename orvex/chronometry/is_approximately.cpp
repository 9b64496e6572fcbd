/*
 * Compares by absolute difference with the bound included; a NaN is close to nothing, and an
 * infinity is not close even to itself.
 */
#include "orvex/chronometry/is_approximately.h"

#include <cmath>

namespace ORVEX {

bool is_approximately(const double &value, const double &target, const double &tolerance) {
  return std::fabs(target - value) <= tolerance;
}

bool is_approximately(const float &value, const float &target, const float &tolerance) {
  return std::fabs(target - value) <= tolerance;
}

bool is_approximately_zero(float x, float tolerance) { return is_approximately(0.0f, x, tolerance); }

}  // namespace ORVEX
