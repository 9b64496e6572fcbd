// Atmospheric pressure, wind speed, latent heat, psychrometric constant and
// the slope of the saturation vapour pressure curve.
#include "common/weather/atmospheric_pressure.h"
#include "common/weather/latent_heat_vaporization.h"
#include "common/weather/psychrometric_constant.h"
#include "common/weather/vapor_pressure_saturation_slope.h"
#include "common/weather/wind_speed.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Atmospheric_pressure, FromElevation) {
  // FAO-56 eq. 7; Example 2: 1800 m gives 81.8 kPa.
  const struct {
    double elevation;
    double expected;
    double tolerance;
  } cases[] = {{0.0, 101.3, 1e-12},
               {100.0, 100.12351, 1e-5},
               {1000.0, 90.024620, 1e-6},
               {1500.0, 84.781195, 1e-6},
               {1800.0, 81.8, 0.05}};
  for (const auto &c : cases)
    EXPECT_NEAR(Atmospheric_pressure(c.elevation).calc_pressure(), c.expected, c.tolerance) << c.elevation;
}

TEST(Atmospheric_pressure, IsEstimatedWhenFirstRead) {
  Atmospheric_pressure pressure(1000.0);
  EXPECT_EQ(pressure.get_code(), 191);
  EXPECT_NEAR(pressure.get_value_updating(), 90.02462, 1e-5);
  EXPECT_EQ(pressure.get_code(), 4);
  EXPECT_EQ(pressure.get_units(), 0x5803);
  // Beyond the height where the profile ends: 0, never NaN.
  EXPECT_EQ(Atmospheric_pressure(50000.0).calc_pressure(), 0.0);
  // An elevation that is no finite number is not given: the pressure of sea level.
  for (const double elevation : {NAN, INFINITY, -INFINITY})
    EXPECT_EQ(Atmospheric_pressure(elevation).calc_pressure(), Atmospheric_pressure(0.0).calc_pressure()) << elevation;
}

TEST(Wind_speed, AdjustsToTwoMetres) {
  // FAO-56 eq. 47: 0.748 at 10 m.
  const struct {
    float height;
    double factor;
    double tolerance;
  } cases[] = {{2.0f, 1.0, 0.0}, {10.0f, 0.74795, 1e-5}, {3.0f, 0.92092, 1e-5}, {1.5f, 1.06628, 1e-5}};
  for (const auto &c : cases)
    EXPECT_NEAR(Wind_speed(c.height).get_adjustment_factor(), c.factor, c.tolerance) << c.height;

  Wind_speed wind(10.0f);
  wind.set_qualified(3.0, 0);
  EXPECT_NEAR(wind.get_adjusted_m_per_s(), 2.2439, 1e-4);
  EXPECT_DOUBLE_EQ(wind.get_m_per_day(), 259200.0);
  EXPECT_NEAR(wind.get_adjusted_m_per_day(), 259200.0 * 0.74795, 3.0);
  // Heights where the profile is not defined still give a finite, positive
  // factor.
  for (float height : {0.0f, 0.05f, 0.0799f, 0.09f}) {
    const float factor = Wind_speed(height).get_adjustment_factor();
    EXPECT_TRUE(std::isfinite(factor) && factor > 0.0f) << height;
  }
}

TEST(Latent_heat_vaporization_calculator, FromAverageTemperature) {
  VD::Parameter_float64 average(false, 20.0, 0x0100, 0);
  Latent_heat_vaporization_calculator latent_heat(&average);
  EXPECT_EQ(latent_heat.update(), 1);  // measured derived by one step
  EXPECT_NEAR(latent_heat.get(), 2.45378, 1e-10);
  average.set_qualified(0.0, 4);
  latent_heat.update();
  EXPECT_DOUBLE_EQ(latent_heat.get(), 2.501);
  EXPECT_EQ(latent_heat.get_code(), 0x41);
  average.set_qualified(5.0, 130);  // not valid: computed, quality kept
  EXPECT_EQ(latent_heat.update(), 130);
}

TEST(Psychrometric_constant_calculator, FromPressureAndLatentHeat) {
  VD::Parameter_float64 pressure(false, 101.3, 0x5803, 0);
  VD::Parameter_float64 latent_heat(false, 2.45, 0x06834C06, 0);
  Psychrometric_constant_calculator gamma(&latent_heat, &pressure, 0.001013);
  EXPECT_EQ(gamma.get_code(), 1);
  EXPECT_EQ(gamma.update(), 1);
  EXPECT_NEAR(gamma.get(), 0.06734, 5e-6);
  // FAO-56 Example 2: 81.8 kPa gives 0.054 kPa/°C.
  pressure.set_qualified(81.8, 4);
  EXPECT_EQ(gamma.update(), 0x41);
  EXPECT_NEAR(gamma.get(), 0.054, 5e-4);
  // A latent heat not yet determined (0) gives no division by zero.
  latent_heat.set_qualified(0.0, 191);
  gamma.update();
  EXPECT_TRUE(std::isfinite(gamma.get()));
  EXPECT_FALSE(gamma.is_valid());
}

TEST(Vapor_pressure_saturation_slope_calculator, FromAverageTemperature) {
  VD::Parameter_float64 average(false, 0.0, 0x0100, 0);
  Vapor_pressure_saturation_slope_calculator slope(&average);
  EXPECT_EQ(slope.update(), 1);
  EXPECT_NEAR(slope.get(), 0.04445, 5e-6);
  // FAO-56 Example 17/18 (16.9 °C): 0.122 kPa/°C; Table 2.4 at 25 °C: 0.189.
  average.set_qualified(16.9, 0);
  slope.update();
  EXPECT_NEAR(slope.get(), 0.122, 5e-4);
  average.set_qualified(25.0, 0);
  slope.update();
  EXPECT_NEAR(slope.get(), 0.189, 5e-4);
  average.set_qualified(0.0, 130);
  EXPECT_EQ(slope.update(), 130);
}
