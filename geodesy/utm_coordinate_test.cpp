#include "geodesy/utm_coordinate.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A row of testdata/utm_reference.tsv, made by make_utm_reference.py from
// GeoConvert and proj.
struct Reference_point {
  int32_t ellipsoid = 0;
  float latitude = 0;
  float longitude = 0;
  std::string zone;
  double easting = 0;
  double northing = 0;
};

template <typename T>
T number(const std::string &text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "bad number " << text;
  return value;
}

std::vector<Reference_point> reference_points() {
  std::ifstream file(TESTDATA_DIR "/utm_reference.tsv");
  EXPECT_TRUE(file.is_open());
  std::vector<Reference_point> points;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string ellipsoid, latitude, longitude, easting, northing;
    Reference_point p;
    fields >> ellipsoid >> latitude >> longitude >> p.zone >> easting >> northing;
    p.ellipsoid = number<int32_t>(ellipsoid);
    p.latitude = number<float>(latitude);
    p.longitude = number<float>(longitude);
    p.easting = number<double>(easting);
    p.northing = number<double>(northing);
    points.push_back(p);
  }
  return points;
}

TEST(lat_long_to_UTM, AgreesWithOutsideTools) {
  const std::vector<Reference_point> points = reference_points();
  ASSERT_GE(points.size(), 30u);
  for (const Reference_point &p : points) {
    double northing = 0, easting = 0;
    std::string zone;
    ASSERT_TRUE(lat_long_to_UTM(p.ellipsoid, p.latitude, p.longitude, northing, easting, zone));
    EXPECT_EQ(zone, p.zone) << p.latitude << ", " << p.longitude;
    EXPECT_NEAR(easting, p.easting, 0.02) << p.latitude << ", " << p.longitude << " on " << p.ellipsoid;
    EXPECT_NEAR(northing, p.northing, 0.02) << p.latitude << ", " << p.longitude << " on " << p.ellipsoid;
  }
}

TEST(UTM_to_lat_long, AgreesWithOutsideTools) {
  for (const Reference_point &p : reference_points()) {
    float latitude = 0, longitude = 0;
    ASSERT_TRUE(UTM_to_lat_long(p.ellipsoid, p.northing, p.easting, p.zone, latitude, longitude));
    EXPECT_NEAR(latitude, p.latitude, 2e-6) << p.zone << " " << p.easting << " " << p.northing;
    EXPECT_NEAR(longitude, p.longitude, 2e-6) << p.zone << " " << p.easting << " " << p.northing;
  }
}

TEST(lat_long_to_UTM, ZoneTextFollowsZoneExceptionsAndWrap) {
  struct Case {
    float latitude, longitude;
    const char *zone;
  };
  const Case cases[] = {
      {60.0f, 5.0f, "32V"},   {56.0f, 3.0f, "32V"},   {56.0f, 2.99f, "31V"}, {64.0f, 5.0f, "31W"},
      {75.0f, 10.0f, "33X"},  {75.0f, 8.99f, "31X"},  {75.0f, 40.0f, "37X"}, {75.0f, 42.0f, "38X"},
      {84.0f, 10.0f, "32X"},  {0.0f, 180.0f, "1N"},   {0.0f, -180.0f, "1N"}, {0.0f, 179.99f, "60N"},
      {10.0f, 362.0f, "31P"}, {50.0f, -130.0f, "9U"}, {-0.1f, 0.0f, "31M"},
  };
  for (const Case &c : cases) {
    double northing = 0, easting = 0;
    std::string zone;
    ASSERT_TRUE(lat_long_to_UTM(WGS_84_ellipsoid, c.latitude, c.longitude, northing, easting, zone));
    EXPECT_EQ(zone, c.zone) << c.latitude << ", " << c.longitude;
  }
}

TEST(UTM_latitude_band, LettersOfEightDegreeBands) {
  struct Case {
    float latitude;
    char band;
  };
  const Case cases[] = {
      {84.0f, 'X'}, {72.0f, 'X'},  {71.99f, 'W'}, {64.0f, 'W'},   {8.0f, 'P'},   {0.0f, 'N'},  {-0.01f, 'M'},
      {-8.0f, 'M'}, {-8.01f, 'L'}, {-72.0f, 'D'}, {-72.01f, 'C'}, {-80.0f, 'C'}, {84.5f, 'Z'}, {-80.5f, 'Z'},
  };
  for (const Case &c : cases) EXPECT_EQ(UTM_latitude_band(c.latitude), c.band) << c.latitude;
}

