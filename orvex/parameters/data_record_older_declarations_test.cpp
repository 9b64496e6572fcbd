// The declarations of the older library generation: file names, arrays of
// unsigned numbers and dates, section texts, forwarded entries.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "orvex/OS/smart_file_name.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

// Walks the section's list in order, so a comparison with the result checks the order of the keys
// as well as their presence. The cast relies on the items of a section being VV_abstract_entry
// objects.
std::vector<std::string> keys_of(const VV_Section &section) {
  std::vector<std::string> keys;
  for_each_item(section.get_entries(), [&](Item *item) {
    std::string key;
    static_cast<VV_abstract_entry *>(item)->get_key(key);
    keys.push_back(key);
  });
  return keys;
}

// Binds entries to its own members, so text set on an entry shows up in the member and a written
// document takes its values from there. The tests below fill or read these members directly.
class Older_record : public Data_record {
public:
  Older_record() : Data_record("format") {}
  // The order of the calls fixes the order of the keys, which the first test compares exactly. The
  // argument is only passed on to the base class, so reading and writing declare the same entries.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_filename("template", template_file, 255, "Template file");
    expect_uint16("lines", lines, 10);
    // Declares indexes 1 to 12 in base 16. The final true prefixes each key with the name, giving
    // month_1 to month_12 beside "lines" in the "format" section.
    expect_uint32_array("month", months, 1, 12, 16, true);
    // With false as the last argument the elements get a section of their own, "date", and bare
    // keys 1 to 3.
    expect_date_array("date", dates, 0, 1, 3, false);
    set_has_structure(true);
    return true;
  }
  legacy::ORVEX::File_name template_file;
  uint16_t lines = 60;
  // Thirteen elements make index 12 valid, so an index can equal its month number; element 0 is
  // left over.
  std::array<uint32_t, 13> months{};
  std::array<Date_clad_32, 4> dates{Date_clad_32(0), Date_clad_32(0), Date_clad_32(0), Date_clad_32(0)};
};

TEST(Data_record, OlderGenerationDeclarations) {
  Older_record record;
  record.expect_structure(false);
  const VV_Section *format = record.find_section("format");
  ASSERT_NE(format, nullptr);
  // The date keys are missing from this list because they belong to the separate "date" section.
  std::vector<std::string> expected{"template", "lines"};
  for (int i = 1; i <= 12; ++i) expected.push_back("month_" + std::to_string(i));
  EXPECT_EQ(keys_of(*format), expected);
  const VV_Section *dates = record.find_section("date");
  ASSERT_NE(dates, nullptr);
  EXPECT_EQ(keys_of(*dates), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(format->find_entry("template")->get_type(), VV_type::filename);

  // The first declaration of a key wins and binds nothing new.
  record.set_current_section("format");
  // A key is looked up within the current section, so "format" has to be current for this second
  // "lines" to meet the first one.
  uint16_t other = 0;
  EXPECT_EQ(record.expect_uint16("lines", other), format->find_entry("lines"));
  // Element i for index i: element 0 stays unbound.
  format->find_entry("month_1")->set_str("ff");
  // Base 16 turns "ff" into 15 * 16 + 15 = 255. Lower-case digits are accepted here, although the
  // round trip below writes capitals.
  EXPECT_EQ(record.months[1], 0xFFu);
  EXPECT_EQ(record.months[0], 0u);

  VV_Section *section = record.find_section("format");
  // With true as the last argument the entry is only marked as encountered and the bound variable
  // keeps its 60. The same call with false stores 66.
  VV_abstract_entry *lines = section->set_entry_text("lines", "66", true);
  EXPECT_EQ(record.lines, 60);
  EXPECT_TRUE(lines->is_encountered());
  section->set_entry_text("lines", "66", false);
  EXPECT_EQ(record.lines, 66);
  // A key that was not declared still yields an entry, which keeps the text although no member is
  // bound to it.
  VV_abstract_entry *unknown = section->set_entry_text("colour", "blue", false);
  std::string value;
  EXPECT_EQ(std::string(unknown->append_to_string(value)), "blue");
}

// Checks the written file with an independent parser before reading it back, because matching
// mistakes in the writer and the reader would cancel out in a plain round trip.
TEST(Data_record, FileNamesAndDatesRoundTripThroughAFile) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "report.FMT";
  Older_record record;
  record.template_file.set("/data/formats/daily template.TDF");
  record.months[12] = 0xABCu;
  record.dates[2] = Date_clad_32(2001123);
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));

  // Turning interpolation off keeps percent signs literal, and strict=False tolerates repeated
  // sections or keys. The empty end leaves no trailing newline, so the output can be compared
  // exactly.
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.read(sys.argv[1])\n"
      "print(c.get('format', 'template'), c.get('format', 'month_12'), c.get('date', '2'), sep='|', end='')\n";
  const auto python = test_support::run_program({"/usr/bin/python3", "-c", script, path});
  ASSERT_EQ(python.status, 0) << "this test needs /usr/bin/python3 (package python3)";
  // The description follows the value on the same line, so a general parser returns both as one
  // string. The library's own reader must separate them again, even though the path itself
  // contains a space.
  EXPECT_EQ(python.output, "/data/formats/daily template.TDF Template file|ABC|2001123");

  // A fresh record starts with zeros in months and dates, so the values checked below can only
  // come from the file.
  Older_record read;
  ASSERT_TRUE(VV_File(path.c_str()).get(read));
  EXPECT_EQ(read.template_file.text(), "/data/formats/daily template.TDF");
  EXPECT_EQ(read.months[12], 0xABCu);
  EXPECT_EQ(read.dates[2].get_date32(), 2001123);
}

