// The generator's parts: point lists and the predefined
// scenarios of a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/coordinate_text_format.h"
#include "orvex/command/command_test_support.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/generator/engine/generator_test_support.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace {

namespace fs = std::filesystem;

TEST(Geocoordinates, TextTableAndNearestPoints) {
  VD::Geocoordinates points;
  std::istringstream table("lat lon\n46.7 -117.2\n\n46.7 -117.2\n10 10\n");
  std::ostringstream errors;
  EXPECT_EQ(points.load_text_table(table, "t.dat", errors), 2u);  // the repeated point is refused
  std::istringstream damaged("lat lon\n46.7 x\n");
  EXPECT_EQ(points.load_text_table(damaged, "t.dat", errors), std::nullopt);
  EXPECT_NE(errors.str().find("line 2 of t.dat"), std::string::npos);

  VD::Geocoordinates two;
  std::istringstream pair("h\n10 10\n10 12\n");
  two.load_text_table(pair, "p", errors);
  Geocoordinate middle;
  middle.set_latitude_dec_deg(10.0f);
  middle.set_longitude_dec_deg(11.0f);
  const Geocoordinate *nearest = two.find_nearest(middle, 0, 20100);
  ASSERT_NE(nearest, nullptr);
  EXPECT_FLOAT_EQ(nearest->longitude, 12.0f);  // of equal distances the later one
  EXPECT_EQ(two.find_nearest(middle, 500, 20100), nullptr);
}

using generator_test::write_dbf;

// A row as the predefined scenarios give it, kept after the walk.
struct Row {
  Geocoordinate point;
  std::string ID, soil_ID;
  float soil_area = 0;
  std::optional<geodesy::Coordinate_text_format> coordinate_format;
  std::vector<VD::Scenarios_generator_engine::Predefined_scenario::Potential_scenario_element> undecoded_elements,
      decoded_elements;
};

std::vector<Row> rows_of(const VD::Scenarios_generator_engine::Predefined_scenarios &scenarios) {
  std::vector<Row> rows;
  scenarios.for_each([&](VD::Scenarios_generator_engine::Predefined_scenario &scenario) {
    rows.push_back({scenario.geocoordinate(), scenario.ID, scenario.soil_ID, scenario.soil_area,
                    scenario.coordinate_format, scenario.undecoded_elements, scenario.decoded_elements});
    return true;
  });
  return rows;
}

