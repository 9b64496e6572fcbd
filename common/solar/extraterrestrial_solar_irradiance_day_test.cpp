/*
 * Checks the daily irradiance table against known values, at the polar floor and at the edges of
 * the day range, and shows that the values stay fixed while the validity of the geocoordinate is
 * read live. The site is declared before the table in each test because the table borrows it.
 */
#include "common/solar/extraterrestrial_solar_irradiance_day.h"

#include <gtest/gtest.h>

#include "orvex/units/units_codes.h"

namespace {

struct Irradiance_case {
  float latitude;
  std::uint16_t day;
  double expected;  // MJ m-2 day-1
  double tolerance;
};

// The cases cover both hemispheres, the equator, the leap day number 366 and a polar day at 80
// degrees. The first has a wider tolerance because its expected value is given to one decimal.
TEST(Extraterrestrial_solar_irradiance_day, KnownDailyValues) {
  const Irradiance_case cases[] = {
      // FAO-56 Example 8: 20 degrees south on 3 September.
      {-20.0f, 246, 32.2, 0.05},    {0.0f, 1, 35.7599, 1e-3},    {0.0f, 172, 33.3528, 1e-3},
      {46.55f, 172, 41.8689, 1e-3}, {46.55f, 355, 9.5032, 1e-3}, {46.55f, 366, 9.8102, 1e-3},
      {-33.9f, 1, 44.1772, 1e-3},   {80.0f, 172, 44.7266, 1e-3},
  };
  for (const Irradiance_case &c : cases) {
    Geocoordinate site;
    site.set_latitude_dec_deg(c.latitude);
    site.set_longitude_dec_deg(10.0f);
    Extraterrestrial_solar_irradiance_day table(ORVEX::units_code::MJ_per_m2, site);
    EXPECT_NEAR(table.irradiance(c.day), c.expected, c.tolerance) << c.latitude << " day " << c.day;
  }
}

// In polar night the sunset hour angle is 0 and the formula gives 0, which is raised to the
// constant 0.0001. An exact comparison therefore works.
TEST(Extraterrestrial_solar_irradiance_day, PolarNightHasTheFloor) {
  Geocoordinate site;
  site.set_latitude_dec_deg(80.0f);
  Extraterrestrial_solar_irradiance_day table(ORVEX::units_code::MJ_per_m2, site);
  EXPECT_EQ(table.irradiance(355), 0.0001);
}

TEST(Extraterrestrial_solar_irradiance_day, FilledOnceFromTheFirstLatitude) {
  Geocoordinate site;
  site.set_latitude_dec_deg(46.55f);
  site.set_longitude_dec_deg(7.0f);
  Extraterrestrial_solar_irradiance_day table(ORVEX::units_code::MJ_per_m2, site);
  EXPECT_FALSE(table.is_computed());
  const double first = table.irradiance(172);
  EXPECT_TRUE(table.is_computed());
  // A later latitude does not reach the table.
  site.set_latitude_dec_deg(0.0f);
  EXPECT_EQ(table.irradiance(172), first);
  // Day 355 was not queried before the latitude changed, yet it has the value for 46.55 degrees:
  // the first query filled the whole table.
  EXPECT_NEAR(table.irradiance(355), 9.5032, 1e-3);
  EXPECT_EQ(table.irradiance(0), 0.0);
  EXPECT_EQ(table.irradiance(367), 0.0);
  EXPECT_EQ(table.time_step_seconds, 86400u);
  EXPECT_EQ(table.get_time_step(), 86400u);
}

TEST(Extraterrestrial_solar_irradiance_day, UnsetGeocoordinateIsNotValid) {
  Geocoordinate site;
  Extraterrestrial_solar_irradiance_day table(ORVEX::units_code::MJ_per_m2, site);
  EXPECT_FALSE(table.is_geocoordinate_valid());
  // The table sees this change through its reference to the site, so validity can turn true after
  // construction.
  site.set_latitude_dec_deg(12.0f);
  site.set_longitude_dec_deg(-3.0f);
  EXPECT_TRUE(table.is_geocoordinate_valid());
}

}  // namespace
