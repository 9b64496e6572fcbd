/*
 * Exercises the command-line arguments alone and then the loading of a point set from them. The
 * fixture declares the options before each test; the tests feed words or set fields directly, call
 * check where an extent is given, and build a set on the same arguments. Standard error is
 * captured where a table or folder is read, because the loading reports there.
 */
#include "geodesy/geocoordinates_arguments.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/parameters/data_record.h"

namespace {

using geodesy::Geocoordinate_item;
using geodesy::Geocoordinates;

class Geocoordinates_Arguments : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(arguments.expect_structure(false)); }
  // Declared before arguments, which takes it at construction: members are built in this order and
  // destroyed in reverse.
  ORVEX::Data_record record{"arguments"};
  Geocoordinates::Arguments arguments{record};
};

TEST_F(Geocoordinates_Arguments, TakesGeocoordinateWordsAndCellDimensions) {
  EXPECT_TRUE(arguments.take_word("+46.73-117.17"));
  EXPECT_TRUE(arguments.take_word("47.25N117.50W"));
  EXPECT_TRUE(arguments.take_word("4km"));
  // Digits alone have neither a sign nor a hemisphere letter, so no position is read from them.
  EXPECT_FALSE(arguments.take_word("2001001"));
  EXPECT_FALSE(arguments.take_word("/home/Eve/data"));  // letters without digits
  EXPECT_FALSE(arguments.take_word("N"));
  EXPECT_EQ(arguments.coordinates.count(), 2u);
  EXPECT_FLOAT_EQ(arguments.cell_dimension_km, 4.0f);
  ASSERT_NE(record.get_current_section(), nullptr);
  EXPECT_NE(record.get_current_section()->find_entry("--extent"), nullptr);
}

TEST_F(Geocoordinates_Arguments, CheckReadsTheExtentText) {
  arguments.extent_text = "47.25N117.50W";
  // Without "_" the text is refused and the extent stays as it was, here without points.
  EXPECT_FALSE(arguments.check());
  EXPECT_FALSE(arguments.extent.has_points());
  arguments.extent_text = "47.25N117.50W_46.50N116.75W";
  EXPECT_TRUE(arguments.check());
  EXPECT_FLOAT_EQ(arguments.extent.south, 46.5f);
  // The extent is optional: an empty text passes the check without being parsed.
  arguments.extent_text.clear();
  EXPECT_TRUE(arguments.check());
}

TEST_F(Geocoordinates_Arguments, LoadGathersWordsAndGrid) {
  arguments.take_word("+46.73-117.17");
  arguments.take_word("+46.73-117.17");  // the same point twice
  arguments.take_word("+10-20");
  arguments.take_word("4km");
  arguments.extent_text = "+46.5-117.5_+46.6-117.4";  // about 11 km by 7.6 km
  ASSERT_TRUE(arguments.check());
  Geocoordinates set(&arguments);
  // The repeated word counts once, which leaves 2 points. About 11 km holds 2 whole cells of 4 km
  // and 7.6 km holds 1, so the grid adds 2 times 1.
  EXPECT_EQ(set.load(), 2u + 2u * 1u);
  EXPECT_EQ(set.count(), 4u);
  // load moves the points out of the arguments, so the next set built on them starts without these
  // words.
  EXPECT_TRUE(arguments.coordinates.is_empty());

  Geocoordinates no_grid(&arguments);
  arguments.cell_dimension_km = 0.0f;
  EXPECT_EQ(no_grid.load(), 0u);
  Geocoordinates without_arguments;
  EXPECT_EQ(without_arguments.load(), 0u);
}

TEST_F(Geocoordinates_Arguments, LoadReadsThePointsTable) {
  ASSERT_TRUE(arguments.initialize());
  ASSERT_NE(arguments.get_points(), nullptr);
  arguments.get_points()->take_word(TESTDATA_DIR "/points_comma.csv");
  arguments.get_points()->discover();
  ASSERT_NE(arguments.get_points()->get_first(), nullptr);
  Geocoordinates set(&arguments);
  testing::internal::CaptureStderr();
  // No word and no extent is given here, so both points come from the table.
  EXPECT_EQ(set.load(), 2u);
  testing::internal::GetCapturedStderr();
}

TEST_F(Geocoordinates_Arguments, TableBesideAGridIsLeftOutWithoutATerminal) {
  ASSERT_TRUE(arguments.initialize());
  arguments.get_points()->take_word(TESTDATA_DIR "/points_comma.csv");
  arguments.get_points()->discover();
  arguments.take_word("4km");
  arguments.extent_text = "+46.5-117.5_+46.6-117.4";
  ASSERT_TRUE(arguments.check());
  Geocoordinates set(&arguments);
  testing::internal::CaptureStderr();
  const uint32_t loaded = set.load();  // the tests' standard input is no terminal
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(loaded, 2u);  // the grid's two cells only
  // Cell centres lie south of the extent's north bound, 46.6, which separates them from table
  // points further north.
  for (uint32_t i = 0; i < set.count(); ++i) EXPECT_LT(geodesy::geocoordinate_of(set.get_at(i))->latitude, 46.6f);
  EXPECT_NE(log.find("warn: both grid extent and grid table filename were specified"), std::string::npos) << log;
  EXPECT_EQ(log.find("prompt:"), std::string::npos) << log;
}

TEST_F(Geocoordinates_Arguments, LoadGeocoordinateFilesUsesTheFolderOption) {
  Geocoordinates set(&arguments);
  // No folder is named yet, so the result is 0 before any listing.
  EXPECT_EQ(set.load_geocoordinate_files(), 0u);
  arguments.geocoordinates_text = TESTDATA_DIR "/single_points";
  testing::internal::CaptureStderr();
  // This is the number of files taken, not the number of points in the set.
  EXPECT_EQ(set.load_geocoordinate_files(), 2u);
  testing::internal::GetCapturedStderr();
}

}  // namespace
