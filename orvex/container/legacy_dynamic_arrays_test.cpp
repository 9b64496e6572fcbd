#include "orvex/container/legacy_dynamic_arrays.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Legacy_dynamic_float_array, AnEmptyArrayAnswersTheFloatLimitsAndOthersTheirElements) {
  legacy::ORVEX::Dynamic_float_array values;
  EXPECT_EQ(values.get_min(), std::numeric_limits<float>::max());
  EXPECT_EQ(values.get_max(), -std::numeric_limits<float>::max()) << "the lowest float, not the least positive";
  EXPECT_EQ(values.find_maximum(5), -3.4028235e38f);

  for (float v : {-4.5f, -1.25f, -9.0f}) values.append(v);
  EXPECT_EQ(values.get_max(), -1.25f) << "the maximum of negative values is the largest of them";
  EXPECT_EQ(values.get_min(), -9.0f);
  EXPECT_EQ(values.find_maximum(0), -4.5f) << "over element 0 only";
  EXPECT_EQ(values.find_minimum(1), -4.5f);

  values.divide_by(0);
  EXPECT_EQ(values.get(1), 10000000.0f);
  values.clear();
  EXPECT_EQ(values.get_max(), -std::numeric_limits<float>::max()) << "emptied again";
}

}  // namespace
