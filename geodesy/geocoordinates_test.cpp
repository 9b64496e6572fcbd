/*
 * Exercises the point set through its public calls: appending, bounding, laying out a grid,
 * searching for near points and loading text files, together with the point item and the extent
 * these rely on. Positions are built from degrees, handed to the set as new items and read back
 * through a cast to Geocoordinate_item. Expected positions for the grid and the searches are
 * derived with the great-circle moves, so those tests depend on that code too. Loading tests that
 * check messages give the set a string stream before the load, since the messages are written
 * while the file is read.
 */
#include "geodesy/geocoordinates.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "geodesy/great_circle.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using geodesy::Geocoordinate_item;
using geodesy::Geocoordinates;
using Extent = geodesy::Geocoordinates::Extent;

Geocoordinate at(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

// The cast has no run-time check and the pointer is dereferenced at once, so the item must be a
// Geocoordinate_item that holds a point.
const Geocoordinate &point_of(const ORVEX::Item *item) {
  return *static_cast<const Geocoordinate_item *>(item)->coordinate.get_geocoordinate();
}

TEST(Geocoordinates, AppendingASamePositionLeavesTheSetUnchanged) {
  Geocoordinates set;
  EXPECT_NE(set.append(new Geocoordinate_item(at(46.73f, -117.17f))), nullptr);
  EXPECT_NE(set.append(new Geocoordinate_item(at(46.74f, -117.17f))), nullptr);
  // Repeats the first position and not the latest one, so comparing a new item with only the last
  // one kept would not be enough to pass.
  EXPECT_EQ(set.append(new Geocoordinate_item(at(46.73f, -117.17f))), nullptr);
  EXPECT_EQ(set.count(), 2u);
}

TEST(Geocoordinate_item, CloneIsIndependentAndComparesEqual) {
  Geocoordinate_item original(at(10.0f, 20.0f));
  original.identifier = "station 1";
  std::unique_ptr<ORVEX::Item> copy(original.clone());
  auto &point = static_cast<Geocoordinate_item &>(*copy);
  EXPECT_EQ(point.identifier, "station 1");
  EXPECT_NE(point.coordinate.get_geocoordinate(), original.coordinate.get_geocoordinate());
  EXPECT_EQ(original.compare(point), 0);
  // Changes the clone only; if both items shared one coordinate, the original would read 11
  // instead of 10 below.
  point.provide_geocoordinate().set_latitude_dec_deg(11.0f);
  EXPECT_FLOAT_EQ(original.coordinate.get_geocoordinate()->latitude, 10.0f);
  EXPECT_EQ(original.compare(ORVEX::Item()), -1);
}

TEST(Geocoordinates_Extent, ReadsTwoPointTextsJoinedByUnderscore) {
  Extent extent;
  // The north-west corner comes first here, and the letter W turns 117.50 into a negative
  // longitude.
  ASSERT_TRUE(extent.set_from_text("47.25N117.50W_46.50N116.75W"));
  EXPECT_FLOAT_EQ(extent.north, 47.25f);
  EXPECT_FLOAT_EQ(extent.south, 46.5f);
  EXPECT_FLOAT_EQ(extent.west, -117.5f);
  EXPECT_FLOAT_EQ(extent.east, -116.75f);
  EXPECT_TRUE(extent.has_points());
  EXPECT_FALSE(extent.is_degenerate());

  std::string text;
  extent.append_point_text(text);
  EXPECT_EQ(text, "47.25N117.50W_46.50N116.75W");
  std::string query;
  extent.append_query(query);
  EXPECT_EQ(query, "&north=47.250000&west=-117.500000&south=46.500000&east=-116.750000");

  // Signed degrees from a wide string, this time with the south-west corner first. North is still
  // 47.25, because the bounds follow from comparing the two points and not from their order in the
  // text.
  Extent wide(std::wstring(L"+46.5-117.5_+47.25-116.75"));
  EXPECT_FLOAT_EQ(wide.north, 47.25f);
  EXPECT_FLOAT_EQ(wide.west, -117.5f);
}

TEST(Geocoordinates_Extent, TextWithoutUnderscoreLeavesItEmpty) {
  Extent extent;
  EXPECT_FALSE(extent.set_from_text("47.25N117.50W"));
  EXPECT_FALSE(extent.has_points());
  // An empty extent has its bounds inverted, north far below south, so taking a maximum and a
  // minimum with a real latitude would replace both.
  EXPECT_FLOAT_EQ(extent.north, -99999.0f);
  EXPECT_FLOAT_EQ(extent.south, 99999.0f);
}

TEST(Geocoordinates_Extent, ContainsItsBounds) {
  Extent extent;
  ASSERT_TRUE(extent.set_from_text("+46.5-117.5_+47.25-116.75"));
  // Opposite corners count as inside, so the comparison includes the bounds; the two misses below
  // lie 0.01 degrees too far north and 0.05 degrees too far east.
  EXPECT_TRUE(extent.contains(at(46.5f, -117.5f)));
  EXPECT_TRUE(extent.contains(at(47.25f, -116.75f)));
  EXPECT_TRUE(extent.contains(at(47.0f, -117.0f)));
  EXPECT_FALSE(extent.contains(at(47.26f, -117.0f)));
  EXPECT_FALSE(extent.contains(at(47.0f, -116.7f)));
}

TEST(Geocoordinates_Extent, WidenedCopyGrowsSouthAndEastWhicheverPointIsFirst) {
  // The same two corners in both orders, north-west first and then south-east first, since the
  // widening has to find out which point carries the southern latitude and the eastern longitude.
  for (const std::string text : {"+47.25-117.5_+46.5-116.75", "+46.5-116.75_+47.25-117.5"}) {
    SCOPED_TRACE(text);
    Extent extent;
    ASSERT_TRUE(extent.set_from_text(text));
    const std::unique_ptr<Extent> widened = extent.new_widened();
    // Only two sides move, by 0.01 degrees each: south from 46.5 to 46.49 and east from -116.75 to
    // -116.74.
    EXPECT_FLOAT_EQ(widened->south, 46.49f);
    EXPECT_FLOAT_EQ(widened->east, -116.74f);
    EXPECT_FLOAT_EQ(widened->north, 47.25f);
    EXPECT_FLOAT_EQ(widened->west, -117.5f);
    const Geocoordinate &a = widened->first_point, &b = widened->second_point;
    // The corner points must move along with the bounds. Minimum and maximum are taken because the
    // point that holds each value depends on the order in the text.
    EXPECT_FLOAT_EQ(std::min(a.latitude, b.latitude), 46.49f);
    EXPECT_FLOAT_EQ(std::max(a.longitude, b.longitude), -116.74f);
    EXPECT_FLOAT_EQ(std::min(a.longitude, b.longitude), -117.5f);
  }
}

TEST(append_designator_text, FillsWithZerosAndUsesHemisphereLetters) {
  std::string text;
  geodesy::append_designator_text(at(-5.5f, 7.25f), text);
  // Latitude is filled to two digits before the decimal point and longitude to three, so -5.5
  // gives 05.50S and 7.25 gives 007.25E.
  EXPECT_EQ(text, "05.50S007.25E");
}

TEST(Geocoordinates, GetExtentBoundsThePointsOnce) {
  Geocoordinates set;
  set.append(new Geocoordinate_item(at(46.5f, -117.0f)));
  set.append(new Geocoordinate_item(at(47.0f, -116.0f)));
  const Extent &extent = set.get_extent();
  EXPECT_FLOAT_EQ(extent.north, 47.0f);
  EXPECT_FLOAT_EQ(extent.south, 46.5f);
  EXPECT_FLOAT_EQ(extent.west, -117.0f);
  EXPECT_FLOAT_EQ(extent.east, -116.0f);
  // The first corner is the south-east one, put together from the latitude of one item and the
  // longitude of the other, so it need not be a position in the set.
  EXPECT_FLOAT_EQ(extent.first_point.latitude, 46.5f);
  EXPECT_FLOAT_EQ(extent.first_point.longitude, -116.0f);
  set.append(new Geocoordinate_item(at(48.0f, -116.0f)));
  // The point at 48 degrees does not raise the north bound, because the extent settled by the
  // first call is kept. Append the points before asking for the extent if they are to count.
  EXPECT_FLOAT_EQ(set.get_extent().north, 47.0f);
}

TEST(Geocoordinates, GridOverSmallExtentHasOnePointAtTheCellCentre) {
  Geocoordinate south_west = at(46.5f, -117.0f);
  Geocoordinate north_east = south_west;
  geodesy::move_north_km(1.0f, north_east);
  geodesy::move_east_km(1.0f, north_east);
  Extent extent;
  // Only the two corner points are assigned, while the four bounds keep their empty values, so the
  // grid has to be laid out from the points.
  extent.first_point = south_west;
  extent.second_point = north_east;

  Geocoordinates set;
  EXPECT_EQ(set.compose_grid(extent, {4.0f, true}), 1u);
  ASSERT_EQ(set.count(), 1u);
  Geocoordinate expected = south_west;
  // Half of the 4 km cell in each direction. North goes first because the eastward move scales
  // with the latitude reached by then.
  geodesy::move_north_km(2.0f, expected);
  geodesy::move_east_km(2.0f, expected);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).latitude, expected.latitude);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).longitude, expected.longitude);
}

