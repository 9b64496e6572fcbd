#include "geodesy/geocoordinates.h"

#include <gtest/gtest.h>

#include <string>

#include "geodesy/coordinate_text_format.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using geodesy::Geocoordinates;

const std::string testdata = TESTDATA_DIR;

TEST(set_from_coordinate_text, DamagedTextsAreReadWithoutFault) {
  const std::string texts[] = {"+46.73-117.17",   "47.25N117.50W",     "+4012.5-07530.2",
                               "+401230-0753015", "+46.73-117.17+766", "46.50S017.25E"};
  test_support::Damaged_input damage(1219);
  for (const std::string &valid : texts) {
    for (const std::string &text : damage.variants(valid, 80)) {
      Geocoordinate point;
      geodesy::Coordinate_text_format format;
      geodesy::set_from_coordinate_text(point, text, format);
      geodesy::Coordinate_text_format analysed;
      geodesy::analyse_coordinate_text(valid, analysed);
      geodesy::parse_coordinate_text(point, text, analysed);
    }
  }
}

// Points tables (delimited text and dBase) and single-point parameter
// files, damaged.
TEST(Geocoordinates, DamagedPointFilesAreReadWithoutFault) {
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(20261219);
  testing::internal::CaptureStderr();
  for (const char *name : {"points_comma.csv", "points_named.csv", "points_space.txt"}) {
    const std::string valid = test_support::read_file(testdata + "/" + name).value_or("");
    ASSERT_FALSE(valid.empty()) << name;
    for (const std::string &text : damage.variants(valid, 100)) {
      Geocoordinates set;
      set.load_text_file(folder.write(name, text));
      set.get_extent();
    }
  }
  for (const char *name : {"points_iso.dbf", "points_lat_y.dbf"}) {
    const std::string valid = test_support::read_file(testdata + "/" + name).value_or("");
    ASSERT_FALSE(valid.empty()) << name;
    for (const std::string &bytes : damage.variants(valid, 100)) {
      Geocoordinates set;
      set.load_dBase_file(folder.write(name, bytes));
      set.get_extent();
    }
  }
  const std::string single = test_support::read_file(testdata + "/single_points/pullman.VD_geocoordinate").value_or("");
  ASSERT_FALSE(single.empty());
  for (const std::string &text : damage.variants(single, 100)) {
    folder.write("points/a.VD_geocoordinate", text);
    folder.write("points/more/b.VD_geocoordinate", damage.damage(single));
    Geocoordinates set;
    set.load_geocoordinate_files(folder / "points");
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
