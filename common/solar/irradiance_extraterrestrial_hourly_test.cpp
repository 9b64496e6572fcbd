/*
 * Checks the day table, the hour table and the hourly provider against known astronomical values
 * and against each other. Hourly_site builds the whole chain for one latitude, longitude and date,
 * and the provider tests query it; the table tests build their tables directly. Days 172 and 355
 * are the solstices, and day 246 is 3 September.
 */
#include "common/solar/irradiance_extraterrestrial_hourly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orvex/chronometry/date_clad_32.h"

namespace {

// The order of the members matters: hours is computed from days, and radiation keeps references to
// the four members before it. A copy of the struct would still refer to the members of its source.
struct Hourly_site {
  Geocoordinate where;
  ORVEX::Date_clad_32 today;
  Solar_day_table days;
  Sun_hours hours;
  VD::Solar_radiation_extraterrestrial_hourly radiation;
  Hourly_site(float latitude, float longitude, int32_t date)
      : where(located(latitude, longitude)),
        today(date),
        days(longitude, longitude),
        hours(days, latitude),
        radiation(where, days, hours, today) {
    radiation.update();
  }
  static Geocoordinate located(float latitude, float longitude) {
    Geocoordinate g;
    g.set_latitude_dec_deg(latitude);
    g.set_longitude_dec_deg(longitude);
    return g;
  }
};

TEST(Solar_day_table, DeclinationDistanceAndNoonOfKnownDays) {
  const Solar_day_table table(10.0, 10.0);
  EXPECT_NEAR(table.declination[172] * 180.0 / std::numbers::pi, 23.44, 0.05);
  EXPECT_NEAR(table.declination[355] * 180.0 / std::numbers::pi, -23.44, 0.05);
  EXPECT_DOUBLE_EQ(std::sin(table.declination[80]), table.sin_declination[80]);
  // The factor is 1 + 0.0334 cos(0.01721 J - 0.0552), which peaks where the argument is 0, at J =
  // 3.2, and is lowest half a year later.
  EXPECT_NEAR(table.relative_distance[3], 1.0334, 0.0005);    // perihelion
  EXPECT_NEAR(table.relative_distance[185], 0.9666, 0.0005);  // aphelion
  // Equation of time: the sun is late by about 14 minutes in mid-February.
  EXPECT_NEAR(table.solar_noon[42], 12.0 + 14.2 / 60.0, 1.0 / 60.0);
  // The second longitude lies 15 degrees beyond the first, which makes one hour, so noon comes out
  // 1.0 lower.
  const Solar_day_table shifted(10.0, 25.0);
  EXPECT_DOUBLE_EQ(shifted.solar_noon[42], table.solar_noon[42] - 1.0);
}

TEST(Solar_radiation_extraterrestrial_hourly, HoursOfOneDayAreConsistent) {
  Hourly_site site(-20.0f, 0.0f, 2023246);
  double fractions = 0.0;
  for (uint8_t hour = 0; hour < 24; ++hour) {
    fractions += site.radiation.get_hourly_fraction(246, hour);
    EXPECT_DOUBLE_EQ(site.radiation.get_hourly_total(246, hour) * 1000000.0,
                     site.radiation.get_hourly_energy(246, hour));
    EXPECT_DOUBLE_EQ(site.radiation.get_hourly_irradiance(246, hour),
                     site.radiation.get_hourly_energy(246, hour) / 3600.0);
    const double expected = site.days.relative_distance[246] * site.days.relative_distance[246] * 1360.0 *
                            std::cos(site.hours.zenith[246][hour]);
    // At night the expected value is 1360 times the cosine of a rounded half pi, about 1e-13 and
    // not 0, so the comparison needs its tolerance.
    EXPECT_NEAR(site.radiation.get_hourly_irradiance(246, hour), std::max(expected, 0.0), 1e-9);
  }
  EXPECT_NEAR(fractions, 1.0, 1e-12);
  // Night hours contribute nothing.
  EXPECT_DOUBLE_EQ(site.radiation.get_hourly_irradiance(246, 0), 0.0);
  EXPECT_DOUBLE_EQ(site.radiation.get_hourly_fraction(246, 22), 0.0);
  // Day 0 is today.
  EXPECT_DOUBLE_EQ(site.radiation.get_MJ_per_m2_day(0), site.radiation.get_MJ_per_m2_day(246));
  EXPECT_DOUBLE_EQ(site.radiation.get_hourly_fraction_today(11), site.radiation.get_hourly_fraction(246, 11));
  EXPECT_DOUBLE_EQ(site.radiation.hourly_query_5(0, 11), site.radiation.get_hourly_irradiance(246, 11));
  EXPECT_DOUBLE_EQ(site.radiation.get_J_per_m2_day(246), site.radiation.get_MJ_per_m2_day(246) * 1e6);
  EXPECT_DOUBLE_EQ(site.radiation.get_daily_mean_irradiance(246) * 86400.0 * 1e-6,
                   site.radiation.get_MJ_per_m2_day(246));
  // The names of the interface the injector uses: the hourly provider's SI
  // daily value is the mean irradiance, the daily provider's the energy.
  const VD::Solar_radiation_extraterrestrial &source = site.radiation;
  // Both calls go through the base reference, yet the hourly overrides answer: get_daily forwards
  // to a virtual method and get_daily_SI is one.
  EXPECT_DOUBLE_EQ(source.get_daily(246), site.radiation.get_MJ_per_m2_day(246));
  EXPECT_DOUBLE_EQ(source.get_daily_SI(246), site.radiation.get_daily_mean_irradiance(246));
}

// The daily total from the hourly values uses 1360 W/m2 and the squared
// distance factor, so it lies a few per cent below the daily formula
// (FAO-56 Example 8: 32.2 MJ m-2 day-1 at 20 S on 3 September).
TEST(Solar_radiation_extraterrestrial_hourly, DailyTotalFromHoursIsCloseToTheDailyFormula) {
  Hourly_site site(-20.0f, 0.0f, 2023246);
  const VD::Solar_radiation_extraterrestrial_daily &daily = site.radiation;
  const double from_hours = site.radiation.get_MJ_per_m2_day(246);
  // The qualified name switches off virtual dispatch and reads the base's own table; a plain call
  // through daily would give the hourly result again.
  const double from_daily = daily.Solar_radiation_extraterrestrial_daily::get_MJ_per_m2_day(246);
  EXPECT_NEAR(from_daily, 32.2, 0.05);
  EXPECT_NE(from_hours, from_daily);
  EXPECT_NEAR(from_hours, 31.0, 0.3);
}

TEST(Solar_radiation_extraterrestrial_hourly, PolarNightHasNoSunAndNoNaN) {
  // At 80 N on day 355 the sun stays down, so the day's sum is 0; a share computed as 0 / 0 would
  // be NaN and fail the equality.
  Hourly_site site(80.0f, 0.0f, 2023355);
  for (uint8_t hour = 0; hour < 24; ++hour) {
    EXPECT_EQ(site.radiation.get_hourly_fraction(355, hour), 0.0);
    EXPECT_EQ(site.radiation.get_hourly_irradiance(355, hour), 0.0);
  }
  EXPECT_EQ(site.radiation.get_MJ_per_m2_day(355), 0.0);
  // Out-of-range queries answer 0.
  EXPECT_EQ(site.radiation.get_hourly_fraction(172, 24), 0.0);
  EXPECT_EQ(site.radiation.get_MJ_per_m2_day(367), 0.0);
}

TEST(Sun_hours, ZenithIsAHalfPiAtNightAndSmallestAtNoon) {
  const Solar_day_table days(0.0, 0.0);
  const Sun_hours hours(days, 45.0);
  // Hour 0 ends at 01:00 with the sun below the horizon, where the angle is held at a half pi.
  EXPECT_DOUBLE_EQ(hours.zenith[172][0], std::numbers::pi / 2);
  // Hour 11 ends at 12:00, close to solar noon: zenith = latitude - declination.
  EXPECT_NEAR(hours.zenith[172][11], (45.0 - 23.44) * std::numbers::pi / 180.0, 0.01);
  for (int hour = 0; hour < 24; ++hour) {
    EXPECT_FALSE(std::isnan(hours.azimuth[172][hour]));
    EXPECT_GE(hours.zenith[172][hour], hours.zenith[172][11] - 1e-12);
  }
}

}  // namespace