TEST(Geocoordinates, GridRowsAndColumnsFollowTheCellSize) {
  Extent extent;
  ASSERT_TRUE(extent.set_from_text("+46.5-117.5_+47.5-116.5"));  // about 111 km by 76 km
  Geocoordinates set;
  // Only whole cells count: 111 / 20 gives 5 rows and 76 / 20 gives 3 columns. The test above
  // shows that an extent smaller than one cell still gets a point.
  EXPECT_EQ(set.compose_grid(extent, {20.0f, false}), 5u * 3u);
  // Without centring, the first point lies on the south-west corner itself.
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).latitude, 46.5f);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).longitude, -117.5f);
  // The grid's extent is the one given.
  EXPECT_FLOAT_EQ(set.get_extent().north, 47.5f);
  Geocoordinates none;
  EXPECT_EQ(none.compose_grid(extent, {0.0f, true}), 0u);
  EXPECT_EQ(none.count(), 0u);
}

TEST(Geocoordinates, NearestSearchesKeepToTheDistanceRange) {
  const Geocoordinate origin = at(46.0f, -117.0f);
  Geocoordinate two_km = origin, five_km = origin, other_five_km = origin;
  geodesy::move_north_km(2.0f, two_km);
  geodesy::move_north_km(5.0f, five_km);
  geodesy::move_north_km(-5.0f, other_five_km);
  Geocoordinates set;
  set.append(new Geocoordinate_item(two_km));
  set.append(new Geocoordinate_item(five_km));

  // The point 2 km away is nearer but falls below the 3 km minimum, so the one at 5 km is the
  // answer.
  const Geocoordinate *found = set.nearest_geocoordinate_within(origin, 3.0f, 10.0f);
  ASSERT_NE(found, nullptr);
  EXPECT_FLOAT_EQ(found->latitude, five_km.latitude);
  // A nearer point outside the range does not hide one inside it.
  const Geocoordinate_item *item = set.nearest_item_within(origin, 3.0f, 10.0f);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->coordinate.get_geocoordinate()->latitude, five_km.latitude);
  EXPECT_EQ(set.nearest_item_within(origin, 0.0f, 1.0f), nullptr);
  EXPECT_EQ(set.nearest_item_within(origin, 0.0f, 3.0f)->coordinate.get_geocoordinate()->latitude, two_km.latitude);

  // Of equal distances the later point wins.
  set.append(new Geocoordinate_item(other_five_km));
  const Geocoordinate *later = set.nearest_geocoordinate_within(origin, 3.0f, 10.0f);
  ASSERT_NE(later, nullptr);
  // The two candidates lie about 0.09 degrees apart in latitude, so this tolerance still tells
  // them apart.
  EXPECT_NEAR(later->latitude, other_five_km.latitude, 1e-4);
}

