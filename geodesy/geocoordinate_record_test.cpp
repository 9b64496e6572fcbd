/*
 * Checks the way from stored points to a set of geocoordinates, through dBase tables, a data
 * source and single-point files, and the record that reads each point. The loading tests compare
 * the number of points kept with the warnings written for those dropped. Standard error is
 * captured around each load, since a set made without arguments writes its messages there. The
 * record tests cover which keys are declared and who owns the point.
 */
#include "geodesy/geocoordinate_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "orvex/dbase/data_source_dbase.h"

namespace {

using geodesy::Geocoordinate_item;
using geodesy::Geocoordinates;

// The cast and the dereference are unchecked, so this may be used only on items of a loaded set
// that hold a geocoordinate.
const Geocoordinate &point_of(const ORVEX::Item *item) {
  return *static_cast<const Geocoordinate_item *>(item)->coordinate.get_geocoordinate();
}

// Tables written by an outside writer (testdata/make_points_tables.py).
TEST(Geocoordinates, LoadDBaseFileReadsAliasColumnsAndDropsInvalidAndDuplicateRows) {
  Geocoordinates set;
  testing::internal::CaptureStderr();
  // Of the table's four records one is invalid, which leaves three, and two of those are the same
  // place, which leaves the two points checked below.
  EXPECT_EQ(set.load_dBase_file(TESTDATA_DIR "/points_lat_y.dbf"), 2u);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(set.count(), 2u);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).latitude, 46.73f);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).longitude, -117.17f);
  EXPECT_FLOAT_EQ(point_of(set.get_at(0)).elevation, 766.0f);
  EXPECT_FLOAT_EQ(point_of(set.get_at(1)).latitude, 47.25f);
  EXPECT_FLOAT_EQ(point_of(set.get_at(1)).longitude, -116.75f);
  EXPECT_NE(log.find("warn: invalid geocoordinate in record #4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("warn: invalid geocoordinates found, count=1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("warn: duplicate geocoordinates found, unique=2\n"), std::string::npos) << log;
}

TEST(Geocoordinates, LoadFromDataSourceCountsRecordsAndValidPoints) {
  ORVEX::Data_source_dBase table(TESTDATA_DIR "/points_lat_y.dbf", 1);
  // The source has to be opened before the set can read rows from it.
  ASSERT_TRUE(table.initialize());
  Geocoordinates set;
  uint32_t records = 0, valid = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(set.load_from_data_source(table, records, valid), 2u);
  testing::internal::GetCapturedStderr();
  // The three numbers differ on purpose: 4 records read, 3 of them valid, and 2 returned once the
  // duplicate is dropped.
  EXPECT_EQ(records, 4u);
  EXPECT_EQ(valid, 3u);
}

// The text column fills the point's identifier and is not parsed into a latitude and longitude.
// Both rows therefore stay without a position, count as invalid and are not loaded.
TEST(Geocoordinates, CoordinateTextColumnIsKeptNotRead) {
  Geocoordinates set;
  testing::internal::CaptureStderr();
  EXPECT_EQ(set.load_dBase_file(TESTDATA_DIR "/points_iso.dbf"), 0u);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("warn: invalid geocoordinates found, count=2\n"), std::string::npos) << log;
}

TEST(Geocoordinate_record, WritingDeclaresOnlyThePrimaryKeys) {
  // A fresh record for each pass keeps the entries of one declaration out of the other's count.
  for (const bool for_write : {true, false}) {
    geodesy::Geocoordinate_record record;
    EXPECT_EQ(record.get_primary_section_name(), "geocoordinate");
    ASSERT_TRUE(record.expect_structure(for_write));
    const ORVEX::VV_Section *section = record.get_current_section();
    ASSERT_NE(section, nullptr);
    // Writing gives the four primary keys. Reading adds 2 text, 7 latitude, 9 longitude and 3
    // elevation aliases, 25 entries in all, so an alias that repeats another name would show up
    // here.
    EXPECT_EQ(section->get_entries().count(), for_write ? 4u : 4u + 2 + 7 + 9 + 3);
  }
}

TEST(Geocoordinate_record, ReleasedItemBelongsToTheCaller) {
  geodesy::Geocoordinate_record record;
  Geocoordinate_item &item = record.provide_item();
  // The second call must return the same object and not a new one, because entries may already
  // refer to it.
  EXPECT_EQ(&record.provide_item(), &item);
  std::unique_ptr<Geocoordinate_item> released = record.release_item();
  EXPECT_EQ(released.get(), &item);
  // The first release emptied the record, so a second one has nothing to give and does not create
  // a point.
  EXPECT_EQ(record.release_item(), nullptr);
}

}  // namespace

namespace {

// Two files give points, while "half.VD_geocoordinate" is rejected with a warning that names it
// and does not stop the others from loading.
TEST(Geocoordinates, LoadGeocoordinateFilesReadsSinglePointFilesUnderTheFolder) {
  Geocoordinates set;
  testing::internal::CaptureStderr();
  EXPECT_EQ(set.load_geocoordinate_files(TESTDATA_DIR "/single_points"), 2u);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(set.count(), 2u);
  float latitudes[2] = {set.get_at(0) ? point_of(set.get_at(0)).latitude : 0,
                        set.get_at(1) ? point_of(set.get_at(1)).latitude : 0};
  // Sorting makes the test independent of the order in which the folder's files are visited.
  std::sort(latitudes, latitudes + 2);
  EXPECT_FLOAT_EQ(latitudes[0], 10.5f);
  EXPECT_FLOAT_EQ(latitudes[1], 46.73f);
  EXPECT_NE(log.find("warn: invalid geocoordinate file "), std::string::npos) << log;
  EXPECT_NE(log.find("half.VD_geocoordinate"), std::string::npos) << log;
  EXPECT_EQ(set.load_geocoordinate_files(""), 0u);
}

}  // namespace
