#include "orvex/statistics/statistical_data_set.h"

#include <cmath>

namespace ORVEX {

void Statistical_data_set::reset() {
  minimum = 1e9f;
  maximum = -1e9f;
  mean = sum_value = standard_deviation = sum_of_squares = 0;
  valid = -1;
  coefficient_of_variation = further = 0;
}

bool Statistical_data_set::clear() {
  const bool result = Dynamic_float_array::clear();
  reset();
  return result;
}

float Statistical_data_set::set(uint32_t index, float value) {
  clear_bits();
  return Dynamic_float_array::set(index, value);
}

float Statistical_data_set::append(float value) {
  clear_bits();
  Dynamic_float_array::append(value);
  last_appended = value;
  return value;
}

void Statistical_data_set::resize(uint32_t count) {
  clear_bits();
  Dynamic_float_array::resize(count);
}

float Statistical_data_set::get_mean() {
  if (is_modified()) recompute();
  return mean;
}

float Statistical_data_set::get_standard_deviation() {
  if (is_modified()) recompute();
  return standard_deviation;
}

float Statistical_data_set::get_coefficient_of_variation() {
  if (is_modified()) recompute();
  return coefficient_of_variation;
}

void Statistical_data_set::recompute() {
  valid = static_cast<int16_t>(valid & 0x7FFF);
  const uint32_t n = get_count();
  minimum = 1e9f;
  maximum = -1e9f;
  double total = 0, squares = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const float x = get(i);
    if (x < minimum) minimum = x;
    if (x > maximum) maximum = x;
    total += x;
    squares += static_cast<double>(x) * x;
  }
  const double average = n ? total / n : 0.0;
  double deviations = 0;
  for (uint32_t i = 0; i < n; ++i) deviations += (get(i) - average) * (get(i) - average);
  mean = static_cast<float>(average);
  // A mean of 0 leaves the deviation as it is; only the coefficient, a
  // ratio to the mean, cannot be formed.
  if (n < 2 || std::fabs(deviations) < 1e-6) {
    standard_deviation = 0;
    coefficient_of_variation = 0;
  } else {
    const double deviation = std::sqrt(deviations / (n - 1));
    standard_deviation = static_cast<float>(deviation);
    coefficient_of_variation = std::fabs(average) < 1e-6 ? 0.0f : static_cast<float>(deviation / average * 100.0);
  }
  set_bits(0x1F);
  clear_modified();
  sum_value = static_cast<float>(total);
  sum_of_squares = static_cast<float>(squares);
}

}  // namespace ORVEX
