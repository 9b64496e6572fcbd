/*
 * Checks the daily dew point calculators with Google Test: which stored values give way to an
 * estimate, which estimate is kept when two compete, and which quality code comes out. Inputs are
 * local parameters passed by address, so they have to be declared before the calculator that reads
 * them. The usual path is to store a value with update_qualified, call update, and compare the
 * returned code and the value from get.
 */
#include "common/weather/dew_point_temperature.h"

#include "common/weather/vapor_pressure.h"
#include "common/weather/vapor_pressure_deficit_max_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

// Units codes, passed as the third constructor argument of Parameter_float64, after the value and
// before the quality code.
constexpr uint32_t celsius = 0x0100;
constexpr uint32_t percent = 3;

}  // namespace

TEST(Dew_point_temperature_maximum_calculator, EstimatesFromMinimumHumidityUnlessReal) {
  VD::Parameter_float64 humidity(false, 50.0, percent, 0);
  VD::Parameter_float64 temperature(false, 20.0, celsius, 0);
  Dew_point_temperature_maximum_calculator dew_point(&humidity, &temperature, nullptr, nullptr, std::cerr);
  EXPECT_EQ(dew_point.get_code(), 191);
  // A stored 0.0 °C counts as missing and is estimated.
  dew_point.update_qualified(0.0, 0, false);
  EXPECT_EQ(dew_point.update(), 1);
  EXPECT_NEAR(dew_point.get(), 9.27, 0.005);

  // A real quality (0 to 3) is never recomputed, even where the estimate
  // (quality 1) would be better; an estimated one is.
  const struct {
    int32_t quality;
    bool recomputed;
  } cases[] = {{0, false}, {2, false}, {3, false}, {4, true}, {0x41, true}};
  for (const auto &c : cases) {
    // Drops what the case before left, so that each case starts from its own 5.0; the estimate of
    // about 9.27 then shows as a value other than 5.0.
    dew_point.forget();
    dew_point.update_qualified(5.0, c.quality, false);
    dew_point.update();
    EXPECT_EQ(dew_point.get() != 5.0, c.recomputed) << c.quality;
  }
}

TEST(Dew_point_temperature_calculator, RefusesTemperaturesAboveBoiling) {
  std::ostringstream errors;
  Dew_point_temperature_calculator calculator(errors);
  EXPECT_EQ(calculator.calc_dew_point_from_relative_humidity(50.0, 101.0), 10.0);
  EXPECT_EQ(errors.str(), "X");
  // At saturation the result misses the air temperature by 0.0008 °C, and the tolerance of 0.0001
  // is tight enough to reject exactly 20.
  EXPECT_NEAR(calculator.calc_dew_point_from_relative_humidity(100.0, 20.0), 20.0008, 1e-4);
}

// Both inputs have quality 0 and lead to estimates of equal quality; the tolerance of 1e-12 lets
// the pressure's estimate pass but not the humidity's.
TEST(Dew_point_temperature_minimum_calculator, NighttimeVaporPressureWinsOnEqualQuality) {
  VD::Parameter_float64 humidity(false, 90.0, percent, 0);
  VD::Parameter_float64 temperature(false, 10.0, celsius, 0);
  VD::Parameter_float64 nighttime(false, 1.0, 0x5803, 0);
  Season season = summer;
  Dew_point_temperature_minimum_calculator dew_point(&humidity, &temperature, nullptr, nullptr, &season, &nighttime,
                                                     nullptr, std::cerr);
  EXPECT_EQ(dew_point.update(), 1);
  EXPECT_NEAR(dew_point.get(), physics::Vapor_pressure_interface::calc_dew_point_temperature(1.0, 10.0, true), 1e-12);

  // Only the humidity: its estimate.
  Dew_point_temperature_minimum_calculator from_humidity(&humidity, &temperature, nullptr, nullptr, &season, nullptr,
                                                         nullptr, std::cerr);
  EXPECT_EQ(from_humidity.update(), 1);
  Dew_point_temperature_calculator calculator(std::cerr);
  EXPECT_NEAR(from_humidity.get(), calculator.calc_dew_point_from_relative_humidity(90.0, 10.0), 1e-12);
}

TEST(Dew_point_temperature_average_calculator, BuckFormOfTheMagnusFormula) {
  // The saturated row at 20 °C expects 19.8936, because this form does not give back the air
  // temperature at saturation; at 0 °C it does, to within 1e-12.
  const struct {
    double humidity;
    double temperature;
    double expected;
    double tolerance;
  } cases[] = {
      {100.0, 20.0, 19.8936, 5e-5},
      {100.0, 0.0, 0.0, 1e-12},
      {50.0, 20.0, 9.1697, 5e-5},
      {80.0, -0.001, -3.0330, 5e-5},  // below 0 the coefficients 17.966 and 247.15
  };
  for (const auto &c : cases)
    EXPECT_NEAR(Dew_point_temperature_average_calculator::calc_dew_point_Buck(c.humidity, c.temperature), c.expected,
                c.tolerance)
        << c.humidity << " " << c.temperature;
  // The logarithm of a humidity of 0 is minus infinity, which would turn the quotient into NaN;
  // the test asks for a finite result, not for a particular value.
  EXPECT_TRUE(std::isfinite(Dew_point_temperature_average_calculator::calc_dew_point_Buck(0.0, 20.0)));

  VD::Parameter_float64 temperature(false, 20.0, celsius, 0);
  VD::Parameter_float64 humidity(false, 50.0, percent, 1);
  Dew_point_temperature_average_calculator average(&temperature, &humidity, std::cerr);
  EXPECT_EQ(average.update(), 0x14);  // calculated, derived by 4 steps
  EXPECT_NEAR(average.get(), 9.1697, 5e-5);

  // Without the humidity the stored value stays.
  Dew_point_temperature_average_calculator stored(&temperature, nullptr, std::cerr);
  stored.update_qualified(7.0, 130, false);
  EXPECT_EQ(stored.update(), 130);
  EXPECT_EQ(stored.get(), 7.0);
}

TEST(Dew_point_temperature_maximum_calculator, EstimateFromTheMaximumDeficit) {
  VD::Parameter_float64 temperature(false, 30.0, celsius, 0);
  Vapor_pressure_deficit_max_calculator deficit(nullptr, nullptr, &temperature, nullptr);
  Dew_point_temperature_maximum_calculator dew_point(nullptr, &temperature, &deficit, nullptr, std::cerr);
  ORVEX::Quality_clad quality(191);
  EXPECT_EQ(dew_point.estimate_from_vapor_pressure_deficit_max(quality), 0.0);  // deficit not valid
  EXPECT_EQ(quality.get_code(), 191);
  deficit.set_qualified(1.0, 0);
  const double e = physics::saturation_vapor_pressure_over_water(30.0) - 1.0;
  EXPECT_NEAR(dew_point.estimate_from_vapor_pressure_deficit_max(quality),
              physics::Vapor_pressure_interface::calc_dew_point_temperature(e, 30.0, true), 1e-12);
  EXPECT_EQ(quality.get_code(), 6);  // derived by 6 steps
  // A null deficit calculator also yields 0.0 but writes 130 over the 6 left by the call before,
  // whereas a deficit that is not valid leaves the caller's code alone.
  Dew_point_temperature_maximum_calculator without(nullptr, &temperature, nullptr, nullptr, std::cerr);
  EXPECT_EQ(without.estimate_from_vapor_pressure_deficit_max(quality), 0.0);
  EXPECT_EQ(quality.get_code(), 130);
}
