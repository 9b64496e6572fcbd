/*
 * Runs a daily weather database over a ZEB file written by the test and checks what reaches the
 * provider's elements. A test stores records for chosen dates, calls start_day, and then reads
 * amounts and quality codes from the provider, or yesterday's maximum and tomorrow's minimum from
 * the daily database. Estimates need a further call to the provider's update after start_day. To
 * go on to another day, a test calls end_day where the day's maximum must be kept, changes the
 * fixture's today and calls start_day again.
 */
#include "common/weather/weather_database_daily_zeb.h"

#include <iostream>

#include <gtest/gtest.h>

#include "common/weather/weather_provider.h"
#include "common/weather/weather_test_support.h"
#include "zeb/library/testdata/written_database.h"

namespace {

using L = Common_weather_creators;
using weather_test::store;

// A ZEB file, a provider on a run date and the daily database between them.
struct Daily_fixture {
  // The order of these members matters: each is built from ones above it, the writing from the
  // file name, the database from the writing, and daily from the database and today. Destruction
  // runs in reverse, so daily goes before the provider and the database.
  weather_test::Temp_file file;
  zeb_test::Written_database writing;
  VD_ZEB::Database_file_indexed database;
  // Year times 1000 plus day of the year, so this is day 187 of 2023. Tests assign a new value
  // here to move the daily database to another day.
  int32_t today = 2023187;
  ORVEX::Date_cowl_32 today_date{today};
  Geocoordinate where;
  weather_test::Fixed_extraterrestrial ra{41.09};
  Weather_provider provider{today_date, where, 10.0, ra, nullptr, std::cerr};
  VD::Weather_database_daily_ZEB daily{database, today, false, 0, 0, 0, 0};

