/*
 * Reads small text files from a temporary folder through the shared Access layout and checks the
 * fields, the repositioning by byte offset and the failure on a missing file. Survey_record
 * declares three entries, and their order decides which field of a line each one receives. A last
 * test leaves files aside and checks which variable codes reach the program's registry.
 */
#include "orvex/tabular/import_export_table.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/tabular/optation.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX::MicroSoft::Access {
namespace {

// A survey record: a key, a text and a real, by position in the line.
class Survey_record : public Data_record {
public:
  Survey_record() : Data_record("-") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_int32("key", key);
    expect_string("text", text, 255);
    expect_float32("value", value);
    set_has_structure(true);
    return true;
  }
  int32_t key = 0;
  std::string text;
  float value = 0.0f;
};

// The second line has the delimiter inside its quotes: split at each bar it would give four fields
// instead of three.
const char *const comp_lines =
    "123|\"abc\"|4.5\r\n"
    "124|\"a|b\"|5\r\n"
    "125|\"third\"|6.25\r\n";

TEST(Import_export_table, ReadsAccessLinesFromTheFirstLine) {
  test_support::Temporary_folder folder;
  const std::string comp = folder.write("comp.txt", comp_lines);
  const std::string mapunit = folder.write("mapunit.txt", "7|\"unit\"|0.5\n");
  Import_export_table comp_table(comp);
  // Both tables are open before the first read. Each constructor sets the one shared layout again,
  // with the same values, so the second opening must not disturb the first table.
  Import_export_table mapunit_table(mapunit);
  Survey_record record;
  ASSERT_TRUE(comp_table.get(record));
  EXPECT_EQ(record.key, 123);
  EXPECT_EQ(record.text, "abc");
  EXPECT_FLOAT_EQ(record.value, 4.5f);
  // Both tables read with the same layout, at once.
  Survey_record unit;
  ASSERT_TRUE(mapunit_table.get(unit));
  EXPECT_EQ(unit.key, 7);
  EXPECT_EQ(unit.text, "unit");
  // Each table keeps its own place: this read goes on with the second line of comp.txt, although
  // the other table was read in between.
  ASSERT_TRUE(comp_table.get(record));
  EXPECT_EQ(record.text, "a|b") << "a quoted bar is text";
  EXPECT_FLOAT_EQ(record.value, 5.0f);
}

TEST(Import_export_table, RereadsARecordAtItsByteOffset) {
  test_support::Temporary_folder folder;
  const std::string comp = folder.write("comp.txt", comp_lines);
  const std::string text = comp_lines;
  // The two lines before take 15 and 13 bytes with their CR and LF, so this offset is 28.
  const auto third = static_cast<uint32_t>(text.find("125|"));
  Import_export_table table(comp);
  Survey_record record;
  while (table.get(record)) {}
  ASSERT_TRUE(table.goto_file_position(third)) << "also after the end was reached";
  ASSERT_TRUE(table.get(record));
  EXPECT_EQ(record.key, 125);
  EXPECT_EQ(record.text, "third");
  ASSERT_TRUE(table.goto_file_position(0));
  ASSERT_TRUE(table.get(record));
  EXPECT_EQ(record.key, 123);
  // Past the end: the following read fails.
  ASSERT_TRUE(table.goto_file_position(static_cast<uint32_t>(text.size() + 10)));
  EXPECT_FALSE(table.get(record));
}

TEST(Import_export_table, MissingFileFailsToPositionAndToRead) {
  test_support::Temporary_folder folder;
  Import_export_table table(folder / "chorizon.txt");
  Survey_record record;
  // The capture has to start before the call that reports, and taking the captured text ends it,
  // so the read below is outside it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table.goto_file_position(0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("chorizon.txt table not good"), std::string::npos);
  EXPECT_FALSE(table.get(record));
}

TEST(Import_export_table_format, OptatesTheGeneralFormOfEveryColumnsVariable) {
  Import_export_table_format format;
  // Bit 30 is set in the first code, which loses its low byte and becomes 0x40001200. Bit 23 is
  // set in the second, which keeps its low 16 bits and becomes 0x1234, the same as the third.
  // Three columns thus give two codes.
  for (const uint32_t code : {0x40001234u, 0x00801234u, 0x00001234u}) {
    auto *column = new Table_definition::Column;
    column->variable_code = code;
    format.columns.append(column);
  }
  format.optate_columns();
  format.optate_columns();  // registered once
  const VD::Optation_temporal *daily = VD::optation().find_time_step(0x1900);
  ASSERT_NE(daily, nullptr);
  // Counts matches over the whole list: a code registered twice would raise the sum above 2, and
  // other codes in the program-wide registry do not disturb it.
  uint32_t found = 0;
  for (uint32_t i = 0; i < daily->variables.get_count(); ++i)
    for (const unsigned long code : {0x40001200ul, 0x00001234ul}) found += daily->variables.get(i) == code;
  EXPECT_EQ(found, 2u);
}

}  // namespace
}  // namespace ORVEX::MicroSoft::Access
