/*
 * Checks the older line rules of the parameter file by reading and writing a small record with one
 * string in each of two sections. Most tests put text in a temporary file and see which strings
 * arrive; one reads from a stream to see where reading stops. The last writes the record and looks
 * at the text produced.
 */
#include "programs/Brambolet/engine/vv_file_older.h"

#include <gtest/gtest.h>

#include <sstream>

#include "orvex/dbase/data_record_console.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

class Two_sections : public ORVEX::console::Data_record {
public:
  Two_sections() : ORVEX::console::Data_record("first") {}
  ~Two_sections() override { delete_structure(); }
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::console::Data_record::expect_structure(for_write);
    // The structure flag is lowered while the entries are described and raised again only after
    // both sections are complete; the base class's result is passed on unchanged.
    set_has_structure(false);
    set_current_section("first");
    expect_string("a", a, 100);
    set_current_section("second");
    expect_string("b", b, 100);
    set_has_structure(true);
    return result;
  }
  std::string a, b;
};

// The result of get is ignored, so an empty return means that b was not reached.
std::string read_b(const std::string &text) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("older.txt", text);
  Two_sections record;
  legacy::ORVEX::VV_file file(path.c_str());
  file.get(record);
  return record.b;
}

TEST(VV_file, TwentyEmptyLinesInARowEndTheFile) {
  // The newline after a=1 ends that line, so the 19 that follow are 19 empty lines and [second] is
  // still read. One more ends the file.
  EXPECT_EQ(read_b("[first]\na=1\n" + std::string(19, '\n') + "[second]\nb=2\n"), "2");
  EXPECT_EQ(read_b("[first]\na=1\n" + std::string(20, '\n') + "[second]\nb=2\n"), "");
}

TEST(VV_file, CommentsAndInheritanceAreOrdinaryTextAndLineEndBlanksStay) {
  test_support::Temporary_folder folder;
  const std::string path =
      folder.write("older.txt", "[inherit]\nfile=elsewhere.txt\r\n[first]\na=1 # not a comment  \r\n");
  Two_sections record;
  legacy::ORVEX::VV_file file(path.c_str());
  ASSERT_TRUE(file.get(record));
  // The two blanks stay in the value, but the carriage return does not.
  EXPECT_EQ(record.a, "1 # not a comment  ");
}

TEST(VV_file, ReadingStopsAtTheNextSectionWhenAsked) {
  std::istringstream stream("[first]\na=1\n[second]\nb=2\n");
  Two_sections record;
  // Here the test describes the entries itself before reading from the stream, and the file needs
  // no name.
  record.expect_structure(false);
  legacy::ORVEX::VV_file file(nullptr);
  EXPECT_TRUE(file.read(stream, record, false, true));
  EXPECT_EQ(record.a, "1");
  EXPECT_EQ(record.b, "");
  // The heading that stopped the reading is still in the stream, so a later reader can begin with
  // it.
  std::string rest;
  std::getline(stream, rest);
  EXPECT_EQ(rest, "[second]");
}

TEST(VV_file, AWrittenEntryWithoutAnnotationsEndsAtItsValue) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "written.txt";
  Two_sections record;
  record.a = "x y";
  record.b = "2";
  legacy::ORVEX::VV_file file(path.c_str());
  ASSERT_TRUE(test_support::write_document(file, record));
  const std::string text = *test_support::read_file(path);
  EXPECT_NE(text.find("[first]\na=x y\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[second]\nb=2\n"), std::string::npos) << text;
}

}  // namespace
