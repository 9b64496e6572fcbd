#include "common/weather/aerodynamics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orvex/units/units_codes.h"

namespace {

TEST(Aerodynamics, GrassResistanceOfTheReferenceSurface) {
  Wind_speed wind(2.0f);
  wind.set_qualified(2.0, 0);
  Aerodynamics aerodynamics(wind, 2.0);
  EXPECT_NEAR(aerodynamics.calc_resistance_grass(0.12, true, Aerodynamics::step_second), 103.83, 0.01);
  // In days per metre with the wind in metres per day.
  EXPECT_NEAR(aerodynamics.calc_resistance_grass(0.12, true, ORVEX::units_code::day), 103.83 / 86400.0, 1e-7);
  EXPECT_TRUE(aerodynamics.update());
  EXPECT_NEAR(aerodynamics.resistance_grass.get_amount(), 103.83, 0.01);
  EXPECT_EQ(aerodynamics.resistance_grass.get_code(), 4);
  EXPECT_GT(aerodynamics.resistance_smooth.get_amount(), 0.0);
}

TEST(Aerodynamics, WindAdjustedFromTheAnemometerHeightAndCalmAir) {
  Wind_speed wind(10.0f);
  wind.set_qualified(2.78, 0);
  Aerodynamics aerodynamics(wind, 2.0);
  // FAO-56 eq. 4 for grass: ra = 208 / u2, with u2 = 0.748 u10; the adjusted
  // wind is that at 2 m, so the profile starts at 2 m, not at the anemometer.
  const double u2 = wind.get_adjusted_m_per_s();
  EXPECT_NEAR(u2, 2.078, 0.002);
  EXPECT_NEAR(aerodynamics.calc_resistance_grass(0.12, true, Aerodynamics::step_second), 208.0 / u2, 0.2);
  // The raw wind keeps the anemometer height.
  const double raw = std::log((10.0 - 0.08) / 0.01476) * std::log((2.0 - 0.08) / 0.001476) / (0.41 * 0.41 * 2.78);
  EXPECT_NEAR(aerodynamics.calc_resistance_grass(0.12, false, Aerodynamics::step_second), raw, 1e-6);
  wind.set_qualified(0.0, 0);
  EXPECT_EQ(aerodynamics.calc_resistance_grass(0.12, true, Aerodynamics::step_second), 0.0012);
  EXPECT_EQ(aerodynamics.calc_resistance_smooth(), 0.0012);
}

}  // namespace