// Also with the lines ended CR LF, or CR CR LF (a CR LF file converted once more).
TEST(Geocoordinates, LoadTextFileReadsSpaceAndCommaDelimitedFiles) {
  test_support::Temporary_folder folder;
  for (const char *file : {"points_space.txt", "points_comma.csv"})
    for (const std::string line_end : {"\n", "\r\n", "\r\r\n"}) {
      // PrintToString writes the control characters as escapes, which keeps the three line endings
      // distinguishable in a failure message.
      SCOPED_TRACE(file + testing::PrintToString(line_end));
      std::string text;
      // Expands each line feed into the ending under test. An unreadable data file becomes empty
      // text and then fails on the count of 2.
      for (const char c : test_support::read_file(std::string(TESTDATA_DIR "/") + file).value_or(""))
        text += c == '\n' ? line_end : std::string(1, c);
      Geocoordinates set;
      EXPECT_EQ(set.load_text_file(folder.write(file, text)), 2u);
      ASSERT_EQ(set.count(), 2u);
      const auto &first = static_cast<const Geocoordinate_item &>(*set.get_at(0));
      EXPECT_EQ(first.identifier, "7");
      EXPECT_FLOAT_EQ(first.coordinate.get_geocoordinate()->latitude, 46.73f);
      EXPECT_FLOAT_EQ(first.coordinate.get_geocoordinate()->longitude, -117.17f);
      EXPECT_EQ(static_cast<const Geocoordinate_item &>(*set.get_at(1)).identifier, "8");
    }
}

