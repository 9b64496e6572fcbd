#include "programs/Tollimer/engine/weather/snow_pack.h"

#include <gtest/gtest.h>

#include "programs/Tollimer/engine/weather/weather.h"

namespace Tollimer {
namespace {

// A pack over a weather without database; the tests give it the day's
// precipitation and temperatures directly.
struct Pack_day {
  Weather weather{nullptr, nullptr, true, false, false};
  void set(double precipitation_m, double mean_temperature) {
    weather.precipitation = precipitation_m;
    weather.air_temperature_max.set(mean_temperature, 0, true);
    weather.air_temperature_min.set(mean_temperature, 0, true);
  }
};

TEST(Snow_pack_temperature_based, TemperatureBasedPackStoresSnowAndMeltsByDegreeDays) {
  Pack_day day;
  Snow_pack_temperature_based pack(day.weather);
  day.set(0.004, -1.5);  // exactly the threshold: rain
  EXPECT_DOUBLE_EQ(pack.process_day(), 0.004);
  EXPECT_DOUBLE_EQ(pack.get_stored_water(), 0.0);
  day.set(0.01, -5.0);
  EXPECT_DOUBLE_EQ(pack.process_day(), 0.0);
  EXPECT_TRUE(pack.has_snowed_today());
  EXPECT_DOUBLE_EQ(pack.get_stored_water(), 0.01);
  EXPECT_DOUBLE_EQ(pack.get_snow_depth(), 0.05);
  day.set(0.002, 5.0);  // potential 0.01: all of it melts, plus the rain
  EXPECT_NEAR(pack.process_day(), 0.012, 1e-12);
  EXPECT_FALSE(pack.has_snowed_today());
  EXPECT_DOUBLE_EQ(pack.get_stored_water(), 0.0);
  pack.ice_water_equivalent = 0.001;
  day.set(0.0, 3.0);  // potential 0.005 > stored
  EXPECT_NEAR(pack.process_day(), 0.001, 1e-12);
  EXPECT_DOUBLE_EQ(pack.get_stored_water(), 0.0);
  pack.ice_water_equivalent = 0.02;
  EXPECT_DOUBLE_EQ(pack.get_snow_depth(), 0.1);
  day.set(0.0, 3.0);
  EXPECT_NEAR(pack.process_day(), 0.005, 1e-12);
  EXPECT_NEAR(pack.get_stored_water(), 0.015, 1e-12);
}

TEST(Snow_pack_energy_based, EnergyBasedStepOfTheWorkedExample) {
  Pack_day day;
  Snow_pack_energy_based pack(day.weather, 0.0, 0.0, false);
  EXPECT_TRUE(pack.is_snowfall(0.99));
  EXPECT_FALSE(pack.is_snowfall(1.0));
  pack.ice_water_equivalent = 0.1;
  const Snow_pack_energy_based::Step_weather w{5.0, 10.0, 0.0, 100.0, 86400.0, 30.0 * 0.017453292519943295, 0.8, 0.8};
  const double outflow = pack.melt_with(w, 0.0);
  EXPECT_NEAR(pack.Qs, 2000.0, 1e-6);
  EXPECT_NEAR(pack.Ql, -2994.25, 0.01);
  EXPECT_NEAR(pack.Qe, 101.75, 0.01);
  EXPECT_NEAR(pack.Qh, 5572.8, 1e-6);
  EXPECT_NEAR(pack.Qg, 173.0, 1e-9);
  EXPECT_NEAR(pack.ice_water_equivalent, 0.084184, 1e-6);
  EXPECT_NEAR(pack.liquid_water, 0.003, 1e-12);
  EXPECT_NEAR(outflow, 0.012816, 1e-6);
  EXPECT_DOUBLE_EQ(pack.snow_temperature, 0.0);
}

TEST(Snow_pack_energy_based, EnergyBasedPackKeepsItsLimits) {
  Pack_day day;
  Snow_pack_energy_based pack(day.weather, 10.0, 180.0, false);
  pack.snow_temperature = -4.0;
  // Empty: the rain passes unchanged, the carried temperature stays.
  const Snow_pack_energy_based::Step_weather mild{3.0, 12.0, -2.0, 80.0, 86400.0, 0.6, 0.7, 0.8};
  EXPECT_DOUBLE_EQ(pack.melt_with(mild, 0.004), 0.004);
  EXPECT_DOUBLE_EQ(pack.snow_temperature, -4.0);
  // Liquid after a step at most 3 % of the water stored before it.
  pack.ice_water_equivalent = 0.05;
  pack.liquid_water = 0.001;
  const double stored = pack.get_stored_water();
  pack.melt_with(mild, 0.01);
  EXPECT_LE(pack.liquid_water, 0.03 * stored + 1e-15);
  EXPECT_DOUBLE_EQ(pack.snow_temperature, -2.0);
  // A step that leaves almost no ice leaves no liquid water.
  pack.ice_water_equivalent = 1e-6;
  pack.liquid_water = 0.0;
  const Snow_pack_energy_based::Step_weather warm{15.0, 25.0, 8.0, 50.0, 86400.0, 1.0, 0.5, 0.9};
  pack.melt_with(warm, 0.0);
  EXPECT_LT(pack.ice_water_equivalent, 1e-7);
  EXPECT_DOUBLE_EQ(pack.liquid_water, 0.0);
  // Polar night: the sun below the horizon gives no shortwave, no NaN.
  pack.ice_water_equivalent = 0.05;
  const Snow_pack_energy_based::Step_weather night{-10.0, 0.0, -15.0, 100.0, 86400.0, -0.2, 0.85, 0.7};
  EXPECT_TRUE(std::isfinite(pack.melt_with(night, 0.0)));
  EXPECT_DOUBLE_EQ(pack.Qs, 0.0);
}

TEST(Weather, WeatherCreatesThePackItsSelectorAsks) {
  Weather temperature_based(nullptr, nullptr, true, false, false, false, 1);
  Weather energy_based(nullptr, nullptr, true, false, false, false, 2, 5.0, 90.0, true);
  EXPECT_DOUBLE_EQ(temperature_based.get_snow_pack().get_snow_threshold_temperature(), -1.5);
  EXPECT_DOUBLE_EQ(energy_based.get_snow_pack().get_snow_threshold_temperature(), 1.0);
}

}  // namespace
}  // namespace Tollimer