TEST(Predefined_scenarios, RowsFieldsAndDecodedElements) {
  command_test::Temporary_folder folder;
  command_test::Capture log(std::clog);
  std::ostringstream said;
  VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
  folder.write("crop.decode", "[CROP]\n1=wheat\n[crop]\n2=barley\n");
  ASSERT_TRUE(arguments.read_decode_file(folder.path / "crop.decode"));
  {
    VD::Scenarios_generator_engine::Predefined_scenarios scenarios(arguments);
    const std::string table =
        write_dbf(folder.path / "ids.dbf", "ID:N:10:0,SOIL:N:6:0,MUKEY:C:6:0,SOILAREA:N:6:0,CROP:N:2:0",
                  "465211748,7,m1,3,1;465211748,8,m2,4,2;100000001,9,m3,5,2");
    ASSERT_EQ(scenarios.load_dBase_table(table), 2u);  // rows sharing an ID share a point
    const std::vector<Row> rows = rows_of(scenarios);
    ASSERT_EQ(rows.size(), 2u);
    const Row *first = &rows[0];
    EXPECT_FLOAT_EQ(first->point.latitude, 46.52f);
    EXPECT_FLOAT_EQ(first->point.longitude, -117.48f);
    EXPECT_EQ(first->soil_ID, "");            // SOIL is numeric: no soil text
    EXPECT_FLOAT_EQ(first->soil_area, 0.0f);  // SOILAREA without decimals
    EXPECT_EQ(first->ID, "465211748");
    ASSERT_EQ(first->decoded_elements.size(), 1u);
    EXPECT_EQ(first->decoded_elements[0].field_name, "CROP");
    EXPECT_EQ(first->decoded_elements[0].value, "wheat");
    EXPECT_EQ(first->undecoded_elements.size(), 4u);
    const Row *second = &rows[1];
    EXPECT_TRUE(second->decoded_elements.empty());  // the section crop does not apply to CROP
    EXPECT_EQ(second->undecoded_elements.back().value, "2");
  }
  {
    VD::Scenarios_generator_engine::Predefined_scenarios scenarios(arguments);
    const std::string table =
        write_dbf(folder.path / "names.dbf", "NAME:C:6:0,MUKEY:C:6:0,SOILAREA:N:6:2", "a,m1,1.50;b,m2,2.00");
    // No coordinates: the rows are told apart by their names.
    ASSERT_EQ(scenarios.load_dBase_table(table), 2u);
    const std::vector<Row> rows = rows_of(scenarios);
    ASSERT_EQ(rows.size(), 2u);
    const Row *first = &rows[0];
    EXPECT_FALSE(first->point.is_valid());
    EXPECT_EQ(first->ID, "a");
    EXPECT_EQ(first->soil_ID, "m1");
    EXPECT_FLOAT_EQ(first->soil_area, 1.5f);
    const Row *second = &rows[1];
    EXPECT_EQ(second->ID, "b");
    EXPECT_EQ(second->soil_ID, "m2");
    EXPECT_TRUE(scenarios.has_ID_field);
  }
}

// A blank number in a row is no value: no coordinate, soil area or element
// value of the row before it.
TEST(Predefined_scenarios, BlankNumbersGiveTheRowNoValue) {
  command_test::Temporary_folder folder;
  command_test::Capture log(std::clog);
  std::ostringstream said;
  VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
  VD::Scenarios_generator_engine::Predefined_scenarios scenarios(arguments);
  const std::string table =
      write_dbf(folder.path / "blanks.dbf", "NAME:C:6:0,LAT:N:8:2,LON:N:8:2,SOILAREA:N:6:2,CROP:N:2:0",
                "a,10.00,20.00,1.50,3;b,,,,;c,30.00,40.00,,1");
  ASSERT_EQ(scenarios.load_dBase_table(table), 3u);
  const std::vector<Row> rows = rows_of(scenarios);
  ASSERT_EQ(rows.size(), 3u);
  const auto crop = [](const Row &row) {
    for (const auto &element : row.undecoded_elements)
      if (element.field_name == "CROP") return element.value;
    return std::string("(none)");
  };
  EXPECT_EQ(rows[0].ID, "a");
  EXPECT_FLOAT_EQ(rows[0].point.latitude, 10.0f);
  EXPECT_FLOAT_EQ(rows[0].soil_area, 1.5f);
  EXPECT_EQ(crop(rows[0]), "3");
  EXPECT_EQ(rows[1].ID, "b");
  EXPECT_FALSE(rows[1].point.is_valid());
  EXPECT_FLOAT_EQ(rows[1].soil_area, 0.0f);
  EXPECT_EQ(crop(rows[1]), "");
  EXPECT_EQ(rows[2].ID, "c");
  EXPECT_FLOAT_EQ(rows[2].point.latitude, 30.0f);
  EXPECT_FLOAT_EQ(rows[2].point.longitude, 40.0f);
  EXPECT_FLOAT_EQ(rows[2].soil_area, 0.0f);
  EXPECT_EQ(crop(rows[2]), "1");
}

