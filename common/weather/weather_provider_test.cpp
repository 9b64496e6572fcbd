/*
 * Checks the provider by itself, with values put straight into its elements and no database. The
 * tests cover the season bounds, who owns the location parameters, the estimates made from air
 * temperatures alone, and the two ways of clearing elements, forget_day and invalidate_all. Most
 * of them build a provider through the Uccle struct, set a few elements with a quality code, call
 * update or a clearing method, and compare codes and amounts.
 */
#include "common/weather/weather_provider.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "common/weather/weather_test_support.h"
#include "orvex/chronometry/date_clad_32.h"

namespace {

// The elevation is set before a provider is built from the site, since the provider passes it to
// the atmospheric pressure in its constructor.
Geocoordinate site(float latitude) {
  Geocoordinate g;
  g.set_latitude_dec_deg(latitude);
  g.set_longitude_dec_deg(4.35f);
  g.set_elevation_meter(100.0f);
  return g;
}

// A provider at Uccle (50.8 N, 100 m) on a day of 2023.
struct Uccle {
  // The provider keeps references to the date, the site and the radiation, so they are declared
  // before it: built earlier and destroyed later.
  ORVEX::Date_clad_32 today;
  Geocoordinate where = site(50.8f);
  weather_test::Fixed_extraterrestrial ra{41.09};
  Weather_provider provider;
  // A null parameters pointer makes the provider create its own set.
  explicit Uccle(int32_t date = 2023187, Location_parameters *parameters = nullptr)
      : today(date), provider(today, where, 10.0, ra, parameters, std::cerr) {}
};

TEST(Weather_provider, SeasonOfTheDayInEachHemisphere) {
  struct Case {
    double latitude;
    uint16_t day;
    Season season;
  };
  // The days come in pairs on either side of a bound, such as 173 and 174 or 357 and 358. Days 366
  // and 1 test the seasons that cross the new year, and latitude 0 on day 200 must give the
  // northern answer, as the southern one would be winter.
  const Case cases[] = {
      {0.0, 200, summer},        {45.0, 173, spring_fall}, {45.0, 174, summer},  {45.0, 264, summer},
      {45.0, 265, spring_fall},  {45.0, 334, spring_fall}, {45.0, 335, winter},  {45.0, 59, winter},
      {45.0, 60, spring_fall},   {45.0, 366, winter},      {-30.0, 80, summer},  {-30.0, 81, spring_fall},
      {-30.0, 151, spring_fall}, {-30.0, 152, winter},     {-30.0, 243, winter}, {-30.0, 244, spring_fall},
      {-30.0, 357, spring_fall}, {-30.0, 358, summer},     {-30.0, 1, summer},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Weather_provider::season_of(c.day, c.latitude), c.season) << c.latitude << " " << c.day;
}

TEST(Weather_provider, SeasonIsWinterUntilTheFirstUpdate) {
  // Day 200 is a summer day, so the computed season differs from the initial winter and the test
  // can tell them apart.
  Uccle uccle(2023200);
  Weather_provider &provider = uccle.provider;
  EXPECT_EQ(provider.season, winter);
  provider.update();
  EXPECT_EQ(provider.season, summer);
}

TEST(Weather_provider, OwnsOnlyTheLocationParametersItCreated) {
  {
    Uccle uccle;
    Weather_provider &provider = uccle.provider;
    ASSERT_NE(provider.location_parameters, nullptr);
    EXPECT_FLOAT_EQ(provider.solar_radiation_parameters->fitted_B, 0.3f);
    EXPECT_FLOAT_EQ(provider.solar_radiation_parameters->Tnc, 15.0f);
    EXPECT_FLOAT_EQ(provider.solar_radiation_parameters->clear_sky_transmission_coef, 0.75f);
    EXPECT_FLOAT_EQ(provider.vapor_pressure_deficit_parameters->aridity_factor, 0.03f);
  }
  auto given = std::make_unique<Location_parameters>(true);
  // A recognisable value, read again once the provider is gone.
  given->hargreaves_slope = 1.5f;
  {
    Uccle uccle(2023187, given.get());
    Weather_provider &provider = uccle.provider;
    EXPECT_EQ(provider.location_parameters, given.get());
    // Equal addresses show that the provider points into the caller's object and did not copy it.
    EXPECT_EQ(provider.vapor_pressure_deficit_parameters, &given->VPD_parameters);
  }
  // Had the provider deleted the object, this read would touch freed memory and the unique_ptr
  // would delete it a second time.
  EXPECT_FLOAT_EQ(given->hargreaves_slope, 1.5f);  // still alive after the provider
}

TEST(Weather_provider, TemperaturesAloneYieldEstimatesOfWorseQuality) {
  Uccle uccle;
  Weather_provider &provider = uccle.provider;
  provider.air_temperature_max.update_qualified(21.5, 0, false);
  provider.air_temperature_min.update_qualified(12.3, 0, false);
  provider.update();
  // The maximum relative humidity has no route from temperatures alone: its
  // estimates need a dew point or a nighttime vapour pressure, which in turn
  // need it.
  const VD::Parameter_float64 *estimates[] = {&provider.relative_humidity_min, &provider.vapor_pressure_actual,
                                              &provider.vapor_pressure_deficit_max,
                                              &provider.vapor_pressure_deficit_fullday, &provider.solar_radiation};
  for (std::size_t i = 0; i < std::size(estimates); ++i) {
    EXPECT_TRUE(estimates[i]->is_valid()) << i << ": " << estimates[i]->get_code();
    // Valid means a code below 128, and above 0 means worse than measured, so an estimate must lie
    // between the two.
    EXPECT_GT(estimates[i]->get_code(), 0) << i;
  }
  // The mean of the two temperatures: (21.5 + 12.3) / 2 = 16.9.
  EXPECT_NEAR(provider.air_temperature_avg.get_amount(), 16.9, 1e-9);
  EXPECT_NEAR(provider.atmospheric_pressure.get_amount(), 100.1, 0.05);
}

TEST(Weather_provider, ForgetDayLeavesNothingOfTheDayBefore) {
  Uccle uccle;
  Weather_provider &provider = uccle.provider;
  provider.air_temperature_max.update_qualified(21.5, 0, false);
  provider.air_temperature_min.update_qualified(12.3, 0, false);
  provider.dew_point_temperature_max.update_qualified(14.0, 0, false);
  provider.dew_point_temperature_min.update_qualified(10.0, 0, false);
  provider.update();
  // Makes sure there is a derived value to forget; otherwise the checks below could pass on
  // elements that were never filled.
  EXPECT_TRUE(provider.vapor_pressure_daytime.is_valid());
  provider.forget_day();
  for (const VD::Parameter_float64 *element : provider.elements) {
    // Code 191 means not determined, the state before a value is set, as distinct from the 128 of
    // an invalidated element.
    EXPECT_EQ(element->get_code(), 191);
    EXPECT_EQ(element->get_amount(), 0.0);
  }
  // The aerodynamics is not among the listed elements, so the loop above does not cover it.
  EXPECT_FALSE(provider.aerodynamics.resistance_grass.is_valid());
}

TEST(Weather_provider, InvalidateAllKeepsRealValuesUnlessAbsolutely) {
  Uccle uccle;
  Weather_provider &provider = uccle.provider;
  provider.air_temperature_max.set_qualified(21.5, 0);
  // Code 4 is below 128 and thus valid, yet an estimate does not count as a real value: the milder
  // call drops it to code 128 and amount 0, while the measured 21.5 stays.
  provider.solar_radiation.set_qualified(20.0, 4);  // estimated
  EXPECT_TRUE(provider.invalidate_all(false));
  EXPECT_EQ(provider.air_temperature_max.get_amount(), 21.5);
  EXPECT_EQ(provider.solar_radiation.get_code(), 128);
  EXPECT_EQ(provider.solar_radiation.get_amount(), 0.0);
  // With true, even the measured maximum is lost.
  provider.invalidate_all(true);
  EXPECT_EQ(provider.air_temperature_max.get_code(), 128);
  EXPECT_EQ(provider.air_temperature_max.get_amount(), 0.0);
}

}  // namespace
