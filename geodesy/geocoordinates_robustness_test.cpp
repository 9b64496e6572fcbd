#include "geodesy/geocoordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "geodesy/coordinate_text_format.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using geodesy::Geocoordinates;

const std::string testdata = TESTDATA_DIR;

std::size_t occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The lines after the header that hold something (a carriage return before
// the line end dropped).
std::size_t data_lines(const std::string &text) {
  std::size_t count = 0, start = text.find('\n');
  while (start != std::string::npos) {
    ++start;
    const std::size_t end = text.find('\n', start);
    std::size_t length = (end == std::string::npos ? text.size() : end) - start;
    if (length > 0 && text[start + length - 1] == '\r') --length;
    if (length > 0) ++count;
    start = end;
  }
  return count;
}

// Every point of the set is valid and inside the set's extent.
void expect_valid_points_within_the_extent(Geocoordinates &set) {
  const Geocoordinates::Extent &extent = set.get_extent();
  for (uint32_t i = 0; i < set.count(); ++i) {
    const Geocoordinate *point = geodesy::geocoordinate_of(set.get_at(i));
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->is_valid());
    EXPECT_TRUE(extent.contains(*point)) << point->latitude << ", " << point->longitude;
  }
}

// A position read is finite; a text that is not read (no sign or letter, or
// latitude or longitude without a digit) leaves the point as it was.
void expect_read_or_unchanged(bool read, const Geocoordinate &point, const Geocoordinate &before,
                              const std::string &text) {
  if (read) {
    EXPECT_TRUE(std::isfinite(point.latitude) && std::isfinite(point.longitude)) << text;
  } else {
    EXPECT_EQ(point.latitude, before.latitude) << text;
    EXPECT_EQ(point.longitude, before.longitude) << text;
    EXPECT_EQ(point.elevation, before.elevation) << text;
  }
}

TEST(set_from_coordinate_text, DamagedTextsGiveAPositionOrLeaveThePoint) {
  const std::string texts[] = {"+46.73-117.17",   "47.25N117.50W",     "+4012.5-07530.2",
                               "+401230-0753015", "+46.73-117.17+766", "46.50S017.25E"};
  test_support::Damaged_input damage(1219);
  for (const std::string &valid : texts) {
    for (const std::string &text : damage.variants(valid, 80)) {
      Geocoordinate point;
      point.set_latitude_dec_deg(12.5f);
      point.set_longitude_dec_deg(-7.25f);
      point.set_elevation_meter(3.0f);
      Geocoordinate before = point;
      geodesy::Coordinate_text_format format;
      const bool read = geodesy::set_from_coordinate_text(point, text, format);
      expect_read_or_unchanged(read, point, before, text);
      geodesy::Coordinate_text_format analysis;
      if (!geodesy::analyse_coordinate_text(text, analysis)) {
        EXPECT_FALSE(read) << text;
      }
      geodesy::Coordinate_text_format analysed;
      geodesy::analyse_coordinate_text(valid, analysed);
      before = point;
      expect_read_or_unchanged(geodesy::parse_coordinate_text(point, text, analysed), point, before, text);
    }
  }
}

// Texts damaged at a known place: a quantity without a digit is not read.
TEST(set_from_coordinate_text, ATextWithoutTheDigitsOfAQuantityIsNotRead) {
  for (const char *text : {"+46.73-", "+-117.17", "47.25N", "NW", "+46.73 -."}) {
    Geocoordinate point;
    point.set_latitude_dec_deg(12.5f);
    point.set_longitude_dec_deg(-7.25f);
    geodesy::Coordinate_text_format format;
    EXPECT_FALSE(geodesy::set_from_coordinate_text(point, text, format)) << text;
    EXPECT_EQ(point.latitude, 12.5f) << text;
    EXPECT_EQ(point.longitude, -7.25f) << text;
  }
}

