/*
 * Updates the count, sum, mean, extremes and sum of squares with each appended value, without
 * storing the values. The deviation and the coefficient of variation are worked out on request:
 * append leaves their bits in `valid` clear, which sends the next getter to the calculation.
 */
#include "orvex/statistics/statistical_running_tally.h"

#include <cmath>

namespace ORVEX {

bool Statistical_baseX::reset() {
  // Every bit is set because the zeros stored below are already the results for an empty tally.
  valid = 0xFFFF;
  mean = total = std_dev = coef_var = sum_sqrs = 0;
  min = 1.0e9f;
  max = -1.0e9f;
  return true;
}

float Statistical_baseX::append(float value) {
  current = value;
  return value;
}

bool Statistical_running_tally::reset() {
  count = 0;
  return Statistical_baseX::reset();
}

float Statistical_running_tally::append(float value) {
  valid = 0;
  current = value;
  ++count;
  const double v = value;
  total = static_cast<float>(static_cast<double>(total) + v);
  mean = static_cast<float>(static_cast<double>(total) / static_cast<double>(count));
  // Two separate tests, since a first value usually has to become both extremes.
  if (value < min) min = value;
  if (max < value) max = value;
  sum_sqrs = static_cast<float>(static_cast<double>(sum_sqrs) + v * v);
  valid |= valid_sum | valid_min | valid_max | valid_mean | valid_sum_sqrs;
  return value;
}

float Statistical_running_tally::calc_standard_deviation() {
  double variance = 0;
  // Mean of the squares minus the square of the mean: for 1, 2, 3, 4 this is 30 / 4 - 6.25 = 1.25.
  if (count != 0) variance = static_cast<double>(sum_sqrs) / count - static_cast<double>(mean) * mean;
  valid |= valid_std_dev;
  // Rounding can push a variance near 0 below it, and its root would be NaN.
  return static_cast<float>(variance > 0 ? std::sqrt(variance) : 0.0);
}

float Statistical_running_tally::get_standard_deviation() {
  if ((valid & valid_std_dev) == 0) std_dev = calc_standard_deviation();
  return std_dev;
}

float Statistical_running_tally::calc_coefficient_of_variation() {
  if (mean == 0) return 0;
  coef_var = static_cast<float>(static_cast<double>(get_standard_deviation()) / get_mean() * 100.0);
  return coef_var;
}

float Statistical_running_tally::get_coefficient_of_variation() {
  if ((valid & valid_coef_var) == 0) coef_var = calc_coefficient_of_variation();
  return coef_var;
}

bool Statistical_running_index::reset() {
  latest = 1;
  index = 0;
  return Statistical_running_tally::reset();
}

float Statistical_running_index::append(float value) {
  latest = value;
  index = 1 - value;
  return Statistical_running_tally::append(value);
}

}  // namespace ORVEX
