/*
 * Checks the sun and sky calculations against hand-worked numbers, reference examples and the
 * extremes of latitude. The sky test runs as one sequence, in which each update starts from the
 * albedo and cloud quality left by the one before, so its steps cannot be reordered.
 */
#include "programs/Tollimer/engine/weather/sun_sky.h"

#include <gtest/gtest.h>

namespace Tollimer {
namespace {

// Callers keep the result in a named variable, because Sun holds a reference to it.
Geolocation at_latitude(float latitude) {
  Geolocation site;
  site.latitude = latitude;
  site.longitude = 0.0f;
  return site;
}

TEST(Sun, DayLengthAtTheEquatorIsTwelveHoursAndPolarDaysAreBounded) {
  Geolocation equator = at_latitude(0.0f);
  Sun sun(&equator, 86400);
  // The equator makes c zero, so the length is π/2 · 7.64 = 12.0009 on each day, hence the
  // tolerance.
  for (uint16_t day : {1, 80, 172, 355, 366}) EXPECT_NEAR(sun.get_day_length(day), 12.0, 0.01) << day;
  Geolocation north = at_latitude(80.0f);
  Sun arctic(&north, 86400);
  EXPECT_DOUBLE_EQ(arctic.get_day_length(172), 24.0);
  EXPECT_DOUBLE_EQ(arctic.get_day_length(1), 0.0);
  // The rounded radians lie just above π/2, so the cosine is clamped to 0 and the sign of the
  // numerator alone decides between 24 and 0 hours.
  Geolocation pole = at_latitude(90.0f);
  Sun polar(&pole, 86400);
  EXPECT_DOUBLE_EQ(polar.get_day_length(172), 24.0);
  EXPECT_DOUBLE_EQ(polar.get_day_length(355), 0.0);
  // FAO-56 example 9 (20° S, 3 September): about 11.7 h; this formula differs a little.
  Geolocation south = at_latitude(-20.0f);
  Sun sun_south(&south, 86400);
  EXPECT_NEAR(sun_south.get_day_length(246), 11.7, 0.1);
}

TEST(Sun, DayZeroMeansTheCurrentDate) {
  Geolocation site = at_latitude(45.0f);
  Sun sun(&site, 86400);
  EXPECT_TRUE(sun.change_date(2023172));
  EXPECT_FALSE(sun.change_date(2023172));
  EXPECT_EQ(sun.get_day_of_year(), 172);
  EXPECT_EQ(sun.get_month(), 6);
  EXPECT_DOUBLE_EQ(sun.get_day_length(0), sun.get_day_length(172));
  EXPECT_DOUBLE_EQ(sun.get_date_time(), 2023172.5);
  // Expected 68.44° at the June solstice; it also shows that the cached position follows the new
  // date.
  EXPECT_NEAR(sun.get_solar_elevation_rad() * 57.29578, 90.0 - 45.0 + 23.44, 0.3);  // noon
  sun.advance_time_step();
  EXPECT_EQ(sun.get_date_value(), 2023173);
}

TEST(Solar_irradiance_day, ExtraterrestrialRadiationMatchesFaoExample8AndNeverFallsToZero) {
  Geolocation south = at_latitude(-20.0f);
  Solar_irradiance_day sun(0x28804C06, &south);
  EXPECT_DOUBLE_EQ(sun.irradiance.solar_constant, 118.08);
  EXPECT_NEAR(sun.get_extraterrestrial_radiation(246), 32.2, 0.05);
  Geolocation north = at_latitude(85.0f);
  Solar_irradiance_day arctic(0x28804C06, &north);
  EXPECT_DOUBLE_EQ(arctic.get_extraterrestrial_radiation(1), 0.0001);
}

TEST(Sky, SnowAlbedoDecaysDailyAndCloudCoverFollowsTheClearness) {
  Geolocation site = at_latitude(45.0f);
  Sky sky(0x28804C06, &site);
  sky.change_date(2023010);
  sky.update_sky(0.0, 10.0, 5.0, true);
  EXPECT_DOUBLE_EQ(sky.get_albedo(), 0.85);
  // Each value is 0.95 times the one before, starting at 0.85; all starting values lie above 0.64.
  const double expected[] = {0.8075, 0.767125, 0.72876875};
  for (const double albedo : expected) {
    sky.reset_day();
    sky.update_sky(0.0, 10.0, 5.0, false);
    EXPECT_NEAR(sky.get_albedo(), albedo, 1e-12);
  }
  // The floor is reached after roughly forty updates; the rest show that it holds.
  for (int i = 0; i < 400; ++i) sky.update_sky(0.0, 10.0, 5.0, false);
  EXPECT_DOUBLE_EQ(sky.get_albedo(), 0.3);

  struct Case {
    double solar;
    double cloud;
  };
  // 9.0 and 1.0 fall outside the ratio limits 0.75 and 0.4, so they give the same cover as 7.5 and
  // 4.0.
  for (const Case &c : {Case{7.5, 0.0}, Case{9.0, 0.0}, Case{4.0, 0.998}, Case{1.0, 0.998}, Case{5.0, 0.665}}) {
    sky.reset_day();
    sky.update_sky(10.0, 10.0, c.solar, false);
    EXPECT_NEAR(sky.get_cloud_cover(), c.cloud, 1e-9) << c.solar;
    EXPECT_EQ(sky.get_cloud_cover_quality(), 4);
    const double clear = 0.72 + 0.005 * 10.0;
    EXPECT_NEAR(sky.get_sky_emissivity(), (1 - 0.84 * c.cloud) * clear + 0.84 * c.cloud, 1e-12);
  }
  // A valid cloud cover given by the weather stays.
  sky.cloud_cover = 0.5;
  // A quality below 128 blocks the estimate, which would give 0 for this radiation.
  sky.cloud_cover_quality = 0;
  sky.update_sky(10.0, 10.0, 9.0, false);
  EXPECT_DOUBLE_EQ(sky.get_cloud_cover(), 0.5);
}

}  // namespace
}  // namespace Tollimer
