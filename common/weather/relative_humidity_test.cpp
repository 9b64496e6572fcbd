#include "common/weather/relative_humidity.h"

#include "common/physics/vapor_pressure_interface.h"
#include "common/weather/vapor_pressure_deficit_max_calculator.h"

#include <gtest/gtest.h>

using physics::saturation_vapor_pressure_over_water;

namespace {

constexpr uint32_t celsius = 0x0100;

}  // namespace

TEST(Relative_humidity_calculator, SetLimitedKeepsValuesWithinOneToHundred) {
  const struct {
    double value;
    int32_t quality;
    double expected;
    int32_t expected_quality;
  } cases[] = {
      {50.0, 0, 50.0, 0}, {120.0, 0, 100.0, 2}, {0.5, 4, 1.0, 0x42}, {101.0, 0x41, 100.0, 0x43}, {50.0, 130, 0.0, 191},
  };
  for (const auto &c : cases) {
    Relative_humidity_calculator humidity(nullptr, nullptr, nullptr);
    humidity.set_limited(c.value, ORVEX::Quality_clad(c.quality));
    EXPECT_EQ(humidity.get(), c.expected) << c.value;
    EXPECT_EQ(humidity.get_code(), c.expected_quality) << c.value;
  }
  // A held value of better quality stays.
  Relative_humidity_calculator humidity(nullptr, nullptr, nullptr);
  humidity.set_limited(60.0, ORVEX::Quality_clad(0));
  EXPECT_EQ(humidity.set_limited(70.0, ORVEX::Quality_clad(4)), 60.0);
}

TEST(Relative_humidity_maximum_calculator, FromMeasuredDewPointOnly) {
  VD::Parameter_float64 temperature_min(false, 10.0, celsius, 0);
  VD::Parameter_float64 dew_point_min(false, 8.0, celsius, 0);
  VD::Parameter_float64 dew_point_avg(false, 5.0, celsius, 0);
  Relative_humidity_maximum_calculator humidity(nullptr, &temperature_min, &dew_point_min, nullptr, &dew_point_avg,
                                                nullptr);
  humidity.update_qualified(0.0, 0, false);  // a stored 0 counts as missing
  EXPECT_EQ(humidity.update(), 0);
  EXPECT_NEAR(humidity.get(),
              100.0 * saturation_vapor_pressure_over_water(8.0) / saturation_vapor_pressure_over_water(10.0), 1e-12);
}

TEST(Relative_humidity_maximum_calculator, FromAverageDewPointAndWithinRange) {
  VD::Parameter_float64 temperature_min(false, 10.0, celsius, 0);
  VD::Parameter_float64 dew_point_avg(false, 5.0, celsius, 0);
  Relative_humidity_maximum_calculator humidity(nullptr, &temperature_min, nullptr, nullptr, &dew_point_avg, nullptr);
  // A measured dew point counts as "other" (3), derived by 4 steps.
  EXPECT_EQ(humidity.update(), 0x34);
  EXPECT_NEAR(humidity.get(),
              100.0 * saturation_vapor_pressure_over_water(5.0) / saturation_vapor_pressure_over_water(10.0), 1e-12);

  Relative_humidity_maximum_calculator nothing(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  nothing.update();
  EXPECT_FALSE(nothing.is_valid());
  EXPECT_EQ(nothing.get(), 15.0);
  // A valid stored value is returned unchanged, not constrained.
  Relative_humidity_maximum_calculator stored(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  stored.update_qualified(5.0, 0, false);
  EXPECT_EQ(stored.update(), 0);
  EXPECT_EQ(stored.get(), 5.0);
}

TEST(Relative_humidity_minimum_calculator, FromTheMaximumDeficit) {
  VD::Parameter_float64 temperature_max(false, 30.0, celsius, 0);
  VD::Parameter_float64 temperature_min(false, 15.0, celsius, 0);
  Vapor_pressure_deficit_max_calculator deficit(nullptr, nullptr, &temperature_max, &temperature_min);
  Vapor_pressure_deficit_max_calculator::Parameters parameters;
  deficit.set_parameters(&parameters);
  Relative_humidity_minimum_calculator humidity(&temperature_max, nullptr, &deficit, nullptr);
  humidity.update();
  // The range estimate is "measured derived by 6" (6); derived by 2 more.
  EXPECT_EQ(humidity.get_code(), 0x62);
  const double range = saturation_vapor_pressure_over_water(30.0) - saturation_vapor_pressure_over_water(15.0);
  EXPECT_NEAR(humidity.get(),
              100.0 * (saturation_vapor_pressure_over_water(30.0) - range) / saturation_vapor_pressure_over_water(30.0),
              1e-9);

  Relative_humidity_minimum_calculator nothing(nullptr, nullptr, nullptr, nullptr);
  nothing.update();
  EXPECT_FALSE(nothing.is_valid());
  EXPECT_EQ(nothing.get(), 10.0);
}
