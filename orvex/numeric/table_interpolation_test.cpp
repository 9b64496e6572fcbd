/*
 * Runs the same points through both interpolate overloads, then checks the truncating helper and
 * the square.
 */
#include "orvex/numeric/table_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(interpolate, StraightLineWithinTheTableAndTheLastValueOutside) {
  // Day 20 occurs twice, as a jump from 50 to 80: x = 20 is found in the interval from 10 to 20
  // and gives 50, while 25 lies past the jump. Both -1 and 31 get the last value, 80.
  const int32_t days[] = {0, 10, 20, 20, 30};
  const float values[] = {0, 100, 50, 80, 80};
  const float float_days[] = {0, 10, 20, 20, 30};
  const std::vector<std::pair<float, float>> cases{{0, 0},   {5, 50},  {10, 100}, {15, 75},
                                                   {20, 50}, {25, 80}, {-1, 80},  {31, 80}};
  for (const auto &[x, y] : cases) {
    EXPECT_FLOAT_EQ(ORVEX::interpolate(x, days, values, 5), y) << x;
    EXPECT_FLOAT_EQ(ORVEX::interpolate(x, float_days, values, 5), y) << x;
  }
  const float equal[] = {7, 7};
  EXPECT_FLOAT_EQ(ORVEX::interpolate(3.3f, float_days, equal, 2), 7);
  EXPECT_FLOAT_EQ(ORVEX::interpolate(3.3f, float_days, values, 0), 0);
}

TEST(ORVEX_clean_float, TruncatesToThePrecisionAfterANudge) {
  EXPECT_FLOAT_EQ(ORVEX::ORVEX_clean_float(0.299999f, 0.1f), 0.3f);
  EXPECT_FLOAT_EQ(ORVEX::ORVEX_clean_float(-0.299999f, 0.1f), -0.3f);
  // 0.27 would be 0.3 if rounded; the nudge of 0.001 is too small to lift it there.
  EXPECT_FLOAT_EQ(ORVEX::ORVEX_clean_float(0.27f, 0.1f), 0.2f);
  EXPECT_FLOAT_EQ(ORVEX::ORVEX_clean_float(1.5f, 0), 1.5f);
  EXPECT_FLOAT_EQ(ORVEX::ORVEX_sqr(-3), 9);
}

}  // namespace
