/*
 * Checks Sun and Sun_date_owning against fixed values, symmetry and a reference table read from
 * disk. A Sun is built on a date or date-time object and a site; update then fills the public
 * fields that the tests read, such as day_length, sunrise and elevation_deg. Dates are year times
 * 1000 plus day of the year, with the time of day as a fraction, so 2024172.5 is noon on day 172
 * of 2024. Sun_date_owning keeps its own date-time and steps it by a number of seconds.
 */
#include "common/solar/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"

namespace {

Geocoordinate site(float latitude, float longitude) {
  Geocoordinate g;
  g.set_latitude_dec_deg(latitude);
  g.set_longitude_dec_deg(longitude);
  return g;
}

TEST(Sun, DayLengthsOfKnownDays) {
  struct Case {
    float latitude;
    uint16_t day;
    double hours;
  };
  const Case cases[] = {
      {45.0f, 172, 15.4275},  {45.0f, 355, 8.5753}, {0.0f, 1, 12.000884},
      {0.0f, 172, 12.000884}, {70.0f, 355, 0.0},  // polar night
      {70.0f, 172, 24.0},                         // midnight sun: the sun never sets
      {-70.0f, 172, 0.0},     {-70.0f, 355, 24.0},
  };
  // Every case passes a nonzero day, so the expected hours follow c.day and not this date: the
  // cases for day 355 give winter lengths although day 172 is held.
  ORVEX::Date_clad_32 today(2024172);
  for (const auto &c : cases) {
    const Geocoordinate where = site(c.latitude, 0.0f);
    Sun sun(today, where);
    EXPECT_NEAR(sun.get_day_length(c.day), c.hours, 0.00005) << c.latitude << " " << c.day;
  }
}

TEST(Sun, DayZeroIsTheTemporalsDayAndUpdateSetsDayLength) {
  ORVEX::Date_clad_32 today(2024355);
  const Geocoordinate where = site(45.0f, 0.0f);
  Sun sun(today, where);
  // Construction computes no day length; 12 hours stands until the first update.
  EXPECT_DOUBLE_EQ(sun.day_length, 12.0);
  EXPECT_DOUBLE_EQ(sun.get_day_length(0), sun.get_day_length(355));
  EXPECT_TRUE(sun.update());
  EXPECT_NEAR(sun.day_length, 8.5753, 0.00005);
  // The date changes in the caller's object and the next update follows it, so Sun reads that
  // object again and it must outlive the Sun.
  today.set_date32(2024172);
  sun.update();
  EXPECT_NEAR(sun.day_length, 15.4275, 0.00005);
}

TEST(Sun, SolarNoonCorrectsOnlyTheFractionOfADegreeAndTheEquationOfTime) {
  ORVEX::Date_clad_32 today(2024172);
  const Geocoordinate where = site(46.7f, -117.25f);
  Sun sun(today, where);
  // The quarter degree is worth one minute, 0.0167 h, whereas all 117.25 degrees would move noon
  // by about 7.8 h.
  EXPECT_NEAR(sun.calc_solar_noon(), 12.00975, 0.00002);
}

TEST(Sun, AzimuthHasTheSignOfTheHourAngle) {
  const Geocoordinate where = site(45.0f, 0.0f);
  ORVEX::Date_time_clad<double> morning(2024172.0 + 9.0 / 24.0);
  Sun sun_morning(morning, where);
  sun_morning.update();
  // The azimuth is signed about noon, positive before and negative after, not a bearing from 0 to
  // 360.
  EXPECT_GT(sun_morning.azimuth_deg, 0.0);
  ORVEX::Date_time_clad<double> afternoon(2024172.0 + 15.0 / 24.0);
  Sun sun_afternoon(afternoon, where);
  sun_afternoon.update();
  EXPECT_LT(sun_afternoon.azimuth_deg, 0.0);
  // Symmetric hours give the same elevation; at noon the elevation is 90 - latitude + declination.
  EXPECT_NEAR(sun_morning.elevation_deg, sun_afternoon.elevation_deg, 1e-9);
  ORVEX::Date_time_clad<double> noon(2024172.0 + 0.5);
  Sun sun_noon(noon, where);
  sun_noon.update();
  EXPECT_NEAR(sun_noon.elevation_deg, 90.0 - 45.0 + sun_noon.declination_deg, 1e-4);
  // The elevation check above takes the declination from the same object, so a fixed value is
  // needed to catch both being wrong together.
  EXPECT_NEAR(sun_noon.declination_deg, 23.44, 0.05);
}

// Day length, sunrise and sunset against an independent formulation of the
// same geometry (testdata/sun_reference.py): within a few minutes.
TEST(Sun, MatchesIndependentSunriseAndSunsetTable) {
  std::ifstream in(std::string(TESTDATA_DIR) + "/sun_reference.csv");
  ASSERT_TRUE(in) << "testdata/sun_reference.csv";
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double latitude, day, length, rise, set;
    char comma;
    fields >> latitude >> comma >> day >> comma >> length >> comma >> rise >> comma >> set;
    // Day 172 of the table becomes 2023172; 2023 has 365 days.
    ORVEX::Date_clad_32 today(2023000 + static_cast<int32_t>(day));
    const Geocoordinate where = site(static_cast<float>(latitude), 0.0f);
    Sun sun(today, where);
    sun.update();
    const double tolerance = 4.0 / 60.0;  // hours
    EXPECT_NEAR(sun.day_length, length, tolerance) << line;
    EXPECT_NEAR(sun.sunrise.get_seconds_after_midnight() / 3600.0, rise, tolerance) << line;
    EXPECT_NEAR(sun.sunset.get_seconds_after_midnight() / 3600.0, set, tolerance) << line;
    ++rows;
  }
  // The count fails the test when the table is empty or cut short, where the loop alone would
  // pass.
  EXPECT_EQ(rows, 30);
}

