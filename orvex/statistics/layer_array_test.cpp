/*
 * Checks filling, deleting and inserting on arrays of 21 entries. The shifting tests start each
 * case from a fresh array whose entries equal their indices, then compare both the answer and the
 * whole array. Their cases cover an inner layer, the last layers and numbers past the end.
 */
#include "orvex/statistics/layer_array.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace ORVEX;

namespace {

// Distinct values show where each entry came from after a shift.
std::array<float, 21> counting() {
  std::array<float, 21> values{};
  for (int i = 0; i < 21; ++i) values[i] = static_cast<float>(i);
  return values;
}

// Takes at most 21 values; a shorter list leaves zeros at the end.
std::array<float, 21> from(std::vector<float> list) {
  std::array<float, 21> values{};
  std::copy(list.begin(), list.end(), values.begin());
  return values;
}

}  // namespace

TEST(layer_array_fill, SetsEveryEntry) {
  float values[21] = {};
  layer_array_fill(values, 2.5f);
  for (float v : values) EXPECT_EQ(v, 2.5f);
}

TEST(layer_array_delete, ShiftsFollowingLayersDown) {
  struct Case {
    uint8_t layer;
    std::array<float, 21> expected;
  };
  const Case cases[] = {
      {3, from({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20})},
      {0, from({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20})},
      {19, from({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 20})},
      {20, counting()},
      {255, counting()},
  };
  for (const Case &c : cases) {
    auto values = counting();
    EXPECT_TRUE(layer_array_delete(values, c.layer)) << int(c.layer);
    EXPECT_EQ(values, c.expected) << int(c.layer);
  }
}

TEST(layer_array_insert, DuplicatesTheLayerAndDropsTheLast) {
  struct Case {
    uint8_t layer;
    bool result;
    std::array<float, 21> expected;
  };
  // Layers 20 and 21 both leave the array alone, but only 20 answers false.
  const Case cases[] = {
      {3, true, from({0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
      {19, true, from({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19})},
      {20, false, counting()},
      {21, true, counting()},
  };
  for (const Case &c : cases) {
    auto values = counting();
    EXPECT_EQ(layer_array_insert(values, c.layer), c.result) << int(c.layer);
    EXPECT_EQ(values, c.expected) << int(c.layer);
  }
}
