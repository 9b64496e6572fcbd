/*
 * Checks how the points options of a command line are recognised, declared, validated and
 * connected to a running tool. Words and options fill fields of the arguments object, and check
 * then decides whether those fields name any points and splits the zone text into number and
 * letter. The discovery exists only after initialize, so tests that inspect it call that first.
 * Several tests set the global tool pointer, which is shared state and has to be null again when a
 * local tool object goes away.
 */
#include "geodesy/coordinates_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/arguments.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_section.h"

namespace {

using Points_arguments = geodesy::Coordinates::Arguments;

// Cell dimensions are kept in kilometres, so "500m" becomes 500 / 1000 = 0.5. A refused word must
// leave the earlier 2 km untouched, which lets the caller try the same word as something else.
TEST(Coordinates_Arguments, CellDimensionWords) {
  struct Case {
    const char *word;
    bool taken;
    float cell_km;  // after the word, starting from 2 km
  };
  const std::vector<Case> cases = {
      {"4km", true, 4.0f},
      {"500m", true, 0.5f},
      {"0km", false, 2.0f},
      {"12.5km", true, 12.5f},
      {"C:\\data\\import", false, 2.0f},
      {"stations", false, 2.0f},
      {"-3km", false, 2.0f},
  };
  for (const auto &c : cases) {
    ORVEX::Data_record record("arguments");
    Points_arguments arguments(record);
    arguments.cell_dimension_km = 2.0f;
    EXPECT_EQ(arguments.take_word(c.word), c.taken) << c.word;
    EXPECT_FLOAT_EQ(arguments.cell_dimension_km, c.cell_km) << c.word;
  }
}

TEST(Coordinates_Arguments, OptionsAreDeclaredInTheCurrentSection) {
  ORVEX::Data_record record("arguments");
  Points_arguments arguments(record);
  EXPECT_TRUE(arguments.expect_structure(false));
  const ORVEX::VV_Section *section = record.find_section("arguments");
  ASSERT_NE(section, nullptr);
  for (const char *key :
       {"--precision_latitude", "--precision_longitude", "--ID", "--UTMzone", "--anemometer", "--VD_geocoordinates"})
    EXPECT_NE(section->find_entry(key), nullptr) << key;
  // The entry is bound to the field of arguments, so setting its text changes the height at once,
  // with no separate reading step.
  section->find_entry("--anemometer")->set_str("2.5");
  EXPECT_FLOAT_EQ(arguments.anemometer_height_m, 2.5f);
}

// Either a cell dimension or one listed coordinate is enough to pass. The zone is optional, and a
// number without a letter, such as "12", is accepted because refuse_short_UTM_zone keeps its
// default of false.
TEST(Coordinates_Arguments, CheckNeedsSomePointsAndReadsTheZone) {
  struct Case {
    float cell_km;
    bool coordinate_given;
    const char *zone;
    bool ok;
    int16_t zone_number;
    char zone_letter;
  };
  const std::vector<Case> cases = {
      {0.0f, false, "", false, 0, 0},
      {4.0f, false, "011T", true, 11, 'T'},
      {0.0f, true, "12", true, 12, 0},
      {1.0f, false, "5", true, 5, 0},
  };
  for (const auto &c : cases) {
    // No tool is running here, so initialize has none to register the discovery with.
    ORVEX::global_arguments = nullptr;
    // The tool's options record gives the stream the check writes into.
    ORVEX::Arguments record;
    std::ostringstream errors;
    record.set_errors(errors);
    Points_arguments arguments(record);
    arguments.initialize();
    arguments.cell_dimension_km = c.cell_km;
    arguments.UTM_zone_text = c.zone;
    if (c.coordinate_given) arguments.coordinates.append(new geodesy::Coordinates::ItemX);
    const bool ok = arguments.check();
    EXPECT_EQ(ok, c.ok) << c.cell_km << " " << c.zone;
    // The message belongs to the failing case alone; an accepted case must write nothing.
    EXPECT_EQ(errors.str(), c.ok ? "" : "A points file or cell dimension must be specified\n");
    EXPECT_EQ(arguments.UTM_zone_number, c.zone_number);
    EXPECT_EQ(arguments.UTM_zone_letter, c.zone_letter);
  }
}

// Registration is seen in the tool's own list, which holds one discovery afterwards. "b.DAT" shows
// that the patterns match in either case, and "d.txt" that text files are left out by default.
TEST(Coordinates_Arguments, PointsDiscoveryIsRegisteredWithTheRunningTool) {
  ORVEX::Arguments tool;
  ORVEX::global_arguments = &tool;
  Points_arguments arguments(tool);
  EXPECT_TRUE(arguments.initialize());
  ASSERT_NE(arguments.get_points(), nullptr);
  EXPECT_EQ(tool.ref_path_discoveries().count(), 1u);
  EXPECT_EQ(arguments.get_points()->get_name(), "points");
  for (const char *name : {"a.dbf", "b.DAT", "c.csv"})
    EXPECT_TRUE(arguments.get_points()->ref_patterns().is_included_path(name, false, false)) << name;
  EXPECT_FALSE(arguments.get_points()->ref_patterns().is_included_path("d.txt", false, false));
  // The tool is a local object, so the global pointer must not outlive it.
  ORVEX::global_arguments = nullptr;
}

TEST(Coordinates_Arguments, PointsDiscoveryTakesTextFilesWhenAsked) {
  ORVEX::Arguments tool;
  Points_arguments arguments(tool);
  arguments.accepts_text_points_files = true;
  EXPECT_TRUE(arguments.initialize());
  std::vector<std::string> patterns;
  auto it = arguments.get_points()->ref_patterns().iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    patterns.push_back(static_cast<ORVEX::Seclusion::Clusion *>(item)->pattern);
  // Stepping back three from the end below is valid only with at least three patterns, so a
  // shorter list stops the test here.
  ASSERT_GE(patterns.size(), 3u);
  // Only the tail of the list is compared, which leaves the patterns before it free to change.
  // Their order counts: "*.txt" comes ahead of "*.dat" and "*.csv".
  EXPECT_EQ(std::vector<std::string>(patterns.end() - 3, patterns.end()),
            (std::vector<std::string>{"*.txt", "*.dat", "*.csv"}));
  EXPECT_TRUE(arguments.get_points()->ref_patterns().is_included_path("d.txt", false, false));
}

}  // namespace
