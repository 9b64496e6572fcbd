/*
 * Compares the statistics of a reproducible value sequence with reference numbers from Python,
 * then checks very small sets and a series of changes to one set. The extremes and sums are plain
 * reads of the last computation, so the tests ask for the mean first, which brings them up to
 * date.
 */
#include "orvex/statistics/statistical_data_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using ORVEX::Statistical_data_set;

// The values of a seeded linear congruential generator, -30 to 69.99.
float generated(uint32_t &state) {
  // The product can reach about 2^61 and is formed in 64 bits; the remainder keeps the state below
  // 2^31.
  state = static_cast<uint32_t>((uint64_t{state} * 1103515245u + 12345u) % 2147483648u);
  // The remainder 0 to 9999 becomes steps of 0.01: 2606 gives 26.06 - 30 = -3.94.
  return static_cast<float>((state % 10000) / 100.0 - 30.0);
}

TEST(Statistical_data_set, AgreesWithPythonStatisticsOnSeededValues) {
  // statistics.mean, statistics.stdev, min and max of the same values
  // (rounded to float32) in Python.
  struct Case {
    uint32_t count;
    double mean, stdev, min, max;
  };
  const Case cases[] = {
      {2, 1.9049999713897705, 8.266078312531715, -3.940000057220459, 7.75},
      {7, 15.295714378356934, 28.765162029161782, -25.40999984741211, 61.91999816894531},
      {31, 13.522257962534505, 30.139888565069807, -28.329999923706055, 61.91999816894531},
      {200, 19.527000031620265, 28.259547396956375, -29.989999771118164, 68.9000015258789},
  };
  for (const Case &c : cases) {
    Statistical_data_set set;
    // Each case restarts from the same seed, so a larger set begins with the values of the smaller
    // ones. The reference numbers hold only for this seed.
    uint32_t state = 12345;
    for (uint32_t i = 0; i < c.count; ++i) set.append(generated(state));
    EXPECT_EQ(set.get_count(), c.count);
    EXPECT_NEAR(set.get_mean(), c.mean, 1e-5 * std::fabs(c.mean)) << c.count;
    EXPECT_NEAR(set.get_standard_deviation(), c.stdev, 1e-5 * c.stdev) << c.count;
    EXPECT_FLOAT_EQ(set.get_minimum(), static_cast<float>(c.min));
    EXPECT_FLOAT_EQ(set.get_maximum(), static_cast<float>(c.max));
    EXPECT_NEAR(set.get_coefficient_of_variation(), c.stdev / c.mean * 100.0, 1e-3);
  }
}

// One value leaves n - 1 = 0 as the divisor of the variance, so the deviation is expected to be 0
// rather than NaN.
TEST(Statistical_data_set, SetsOfNoneOrOneValueHaveNoDeviationAndAMeanOf0NoCoefficient) {
  Statistical_data_set set;
  EXPECT_EQ(set.get_mean(), 0.0f);
  EXPECT_EQ(set.get_standard_deviation(), 0.0f);

  set.append(4.25f);
  EXPECT_EQ(set.get_mean(), 4.25f);
  EXPECT_EQ(set.get_standard_deviation(), 0.0f);
  EXPECT_EQ(set.get_coefficient_of_variation(), 0.0f);
  EXPECT_EQ(set.get_minimum(), 4.25f);
  EXPECT_EQ(set.get_maximum(), 4.25f);
  EXPECT_EQ(set.get_last_appended(), 4.25f);

  // A mean of 0 keeps the real deviation; only the coefficient is 0.
  set.clear();
  set.append(-1);
  set.append(1);
  EXPECT_EQ(set.get_mean(), 0.0f);
  EXPECT_NEAR(set.get_standard_deviation(), std::sqrt(2.0), 1e-6);
  EXPECT_EQ(set.get_coefficient_of_variation(), 0.0f);
}

TEST(Statistical_data_set, EveryChangeOfTheValuesIsSeen) {
  Statistical_data_set set;
  set.append(1);
  set.append(3);
  EXPECT_EQ(set.get_mean(), 2.0f);
  set.set(1, 5);
  EXPECT_EQ(set.get_mean(), 3.0f);
  EXPECT_EQ(set.get_maximum(), 5.0f);
  // test_bits only reads the flags: all five are set after the mean was requested, and the next
  // append must clear them until a getter recomputes.
  EXPECT_EQ(set.test_bits(0x1F), 0x1F);
  set.append(6);
  EXPECT_EQ(set.test_bits(0x1F), 0);
  EXPECT_EQ(set.get_mean(), 4.0f);
  EXPECT_EQ(set.get_sum_of_values(), 12.0f);
  // The values are now 1, 5 and 6: 1 + 25 + 36 = 62.
  EXPECT_EQ(set.get_sum_of_squares(), 62.0f);
  set.clear();
  EXPECT_EQ(set.get_count(), 0u);
  EXPECT_EQ(set.get_mean(), 0.0f);
  // With no values the minimum is back at its starting value.
  EXPECT_EQ(set.get_minimum(), 1e9f);
}

}  // namespace
