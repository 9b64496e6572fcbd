#pragma once
// Statistics of a stream of float32 values kept without the values: count,
// sum, mean, extremes, sum of squares, the last value, and on request the
// (population) standard deviation and the coefficient of variation.

#include <cstdint>

namespace ORVEX {

// The statistic fields and their plain accessors.
class Statistical_baseX {
public:
  // Bits of `valid`: which stored statistics are current.
  static constexpr std::uint16_t valid_sum = 0x0004;
  static constexpr std::uint16_t valid_min = 0x0008;
  static constexpr std::uint16_t valid_max = 0x0010;
  static constexpr std::uint16_t valid_mean = 0x0020;
  static constexpr std::uint16_t valid_std_dev = 0x0040;
  static constexpr std::uint16_t valid_coef_var = 0x0080;
  static constexpr std::uint16_t valid_sum_sqrs = 0x0100;

  virtual bool reset();
  virtual float append(float value);
  virtual float get_current() const { return current; }
  virtual float get_min() const { return min; }
  virtual float get_max() const { return max; }
  virtual float sum() const { return total; }
  virtual float get_sum() const { return total; }
  virtual float get_mean() const { return mean; }
  virtual float get_sum_of_squares() const { return sum_sqrs; }
  virtual float get_standard_deviation() = 0;
  virtual float get_coefficient_of_variation() = 0;
  virtual float get_untracked_statistic() const = 0;
  virtual std::uint32_t get_count() const = 0;

protected:
  std::uint16_t valid = 0;
  float min = 1.0e9f;
  float max = -1.0e9f;
  float mean = 0;
  float total = 0;
  float std_dev = 0;
  float coef_var = 0;  // percent
  float sum_sqrs = 0;
  float current = 0;
};

class Statistical_running_tally : public Statistical_baseX {
public:
  bool reset() override;
  float append(float value) override;
  float get_standard_deviation() override;
  float get_coefficient_of_variation() override;
  float get_untracked_statistic() const override { return 0; }
  std::uint32_t get_count() const override { return count; }
  virtual float calc_standard_deviation();
  virtual float calc_coefficient_of_variation();

protected:
  std::uint32_t count = 0;
};

// A running tally that also keeps the latest value and an index of 1 minus
// it (a stress index from a ratio); reset makes the latest value 1 and the
// index 0.
class Statistical_running_index : public Statistical_running_tally {
public:
  Statistical_running_index() { reset(); }
  bool reset() override;
  float append(float value) override;
  float get_latest() const { return latest; }
  float get_index() const { return index; }

protected:
  float latest = 1;
  float index = 0;
};

}  // namespace ORVEX
