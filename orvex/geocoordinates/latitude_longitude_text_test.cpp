/*
 * Checks the reading of coordinate pairs against accepted texts with their expected degrees, then
 * against refused texts, which must leave a new point invalid.
 */
#include <gtest/gtest.h>

#include "orvex/geocoordinates/geocoordinate.h"

namespace {

TEST(read_latitude_longitude_text, SplitsAtBlanksCommasTabsOrTheLatitudeLetter) {
  // The last row has two N letters: the first angle settles the order, so 10.25N becomes the
  // longitude.
  const struct {
    const char *text;
    float latitude;
    float longitude;
  } pairs[] = {
      {"46.73N 117.17W", 46.73f, -117.17f},  {"46.73N117.17W", 46.73f, -117.17f},  {"46.73N,117.17W", 46.73f, -117.17f},
      {"46.73N\t117.17W", 46.73f, -117.17f}, {"117.17W 46.73N", 46.73f, -117.17f}, {"12.5S 30.25E", -12.5f, 30.25f},
      {"46.5N 10.25N", 46.5f, 10.25f},
  };
  for (const auto &pair : pairs) {
    Geocoordinate point;
    ASSERT_TRUE(point.read_latitude_longitude_text(pair.text, true)) << pair.text;
    EXPECT_FLOAT_EQ(point.latitude, pair.latitude) << pair.text;
    EXPECT_FLOAT_EQ(point.longitude, pair.longitude) << pair.text;
  }
  // The refusals differ in cause: 46.73 117.17 has neither letters nor marks, 46.73n117.17w has no
  // separator and no capital to split at, and 1e9N stops at the e.
  for (const char *no_pair : {"plain", "46.73 117.17", "46.73n117.17w", "", "N", "46.73N x", "1e9N 5E"}) {
    Geocoordinate point;
    EXPECT_FALSE(point.read_latitude_longitude_text(no_pair, true)) << no_pair;
    EXPECT_FALSE(point.is_valid()) << no_pair;
  }
}

}  // namespace
