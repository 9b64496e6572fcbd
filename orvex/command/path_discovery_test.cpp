/*
 * Exercises the library profile: words, declared options, recursion flags, the two possible start
 * folders and the existence check. Each test builds its own parameters and discovery, because
 * discovering changes both. The fixture supplies a small temporary folder and clears the global
 * arguments, so a listing starts at the working folder unless a test sets them. Tests that list
 * therefore hold a Working_folder object, or point the global arguments at a folder, while
 * discover runs.
 */
#include "orvex/command/path_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orvex/command/arguments.h"
#include "orvex/command/command_test_support.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_section.h"

namespace {

using namespace command_test;
using ORVEX::OS::FS::Path_discovery_cowl;
using ORVEX::OS::FS::Path_discovery_parameters;

// The upper-case pattern is deliberate input for the tests: they expect it to match "a.dbf" as
// well as "e.DBF". Returned by value, so each test can change its own copy, which must outlive the
// discovery that refers to it.
Path_discovery_parameters points_parameters() {
  Path_discovery_parameters parameters;
  parameters.entry_kinds = Path_discovery_parameters::kind_files;
  parameters.flags = Path_discovery_parameters::flag_descend;
  parameters.initial_pattern = "*.DBF";
  return parameters;
}

// File names (without folders) of the found entries, sorted.
std::vector<std::string> found_names(const Path_discovery_cowl &discovery) {
  // Sorted so that the expectations do not depend on the order in which the file system reports
  // entries.
  std::vector<std::string> names;
  for (const auto &text : texts_of(discovery.get_found()))
    names.push_back(std::filesystem::path(text).filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Path_discovery : public ::testing::Test {
protected:
  Path_discovery() {
    folder.write("a.dbf", "");
    folder.write("b.csv", "");
    folder.write("c.txt", "");
    folder.write("d.txt", "");
    // A pointer left over from another test would otherwise decide where the listing starts.
    ORVEX::global_arguments = nullptr;
  }
  Temporary_folder folder;
};

TEST_F(Path_discovery, WordsMatchingThePatternsAreTakenUpToTheMaximumCount) {
  auto parameters = points_parameters();
  // Traced: "stations.CSV" makes one, "notes.txt" matches no pattern, "more.dbf" makes two, and
  // "third.csv" matches but is refused because 2 is not below 2.
  parameters.maximum_count = 2;
  Path_discovery_cowl discovery(parameters, "points");
  // Adds to the initial "*.DBF" rather than replacing it, as "more.dbf" is still taken afterwards.
  discovery.ref_patterns().include_pattern_cstr("*.csv");
  EXPECT_TRUE(discovery.take_word("stations.CSV"));
  EXPECT_FALSE(discovery.take_word("notes.txt"));
  EXPECT_TRUE(discovery.take_word("more.dbf"));
  EXPECT_FALSE(discovery.take_word("third.csv"));
  EXPECT_EQ(texts_of(discovery.get_found()), (std::vector<std::string>{"stations.CSV", "more.dbf"}));
}

TEST_F(Path_discovery, OptionsAreDeclaredInTheRecordAndInItsOwnSection) {
  auto parameters = points_parameters();
  Path_discovery_cowl discovery(parameters, "points");
  ORVEX::Data_record record("arguments");
  EXPECT_TRUE(discovery.expect_structure(record, false));
  ASSERT_NE(record.find_section("arguments"), nullptr);
  EXPECT_NE(record.find_section("arguments")->find_entry("points"), nullptr);
  // The list entry is the name plus "s", so a name already ending in "s" gets a double one.
  EXPECT_NE(record.find_section("arguments")->find_entry("pointss"), nullptr);
  const ORVEX::VV_Section *own = record.find_section("points");
  ASSERT_NE(own, nullptr);
  for (const char *key : {"--recursion", "--maxextent", "--minextent"}) EXPECT_NE(own->find_entry(key), nullptr) << key;
  own->find_entry("--recursion")->set_str("ascend");
  own->find_entry("--maxextent")->set_str("3");
  record.find_section("arguments")->find_entry("points")->set_str("x.csv,y.csv");
  // No discover call is needed: the entries are bound to their variables, so text set in the
  // record is converted and stored at once.
  EXPECT_EQ(parameters.maximum_extent, 3);
  EXPECT_EQ(discovery.get_listed_names(), "x.csv,y.csv");
}

TEST_F(Path_discovery, RecursionWordsSetFlags) {
  struct Case {
    const char *recursion;
    uint8_t flags;
  };
  for (const Case &c :
       std::vector<Case>{{"", 0}, {"ascend", 1}, {"descend", 0}, {"breadth", 0}, {"depth", 2}, {"height", 2}}) {
    // New for each case, so flags start at 0 and no bit carries over.
    Path_discovery_parameters parameters;
    parameters.entry_kinds = Path_discovery_parameters::kind_files;
    // Matches none of the fixture's files, since only the flags matter here.
    parameters.initial_pattern = "*.none";
    Path_discovery_cowl discovery(parameters, "points");
    ORVEX::Data_record record("arguments");
    discovery.expect_structure(record, false);
    record.find_section("points")->find_entry("--recursion")->set_str(c.recursion);
    // Must stay alive across discover, which lists from the working folder when there are no
    // global arguments.
    Working_folder working(folder.path);
    discovery.discover();
    EXPECT_EQ(parameters.flags, c.flags) << c.recursion;
  }
}

TEST_F(Path_discovery, ListsFromTheWorkingFolderWithoutGlobalArguments) {
  auto parameters = points_parameters();
  Path_discovery_cowl discovery(parameters, "points");
  // Lies one level down, so finding it shows that the descend flag reached the engine.
  folder.write("sub/e.DBF", "");
  Working_folder working(folder.path);
  EXPECT_TRUE(discovery.discover());
  EXPECT_EQ(found_names(discovery), (std::vector<std::string>{"a.dbf", "e.DBF"}));
  ASSERT_NE(discovery.get_first(), nullptr);
  EXPECT_EQ(discovery.count(), 2u);
}

TEST_F(Path_discovery, ListsFromTheStartDirectoryOfGlobalArguments) {
  ORVEX::Arguments arguments;
  // The start is the subfolder "in", so "a.dbf" in the folder above must not appear in the result.
  arguments.start_directory.set_string((folder.path / "in").string());
  folder.write("in/x.dbf", "");
  ORVEX::global_arguments = &arguments;
  auto parameters = points_parameters();
  Path_discovery_cowl discovery(parameters, "points");
  EXPECT_TRUE(discovery.discover());
  EXPECT_EQ(found_names(discovery), std::vector<std::string>{"x.dbf"});
  // arguments is local to this test, so the global pointer would dangle after the return.
  ORVEX::global_arguments = nullptr;
}

TEST_F(Path_discovery, ListedNamesWithExistenceChecked) {
  struct Case {
    std::string listed;
    // The expected result of discover, which is false when the given name exists but the listing
    // adds nothing.
    bool listing_found_more;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      // A missing name becomes the only pattern of the listing.
      {"*.txt", true, {"c.txt", "d.txt"}},
      // An existing name stays, and the listing finds nothing else.
      {(folder.path / "b.csv").string(), false, {"b.csv"}},
  };
  for (const auto &c : cases) {
    auto parameters = points_parameters();
    // Turns on the step that sorts given names into existing entries and new patterns. For "*.txt"
    // no such file exists, so it replaces "*.DBF" and "a.dbf" is no longer listed.
    parameters.check_existence = 1;
    Path_discovery_cowl discovery(parameters, "points");
    ORVEX::Data_record record("arguments");
    discovery.expect_structure(record, false);
    record.find_section("arguments")->find_entry("points")->set_str(c.listed.c_str());
    Working_folder working(folder.path);
    EXPECT_EQ(discovery.discover(), c.listing_found_more) << c.listed;
    EXPECT_EQ(found_names(discovery), c.names) << c.listed;
    // Holds in the second case too, where discover returns false: the existing name itself is the
    // first entry.
    EXPECT_NE(discovery.get_first(), nullptr);
  }
}

}  // namespace
