// Tables exported into .xls workbooks, read back by the outside reader.

#include "orvex/spreadsheet/tabular_file_Excel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"
#include "orvex/tabular/tabular_format.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace fs = std::filesystem;
using namespace ORVEX;

namespace {

const fs::path dump_xls = fs::path(SUITE_SOURCE_DIR) / "platform/xls/testdata/dump_xls.py";

// Answers one line per cell, as 0-based row and column, T for text or N for number, and the value,
// under a line for each sheet. A failed run is recorded as a test failure, but its output is still
// returned.
std::string xlrd_cells(const fs::path &file) {
  const auto run = test_support::run_program({"/usr/bin/python3", dump_xls.string(), file.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

// A format whose detail lines start at the given 1-based line.
struct Format : Tabular_format {
  explicit Format(int detail_start) {
    reset();
    detail_lines.extent.offset = static_cast<std::int16_t>(detail_start - 1);
  }
};

Tabular_column &column_starting_at(std::uint16_t start, const char *sheet = "") {
  // Entries are handed only the address of a column, so the columns are kept until the program
  // ends. Each is allocated on its own, so growth of the vector does not move it.
  static std::vector<std::unique_ptr<Tabular_column>> kept;
  kept.push_back(std::make_unique<Tabular_column>());
  kept.back()->start = start;
  kept.back()->sheet_position.sheet = sheet;
  return *kept.back();
}

}  // namespace

TEST(Tabular_file_Excel, RecordsBecomeRowsOfTheSheetsNamedLikeTheirSections) {
  test_support::Temporary_folder folder;
  const fs::path file = folder.path() / "export.xls";
  Format format(3);  // rows 0 and 1 for headers: records from row 2
  std::int32_t count = 7;
  double flow = 1.25;
  std::string name = "Aare";
  bool gauged = true;
  Date_clad_32 date(2001032);
  std::int16_t a_extra = 4, b_extra = 5, late = 6;
  {
    Tabular_file_Excel table(file.string(), 2, Tabular_file_Excel::output_mode, format, std::cerr);
    // The record refers to the variables above rather than to copies, so changing count and flow
    // below is enough to make a second record.
    Data_record record("A");
    record.expect_int32("count", count)->set_column(&column_starting_at(1));
    record.expect_float64("flow", flow)->set_column(&column_starting_at(3));  // start 3: column 2
    // Start 5 is column 4 of sheet X; the entry after it stays on that sheet.
    record.expect_int16("moved", a_extra)->set_column(&column_starting_at(5, "X"));
    record.expect_int16("follows", late);  // no column: its place in the section (3)
    record.set_current_section("B");
    record.expect_string("name", name, 20)->set_column(&column_starting_at(1));
    record.expect_bool("gauged", gauged)->set_column(&column_starting_at(2));
    record.expect_date("date", date)->set_column(&column_starting_at(3));
    record.expect_int16("extra", b_extra)->set_column(&column_starting_at(0));  // start 0: its place (3)
    ASSERT_TRUE(table.write_record(record, false));
    count = 8;
    flow = -0.5;
    ASSERT_TRUE(table.write_record(record, false));
    ASSERT_TRUE(table.select_sheet("A"));
    // The records took rows 2 and 3, so the count is 3 + 1 - 2 = 2.
    EXPECT_EQ(table.get_record_count(), 2);
    table.set_current_row(1);
    table.set_current_column(2);
    table.write_text("flow");
    EXPECT_EQ(table.get_record_count(), 2) << "a header row is not a data row";
    ASSERT_TRUE(table.save());
  }
  // Sheets appear in the order they were first asked for, so X, met in the middle of section A,
  // precedes B. The boolean arrives as the text 1, the date as a number.
  EXPECT_EQ(xlrd_cells(file),
            "datemode 0\n"
            "sheet A\n0,1 T flow\n2,0 N 7\n2,2 N 1.25\n3,0 N 8\n3,2 N -0.5\n"
            "sheet X\n2,3 N 6\n2,4 N 4\n3,3 N 6\n3,4 N 4\n"
            "sheet B\n2,0 T Aare\n2,1 T 1\n2,2 N 2001032\n2,3 N 5\n3,0 T Aare\n3,1 T 1\n3,2 N 2001032\n3,3 N 5\n");
}

TEST(Tabular_file_Excel, DetailLinesBeforeLineOneStartAtTheFirstRow) {
  test_support::Temporary_folder folder;
  const fs::path file = folder.path() / "first.xls";
  Format format(0);  // start row -1 in the description's terms
  // Replaces the -1 set by the constructor; any negative offset must lead to row 0.
  format.detail_lines.extent.offset = -2;
  float value = 2.5f;
  {
    Tabular_file_Excel table(file.string(), 2, Tabular_file_Excel::output_mode, format, std::cerr);
    Data_record record("values");
    record.expect_float32("value", value)->set_column(&column_starting_at(1));
    table.write_record(record, false);
    // Counted from the first record's row, not from the cursor, which already stands at row 1
    // after the first write.
    table.goto_index(3);  // the fourth record's row
    table.write_record(record, false);
  }
  // No save was called: leaving the block destroyed the table, and that wrote the file.
  EXPECT_EQ(xlrd_cells(file), "datemode 0\nsheet values\n0,0 N 2.5\n3,0 N 2.5\n");
}

TEST(Tabular_file_Excel, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  test_support::Temporary_folder folder;
  // The folder in between is never made, so the file cannot be created.
  const fs::path file = folder.path() / "missing folder" / "export.xls";
  Format format(2);
  std::ostringstream stream;
  {
    Tabular_file_Excel table(file.string(), 2, Tabular_file_Excel::output_mode, format, stream);
    table.select_sheet("data");
    table.set_current_row(1);
    table.set_current_column(1);
    table.write_text("x");
  }
  // Read only after the block, because the report comes from the table's destructor.
  const std::string errors = stream.str();
  EXPECT_NE(errors.find("error: the workbook \"" + file.string() + "\" could not be written: "), std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(file.parent_path()));
  // Here the failure is asked for through save, so the destructor stays silent and nothing is
  // added to the error stream by it.
  Tabular_file_Excel again(file.string(), 2, Tabular_file_Excel::output_mode, format, std::cerr);
  EXPECT_FALSE(again.save());
  EXPECT_FALSE(again.failure().empty());
  EXPECT_FALSE(again.save()) << "the same answer, nothing written";
}