// Points tables (delimited text and dBase) and single-point parameter files,
// damaged: each line or record gives a valid point or is named as invalid,
// and a file that cannot be read is named.
TEST(Geocoordinates, DamagedPointFilesGiveValidPointsOrSayWhatIsInvalid) {
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(20261219);
  for (const char *name : {"points_comma.csv", "points_named.csv", "points_space.txt"}) {
    const std::string valid = test_support::read_file(testdata + "/" + name).value_or("");
    ASSERT_FALSE(valid.empty()) << name;
    for (const std::string &text : damage.variants(valid, 100)) {
      SCOPED_TRACE(text);
      Geocoordinates set;
      testing::internal::CaptureStderr();
      const uint32_t loaded = set.load_text_file(folder.write(name, text));
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(loaded, set.count());
      expect_valid_points_within_the_extent(set);
      // Each line holding something is a point (or the duplicate of one) or
      // is said to be invalid, unless the file could not be read at all.
      const std::size_t invalid = occurrences(errors, "invalid geocoord\n");
      if (errors.find("error: unable to read ") != std::string::npos) {
        EXPECT_EQ(loaded, 0u);
        continue;
      }
      const std::size_t lines = data_lines(text);
      EXPECT_LE(invalid, lines);
      EXPECT_LE(loaded + invalid, lines);
      EXPECT_EQ(loaded == 0, invalid == lines);
    }
  }
  for (const char *name : {"points_iso.dbf", "points_lat_y.dbf"}) {
    const std::string valid = test_support::read_file(testdata + "/" + name).value_or("");
    ASSERT_FALSE(valid.empty()) << name;
    for (const std::string &bytes : damage.variants(valid, 100)) {
      SCOPED_TRACE(std::string(name) + ", " + std::to_string(bytes.size()) + " bytes");
      Geocoordinates set;
      testing::internal::CaptureStderr();
      const uint32_t loaded = set.load_dBase_file(folder.write(name, bytes));
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(loaded, set.count());
      expect_valid_points_within_the_extent(set);
      // A table cut short is named as damaged.
      if (bytes.size() < valid.size() - 1) {
        EXPECT_NE(errors.find("error: "), std::string::npos) << bytes.size() << " bytes of " << name;
      }
    }
  }
  const std::string single = test_support::read_file(testdata + "/single_points/pullman.VD_geocoordinate").value_or("");
  ASSERT_FALSE(single.empty());
  for (const std::string &text : damage.variants(single, 100)) {
    const std::string other = damage.damage(single);
    SCOPED_TRACE(text + "\n---\n" + other);
    folder.write("points/a.VD_geocoordinate", text);
    folder.write("points/more/b.VD_geocoordinate", other);
    Geocoordinates set;
    testing::internal::CaptureStderr();
    const uint32_t taken = set.load_geocoordinate_files(folder / "points");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_LE(taken, 2u);
    EXPECT_LE(set.count(), taken);
    expect_valid_points_within_the_extent(set);
    // Each of the two files is taken or said to be invalid, unless it holds
    // nothing the record reads.
    EXPECT_LE(taken + occurrences(errors, "warn: invalid geocoordinate file "), 2u) << text;
  }
}

// Points tables damaged at a known place: each gives one specific error.
TEST(Geocoordinates, APointsTableDamagedAtAKnownPlaceGivesItsError) {
  test_support::Temporary_folder folder;
  struct Case {
    const char *what;
    std::string text;
    uint32_t loaded;
    std::string error;
  };
  const std::string header = "ID,lat,lon\n7,46.73,-117.17\n";
  const Case cases[] = {
      {"cut inside a line", header + "8,46.80", 1, "invalid geocoord\n"},
      {"the latitude missing", header + "8,,-117.00\n", 1, "invalid geocoord\n"},
      {"text in the longitude", header + "8,46.80,west\n", 1, "invalid geocoord\n"},
      {"no number in the latitude", header + "8,nan,-117.00\n", 1, "invalid geocoord\n"},
      {"an infinite longitude", header + "8,46.80,-inf\n", 1, "invalid geocoord\n"},
      {"a line without end", header + "8,46.80," + std::string((1u << 20) + 1, '1'), 0,
       "error: unable to read " + (folder / "points.csv") + ": line 3 is longer than"},
  };
  for (const Case &c : cases) {
    Geocoordinates set;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.load_text_file(folder.write("points.csv", c.text)), c.loaded) << c.what;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(errors, c.error), 1u) << c.what << ": " << errors;
  }
}

// A dBase points table cut short, or with a header that counts more records
// than it holds, is named as damaged; its whole records are still read.
TEST(Geocoordinates, ADamagedDBasePointsTableIsNamed) {
  test_support::Temporary_folder folder;
  const std::string valid = test_support::read_file(testdata + "/points_lat_y.dbf").value_or("");
  // A header of 161 bytes, four records of 32 (two distinct valid points, a
  // duplicate and one without a position), the end mark.
  ASSERT_EQ(valid.size(), 290u);
  std::string counted = valid;
  counted[4] = '\x09';
  struct Case {
    const char *what;
    std::string bytes;
    uint32_t loaded;
    std::string error;
  };
  const Case cases[] = {
      {"cut inside the second record", valid.substr(0, 200), 1,
       " is damaged: the file ends inside its records: it holds 1 whole records of the 4 its header counts\n"},
      {"nine records counted", counted, 2,
       " is damaged: the file ends inside its records: it holds 4 whole records of the 9 its header counts\n"},
      {"cut inside the header", valid.substr(0, 20), 0, ": it is empty, or no dBase table\n"},
  };
  for (const Case &c : cases) {
    const std::string path = folder.write("points.dbf", c.bytes);
    Geocoordinates set;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.load_dBase_file(path), c.loaded) << c.what;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(errors, "error: " + path + c.error), 1u) << c.what << ": " << errors;
  }
}

// A single-point file without a latitude, or with one that is no number, is
// named as invalid.
TEST(Geocoordinates, APointFileWithoutALatitudeIsNamed) {
  for (const char *latitude : {"", "latitude=nan\n", "latitude=inf\n"}) {
    test_support::Temporary_folder folder;
    const std::string path =
        folder.write("points/a.VD_geocoordinate", std::string("[geocoordinate]\n") + latitude + "longitude=-117.17\n");
    Geocoordinates set;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.load_geocoordinate_files(folder / "points"), 0u) << latitude;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(errors, "warn: invalid geocoordinate file " + path), 1u) << latitude << errors;
  }
}

}  // namespace
