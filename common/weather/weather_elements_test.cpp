// The weather elements wired together as the weather provider wires them.
#include "common/weather/element_set_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/physics/testdata/saturation_slope_table.h"

using weather_test::Day_values;
using weather_test::Element_set;
using weather_test::Stored;

namespace {

// Day 1 holds measured dew points; day 2 only air temperatures.
Day_values first_day() {
  Day_values day;
  day.air_temperature_max = Stored{25.0, 0};
  day.air_temperature_min = Stored{15.0, 0};
  day.dew_point_temperature_max = Stored{16.0, 0};
  day.dew_point_temperature_min = Stored{12.0, 0};
  day.vapor_pressure_deficit_max = Stored{1.4, 0};
  return day;
}

Day_values second_day() {
  Day_values day;
  day.air_temperature_max = Stored{30.0, 0};
  day.air_temperature_min = Stored{18.0, 0};
  return day;
}

}  // namespace

TEST(Weather_elements, NothingIsCarriedOverFromTheDayBefore) {
  Element_set two_days;
  two_days.run_day(first_day());
  EXPECT_EQ(two_days.vapor_pressure_daytime.get_code(), 1);
  EXPECT_DOUBLE_EQ(two_days.vapor_pressure_daytime.get_kPa(), physics::saturation_vapor_pressure_over_water(16.0));
  two_days.run_day(second_day());

  Element_set fresh;
  fresh.run_day(second_day());
  for (size_t i = 0; i < fresh.elements.size(); ++i) {
    EXPECT_EQ(two_days.elements[i]->get(), fresh.elements[i]->get()) << i;
    EXPECT_EQ(two_days.elements[i]->get_code(), fresh.elements[i]->get_code()) << i;
  }
  EXPECT_NE(two_days.vapor_pressure_daytime.get_kPa(), physics::saturation_vapor_pressure_over_water(16.0));
  EXPECT_NE(two_days.vapor_pressure_deficit_max.get_kPa(), 1.4);

  // Without the day's reset the first day's better values would stay.
  Element_set stale;
  stale.run_day(first_day());
  stale.run_day(second_day(), false);
  EXPECT_DOUBLE_EQ(stale.vapor_pressure_daytime.get_kPa(), physics::saturation_vapor_pressure_over_water(16.0));
}

TEST(Weather_elements, TemperaturesAloneGiveFiniteEstimatesOfDerivedQuality) {
  Element_set set;
  set.run_day(second_day());
  for (size_t i = 0; i < set.elements.size(); ++i) EXPECT_TRUE(std::isfinite(set.elements[i]->get())) << i;
  for (VD::Parameter_float64 *estimated : std::initializer_list<VD::Parameter_float64 *>{
           &set.relative_humidity_min, &set.vapor_pressure_actual, &set.vapor_pressure_deficit_max,
           &set.vapor_pressure_deficit_fullday, &set.dew_point_temperature_max}) {
    EXPECT_TRUE(estimated->is_valid()) << estimated->get_code();
    EXPECT_FALSE(estimated->is_real()) << estimated->get_code();
  }
  // The maximum relative humidity has no route from the temperatures alone
  // (its estimates need it or a dew point); it stays not valid, within range.
  EXPECT_FALSE(set.relative_humidity_max.is_valid());
  EXPECT_EQ(set.relative_humidity_max.get(), 15.0);
  EXPECT_NEAR(set.air_temperature_avg.get(), 24.0, 1e-12);
  EXPECT_NEAR(set.psychrometric_constant.get(),
              0.001013 * set.atmospheric_pressure.get() / (set.latent_heat_vaporization.get() * 0.622), 1e-12);
}

TEST(Weather_elements, FaoExampleFiveThroughTheWiring) {
  // FAO-56 Example 5: Tmax 25, Tmin 18, RHmax 82, RHmin 54: ea = 1.70 kPa,
  // es = 2.615 kPa, so a full-day deficit of 0.91 kPa.
  Day_values day;
  day.air_temperature_max = Stored{25.0, 0};
  day.air_temperature_min = Stored{18.0, 0};
  day.relative_humidity_max = Stored{82.0, 0};
  day.relative_humidity_min = Stored{54.0, 0};
  Element_set set;
  set.run_day(day);
  EXPECT_NEAR(set.vapor_pressure_actual.get_kPa(), 1.70, 0.005);
  EXPECT_EQ(set.vapor_pressure_actual.get_code(), 0);
  EXPECT_NEAR(set.vapor_pressure_deficit_fullday.get_kPa(), 0.91, 0.005);
  EXPECT_EQ(set.vapor_pressure_deficit_fullday.get_code(), 1);
  EXPECT_EQ(set.relative_humidity_max.get(), 82.0);
  // Δ at the mean of 21.5 °C, as FAO-56 tabulates it.
  EXPECT_NEAR(set.vapor_pressure_saturation_slope.get(), 0.157, test_support::saturation_slope_tolerance);
}