  // The members are already built when this body runs. The provider keeps a reference to where and
  // reads its latitude only in update, so the latitude set here still decides the season.
  explicit Daily_fixture(const std::string &name)
      : file(name), writing(file.c_str()), database(writing.access(), false) {
    database.initialize();
    where.set_latitude_dec_deg(50.8f);
    where.set_longitude_dec_deg(4.35f);
    where.set_elevation_meter(100.0f);
    daily.set_weather_provider(&provider);
  }
};

TEST(Weather_database_daily_ZEB, ReadsTheDayAndKeepsYesterdaysMaximum) {
  Daily_fixture f("daily_read.zeb");
  store(f.database, L::max_air_temperature, 2023187, 21.5);
  store(f.database, L::min_air_temperature, 2023187, 12.3);
  store(f.database, L::max_air_temperature, 2023188, 24.0);
  store(f.database, L::min_air_temperature, 2023188, 13.1);
  // The last argument is the quality code, which the provider must show unchanged; the values
  // stored without it arrive with code 0.
  store(f.database, L::solar_radiation, 2023187, 22.07, 1);
  store(f.database, L::wind_speed, 2023187, 2.78);
  // The amount is divided by 1000 on its way to the provider, so 6.2 must arrive as 0.0062.
  store(f.database, L::precipitation, 2023187, 6.2);
  // Before a day has ended, yesterday's maximum reads as a plain 0.0.
  EXPECT_EQ(f.daily.get_air_temperature_max_yesterday(), 0.0);
  EXPECT_NE(f.daily.start_day(), 0);
  EXPECT_DOUBLE_EQ(f.provider.air_temperature_max.get_amount(), 21.5);
  EXPECT_EQ(f.provider.air_temperature_max.get_code(), 0);
  EXPECT_NEAR(f.provider.solar_radiation.get_amount(), 22.07, 1e-5);
  EXPECT_EQ(f.provider.solar_radiation.get_code(), 1);
  EXPECT_NEAR(f.provider.precipitation.get_amount(), 0.0062, 1e-8);  // metres
  EXPECT_NEAR(f.daily.get_air_temperature_min_tomorrow(), 13.1, 1e-5);
  EXPECT_TRUE(f.daily.end_day());
  // The 21.5 read for 2023187 became yesterday's maximum when the day ended.
  EXPECT_DOUBLE_EQ(f.daily.get_air_temperature_max_yesterday(), 21.5);
  // The last day of the file: tomorrow's minimum is today's, forecasted.
  f.today = 2023188;
  f.daily.start_day();
  EXPECT_NEAR(f.daily.get_air_temperature_min_tomorrow(), 13.1, 1e-5);
  ORVEX::Quality_clad probe(0);
  VD::Parameter_float64 parameter(false, 0.0, 0x0100, 191);
  ORVEX::Date_clad_32 day(2023188);
  // This read takes its date as an argument and fills the caller's parameter, here with 13.1, the
  // minimum stored for 2023188.
  EXPECT_TRUE(f.daily.get_parameter_on(parameter, 0x03870001, day));
  EXPECT_NEAR(parameter.get_amount(), 13.1, 1e-5);
}

TEST(Weather_database_daily_ZEB, TomorrowsMinimumFallsBackAsForecasted) {
  Daily_fixture f("daily_tomorrow.zeb");
  // Nothing is stored for 2023188, so tomorrow's minimum has to come from today's 12.3 instead of
  // reading as 0.
  store(f.database, L::min_air_temperature, 2023187, 12.3);
  f.daily.start_day();
  EXPECT_NEAR(f.daily.get_air_temperature_min_tomorrow(), 12.3, 1e-5);
}

TEST(Weather_database_daily_ZEB, DayWithoutDataLeavesEveryElementMissing) {
  Daily_fixture f("daily_empty.zeb");
  // The file holds a record, but for day 100, so the test covers a date without data and not an
  // empty file.
  store(f.database, L::max_air_temperature, 2023100, 20.0);
  // The result is non-zero even though the day has no records, so it does not tell whether data
  // was found.
  EXPECT_NE(f.daily.start_day(), 0);
  // The casts give the braced list one element type; the elements are of different classes, and
  // the loop could not deduce a type from them.
  for (const VD::Parameter_float64 *element :
       {static_cast<VD::Parameter_float64 *>(&f.provider.precipitation),
        static_cast<VD::Parameter_float64 *>(&f.provider.air_temperature_max),
        static_cast<VD::Parameter_float64 *>(&f.provider.solar_radiation),
        static_cast<VD::Parameter_float64 *>(&f.provider.wind_speed),
        static_cast<VD::Parameter_float64 *>(&f.provider.relative_humidity_min)}) {
    EXPECT_EQ(element->get_code(), 130);
    EXPECT_EQ(element->get_amount(), 0.0);
  }
}

TEST(Weather_database_daily_ZEB, SolarRadiationSumIsPreferredToTheAverage) {
  Daily_fixture f("daily_srad.zeb");
  const ZEB::Data_record_creation_layout average(32, 0x01860201, 0x28804C06, 0x1900, 0x1A00, 0);
  const ZEB::Time_query_single_date query(2023187.0, 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(0);
  bool created = false;
  f.database.set_value(18.5f, query, 0x28804C06, quality, average, created, false);
  f.daily.start_day();
  EXPECT_FLOAT_EQ(static_cast<float>(f.provider.solar_radiation.get_amount()), 18.5f);
  store(f.database, L::solar_radiation, 2023187, 22.0);
  // Starting the same date again reads the file anew: 22.0 must now take the place of the 18.5
  // that served while no sum was stored.
  f.daily.start_day();
  EXPECT_FLOAT_EQ(static_cast<float>(f.provider.solar_radiation.get_amount()), 22.0f);
}

TEST(Weather_database_daily_ZEB, ProviderAndGeolocation) {
  Daily_fixture f("daily_provider.zeb");
  EXPECT_FALSE(f.daily.set_weather_provider(nullptr));
  EXPECT_TRUE(f.daily.set_weather_provider(&f.provider));
  EXPECT_EQ(f.daily.get_weather_provider(), &f.provider);
  Geolocation location;
  // A value set beforehand shows that a failing get_geolocation leaves the caller's object as it
  // was.
  location.station_ID = "kept";
  EXPECT_FALSE(f.daily.get_geolocation(location));
  EXPECT_EQ(location.station_ID, "kept");
}

// Dew points are stored for the first day only: the second day's estimates
// must be those of a run that starts on the second day.
TEST(Weather_database_daily_ZEB, NoValueIsCarriedIntoTheNextDay) {
  Daily_fixture f("daily_two_days.zeb");
  for (int32_t day : {2023187, 2023188}) {
    store(f.database, L::max_air_temperature, day, 24.0);
    store(f.database, L::min_air_temperature, day, 13.0);
  }
  // Air temperatures are the same on both days, so only these dew points can make the first day's
  // estimates differ from the second's.
  store(f.database, L::max_dew_point_temperature, 2023187, 16.0);
  store(f.database, L::min_dew_point_temperature, 2023187, 12.0);
  f.daily.start_day();
  f.provider.update();
  const double first_day_vapor_pressure = f.provider.vapor_pressure_actual.get_amount();
  // Code 1 is one step worse than the measured dew point's 0, which shows that the first day's
  // value was derived from it.
  EXPECT_EQ(f.provider.vapor_pressure_daytime.get_code(), 1);
  f.daily.end_day();
  f.today = 2023188;
  f.daily.start_day();
  f.provider.update();

  Daily_fixture fresh("daily_second_only.zeb");
  store(fresh.database, L::max_air_temperature, 2023188, 24.0);
  store(fresh.database, L::min_air_temperature, 2023188, 13.0);
  fresh.today = 2023188;
  fresh.daily.start_day();
  fresh.provider.update();
  const VD::Parameter_float64 *carried[] = {
      &f.provider.vapor_pressure_daytime, &f.provider.vapor_pressure_nighttime, &f.provider.vapor_pressure_actual,
      &f.provider.vapor_pressure_deficit_fullday, &f.provider.dew_point_temperature_max};
  const VD::Parameter_float64 *expected[] = {
      &fresh.provider.vapor_pressure_daytime, &fresh.provider.vapor_pressure_nighttime,
      &fresh.provider.vapor_pressure_actual, &fresh.provider.vapor_pressure_deficit_fullday,
      &fresh.provider.dew_point_temperature_max};
  for (std::size_t i = 0; i < std::size(carried); ++i) {
    EXPECT_DOUBLE_EQ(carried[i]->get_amount(), expected[i]->get_amount()) << i;
    EXPECT_EQ(carried[i]->get_code(), expected[i]->get_code()) << i;
  }
  // Guards the comparison above: had the first day's result equalled the second's, a carried value
  // would go unnoticed.
  EXPECT_NE(f.provider.vapor_pressure_actual.get_amount(), first_day_vapor_pressure);
}

}  // namespace
