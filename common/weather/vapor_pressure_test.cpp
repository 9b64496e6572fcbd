/*
 * Shows how the daytime vapour pressure chooses between dew point and humidity by quality, and how
 * the nighttime one is obtained from the humidity when there is no dew point. The inputs are local
 * parameters whose addresses go to the calculator; the code from update() and the pressure are
 * then compared.
 */
#include "common/weather/vapor_pressure.h"

#include <gtest/gtest.h>

using physics::saturation_vapor_pressure_over_water;

namespace {

VD::Parameter_float64 element(double value, int32_t quality, uint32_t units = 0x0100) {
  return VD::Parameter_float64(false, value, units, quality);
}

struct Daytime_case {
  const char *what;
  int32_t dew_point_quality;
  int32_t humidity_quality;
  bool from_dew_point;  // else from the humidity
  int32_t expected_quality;
};

}  // namespace

TEST(Vapor_pressure_daytime_calculator, KeepsTheEstimateOfBetterQuality) {
  const Daytime_case cases[] = {
      {"measured dew point, estimated humidity", 0, 4, true, 1},
      {"estimated dew point, measured humidity", 4, 0, false, 1},
      {"equal qualities: the humidity estimate comes second", 0, 0, false, 1},
      {"humidity not valid", 0, 130, true, 1},
      {"dew point missing", 130, 0, false, 1},
  };
  for (const Daytime_case &c : cases) {
    auto dew_point = element(16.0, c.dew_point_quality);
    auto humidity = element(50.0, c.humidity_quality, 3);
    auto temperature = element(25.0, 0);
    Vapor_pressure_daytime_calculator daytime(&dew_point, &humidity, &temperature);
    EXPECT_EQ(daytime.update(), c.expected_quality) << c.what;
    // 16 °C gives about 1.82 kPa and half of e°(25) about 1.58 kPa, so the two routes cannot be
    // mistaken for each other.
    const double expected = c.from_dew_point ? saturation_vapor_pressure_over_water(16.0)
                                             : saturation_vapor_pressure_over_water(25.0) * 0.5;
    EXPECT_NEAR(daytime.get_kPa(), expected, 1e-12) << c.what;
  }
}

TEST(Vapor_pressure_daytime_calculator, MissingInputs) {
  Vapor_pressure_daytime_calculator none(nullptr, nullptr, nullptr);
  // No input at all is reported as missing (130), whereas a humidity without its temperature
  // leaves the code at 191.
  EXPECT_EQ(none.update(), 130);
  auto humidity = element(50.0, 0, 3);
  Vapor_pressure_daytime_calculator no_temperature(nullptr, &humidity, nullptr);
  EXPECT_EQ(no_temperature.update(), 191);  // still not determined
}

TEST(Vapor_pressure_nighttime_calculator, FromMaximumHumidityAtMinimumTemperature) {
  auto temperature = element(12.0, 0);
  auto humidity = element(90.0, 4, 3);
  Vapor_pressure_nighttime_calculator nighttime(nullptr, nullptr, &temperature, nullptr, &humidity);
  // The humidity's 4 is worse than the temperature's 0 and is the one derived by 1, hence 0x41.
  // The pressure is about 1.40 · 0.9 = 1.26 kPa.
  EXPECT_EQ(nighttime.update(), 0x41);
  EXPECT_NEAR(nighttime.get_kPa(), saturation_vapor_pressure_over_water(12.0) * 0.9, 1e-12);
  // Inputs that are not valid give no estimate.
  Vapor_pressure_nighttime_calculator without(nullptr, nullptr, &temperature, nullptr, nullptr);
  EXPECT_EQ(without.update(), 130);
  EXPECT_EQ(without.get_kPa(), 0.0);
}