TEST(lat_long_to_UTM, SouthernPointGetsFalseNorthing) {
  double northing = 0, easting = 0;
  std::string zone;
  ASSERT_TRUE(lat_long_to_UTM(WGS_84_ellipsoid, -33.9f, 18.4f, northing, easting, zone));
  EXPECT_EQ(zone, "34H");
  EXPECT_NEAR(easting, 259583, 1.0);
  EXPECT_NEAR(northing, 6245888, 1.0);
}

TEST(UTM_Coordinate, RoundTripKeepsZoneLetterAndPosition) {
  UTM_Coordinate coordinate;
  EXPECT_EQ(coordinate.get_zone(), 0);
  EXPECT_EQ(coordinate.get_zone_letter(), 'Z');
  EXPECT_EQ(coordinate.ellipsoid, WGS_84_ellipsoid);

  ASSERT_TRUE(coordinate.set_from_lat_long(50.0f, -130.0f));
  EXPECT_EQ(coordinate.get_zone(), 9);
  EXPECT_EQ(coordinate.get_zone_letter(), 'U');
  float latitude = 0, longitude = 0;
  ASSERT_TRUE(coordinate.get_lat_long(latitude, longitude));
  EXPECT_NEAR(latitude, 50.0f, 1e-5);
  EXPECT_NEAR(longitude, -130.0f, 1e-5);

  ASSERT_TRUE(coordinate.set_from_lat_long(-33.9f, 18.4f));
  EXPECT_EQ(coordinate.get_zone(), 34);
  EXPECT_EQ(coordinate.get_zone_letter(), 'H');
  ASSERT_TRUE(coordinate.get_lat_long(latitude, longitude));
  EXPECT_NEAR(latitude, -33.9f, 1e-5);
  EXPECT_NEAR(longitude, 18.4f, 1e-5);
}

TEST(UTM_Coordinate, SetStoresTheGivenPosition) {
  UTM_Coordinate coordinate;
  ASSERT_TRUE(coordinate.set(428333.5525, 5539109.8153, 9, 'U'));
  EXPECT_EQ(coordinate.get_easting(), 428333.5525);
  EXPECT_EQ(coordinate.get_northing(), 5539109.8153);
  float latitude = 0, longitude = 0;
  ASSERT_TRUE(coordinate.get_lat_long(latitude, longitude));
  EXPECT_NEAR(latitude, 50.0f, 1e-5);
  EXPECT_NEAR(longitude, -130.0f, 1e-5);
}

TEST(lat_long_to_UTM, RefusesEllipsoidsOutsideTheTable) {
  for (const int32_t ellipsoid : {0, -1, 24, 1000}) {
    double northing = 1, easting = 2;
    std::string zone = "keep";
    EXPECT_FALSE(lat_long_to_UTM(ellipsoid, 50.0f, 10.0f, northing, easting, zone)) << ellipsoid;
    EXPECT_EQ(northing, 1);
    EXPECT_EQ(zone, "keep");
    float latitude = 3, longitude = 4;
    EXPECT_FALSE(UTM_to_lat_long(ellipsoid, 5539109.0, 428333.0, "9U", latitude, longitude)) << ellipsoid;
    EXPECT_EQ(latitude, 3);
    UTM_Coordinate coordinate;
    coordinate.ellipsoid = ellipsoid;
    EXPECT_FALSE(coordinate.set_from_lat_long(50.0f, 10.0f));
  }
}

TEST(reference_ellipsoids, IndexedByIdentifierWithNamesKept) {
  for (std::size_t i = 1; i < reference_ellipsoids.size(); ++i)
    EXPECT_EQ(reference_ellipsoids[i].identifier, static_cast<int32_t>(i));
  EXPECT_EQ(reference_ellipsoids[0].identifier, -1);
  EXPECT_STREQ(reference_ellipsoids[4].name, "Bessel 1841 (Nambia) ");
  EXPECT_STREQ(reference_ellipsoids[23].name, "WGS-84");
}

}  // namespace
