/*
 * Checks the distance formula against a table of reference values and at the antipodes, and the
 * two moves against angles that can be worked out by hand. The moves use one degree of arc on the
 * sphere, about 111.19 km, and are then undone with the negative distance.
 */
#include "geodesy/great_circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace {

Geocoordinate at(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

// Reference distances on a sphere of 6371 km made by an outside geodesic
// solver (testdata/great_circle_distances.sh).
TEST(haversine_distance_km, AgreesWithOutsideGeodesicSolver) {
  std::ifstream table(TESTDATA_DIR "/great_circle_distances.txt");
  ASSERT_TRUE(table) << "missing testdata/great_circle_distances.txt";
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    float lat1, lon1, lat2, lon2;
    double km;
    ASSERT_TRUE(fields >> lat1 >> lon1 >> lat2 >> lon2 >> km) << line;
    SCOPED_TRACE(line);
    const double distance = geodesy::haversine_distance_km(at(lat1, lon1), at(lat2, lon2));
    // Allows one metre plus one part in a million: 11 m for a distance of 10000 km.
    EXPECT_NEAR(distance, km, 0.001 + km * 1e-6);
    EXPECT_NEAR(geodesy::haversine_distance_km(at(lat2, lon2), at(lat1, lon1)), distance, 1e-9);
    ++rows;
  }
  // Keeps an empty or cut-off table from passing without enough comparisons.
  EXPECT_GE(rows, 10);
}

TEST(haversine_distance_km, AntipodesGiveHalfTheCircumference) {
  // Here the haversine term reaches 1, the edge where rounding could turn the result into NaN.
  const double distance = geodesy::haversine_distance_km(at(0, 0), at(0, 180));
  EXPECT_FALSE(std::isnan(distance));
  EXPECT_NEAR(distance, 6371.0 * std::numbers::pi, 0.01);
}

TEST(move_north_km, OneDegreeOfArcRaisesLatitudeByOneDegree) {
  const float one_degree_km = static_cast<float>(6371.0 * std::numbers::pi / 180.0);
  Geocoordinate point = at(0, 10);
  geodesy::move_north_km(one_degree_km, point);
  EXPECT_FLOAT_EQ(point.latitude, 1.0f);
  EXPECT_FLOAT_EQ(point.longitude, 10.0f);
  geodesy::move_north_km(-one_degree_km, point);
  // An absolute tolerance is needed because EXPECT_FLOAT_EQ allows almost no difference around
  // zero.
  EXPECT_NEAR(point.latitude, 0.0f, 1e-6);
}

TEST(move_east_km, AtSixtyDegreesOneDegreeOfArcAddsTwoDegrees) {
  const float one_degree_km = static_cast<float>(6371.0 * std::numbers::pi / 180.0);
  Geocoordinate point = at(60, 10);
  geodesy::move_east_km(one_degree_km, point);
  EXPECT_NEAR(point.longitude, 12.0f, 1e-5);
  EXPECT_FLOAT_EQ(point.latitude, 60.0f);
  // The eastward move left the latitude alone, so the way back divides by the same cosine and
  // cancels the step.
  geodesy::move_east_km(-one_degree_km, point);
  EXPECT_NEAR(point.longitude, 10.0f, 1e-5);
}

}  // namespace