TEST(Geocoordinates, LoadTextFileKeepsPointsOnTheEquatorAndThePrimeMeridian) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("zero.csv",
                                        "name,lat,lon\n"
                                        "gulf of guinea,0,0\n"
                                        "greenwich,51.48,0\n"
                                        "no longitude,0,\n");
  Geocoordinates set;
  std::ostringstream errors;
  set.set_errors(errors);
  // Zero is a real coordinate and must not be taken for a missing value: 0,0 and 51.48,0 are kept,
  // and only the row with the empty longitude field is reported.
  EXPECT_EQ(set.load_text_file(path), 2u);
  EXPECT_EQ(errors.str(), "invalid geocoord\n");
}

TEST(Geocoordinates, LoadTextFileDropsInvalidAndDuplicatePoints) {
  Geocoordinates set;
  std::ostringstream errors;
  set.set_errors(errors);
  const uint32_t count = set.load_text_file(TESTDATA_DIR "/points_named.csv");
  // The comma wins although names hold blanks; the latitude-only line and the
  // line without a number are invalid, the repeated position a duplicate.
  EXPECT_EQ(count, 1u);
  ASSERT_EQ(set.count(), 1u);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).elevation, 766.0f);
  // Two messages for the two invalid lines; the duplicate is dropped without one.
  EXPECT_EQ(errors.str(), "invalid geocoord\ninvalid geocoord\n");
}

TEST(Geocoordinates, LoadTextFileReportsAMissingFile) {
  Geocoordinates set;
  std::ostringstream errors;
  set.set_errors(errors);
  EXPECT_EQ(set.load_text_file(TESTDATA_DIR "/no such file.csv"), 0u);
  EXPECT_EQ(errors.str(), "error: unable to find open: " TESTDATA_DIR "/no such file.csv: No such file or directory\n");
}

TEST(Geocoordinates, LoadTextFileRefusesALineWithoutEnd) {
  test_support::Temporary_folder folder;
  const std::string file =
      folder.write("points.csv", "ID,lat,lon\n1,-15,-48\n2,-15," + std::string((1u << 20) + 1, '4') + "\n");
  Geocoordinates set;
  std::ostringstream errors;
  set.set_errors(errors);
  EXPECT_EQ(set.load_text_file(file), 0u);
  EXPECT_NE(errors.str().find("error: unable to read " + file + ": line 3 is longer than 1048576 bytes"),
            std::string::npos);
}

}  // namespace
