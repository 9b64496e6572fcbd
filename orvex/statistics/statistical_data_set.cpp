/*
 * Keeps statistics beside a growable float array and brings them up to date when they are read.
 * Changing methods clear the validity bits, and the getters recompute when the array is marked
 * modified. Median and probability values sort the array itself into descending order, so the
 * order of insertion is lost after the first such call. The Weibull fit finds its shape by
 * bisection, starting from mean and deviation, and derives the scale from that shape.
 */
#include "orvex/statistics/statistical_data_set.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ORVEX {

// Touches the statistics only; clear empties the array as well. Minimum and maximum start
// reversed, so that the first ordinary value replaces both.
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
  // Summed in double, because a float total stops growing early: 16777216 + 1 is still 16777216 in
  // float.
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
  // A second pass, since the deviations need the finished mean.
  for (uint32_t i = 0; i < n; ++i) deviations += (get(i) - average) * (get(i) - average);
  mean = static_cast<float>(average);
  // A mean of 0 leaves the deviation as it is; only the coefficient, a
  // ratio to the mean, cannot be formed.
  if (n < 2 || std::fabs(deviations) < 1e-6) {
    // Also keeps n - 1 from being 0, or from wrapping around for an empty array.
    standard_deviation = 0;
    coefficient_of_variation = 0;
  } else {
    const double deviation = std::sqrt(deviations / (n - 1));
    standard_deviation = static_cast<float>(deviation);
    // A negative mean gives a negative coefficient here, while Sample_dataset_cowl answers 0 as
    // soon as one value is negative.
    coefficient_of_variation = std::fabs(average) < 1e-6 ? 0.0f : static_cast<float>(deviation / average * 100.0);
  }
  set_bits(0x1F);
  clear_modified();
  sum_value = static_cast<float>(total);
  sum_of_squares = static_cast<float>(squares);
}

void Statistical_data_set::sort_descending() {
  if (test_bits(sorted_descending) && !is_modified()) return;
  const uint32_t n = get_count();
  std::vector<float> values(n);
  for (uint32_t i = 0; i < n; ++i) values[i] = get(i);
  std::stable_sort(values.begin(), values.end(), std::greater<float>());
  // Written past this class's set, which would forget the statistics and
  // the last value appended; the order alone changes.
  for (uint32_t i = 0; i < n; ++i) Dynamic_float_array::set(i, values[i]);
  // Ends with the modified mark cleared, so the test at the top can skip the next sort. The sorted
  // bit is set afterwards, once order and statistics agree.
  recompute();
  set_bits(sorted_descending);
}

// The values 4, 3, 2, 1 give (3 + 2) / 2 = 2.5. An empty array gives 0.
float Statistical_data_set::calc_median() {
  sort_descending();
  const uint32_t n = get_count();
  if (n == 0)
    median = 0;
  else if (n % 2)
    median = get(n / 2);
  else
    median = static_cast<float>((static_cast<double>(get(n / 2 - 1)) + get(n / 2)) / 2.0);
  set_bits(median_current);
  return median;
}

float Statistical_data_set::get_median() {
  if (!test_bits(median_current) || is_modified()) calc_median();
  return median;
}

// Rank i, counted from the greatest value, stands at 100 * i / (n + 1) percent, with linear
// interpolation between ranks. For 40, 30, 20, 10 the ranks stand at 20, 40, 60 and 80, so 50
// percent gives 30 + 10 * (20 - 30) / 20 = 25. Percentages up to the first position or above the
// last one answer 0, as do fewer than two values.
float Statistical_data_set::get_probability_value(float percentage) {
  sort_descending();
  const uint32_t n = get_count();
  const auto position = [n](uint32_t rank) { return 100.0 * rank / (n + 1.0); };
  for (uint32_t i = 1; i < n; ++i) {
    const double low = position(i), high = position(i + 1);
    if (low < percentage && percentage <= high) {
      const double a = get(i - 1), b = get(i);
      return static_cast<float>(a + (percentage - low) * (b - a) / (high - low));
    }
  }
  return 0;
}

// The derivative of the Weibull log-likelihood by its shape, n / alpha + sum(ln x) - n *
// sum(x^alpha * ln x) / sum(x^alpha); its root is the maximum likelihood shape. It also answers 0
// where the sums cannot be used.
float Statistical_data_set::Weibull_f(float alpha) {
  if (std::fabs(alpha) < 1e-6f) return 0;
  const uint32_t n = get_count();
  double S = 0, T = 0, L = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const double x = get(i);
    const double power = std::pow(x, static_cast<double>(alpha));
    // Values of 0 or less have no logarithm and add nothing to the log sums.
    const double log_x = x > 0 ? std::log(x) : 0.0;
    S += power;
    T += log_x * power;
    L += log_x;
  }
  if (std::fabs(S) < 1e-6 || !std::isfinite(S) || !std::isfinite(T)) return 0;
  return static_cast<float>(n / static_cast<double>(alpha) + L - n * T / S);
}

// Widens a bracket around the start by 5 percent steps, which keeps both ends positive, then
// halves it. A start of 0 makes both ends 0 and answers 0.
float Statistical_data_set::bisection_method(float initial_alpha) {
  float lower = 0.95f * initial_alpha, upper = 1.05f * initial_alpha;
  float f_lower = Weibull_f(lower), f_upper = Weibull_f(upper);
  int evaluations = 2;
  // Widening stops once the ends have opposite signs (or one is a root), or
  // when the values leave the float range and no bracket is found.
  while (f_lower * f_upper > 0 && evaluations < 2000 && std::isfinite(upper) && lower > 0) {
    lower *= 0.95f;
    upper *= 1.05f;
    f_lower = Weibull_f(lower);
    f_upper = Weibull_f(upper);
    evaluations += 2;
  }
  // The ends are named by the sign of the function, not by size; replacing the end whose sign mid
  // shares keeps the root between them.
  float positive = f_lower >= 0 ? lower : upper;
  float negative = f_lower >= 0 ? upper : lower;
  float mid = (negative + positive) / 2;
  for (int i = 0; i < 101; ++i) {
    mid = (negative + positive) / 2;
    const float f = Weibull_f(mid);
    if (std::fabs(f) < 0.001f) break;
    (f >= 0 ? positive : negative) = mid;
  }
  return mid;
}

void Statistical_data_set::get_Weibull_alpha_beta(float &alpha, float &beta) {
  const float deviation = get_standard_deviation();
  // Mean over deviation serves as the starting shape. Without spread it is 0, and alpha and beta
  // both come out as 0.
  const float initial = std::fabs(deviation) < 1e-7f ? 0.0f : get_mean() / deviation;
  alpha = bisection_method(initial);
  const uint32_t n = get_count();
  beta = 0;
  if (std::fabs(alpha) < 1e-6f || n == 0) return;
  double S = 0;
  for (uint32_t i = 0; i < n; ++i) S += std::pow(static_cast<double>(get(i)), static_cast<double>(alpha));
  // The scale that belongs to this shape; with alpha 1 it is simply the mean.
  beta = static_cast<float>(std::pow(S / n, 1.0 / alpha));
}

// Answers the position of the lowest set bit, counted from 1: 0x0018 gives 4. Bits above the low
// sixteen are ignored, and 0 means none is set; that case must return early, as the loop stops
// only at a set bit.
uint8_t statistic_flag_to_index(uint32_t flag) {
  const uint32_t low = flag & 0xFFFFu;
  if (low == 0) return 0;
  uint8_t index = 0;
  while (!(low & (1u << index))) ++index;
  return static_cast<uint8_t>(index + 1);
}

}  // namespace ORVEX
