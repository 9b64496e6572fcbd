#include "programs/Quessick/engine/quessick_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "programs/Quessick/engine/quessick_test_support.h"

namespace {

namespace fs = std::filesystem;
using quessick_test::page_lines;
using quessick_test::read_file;

class Quessick_run : public quessick_test::Temp_folder {
protected:
  int run(const std::vector<std::string> &arguments) {
    out.str("");
    errors.str("");
    return Quessick::run(arguments, Quessick::Map_page_settings(), out, errors);
  }
  std::string page() const { return read_file(root / "stations/locations_map.htm"); }
  std::ostringstream out;
  std::ostringstream errors;
};

TEST_F(Quessick_run, MapsTheDatabasesWithCoordinatesAndReportsTheSkippedOnes) {
  write_fixtures(root / "stations");
  const std::string folder = (root / "stations").string();
  EXPECT_EQ(run({folder}), 0);

  // Progress: the header, each taken database overwriting the one before,
  // one line end.
  const std::string shown = out.str();
  EXPECT_EQ(shown.rfind("Identifying locations:\n", 0), 0u);
  EXPECT_TRUE(shown.ends_with("         \r\n"));
  for (const char *name : {"a.ZEB", "hostile.ZEB", "nogeo.ZEB", "nocoord.ZEB", "damaged.ZEB"})
    EXPECT_NE(shown.find(folder + "/" + name + "         \r"), std::string::npos) << name;
  for (const char *name : {"b.zeb", "c.ZEB.bak", "/d.ZEB", "inner.ZEB", "locations_map"})
    EXPECT_EQ(shown.find(name), std::string::npos) << name;
  const std::string reported = errors.str();
  EXPECT_NE(reported.find(folder + "/nogeo.ZEB: no geolocation record, skipped\n"), std::string::npos);
  EXPECT_NE(reported.find(folder + "/damaged.ZEB: no geolocation record, skipped\n"), std::string::npos);
  EXPECT_NE(reported.find(folder + "/nocoord.ZEB: the geolocation record holds no coordinates, skipped\n"),
            std::string::npos);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 3);

  const auto lines = page_lines(page());
  ASSERT_EQ(lines.size(), 71u + 3u * 2u);
  EXPECT_EQ(lines[61], "map.setCenter(new GLatLng( 45,-115), 6);");
  std::vector<std::string> points = {lines[62], lines[65]};
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<std::string>{"    var point = new GLatLng(40,-120);",
                                              "    var point = new GLatLng(50,-110);"}));
  const std::string markers = lines[63] + lines[66];
  // NCDC gives orange; "AgriMet and NCDC" too (NCDC is tested first).
  EXPECT_EQ(std::count(lines[63].begin(), lines[63].end(), '\''), 2);
  EXPECT_NE(markers.find("mm_20_orange.png\",\"North Ridge(WA)\""), std::string::npos);
  EXPECT_NE(markers.find("<B>North Ridge</B> (ID7) - (4567)<BR>USA(840)<BR> WA(53)<BR> Hill County(75)<BR> "
                         "Latitude:40<BR>Longitude:-120<BR>Elevation:766<BR></div>')"),
            std::string::npos);
  EXPECT_NE(markers.find("Elevation:1.23457e+06"), std::string::npos);
}

TEST_F(Quessick_run, RunningTwiceGivesTheSamePage) {
  write_fixtures(root / "stations");
  ASSERT_EQ(run({(root / "stations").string()}), 0);
  const std::string first = page();
  ASSERT_EQ(run({(root / "stations").string()}), 0);
  EXPECT_EQ(page(), first);
}

TEST_F(Quessick_run, FolderWithoutMappedStationsGetsAnEmptyMapAndFails) {
  fs::create_directories(root / "stations");
  EXPECT_EQ(run({(root / "stations").string()}), 1);
  EXPECT_EQ(out.str(), "Identifying locations:\n\n");
  auto lines = page_lines(page());
  ASSERT_EQ(lines.size(), 71u);
  EXPECT_EQ(lines[61], "map.setCenter(new GLatLng( 0,0), 6);");

  std::ofstream(root / "stations/only.ZEB", std::ios::binary) << std::string("\x40\x00\x02\x00\x00\x00\x00\x01", 8);
  EXPECT_EQ(run({(root / "stations").string()}), 1);
  EXPECT_EQ(page_lines(page()).size(), 71u);
  EXPECT_NE(errors.str().find("only.ZEB: no geolocation record, skipped"), std::string::npos);
}

TEST_F(Quessick_run, MissingFolderOrWrongArgumentCountPrintsNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {(root / "missing").string()}, {}, {root.string(), root.string()}, {""}};
  for (const auto &arguments : cases) {
    EXPECT_EQ(run(arguments), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(), "");
  }
  EXPECT_FALSE(fs::exists(root / "locations_map.htm"));
}

TEST_F(Quessick_run, AFileInPlaceOfTheFolderFailsWithAMessage) {
  std::ofstream(root / "plain.txt") << "text";
  EXPECT_EQ(run({(root / "plain.txt").string()}), 1);
  EXPECT_EQ(out.str(), "Identifying locations:\n\n");
  EXPECT_NE(errors.str().find("Cannot write the page "), std::string::npos);
}

TEST_F(Quessick_run, APageThatCannotBeWrittenIsAFailure) {
  write_fixtures(root / "stations");
  fs::create_directories(root / "stations/locations_map.htm");
  EXPECT_EQ(run({(root / "stations").string()}), 1);
  EXPECT_NE(errors.str().find("Cannot write the page " + (root / "stations/locations_map.htm").string()),
            std::string::npos);
}

}  // namespace
