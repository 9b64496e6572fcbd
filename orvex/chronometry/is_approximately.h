#pragma once
// Tolerant comparison of numbers, the library's common test for "close enough".

namespace ORVEX {

// True when |target - value| <= tolerance.
bool is_approximately(const double &value, const double &target, const double &tolerance);
bool is_approximately(const float &value, const float &target, const float &tolerance);

// True when x is within tolerance of 0.
bool is_approximately_zero(float x, float tolerance);

}  // namespace ORVEX
