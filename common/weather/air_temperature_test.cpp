/*
 * Checks how the average calculator combines values and quality codes, and when it calculates at
 * all. The first test runs a table of input pairs; the second follows one calculator from its
 * initial state through a stored value to a recalculation.
 */
#include "common/weather/air_temperature.h"

#include <gtest/gtest.h>

namespace {

struct Average_case {
  const char *what;
  double maximum;
  int32_t maximum_quality;
  double minimum;
  int32_t minimum_quality;
  double expected;
  int32_t expected_quality;
};

}  // namespace

TEST(Air_temperature_average_calculator, AveragesWithTheWorseQuality) {
  // A missing input still enters the sum with the number it holds: 0 and 8 give 4, and only code
  // 130 tells that the result is not usable.
  const Average_case cases[] = {
      {"measured and estimated", 30.0, 0, 10.0, 4, 20.0, 4},
      {"equal codes", 24.0, 1, 12.0, 1, 18.0, 1},
      {"maximum missing", 0.0, 130, 8.0, 0, 4.0, 130},
      {"minimum missing", 20.0, 0, 0.0, 130, 10.0, 130},
  };
  for (const Average_case &c : cases) {
    Air_temperature_maximum maximum;
    Air_temperature_minimum minimum;
    maximum.set_qualified(c.maximum, c.maximum_quality);
    minimum.set_qualified(c.minimum, c.minimum_quality);
    Air_temperature_average_calculator average(&maximum, &minimum);
    EXPECT_EQ(average.update(), c.expected_quality) << c.what;
    EXPECT_DOUBLE_EQ(average.get(), c.expected) << c.what;
  }
}

TEST(Air_temperature_average_calculator, KeepsAValidStoredAverage) {
  Air_temperature_maximum maximum;
  Air_temperature_minimum minimum;
  maximum.set_qualified(30.0, 0);
  minimum.set_qualified(10.0, 0);
  Air_temperature_average_calculator average(&maximum, &minimum);
  // Plain get does not calculate, so the initial zero is seen although both inputs are ready.
  EXPECT_EQ(average.get(), 0.0);
  EXPECT_EQ(average.get_code(), 191);  // not yet determined
  EXPECT_EQ(average.get_units_code(), 0x0100u);
  average.update_qualified(17.5, 0, false);
  EXPECT_EQ(average.update(), 0);
  EXPECT_EQ(average.get(), 17.5);
  // Read through get_value_updating, an average that is not valid is brought
  // up to date.
  average.forget();
  // The result is (30 + 10) / 2, not the 17.5 stored before.
  EXPECT_EQ(average.get_value_updating(), 20.0);
  EXPECT_EQ(average.get_code(), 0);
}
