/*
 * Checks the running tally and the running index built on it against results small enough to work
 * out by hand. The empty state is checked through one shared helper, and the other tests cover
 * population statistics, a zero mean, values beyond the starting extremes and the reset of the
 * index.
 */
#include "orvex/statistics/statistical_running_tally.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ORVEX::Statistical_running_tally;

void expect_empty(Statistical_running_tally &tally) {
  EXPECT_EQ(tally.get_count(), 0u);
  EXPECT_EQ(tally.get_mean(), 0.0f);
  EXPECT_EQ(tally.get_sum(), 0.0f);
  EXPECT_EQ(tally.get_min(), 1.0e9f);
  EXPECT_EQ(tally.get_max(), -1.0e9f);
  EXPECT_EQ(tally.get_standard_deviation(), 0.0f);
  EXPECT_EQ(tally.get_coefficient_of_variation(), 0.0f);
}

// The two empty checks take different paths: a new tally has no valid bits and calculates its
// deviation from a count of 0, while a reset one has all bits set and returns the stored zeros.
// reset leaves the last value alone.
TEST(Statistical_running_tally, EmptyWhenConstructedAndAfterResetWhichKeepsTheLastValue) {
  Statistical_running_tally tally;
  expect_empty(tally);
  tally.append(7.5f);
  tally.append(-2.0f);
  EXPECT_TRUE(tally.reset());
  expect_empty(tally);
  EXPECT_EQ(tally.get_current(), -2.0f);
}

TEST(Statistical_running_tally, PopulationStatisticsOfOneToFour) {
  Statistical_running_tally tally;
  for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) EXPECT_EQ(tally.append(v), v);
  EXPECT_EQ(tally.get_count(), 4u);
  EXPECT_EQ(tally.sum(), 10.0f);
  EXPECT_EQ(tally.get_sum(), tally.sum());
  EXPECT_EQ(tally.get_mean(), 2.5f);
  EXPECT_EQ(tally.get_sum_of_squares(), 30.0f);
  EXPECT_EQ(tally.get_min(), 1.0f);
  EXPECT_EQ(tally.get_max(), 4.0f);
  // The divisor is n, giving a variance of 1.25; dividing by n - 1 would give 5 / 3.
  EXPECT_NEAR(tally.get_standard_deviation(), std::sqrt(1.25), 1e-6);
  // 100 * 1.118034 / 2.5.
  EXPECT_NEAR(tally.get_coefficient_of_variation(), 44.72136, 1e-4);
  EXPECT_EQ(tally.get_untracked_statistic(), 0.0f);
  EXPECT_EQ(tally.get_current(), 4.0f);
}

TEST(Statistical_running_tally, ZeroMeanGivesZeroCoefficientOfVariation) {
  Statistical_running_tally tally;
  tally.append(-1.0f);
  tally.append(1.0f);
  // Asked for before the deviation, which must still come out as 1 afterwards.
  EXPECT_EQ(tally.get_coefficient_of_variation(), 0.0f);
  EXPECT_EQ(tally.get_standard_deviation(), 1.0f);
}

// The extremes start at 1e9 and -1e9 and move only when a value passes them: 2e9 is not below 1e9,
// so the minimum stays.
TEST(Statistical_running_tally, ExtremesBeyondTheSentinelsKeepTheSentinels) {
  Statistical_running_tally high;
  high.append(2.0e9f);
  high.append(3.0e9f);
  EXPECT_EQ(high.get_min(), 1.0e9f);
  EXPECT_EQ(high.get_max(), 3.0e9f);
  Statistical_running_tally low;
  low.append(-2.0e9f);
  EXPECT_EQ(low.get_max(), -1.0e9f);
  EXPECT_EQ(low.get_min(), -2.0e9f);
}

TEST(Statistical_running_tally, MeanOfTwoLatitudes) {
  Statistical_running_tally tally;
  tally.append(40.0f);
  tally.append(42.0f);
  EXPECT_EQ(tally.get_mean(), 41.0f);
}

TEST(Statistical_running_index, IndexIsOneMinusTheLatestValueAndResetMakesItZero) {
  ORVEX::Statistical_running_index ratio;
  EXPECT_EQ(ratio.get_latest(), 1.0f);
  EXPECT_EQ(ratio.get_index(), 0.0f);
  ratio.append(0.25f);
  ratio.append(0.75f);
  EXPECT_EQ(ratio.get_latest(), 0.75f);
  EXPECT_EQ(ratio.get_index(), 0.25f);
  // The mean covers both ratios, (0.25 + 0.75) / 2, while the index follows only the latest.
  EXPECT_EQ(ratio.get_mean(), 0.5f);
  ratio.reset();
  EXPECT_EQ(ratio.get_latest(), 1.0f);
  EXPECT_EQ(ratio.get_index(), 0.0f);
  EXPECT_EQ(ratio.get_count(), 0u);
}

}  // namespace
