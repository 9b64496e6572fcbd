/*
 * Checks the daily provider: known totals, the polar extremes, the unit conversion and which
 * changes of site or date a query sees. Site_table ties a site, a date and a provider together and
 * computes the table at construction. Some tests then change the date or the site behind the
 * provider's references: a new date counts at the next query, a new latitude only after update.
 */
#include "common/solar/irradiance_extraterrestrial.h"

#include <gtest/gtest.h>

#include "orvex/chronometry/date_clad_32.h"

namespace {

using VD::Solar_radiation_extraterrestrial_daily;

// site and date come before radiation because it keeps references to both. The latitude is set
// after radiation is built, which works since update reads it only when called.
struct Site_table {
  Geocoordinate site;
  ORVEX::Date_clad_32 date{2023001};
  Solar_radiation_extraterrestrial_daily radiation{site, date};

  explicit Site_table(float latitude) {
    site.latitude = latitude;
    radiation.update();
  }
};

struct Known_value {
  float latitude;
  uint16_t day;
  double expected;  // MJ m-2 day-1
  double tolerance;
};

TEST(Solar_radiation_extraterrestrial_daily, MatchesKnownDailyValues) {
  const Known_value cases[] = {
      {-20.0f, 246, 32.2, 0.05},     // FAO-56 Example 8: 20 S, 3 September
      {-20.0f, 246, 32.188, 0.001},  // the same with this formulation's coefficients
      {0.0f, 80, 37.83, 0.005},     {45.0f, 1, 10.75, 0.005},   {45.0f, 172, 41.89, 0.005},
      {0.0f, 172, 33.35, 0.005},    {80.0f, 172, 44.73, 0.005},  // midnight sun: sunset hour angle pi
  };
  for (const Known_value &c : cases) {
    Site_table t(c.latitude);
    EXPECT_NEAR(t.radiation.get_MJ_per_m2_day(c.day), c.expected, c.tolerance)
        << "latitude " << c.latitude << " day " << c.day;
  }
}

TEST(Solar_radiation_extraterrestrial_daily, AnswersUnderTheNamesOfTheInjector) {
  Site_table t(-20.0f);
  VD::Solar_radiation_extraterrestrial &source = t.radiation;
  EXPECT_TRUE(source.compute());
  EXPECT_DOUBLE_EQ(source.get_daily(246), t.radiation.get_MJ_per_m2_day(246));
  EXPECT_DOUBLE_EQ(source.get_daily_SI(246), t.radiation.get_MJ_per_m2_day(246) * 1e6);  // J m-2 day-1
}

TEST(Solar_radiation_extraterrestrial_daily, PolarNightIsFlooredNotZero) {
  Site_table t(80.0f);
  // The sun does not rise at 80 N on day 355, so the formula's total is lifted to the floor.
  EXPECT_DOUBLE_EQ(t.radiation.get_MJ_per_m2_day(355), 0.0001);
}

TEST(Solar_radiation_extraterrestrial_daily, MidnightSunExceedsEquator) {
  // On day 172 the 24 hours of low sun at 80 N outweigh the 12 hours of high sun at the equator:
  // 44.73 against 33.35.
  Site_table polar(80.0f);
  Site_table equator(0.0f);
  EXPECT_GT(polar.radiation.get_MJ_per_m2_day(172), equator.radiation.get_MJ_per_m2_day(172));
}

TEST(Solar_radiation_extraterrestrial_daily, SouthernMaximumFallsInDecember) {
  Site_table t(-35.0f);
  uint16_t best_day = 1;
  for (uint16_t day = 1; day <= 366; ++day)
    if (t.radiation.get_MJ_per_m2_day(day) > t.radiation.get_MJ_per_m2_day(best_day)) best_day = day;
  EXPECT_EQ(best_day, 356);
}

TEST(Solar_radiation_extraterrestrial_daily, JoulesAreMegajoulesTimesMillion) {
  Site_table t(52.5f);
  // Day 0 is included and stands for day 1 here, since the date is 2023001.
  for (uint16_t day = 0; day <= 366; ++day)
    EXPECT_DOUBLE_EQ(t.radiation.get_J_per_m2_day(day), t.radiation.get_MJ_per_m2_day(day) * 1000000.0);
}

TEST(Solar_radiation_extraterrestrial_daily, DayZeroFollowsTheCurrentDate) {
  Site_table t(45.0f);
  t.date.set_date32(2024366);  // 31 December of a leap year
  EXPECT_DOUBLE_EQ(t.radiation.get_MJ_per_m2_day(0), t.radiation.get_MJ_per_m2_day(366));
  t.date.set_date32(2024172);
  EXPECT_DOUBLE_EQ(t.radiation.get_MJ_per_m2_day(0), t.radiation.get_MJ_per_m2_day(172));
}

TEST(Solar_radiation_extraterrestrial_daily, TableFollowsLatitudeOnlyAfterUpdate) {
  Geocoordinate site;
  site.latitude = 0.0f;
  ORVEX::Date_clad_32 date(2023001);
  Solar_radiation_extraterrestrial_daily radiation(site, date);
  // A plain 0 marks an uncomputed day, as a computed one is at least 0.0001.
  EXPECT_EQ(radiation.get_MJ_per_m2_day(80), 0.0);  // not computed yet
  radiation.update();
  const double equator = radiation.get_MJ_per_m2_day(172);
  site.latitude = 80.0f;
  EXPECT_EQ(radiation.get_MJ_per_m2_day(172), equator);  // stale until update
  radiation.update();
  EXPECT_NEAR(radiation.get_MJ_per_m2_day(172), 44.73, 0.005);
}

TEST(Solar_radiation_extraterrestrial_daily, DaysOutsideTheTableAnswerZero) {
  Site_table t(45.0f);
  EXPECT_EQ(t.radiation.get_MJ_per_m2_day(367), 0.0);
  EXPECT_EQ(t.radiation.get_MJ_per_m2_day(65535), 0.0);
  // Day 0 now resolves to day of year 0, whose entry is not computed and stays 0.
  t.date.set_date32(0);  // no current date
  EXPECT_EQ(t.radiation.get_MJ_per_m2_day(0), 0.0);
}

TEST(Solar_radiation_extraterrestrial_daily, HourlyQueries) {
  Site_table t(45.0f);
  const VD::Solar_radiation_extraterrestrial &provider = t.radiation;
  // The daily provider does not override the first three queries, so the interface's own versions
  // answer.
  EXPECT_EQ(provider.hourly_query_1(172, 12.0), 0.0);
  EXPECT_EQ(provider.hourly_query_2(12.0), 0.0);
  EXPECT_EQ(provider.hourly_query_3(172, 12.0), 0.0);
#ifdef NDEBUG
  // With NDEBUG the assertion vanishes and the call goes on to return not_provided; otherwise it
  // ends the process, which the death tests expect.
  EXPECT_EQ(provider.hourly_query_4(172, 12.0), 99999.0);
  EXPECT_EQ(provider.hourly_query_5(172, 12.0), 99999.0);
#else
  EXPECT_DEATH(provider.hourly_query_4(172, 12.0), "false");
  EXPECT_DEATH(provider.hourly_query_5(172, 12.0), "false");
#endif
}

}  // namespace