// The rows as the table gives them, each field whole however long, a
// coordinate field's notation with its row, and a row at a point already
// held refused where it stands in the table.
TEST(Predefined_scenarios, RowsKeepTheirFieldsAndOrderAndRepeatedPointsAreRefused) {
  command_test::Temporary_folder folder;
  command_test::Capture log(std::clog);
  std::ostringstream said;
  VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
  const std::string long_soil(200, 's'), other_soil(127, 'o');
  VD::Scenarios_generator_engine::Predefined_scenarios scenarios(arguments);
  const std::string table = write_dbf(folder.path / "points.dbf", "COORDINATE:C:16:0,SOIL:C:200:0,SOILAREA:N:6:2",
                                      "+46.52-117.48," + long_soil + ",1.50;10.00N020.00E," + other_soil +
                                          ",2.25;+46.52-117.48,x,3.00;" + "-05.5+010.25,,0.75");
  ASSERT_EQ(scenarios.load_dBase_table(table), 3u);
  EXPECT_EQ(scenarios.scenario_count(), 3u);
  const std::vector<Row> rows = rows_of(scenarios);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::pair<float, float>> points{{46.52f, -117.48f}, {10.0f, 20.0f}, {-5.5f, 10.25f}};
  const std::vector<std::string> soils{long_soil, other_soil, ""};
  const std::vector<float> areas{1.5f, 2.25f, 0.75f};
  const std::vector<std::string> notations{"+46.52-117.48", "10.00N020.00E", "-05.5+010.25"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(rows[i].point.latitude, points[i].first);
    EXPECT_FLOAT_EQ(rows[i].point.longitude, points[i].second);
    EXPECT_EQ(rows[i].soil_ID, soils[i]);
    EXPECT_FLOAT_EQ(rows[i].soil_area, areas[i]);
    ASSERT_TRUE(rows[i].coordinate_format.has_value());
    EXPECT_EQ(geodesy::write_coordinate_text(rows[i].point, *rows[i].coordinate_format), notations[i]);
    ASSERT_EQ(rows[i].undecoded_elements.size(), 3u);
    EXPECT_EQ(rows[i].undecoded_elements[0].field_name, "COORDINATE");
    EXPECT_EQ(rows[i].undecoded_elements[0].value, notations[i]);
    EXPECT_EQ(rows[i].undecoded_elements[1].field_name, "SOIL");
    EXPECT_EQ(rows[i].undecoded_elements[1].value, soils[i]);
    EXPECT_EQ(rows[i].undecoded_elements[2].field_name, "SOILAREA");
    EXPECT_TRUE(rows[i].decoded_elements.empty());
  }
  EXPECT_NE(said.str().find("duplicate geocoordinates found, unique=3"), std::string::npos) << said.str();
}

// Relative names of the tree's files and folders, as the path library
// gives them, also for texts that are not plain.
TEST(Relative_generic_name, AnswersAsLexicallyRelative) {
  const std::vector<std::string> paths{"/a/b/c",  "/a/b",  "/a",        "/",      "a/b/c",     "a/b",   "a",     "b/c",
                                       "/a/bc/d", "/ab/c", "/a/b/../c", "a/./b",  "a//b/c",    "/a/b/", "a/b/",  ".",
                                       "..",      "./a",   "../a/b",    "/x/y/z", "a/b/c/d/e", "//a/b", "a/b\\c"};
  for (const std::string &path : paths)
    for (const std::string &base : paths) {
      SCOPED_TRACE(path + " from " + base);
      EXPECT_EQ(VD::relative_generic_name(path, base), fs::path(path).lexically_relative(base).generic_string());
    }
}