TEST(Sun, SunriseAndSunsetOnDaysWithoutSunriseStayWithinTheDay) {
  const Geocoordinate where = site(75.0f, 0.0f);
  ORVEX::Date_clad_32 winter(2024355);
  Sun sun(winter, where);
  sun.update();
  // A day length of 0 leaves nothing on either side of solar noon, so both times coincide.
  EXPECT_EQ(sun.sunrise.get_seconds_after_midnight(), sun.sunset.get_seconds_after_midnight());
  ORVEX::Date_clad_32 summer(2024172);
  Sun sun_summer(summer, where);
  sun_summer.update();
  // Midnight sun: twelve hours either side of solar noon, held within the day.
  EXPECT_LT(sun_summer.sunrise.get_seconds_after_midnight(), 300u);
  // Solar noon is slightly after 12:00 on this day, so twelve hours later would pass midnight; the
  // time is held at the day's last second.
  EXPECT_EQ(sun_summer.sunset.get_seconds_after_midnight(), 86399u);
}

TEST(Sun_date_owning, StepsItsOwnDateTimeAndMatchesTheTemporalBuild) {
  const Geocoordinate where = site(45.0f, 0.0f);
  Sun_date_owning owning(86400, where);
  EXPECT_TRUE(owning.update_to_date(2024171));
  // False means that nothing changed here, not that the computation failed.
  EXPECT_FALSE(owning.update_to_date(2024171));  // the date held already
  // A date given without a time is placed at noon, hence the .5.
  EXPECT_DOUBLE_EQ(owning.get_date_time().get_datetime64(), 2024171.5);
  EXPECT_TRUE(owning.update());  // one day later, at noon
  EXPECT_DOUBLE_EQ(owning.get_date_time().get_datetime64(), 2024172.5);
  ORVEX::Date_time_clad<double> noon(2024172.5);
  Sun sun(noon, where);
  sun.update();
  EXPECT_DOUBLE_EQ(owning.elevation_deg, sun.elevation_deg);
  EXPECT_EQ(owning.sunrise.get_seconds_after_midnight(), sun.sunrise.get_seconds_after_midnight());
  EXPECT_EQ(owning.sunset.get_seconds_after_midnight(), sun.sunset.get_seconds_after_midnight());
  // The year's last day steps into the next year.
  owning.update_to_date_time(2023365.5);
  owning.update();
  // Plain addition would give 2023366.5, which is no day of 2023.
  EXPECT_DOUBLE_EQ(owning.get_date_time().get_datetime64(), 2024001.5);
}

TEST(Sun_date_owning, RecomputationHookDecidesTheResult) {
  struct Refusing : Sun_date_owning {
    using Sun_date_owning::Sun_date_owning;
    int calls = 0;
    // Refuses the first call and allows later ones; the count also shows that each update asks
    // once.
    bool before_recompute() override { return ++calls > 1; }
  };
  const Geocoordinate where = site(45.0f, 0.0f);
  Refusing sun(3600, where);
  EXPECT_FALSE(sun.update_to_date_time(2024100.25));
  EXPECT_TRUE(sun.update());
  EXPECT_EQ(sun.calls, 2);
}

}  // namespace
