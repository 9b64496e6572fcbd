// The importers' line rules: no comments; the rest as the newest reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using test_records::Soil_record;

// Gives n newline characters, which after a finished line make n empty lines.
std::string blank_lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

// The name left in the record shows how much of the line arrived: blanks before the newline stay
// in the value, while a carriage return there is dropped.
TEST(VV_File_importer_rules, EveryLineReachesTheParserWhole) {
  struct Case {
    std::string text;
    std::string name;
  };
  const Case cases[] = {
      {"[soil]\nname=value # note  \n", "value # note  "},
      {"[soil]\nname=value # note\r\n", "value # note"},
      {"[soil]\n#name=commented\n", ""},  // no entry "#name"
      {"[soil]\r\nname=crlf\r\n", "crlf"},
      // Twenty empty lines in a row end the reading; nineteen do not, and
      // lines holding only "#" are not empty.
      {"[soil]\n" + blank_lines(20) + "name=late\n", ""},
      {"[soil]\n" + blank_lines(19) + "name=late\n", "late"},
      {"[soil]\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\n#\nname=late\n", "late"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Soil_record record;
    record.get_start();
    std::istringstream in(c.text);
    // With no path the reader has no file of its own; its lines come from the stream given to
    // read.
    ORVEX::VV_File file(nullptr);
    file.set_line_rules(ORVEX::VV_Data_source::importer_rules());
    file.read(in, record, false, false);
    // An empty name means that no line set it, as with #name, which is a different key, or with an
    // entry after the point where reading stopped.
    EXPECT_EQ(record.name, c.name);
  }
}

TEST(VV_File_importer_rules, InheritedFilesFollowTheSameRules) {
  test_support::Temporary_folder folder;
  // The child names base.TDF without a folder, so it is looked up beside the child itself.
  folder.write("base.TDF", "[soil]\nname=base # inherited\n");
  const std::string child = folder.write("child.TDF", "[inherit]\n0=base.TDF\n[soil]\npH=6.5\n");
  const std::string orphan = folder.write("orphan.TDF", "[inherit]\n0=gone.TDF\n[soil]\npH=6.5\n");
  Soil_record record;
  ORVEX::VV_File file(child.c_str());
  file.set_line_rules(ORVEX::VV_Data_source::importer_rules());
  std::ostringstream errors;
  file.set_errors(errors);
  ASSERT_TRUE(file.get(record));
  EXPECT_EQ(errors.str(), "") << "an inherited file that exists is read silently";
  EXPECT_EQ(record.name, "base # inherited");
  EXPECT_EQ(record.pH, 6.5f);

  Soil_record other;
  ORVEX::VV_File missing(orphan.c_str());
  missing.set_line_rules(ORVEX::VV_Data_source::importer_rules());
  std::ostringstream missing_errors;
  missing.set_errors(missing_errors);
  // A missing inherited file is reported but does not fail the reading: get still returns true and
  // the file's own pH is read.
  ASSERT_TRUE(missing.get(other));
  EXPECT_EQ(missing_errors.str(), "error: name=gone.TDF\n resolved to=" + (folder / "gone.TDF") + "\n not found.\n");
  EXPECT_EQ(other.pH, 6.5f);
}

}  // namespace