// A list of names keeps every name in the order pushed, read back whole
// however its names were marked, with the names from the mark on still
// reachable by index; in the temporary file or, where none can be made, in
// memory alone.
TEST(Spooled_names, KeepsEveryNameInOrderWhereverItIsMarked) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  for (const bool spooled : {true, false}) {
    SCOPED_TRACE(spooled ? "in the temporary file" : "no temporary file can be made");
    environment.set("TMPDIR", spooled ? folder.path().string() : folder / "missing");
    VD::Scenarios_generator_engine::Spooled_names names;
    std::vector<std::string> pushed;
    std::size_t marked = 0;
    // Names of every length: none, short ones, one longer than a block.
    for (std::size_t i = 0; i < 30000; ++i) {
      std::string name = i % 997 == 0 ? std::string() : "point" + std::to_string(i) + "/soil/rotation";
      if (i == 12345) name = std::string(200000, 'L');
      names.push_back(name);
      pushed.push_back(name);
      // By stretches: marked a little behind the end, at the end now and
      // then (and before that mark), not at all, then at each end.
      const std::size_t stretch = i / 6000;
      std::optional<std::size_t> mark;
      if (stretch == 0 || stretch == 3) mark = pushed.size() - std::min<std::size_t>(pushed.size(), 5);
      if (stretch == 1) mark = i % 3 == 0 ? pushed.size() : pushed.size() - 2;
      if (stretch == 4) mark = pushed.size();
      if (mark) {
        names.mark(*mark);
        marked = std::max(marked, *mark);
      }
      for (std::size_t j = marked; j < pushed.size(); ++j) ASSERT_EQ(names[j], pushed[j]) << "index " << j;
    }
    EXPECT_EQ(names.size(), pushed.size());
    // The names went to a file of the temporary folder, which has no name there.
    bool file_open = false;
    for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code unreadable;
      file_open = file_open || fs::read_symlink(entry.path(), unreadable).string().starts_with(folder.path().string());
    }
    EXPECT_EQ(file_open, spooled);
    for (int pass = 0; pass < 2; ++pass) {
      std::size_t at = 0;
      EXPECT_TRUE(names.for_each([&](std::string_view name) {
        EXPECT_EQ(name, pushed.at(at)) << "name " << at;
        ++at;
        return true;
      }));
      EXPECT_EQ(at, pushed.size());
    }
    std::size_t asked = 0;
    EXPECT_FALSE(names.for_each([&](std::string_view) { return ++asked < 3; })) << "a pass stops when asked to";
    EXPECT_EQ(asked, 3u);
  }
  EXPECT_TRUE(fs::is_empty(folder.path())) << "the temporary file has no name";
}

// A list of paths gives each back as pushed, sorts them as their texts sort
// (folders of which one's text starts another's too), gives each name as a
// view that later pushes leave valid, and drops the paths asked in order.
TEST(File_list, PathsFromSeveralFoldersKeepTheirTextsAndSortAsTheyDo) {
  const std::vector<std::string> paths{"/db/Weather/28.00S031.00E.ZEB",
                                       "/db/Weather/a/x.ZEB",
                                       "/db/Weather/a.ZEB",
                                       "plain.ZEB",
                                       "/db/Weather/ab/y.ZEB",
                                       "/db/Weather/a/b/z",
                                       "/db/Weather/a",
                                       "/db/Weather/10.00N010.00E.ZEB",
                                       "/db/Other/a.ZEB",
                                       "/db/Weather/a/",
                                       "/db/Weather/a/x.ZE",
                                       "/db/Weather/a0.ZEB"};
  VD::Scenarios_generator_engine::File_list list;
  std::vector<std::string_view> names;
  for (const std::string &path : paths) {
    list.push_back(path);
    names.push_back(list.name(list.size() - 1));
  }
  ASSERT_EQ(list.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(list[i], paths[i]);
    EXPECT_EQ(names[i], paths[i].substr(paths[i].rfind('/') + 1)) << "a name pushed before others: " << paths[i];
  }
  std::vector<std::string> sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  list.sort();
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), sorted);
  std::vector<std::string> seen;
  list.erase_if([&](std::string_view path) {
    seen.emplace_back(path);
    return path.ends_with(".ZEB");
  });
  EXPECT_EQ(seen, sorted) << "each path asked once, in the list's order";
  std::erase_if(sorted, [](const std::string &path) { return path.ends_with(".ZEB"); });
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), sorted);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list.name(i), sorted[i].substr(sorted[i].rfind('/') + 1));
}

}  // namespace
