/*
 * Checks the words and tolerance that steer point comparison, then the composing of a grid, the
 * search for the nearest cell within a distance, and the reading of cell flags. Expected distances
 * rest on one degree of latitude being about 111.2 km.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "geodesy/geocoordinates_arguments.h"
#include "geodesy/great_circle.h"
#include "programs/Yarnovel/engine/cell_db_vic_points.h"
#include "programs/Yarnovel/engine/soil_database_to_vic.h"

namespace {

Geocoordinate at(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

TEST(Geocoordinates, ZoneWordsCellWordsAndTheProgramsTolerance) {
  std::ostringstream errors;
  Soil_database_to_VIC::Arguments arguments(errors);
  geodesy::Geocoordinates::Arguments &points = arguments.geocoordinates;
  EXPECT_TRUE(points.take_word("20km"));
  EXPECT_FLOAT_EQ(points.cell_dimension_km, 20.0f);
  // Metres are converted to the kilometres of the field: 500 m becomes 0.5.
  EXPECT_TRUE(points.take_word("500m"));
  EXPECT_FLOAT_EQ(points.cell_dimension_km, 0.5f);
  EXPECT_FALSE(points.take_word("0km"));
  points.UTM_zone_text = "010N";
  EXPECT_TRUE(points.check());
  EXPECT_EQ(points.UTM_zone_number, 10);
  EXPECT_EQ(points.UTM_zone_letter, 'N');
  // The same zone as "010N" is refused without its leading zero, because the text must have its
  // full length.
  points.UTM_zone_text = "10N";
  EXPECT_FALSE(points.check());
  EXPECT_NE(errors.str().find("too short"), std::string::npos) << errors.str();

  // The tolerance outlives this test, so the old value is kept and put back at the end; otherwise
  // later comparisons would use 0.001.
  const float saved = geocoordinate_comparison_tolerance();
  set_geocoordinate_comparison_tolerance(0.001f);
  // Both coordinates differ by 0.0009, just under the tolerance of 0.001; the next pair differs by
  // 0.002 in latitude alone.
  EXPECT_EQ(at(45.0f, -120.0f).compare(at(45.0009f, -120.0009f)), 0);
  EXPECT_NE(at(45.0f, -120.0f).compare(at(45.002f, -120.0f)), 0);
  set_geocoordinate_comparison_tolerance(saved);
}

TEST(Geocoordinates, GridCellsAndNearestCellsWithinBounds) {
  geodesy::Geocoordinates grid;
  geodesy::Geocoordinates::Extent extent;
  extent.first_point = at(45.0f, -120.0f);
  extent.second_point = at(45.009f, -119.987f);  // about 1 x 1 km
  // The extent is smaller than one 5 km cell, yet it still gets a whole cell.
  EXPECT_EQ(grid.compose_grid(extent, {5.0f, true}), 1u);
  const Geocoordinate *centre = geodesy::geocoordinate_of(grid.get_at(0));
  ASSERT_NE(centre, nullptr);
  // Both points have the same longitude, so only the northward offset is measured: half of the 5
  // km cell.
  EXPECT_NEAR(geodesy::haversine_distance_km(at(45.0f, -120.0f), at(centre->latitude, -120.0f)), 2.5, 0.01);

  Cell_DB_VIC_points cells(nullptr);
  auto cell = std::make_unique<Cell_DB_VIC_point>();
  cell->provide_geocoordinate() = at(45.0f, -120.0f);
  cells.append(cell.release());
  EXPECT_NE(cells.nearest_geocoordinate_within(at(45.05f, -120.0f), 0.0f, 10.0f), nullptr);  // 5.6 km
  EXPECT_EQ(cells.nearest_geocoordinate_within(at(45.11f, -120.0f), 0.0f, 10.0f), nullptr);  // 12 km
  EXPECT_TRUE(cell_flag_from_text("On"));
  EXPECT_TRUE(cell_flag_from_text("true"));
  EXPECT_TRUE(cell_flag_from_text("2"));
  // A "Y" is neither a T word, "on" nor a number, so it counts as false.
  EXPECT_FALSE(cell_flag_from_text("Y"));
  EXPECT_FALSE(cell_flag_from_text(""));
}

}  // namespace
