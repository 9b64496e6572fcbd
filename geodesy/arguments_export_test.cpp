/*
 * Feeds whole command lines to the export record and checks the dates, folders, points and
 * exclusions it ends up with. A subclass sets the start directory and remembers the answer of
 * get_end, and a helper reads the words while capturing both error and log output. Each test has
 * its own temporary folder, because points tables and "bad_points" files are looked up on disk
 * from the start directory.
 */
#include "geodesy/arguments_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "orvex/command/command_test_support.h"

namespace {

using command_test::Temporary_folder;

// The export record, keeping what its get_end answered.
class Export_record : public netCDF::Arguments_export {
public:
  explicit Export_record(const std::filesystem::path &start) { start_directory.set_string(start.string()); }
  // The answer is stored because the helper takes no result from read_words. It starts as false,
  // so a true result also proves that get_end was reached.
  bool get_end() override { return end_result = Arguments_export::get_end(); }
  bool end_result = false;
};

// Reads a command line into the record as a tool's entry function does;
// standard input is /dev/null meanwhile, so nothing is asked.
bool read_command_line(Export_record &record, const std::vector<std::string> &words, std::string *errors = nullptr) {
  command_test::No_console_input no_console;
  std::string error_text, log_text;
  {
    command_test::Capture error_stream(std::cerr);
    command_test::Capture log_stream(std::clog);
    // load_bad_points searches from the global record's start directory, so this must be set
    // before the words are read.
    ORVEX::global_arguments = &record;
    command_test::read_words(record, words);
    // Both texts are copied out while the captures still exist, into strings declared outside
    // their block.
    error_text = error_stream.str();
    log_text = log_stream.str();
  }
  // The log is joined to the errors because the note about the "bad_points" file goes to
  // std::clog.
  if (errors) *errors = error_text + log_text;
  return record.end_result;
}

TEST(Arguments_export, DateAndFolderWords) {
  Temporary_folder folder;
  Export_record record(folder.path);
  // The kinds of word are mixed on purpose: "4km" between two folders counts as neither a folder
  // nor a date.
  EXPECT_TRUE(read_command_line(
      record, {"2020001", "C:\\data\\in", "2020365", "C:\\data\\out", "4km", "2021100", "C:\\data\\other"}));
  EXPECT_EQ(record.start_date.get_date32(), 2020001);
  EXPECT_TRUE(record.start_given);
  EXPECT_EQ(record.end_date.get_date32(), 2021100);  // a third number replaces the end date
  EXPECT_TRUE(record.end_given);
  EXPECT_STREQ(record.get_source_folder().c_str(), "C:\\data\\in");
  EXPECT_STREQ(record.get_target_folder().c_str(), "C:\\data\\other");  // a third folder replaces the target
  EXPECT_FLOAT_EQ(record.grid.cell_dimension_km, 4.0f);
}

TEST(Arguments_export, FoldersDefaultToTheStartDirectory) {
  Temporary_folder folder;
  Export_record record(folder.path);
  read_command_line(record, {"500m"});
  // Comparing addresses shows that the default is the start directory itself, not an equal copy.
  EXPECT_EQ(&record.get_source_folder(), &record.start_directory);
  EXPECT_EQ(&record.get_target_folder(), &record.start_directory);
  EXPECT_FALSE(record.start_given);
  // 500 m is kept in kilometres: 500 / 1000 = 0.5.
  EXPECT_FLOAT_EQ(record.grid.cell_dimension_km, 0.5f);
}

TEST(Arguments_export, ZeroCellIsAFolderAndNoPointsFail) {
  Temporary_folder folder;
  Export_record record(folder.path);
  std::string errors;
  // With "0km" read as a folder, no cell size remains, and the empty temporary folder offers no
  // points table either, so get_end fails.
  EXPECT_FALSE(read_command_line(record, {"0km", "--UTMzone=011T"}, &errors));
  EXPECT_STREQ(record.get_source_folder().c_str(), "0km");
  EXPECT_NE(errors.find("A points file or cell dimension must be specified\n"), std::string::npos);
  // The zone number is read as decimal: "011" gives 11, where octal would give 9.
  EXPECT_EQ(record.grid.UTM_zone_number, 11);
  EXPECT_EQ(record.grid.UTM_zone_letter, 'T');
}

TEST(Arguments_export, PointsTableIsFoundFromTheStartDirectory) {
  Temporary_folder folder;
  folder.write("stations.csv", "ID lat lon\n7 46.73 -117.17\n");
  Export_record record(folder.path);
  // No words are given, so the points can only come from the table in the start directory.
  EXPECT_TRUE(read_command_line(record, {}));
  ASSERT_NE(record.grid.get_points(), nullptr);
  ASSERT_NE(record.grid.get_points()->get_first(), nullptr);
  EXPECT_EQ(std::filesystem::path(record.grid.get_points()->get_first()->c_str()).filename(), "stations.csv");
}

TEST(Arguments_export, NearestBadPointsFileAboveTheStartDirectory) {
  Temporary_folder folder;
  folder.write("bad_points", "far*\n");
  folder.write("project/bad_points", "# points with broken series\n47.25N117.50W\n");
  // Written only so that the start folder exists; it has no "bad_points" of its own, which forces
  // the search upward.
  folder.write("project/run/in/readme.txt", "");
  Export_record record(folder.path / "project" / "run" / "in");
  std::string log;
  read_command_line(record, {"1km"}, &log);
  ASSERT_NE(record.get_bad_points(), nullptr);
  // Included means matched by a listed pattern, so this point is one to leave out.
  EXPECT_TRUE(record.get_bad_points()->is_included_path("47.25N117.50W", false, false));
  EXPECT_FALSE(record.get_bad_points()->is_included_path("47.25n117.50w", false, false));  // case-sensitive
  // The pattern "far*" in the topmost file would match this name if the files were merged.
  EXPECT_FALSE(record.get_bad_points()->is_included_path("faraway", false, false));        // the farther file
  EXPECT_NE(log.find("project/bad_points"), std::string::npos);
}

}  // namespace
