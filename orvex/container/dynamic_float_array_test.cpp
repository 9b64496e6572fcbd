#include "orvex/container/dynamic_float_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace ORVEX {
namespace {

std::vector<float> values_of(const Dynamic_float_array &array) {
  std::vector<float> values;
  for (uint32_t i = 0; i < array.get_count(); ++i) values.push_back(array.get(i));
  return values;
}

TEST(Dynamic_float_array, ANewArrayHoldsItsInitialValuesOrNothing) {
  const Dynamic_float_array empty(0, 10, 5.0f);
  EXPECT_EQ(empty.get_count(), 0u);
  EXPECT_EQ(empty.get(7), 0.0f);
  const Dynamic_float_array filled(3, 10, 2.5f);
  EXPECT_EQ(values_of(filled), (std::vector<float>{2.5f, 2.5f, 2.5f}));
  EXPECT_EQ(filled.get_total(), 0.0f);
}

TEST(Dynamic_float_array, SettingBeyondTheEndGrowsWithZerosBetween) {
  Dynamic_float_array array(0, 10, 0.0f);
  array.set(5, 4.0f);
  EXPECT_EQ(array.get_count(), 6u);
  EXPECT_EQ(values_of(array), (std::vector<float>{0, 0, 0, 0, 0, 4.0f}));
  EXPECT_EQ(array.get_total(), 0.0f);  // plain writes leave the total
}

TEST(Dynamic_float_array, TheRunningTotalFollowsAppendsIncrementsScalingAndRemovals) {
  Dynamic_float_array array;
  array.append(3);
  array.append(1);
  array.append(2);
  EXPECT_EQ(array.get_total(), 6.0f);
  EXPECT_EQ(array.increment_by(1, 4.0f), 10.0);
  EXPECT_EQ(array.decrement_by(0, 1.0f), 9.0);
  EXPECT_EQ(values_of(array), (std::vector<float>{2, 5, 2}));
  EXPECT_EQ(array.multiply_by(2.0), 18.0);
  EXPECT_EQ(array.remove(2), 4.0f);  // the last value leaves the total too
  EXPECT_EQ(array.get_total(), 14.0f);
  Dynamic_float_array other;
  other.append(1);
  other.append(1);
  EXPECT_EQ(array.increment_by(other), 16.0);
  EXPECT_EQ(array.decrement_by(other), 14.0);
  EXPECT_EQ(array.divide_by(0.0), 20000000.0);
  EXPECT_EQ(values_of(array), (std::vector<float>{10000000.0f, 10000000.0f}));
  array.clear();
  EXPECT_EQ(array.get_total(), 0.0f);
  EXPECT_EQ(array.get_count(), 0u);
  EXPECT_EQ(array.append(other), 2u);
  EXPECT_EQ(array.get_total(), 2.0f);
}

TEST(Dynamic_float_array, AppendsTrackTheOrderAndSortingFollowsIt) {
  Dynamic_float_array array;
  for (float v : {3.0f, 1.0f, 2.0f}) array.append(v);
  EXPECT_EQ(array.get_order(), 0);
  array.sort(1);
  EXPECT_EQ(values_of(array), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(array.get_order(), 1);
  array.sort(2);
  EXPECT_EQ(values_of(array), (std::vector<float>{3, 2, 1}));
  Dynamic_float_array ascending;
  for (float v : {1.0f, 2.0f}) ascending.append(v);
  EXPECT_EQ(ascending.get_order(), 1);
}

TEST(Dynamic_float_array, ExtremesOfNegativeValuesAreTheValues) {
  Dynamic_float_array array;
  array.append(-3);
  array.append(-7);
  EXPECT_EQ(array.get_max(), -3.0f);
  EXPECT_EQ(array.get_min(), -7.0f);
  EXPECT_EQ(Dynamic_float_array().get_min(), 3.4028235e38f);
}

TEST(Dynamic_uint8_array, ReadsItsFillValueBeyondTheValuesHeld) {
  Dynamic_uint8_array array(0, 10, 191);
  array.set(2, 7);
  EXPECT_EQ(array.get(2), 7);
  EXPECT_EQ(array.get(1), 191);
  EXPECT_EQ(array.get(40), 191);
}

}  // namespace
}  // namespace ORVEX