TEST(VV_File, OlderGenerationNameOperations) {
  EXPECT_FALSE(VV_File(nullptr).exists());
  test_support::Temporary_folder folder;
  const std::string path = folder.write("a.FMT", "[format]\n");
  VV_File file(nullptr);
  file.set_file_name(path.c_str());
  EXPECT_TRUE(file.exists());
  file.set_file_name(nullptr);
  // Passing null leaves the earlier name in place; had it cleared the name, this would be false,
  // as for the file constructed from null above.
  EXPECT_TRUE(file.exists());
  file.set_file_name((folder / "none.FMT").c_str());
  EXPECT_FALSE(file.exists());
}

TEST(Data_record, EntriesAreForwardedToTheChangeRecorder) {
  // Flattens the callbacks into one list of strings, so a single comparison covers content and
  // sequence. The value arrives first and the section last, while the text is put together as
  // section:key=value.
  struct Recorder : Data_source_abstract::Change_recorder {
    void record_position(int32_t position) override { lines.push_back("start " + std::to_string(position)); }
    void record_entry(std::string_view value, std::string_view key, std::string_view section) override {
      lines.push_back(std::string(section) + ":" + std::string(key) + "=" + std::string(value));
    }
    void end_record() override { lines.push_back("end"); }
    std::vector<std::string> lines;
  } recorder;
  struct Source : Data_source_abstract {
    using Data_source_abstract::Data_source_abstract;
    bool write_record(Data_record &, bool) override { return true; }
    const char *label_string(std::string &) const override { return nullptr; }
  } source(&recorder);
  Data_record record("format");
  uint16_t lines = 60;
  std::string name = "daily";
  record.expect_uint16("lines", lines);
  record.set_current_section("names");
  record.expect_string("name", name, 255);
  record.set_has_structure(true);
  record.set_position(7);
  source.forward_entries(record);
  // The position comes first although it was set last, then the entries in order of declaration
  // across both sections, then the closing call.
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start 7", "format:lines=60", "names:name=daily", "end"}));
}

}  // namespace
}  // namespace ORVEX
