#include "common/physics/vapor_pressure_interface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/physics/testdata/saturation_slope_table.h"

using physics::Vapor_pressure_interface;

namespace {

struct Saturation_case {
  double temperature;
  double reference;
  bool over_water;
  double expected_kPa;
  double tolerance;
};

}  // namespace

// FAO-56 Table 2.3 / Examples 3 and 5 give e° to three decimals; the other
// rows are the Magnus constants' own values.
TEST(Vapor_pressure_interface, SaturationVaporPressureMatchesWorkedValues) {
  const Saturation_case cases[] = {
      {0.0, 0.0, true, 0.6108, 1e-12},   {20.0, 20.0, true, 2.3383, 5e-5},  {15.0, 15.0, true, 1.705, 5e-4},
      {17.0, 17.0, true, 1.938, 5e-4},   {18.0, 18.0, true, 2.064, 5e-4},   {24.5, 24.5, true, 3.075, 5e-4},
      {25.0, 25.0, true, 3.168, 5e-4},   {-5.0, -5.0, false, 0.4014, 5e-5},  // over ice
      {-5.0, -1.0, false, 0.4214, 5e-4},                                     // reference above -2: water
  };
  for (const Saturation_case &c : cases)
    EXPECT_NEAR(Vapor_pressure_interface::calc_saturation_vapor_pressure(c.temperature, c.reference, c.over_water),
                c.expected_kPa, c.tolerance)
        << c.temperature << " " << c.reference;
  EXPECT_NEAR(Vapor_pressure_interface::calc_saturation_vapor_pressure(-5.0, -5.0, true),
              Vapor_pressure_interface::calc_saturation_vapor_pressure(-5.0, -1.0, false), 1e-15);
}

TEST(Vapor_pressure_interface, DewPointInvertsSaturationWithItsOwnOffset) {
  const double e20 = physics::saturation_vapor_pressure_over_water(20.0);
  // The inverse uses 273.16 where the saturation function uses 273.15.
  EXPECT_NEAR(Vapor_pressure_interface::calc_dew_point_temperature(e20, 20.0, true), 20.0008, 1e-4);
  EXPECT_NEAR(Vapor_pressure_interface::calc_dew_point_temperature(0.6108, 0.0, true), 0.0, 1e-12);
  // Nothing or less than nothing is taken as 0.001 kPa.
  for (double e : {0.0, -1.0, 0.001})
    EXPECT_NEAR(Vapor_pressure_interface::calc_dew_point_temperature(e, 10.0, true), -64.2719, 1e-4) << e;
  const double ice = Vapor_pressure_interface::calc_saturation_vapor_pressure(-10.0, -10.0, false);
  EXPECT_NEAR(Vapor_pressure_interface::calc_dew_point_temperature(ice, -10.0, false), -10.0, 0.01);
}

TEST(saturation_vapor_pressure_slope, MatchesThePublishedTableAndIsZeroWhereTheQuotientHasNoValue) {
  for (const test_support::Saturation_slope_row &row : test_support::saturation_slope_table)
    EXPECT_NEAR(physics::saturation_vapor_pressure_slope(row.temperature), row.slope,
                test_support::saturation_slope_tolerance)
        << row.temperature << " °C";
  EXPECT_EQ(physics::saturation_vapor_pressure_slope(-237.3), 0.0);
  // Just beside the edge the curve is flat but the slope is a number.
  EXPECT_TRUE(std::isfinite(physics::saturation_vapor_pressure_slope(-237.2)));
}
