// The newer console build of the path discovery.
#include <gtest/gtest.h>

#include <filesystem>

#include "orvex/command/arguments.h"
#include "orvex/command/path_discovery.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Discovery = ORVEX::OS::FS::Path_discovery_cowl;
using ORVEX::OS::FS::Path_discovery_parameters;

// The fixture has the same name as the class under test, which is why the tests reach that class
// through the alias Discovery.
class Path_discovery_cowl : public ::testing::Test {
protected:
  void SetUp() override {
    arguments.start_directory =
        ORVEX::OS::Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory);
    // A plain pointer to a member of the fixture, so TearDown has to clear it before the fixture
    // is destroyed.
    ORVEX::global_arguments = &arguments;
    parameters.entry_kinds = Path_discovery_parameters::kind_files;
    parameters.flags = 0;
    parameters.initial_pattern = "*.TDF";
  }
  void TearDown() override { ORVEX::global_arguments = nullptr; }
  test_support::Temporary_folder folder;
  ORVEX::Arguments arguments;
  Path_discovery_parameters parameters;
};

TEST_F(Path_discovery_cowl, DeclaresItsEntriesAndTakesTheLastMatchingWord) {
  Discovery discovery(parameters, "format", Discovery::Profile::console);
  ORVEX::Data_record record("arguments");
  ASSERT_TRUE(discovery.expect_structure(record, false));
  for (const char *key : {"format_filenames", "format_filename"}) {
    // expect_structure leaves the record in the discovery's own section, while the name entries
    // were declared in the one before it.
    record.set_current_section("arguments");
    EXPECT_NE(record.get_current_section()->find_entry(key), nullptr) << key;
  }
  record.set_current_section("format");
  for (const char *key : {"--depth", "-d", "--recursion", "--maxdepth", "--mindepth"})
    EXPECT_NE(record.get_current_section()->find_entry(key), nullptr) << key;
  record.set_current_section("arguments");
  EXPECT_EQ(record.get_current_section()->find_entry("--maxextent"), nullptr);

  EXPECT_TRUE(discovery.take_word("one.TDF"));
  EXPECT_TRUE(discovery.take_word("two.TDF"));
  EXPECT_FALSE(discovery.take_word("three.txt"));
  // The second match replaced the first, and the refused "three.txt" left it alone.
  EXPECT_EQ(discovery.filename, "two.TDF");
  EXPECT_EQ(discovery.count(), 0u) << "a word names an entry, it is not a found one";
}

TEST_F(Path_discovery_cowl, RecursionWordsSetDirections) {
  struct Case {
    const char *text;
    bool depth_first;
    // Expected bits: "subdirectory" gives 0x01 and depth first adds 0x08, together 0x09.
    // "ascendent descendent" gives only 0x01, as a single direction is chosen.
    uint8_t flags;
  } cases[] = {{"ascendent descendent", false, 0x01},
               {"ascendent", false, 0x02},
               {"subdirectory", true, 0x09},
               {"superdirectory", false, 0x02},
               {"breadth", false, 0x00}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // discover only adds bits to the shared parameters, so those of the previous case would remain
    // without this.
    parameters.flags = 0;
    Discovery discovery(parameters, "target", Discovery::Profile::console);
    ORVEX::Data_record record("arguments");
    discovery.expect_structure(record, false);
    record.set_current_section("target");
    // Setting the entry reaches recursion_text through the binding made by expect_structure.
    record.get_current_section()->find_entry("--recursion")->set_str(c.text);
    discovery.depth_first = c.depth_first;
    discovery.discover();
    EXPECT_EQ(parameters.flags, c.flags);
  }
}

TEST_F(Path_discovery_cowl, MissingNamedEntryBecomesAPatternAndThePrimaryFallsBack) {
  folder.write("a/station.TDF", "x");
  folder.write("b/station.TDF", "x");
  parameters.check_existence = 1;
  // Set directly, as no recursion word is given; the listing needs it to reach the folders a and
  // b.
  parameters.flags = Path_discovery_parameters::flag_descend;
  Discovery discovery(parameters, "format", Discovery::Profile::console);
  discovery.filename = "station.TDF";
  EXPECT_TRUE(discovery.discover());
  // "station.TDF" replaces "*.TDF" as the pattern and matches once in each subfolder.
  EXPECT_EQ(discovery.count(), 2u);
  ASSERT_NE(discovery.get_primary_entry(), nullptr);

  // A fresh discovery, because found, first and the replaced patterns stay with the old one.
  Discovery none(parameters, "format", Discovery::Profile::console);
  none.filename = "absent.TDF";
  EXPECT_FALSE(none.discover());
  // Nothing was found, so the entry made from filename is returned although no such file exists.
  ASSERT_NE(none.get_primary_entry(), nullptr);
  EXPECT_EQ(std::string(none.get_primary_entry()->c_str()), "absent.TDF");
}

}  // namespace
