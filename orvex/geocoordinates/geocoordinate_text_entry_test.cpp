/*
 * Checks the text readers against tables of texts and expected numbers. The ISO 6709 cases go
 * through the setters and compare the stored position, while the DMS cases call parse_DMS directly
 * and compare its parts, hemisphere and result. The last test sends texts through the single-value
 * setters of one point, where a later call overwrites an earlier one.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvex/geocoordinates/geocoordinate.h"
#include "orvex/geocoordinates/geolocation.h"

namespace {

// Minutes and seconds move the value away from zero, so they are subtracted for negative degrees:
// dms(-75, 0.25, 0) is about -75.00417.
constexpr double dms(double degrees, double minutes, double seconds) {
  return degrees < 0 ? degrees - minutes / 60 - seconds / 3600 : degrees + minutes / 60 + seconds / 3600;
}

struct ISO_case {
  const char *text;
  double latitude, longitude, elevation;
};

TEST(Geocoordinate, ISO_6709PointsInEveryForm) {
  // The cases without an altitude expect 840, the elevation a new Geocoordinate already has, which
  // shows that reading such a point leaves it alone.
  const ISO_case cases[] = {
      {"+40.20361-075.00417/", 40.20361, -75.00417, 840},
      {"+4012.22-07500.25/", dms(40, 12.22, 0), dms(-75, 0.25, 0), 840},
      {"+401213.1-0750015.1+2.79/", dms(40, 12, 13.1), dms(-75, 0, 15.1), 2.79},
      {"40.5N 75.25W", 40.5, -75.25, 840},
      {"-33.9+151.2-12/", -33.9, 151.2, -12},
      // An altitude keeps all its digits.
      {"+46.55+007.98+1234.5/CRSWGS_84/", 46.55, 7.98, 1234.5},
  };
  for (const ISO_case &c : cases) {
    Geocoordinate point;
    EXPECT_TRUE(point.set_ISO_6709_text(c.text)) << c.text;
    // 1e-5 degrees of latitude is about one metre on the ground.
    EXPECT_NEAR(point.latitude, c.latitude, 1e-5) << c.text;
    EXPECT_NEAR(point.longitude, c.longitude, 1e-5) << c.text;
    EXPECT_NEAR(point.elevation, c.elevation, 1e-3) << c.text;
  }
}

TEST(Geocoordinate, TextWithoutSignOrHemisphereChangesNothing) {
  // An empty text, numbers without a sign or letter, and a word whose hemisphere letters are all
  // small.
  for (const char *text : {"", "40.2 75.0", "station 7"}) {
    Geolocation station;
    EXPECT_FALSE(station.set_geocoordinate_text(text)) << text;
    EXPECT_FALSE(station.is_valid());
    EXPECT_EQ(station.presence & Geolocation::geocoordinate_present, 0u);
  }
  Geolocation station;
  EXPECT_TRUE(station.set_geocoordinate_text("+40.5-075.25/"));
  EXPECT_NE(station.presence & Geolocation::geocoordinate_present, 0u);
}

struct DMS_case {
  const char *text;
  DMS_reading reading;
  DMS_parts expected;
  uint8_t hemisphere;
  bool result;
};

TEST(Geocoordinate, DegreesMinutesSecondsTexts) {
  using enum DMS_reading;
  // A hemisphere of 0 means that no letter was found and the degrees are at most 90. "120 30"
  // expects 2 from its size alone, yet false, because no letter ended it.
  const DMS_case cases[] = {
      {"40 12 13 N", hemisphere_ends, {40, 12, 13}, 1, true},
      {"-75.5", hemisphere_ends, {-75.5f, 0, 0}, 0, false},
      {"120 30", hemisphere_ends, {120, 30, 0}, 2, false},
      // Marks: the degree sign as byte 0xB0 and in UTF-8.
      {"40\xB0 12' 13\" S", hemisphere_ends, {-40, 12, 13}, 1, true},
      {"40\xC2\xB0"
       "12'13.5\"W",
       hemisphere_ends,
       {-40, 12, 13.5f},
       2,
       true},
      {"40   12", hemisphere_ends, {40, 12, 0}, 0, false},
      {"40d12m", hemisphere_ends, {12, 0, 0}, 0, false},
      // The whole-text reading.
      {"40\xB0"
       "12'13\"S",
       whole_text,
       {-40, 12, 13},
       1,
       true},
      {"+75 30 W", whole_text, {-75, 30, 0}, 2, true},
      {"40 12 lat", whole_text, {40, 12, 0}, 0, false},
      {"40d12m", whole_text, {40, 12, 0}, 0, false},
  };
  for (const DMS_case &c : cases) {
    // Set anew for each case, since parse_DMS leaves it alone when it finds no hemisphere.
    uint8_t hemisphere = 0;
    DMS_parts parts;
    EXPECT_EQ(parse_DMS(c.text, hemisphere, parts, c.reading), c.result) << c.text;
    EXPECT_FLOAT_EQ(parts.degrees, c.expected.degrees) << c.text;
    EXPECT_FLOAT_EQ(parts.minutes, c.expected.minutes) << c.text;
    EXPECT_FLOAT_EQ(parts.seconds, c.expected.seconds) << c.text;
    EXPECT_EQ(hemisphere, c.hemisphere) << c.text;
  }
}

TEST(Geocoordinate, TextSettersOfStationMetadata) {
  Geocoordinate point;
  // The literal is split after \xB0 because a hex escape takes in all hex digits that follow, here
  // the 12.
  point.set_latitude_DMS_text(
      "40\xB0"
      "12'13\"S",
      DMS_reading::whole_text);
  EXPECT_NEAR(point.latitude, -40.203611, 1e-5);
  point.set_longitude_DMS_text("75 30 W");
  EXPECT_NEAR(point.longitude, -75.5, 1e-5);
  // The sign of a southern latitude under one degree stays with it.
  point.set_latitude_DMS_text("-0 30");
  EXPECT_NEAR(point.latitude, -0.5, 1e-6);
  point.set_latitude_decimal_text(" 46.55");
  EXPECT_NEAR(point.latitude, 46.55, 1e-5);
  point.set_longitude_decimal_text("-117.17");
  EXPECT_NEAR(point.longitude, -117.17, 1e-5);
  // The decimal reader knows no hemisphere letters; a text without a number stores 0 over the
  // -117.17 set before.
  point.set_longitude_decimal_text("east");
  EXPECT_EQ(point.longitude, 0.0f);
  point.set_elevation_meters_text("250.5");
  EXPECT_FLOAT_EQ(point.elevation, 250.5f);
  // Feet are stored as metres.
  point.set_elevation_second_unit_text("1000");
  EXPECT_NEAR(point.elevation, 304.8, 1e-3);
}

}  // namespace
