#pragma once
// A set of float32 values with its descriptive statistics (count, extremes,
// sum, mean, sample standard deviation, coefficient of variation, median,
// probability values and a Weibull fit), computed again on request after any
// change of the values.

#include <cstdint>

#include "orvex/container/dynamic_float_array.h"

namespace ORVEX {

// The statistics of a set; bits 0 to 4 of `valid` mark current results,
// bit 15 is cleared when a recomputation starts.
class Statistical_base {
public:
  virtual ~Statistical_base() = default;
  int16_t set_bits(int16_t mask) { return valid = static_cast<int16_t>(valid | mask); }
  int16_t test_bits(int16_t mask) const { return static_cast<int16_t>(valid & mask); }
  void clear_bits() { valid = 0; }

protected:
  int16_t valid = -1;
  float minimum = 1e9f;
  float maximum = -1e9f;
  float mean = 0;
  float sum_value = 0;
  float standard_deviation = 0;
  float sum_of_squares = 0;
};

class Statistical_data_set : public Dynamic_float_array, public Statistical_base {
public:
  Statistical_data_set() : Dynamic_float_array(0, 30) {}

  // Statistics back to their starting values; the values stay.
  void reset();
  // No values, statistics reset.
  bool clear() override;
  float set(uint32_t index, float value) override;
  float append(float value) override;
  void resize(uint32_t count);

  uint32_t get_count() const { return Dynamic_float_array::get_count(); }
  float get_mean();
  float get_standard_deviation();
  // Per cent of the mean; 0 when the mean or the deviation is 0.
  float get_coefficient_of_variation();
  // The extremes of the last computation (not recomputed).
  float get_minimum() const { return minimum; }
  float get_maximum() const { return maximum; }
  float get_sum_of_values() const { return sum_value; }
  float get_sum_of_squares() const { return sum_of_squares; }
  float get_last_appended() const { return last_appended; }
  void recompute();

  // Status bits beside the current statistics (0x1F).
  static constexpr int16_t median_current = 0x20;
  static constexpr int16_t sorted_descending = static_cast<int16_t>(0x8000);
  // Sorts the values from the greatest down, once until they change.
  void sort_descending();
  // The middle value, or the mean of the two middle values; 0 when empty.
  float calc_median();
  float get_median();
  // The value at the percentage P of the descending plotting positions
  // 100 i / (n + 1), linear between ranks; 0 outside ranks 1 to n.
  float get_probability_value(float percentage);
  // The maximum-likelihood equation of the Weibull shape alpha; 0 where it
  // cannot be formed.
  float Weibull_f(float alpha);
  // The root of Weibull_f bracketed outward from the initial alpha and
  // bisected until |f| < 0.001 (at most 101 evaluations).
  float bisection_method(float initial_alpha);
  // Shape alpha and scale beta of a two-parameter Weibull fit.
  void get_Weibull_alpha_beta(float &alpha, float &beta);

private:
  float last_appended = 0;
  float median = 0;
  float coefficient_of_variation = 0;
  float further = 0;
};

// 0 for no flag, else 1 + the index of the lowest set bit of the low 16 bits.
uint8_t statistic_flag_to_index(uint32_t flag);

}  // namespace ORVEX
