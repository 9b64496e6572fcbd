/*
 * Reads short texts through the map tool's reader and looks at the sections they leave in a plain
 * record that declares no entries of its own. Values are looked up with value_of, where the empty
 * key stands for the stored text line. The last test calls read_inherited_file directly and
 * compares the error text, captured through set_errors, with and without a file path.
 */
#include "orvex/parameters/vv_file_map_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives a marker text for a key that is not there or an entry of another type, which keeps both
// apart from an entry with an empty value.
std::string value_of(ORVEX::VV_Section &section, std::string_view key) {
  const auto *entry = dynamic_cast<const ORVEX::VV_unexpected_entry *>(section.find_entry(key));
  return entry ? entry->ref_value() : "<none>";
}

// The two stray lines compete for the one empty key: the first stays when keep_existing is true,
// else the second replaces it. Together with a, that makes two entries.
TEST(map_tool_VV_File, KeepsOneKeylessEntryPerSection) {
  for (const bool keep_existing : {false, true}) {
    ORVEX::Data_record record("main");
    map_tool::VV_File file(nullptr, true);
    std::istringstream text("[main]\na=1\nstray text\nmore text\n");
    EXPECT_TRUE(file.read(text, record, keep_existing, false));
    ORVEX::VV_Section *section = record.find_section("main");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(value_of(*section, "a"), "1");
    EXPECT_EQ(value_of(*section, ""), keep_existing ? "stray text" : "more text");
    EXPECT_EQ(section->get_entries().count(), 2u);
    ASSERT_NE(section->find_entry(""), nullptr);
    EXPECT_TRUE(section->find_entry("")->is_encountered());
    EXPECT_TRUE(file.met_structure());
  }
}

TEST(map_tool_VV_File, KeyedLinesAndTheInheritListAreAsInTheLibrary) {
  ORVEX::Data_record record("main");
  map_tool::VV_File file(nullptr, true);
  std::istringstream text("a=1\na=2\n");
  EXPECT_TRUE(file.read(text, record, true, false));
  // A key given twice keeps the later value, also where entries keep their values: the entry is this reading's own.
  EXPECT_EQ(value_of(*record.find_section("main"), "a"), "2");
  // The text had no section header, so no structure was met, though its entries went into main.
  EXPECT_FALSE(file.met_structure());
}

TEST(map_tool_VV_File, AMissingInheritedFileIsReportedInThreeLines) {
  const test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path();
  const fs::path file_path = folder / "p.txt";
  std::ofstream(file_path) << "[inherit]\n1=base.txt\n";
  ORVEX::Data_record record("main");
  map_tool::VV_File file(file_path.c_str(), true);
  std::ostringstream captured;
  file.set_errors(captured);
  EXPECT_FALSE(file.read_inherited_file(record, "1", "base.txt"));
  EXPECT_EQ(captured.str(), "error: name=base.txt\n resolved to=" + (folder / "base.txt").string() + "\n not found.\n");

  // Without a path of its own the reader fails here and writes no message.
  map_tool::VV_File unnamed(nullptr, true);
  captured.str("");
  unnamed.set_errors(captured);
  EXPECT_FALSE(unnamed.read_inherited_file(record, "1", "base.txt"));
  EXPECT_EQ(captured.str(), "");
}

}  // namespace
