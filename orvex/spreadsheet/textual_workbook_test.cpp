// The textual workbook: cells as pending lines, written by row on commit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "orvex/spreadsheet/textual_workbook.h"

using namespace ORVEX;

namespace {

// A format of columns of the given widths, separated by a comma.
struct Format : Table_definition {
  explicit Format(std::vector<std::uint16_t> widths) {
    for (std::uint16_t w : widths) {
      auto *column = new Table_definition::Column;
      column->width = w;
      columns.append(column);
    }
    detail_lines.separation.delimiter = ",";
    detail_lines.separation.quotation = "";
  }
};

}  // namespace

TEST(Textual_workbook, RowsAreWrittenInFirstTouchOrderWithEachFieldAtItsColumnsNumber) {
  const Format format({0, 0, 0});
  std::ostringstream out;
  {
    textual::Workbook book(format, out, std::cerr);
    Workbook::Sheet *sheet = book.provide_sheet(std::string());
    EXPECT_EQ(static_cast<std::int32_t>(sheet->get_last_row()), -1);
    sheet->set_text(2, 0, std::string("c"));
    sheet->set_text(0, 0, std::string("a"));
    sheet->set_integer(0, 5, -12);
    sheet->set_text(1, 3, std::string("b"));        // touched after row 5
    sheet->set_text(7, 3, std::string("ignored"));  // no such column
    EXPECT_EQ(sheet->get_last_row(), 5u);
    EXPECT_EQ(sheet->flush_through_row(0xFFFFFFFF, 0), 3);
    EXPECT_EQ(sheet->flush_through_row(0xFFFFFFFF, 0), 3) << "nothing left to write";
  }
  // Rows 1, 2 and 4 were never touched: empty lines keep row 5 in its place;
  // row 3 follows, in the order it was touched. Every line has every column.
  EXPECT_EQ(out.str(), "a,,c\n\n\n\n-12,,\n,b,\n");
}

TEST(Textual_workbook, CellsGrowAndColumnsOfOneNumberShareTheirField) {
  Format format({0, 0, 0});
  format.column_at(0)->sheet_position.number = 1;
  format.column_at(1)->sheet_position.number = 3;
  format.column_at(2)->sheet_position.number = 3;
  std::ostringstream out;
  textual::Workbook book(format, out, std::cerr);
  Workbook::Sheet *sheet = book.provide_sheet(std::string());
  sheet->set_number(0, 0, 2.5, 1);
  sheet->set_text(0, 0, std::string("mm"));
  sheet->set_text(1, 0, std::string("x"));
  sheet->set_text(2, 0, std::string("y"));
  EXPECT_EQ(sheet->flush_through_row(0xFFFFFFFF, 0), 0);
  // Number 2 has no column: its gap is an empty field of its own.
  EXPECT_EQ(out.str(), "2.5mm,,xy\n");
}

TEST(Textual_workbook, GapsAreFilledWithTheDefaultCellOfTheirColumnEachInItsOwnField) {
  Format format({4, 4, 4});
  format.detail_lines.missing = "-99";
  format.column_headers.extent.offset = 0;
  format.detail_lines.extent.offset = 1;
  std::ostringstream out;
  textual::Workbook book(format, out, std::cerr);
  Workbook::Sheet *sheet = book.provide_sheet(std::string());
  sheet->set_text(2, 0, std::string("c"));  // a header line: blanks in the gaps
  sheet->set_text(2, 1, std::string("z"));  // a detail line: the missing marker
  sheet->flush_through_row(0xFFFFFFFF, 0);
  EXPECT_EQ(out.str(), "    ,    ,c   \n-99 ,-99 ,z   \n");
}

TEST(Textual_workbook, RequiredColumnsHoldBackTheFirstIncompleteRowAndEveryLaterOne) {
  const Format format({6, 3, 0});
  std::ostringstream out;
  textual::Workbook book(format, out, std::cerr);
  Workbook::Sheet *sheet = book.provide_sheet(std::string());
  EXPECT_FALSE(book.commit());            // nothing written yet
  sheet->set_number(1, 0, 12345.678, 1);  // wider than its column: written whole
  sheet->set_number(2, 0, 1, 0);          // column 0 counts as given
  sheet->set_number(0, 1, 1, 0);
  sheet->set_text(2, 1, std::string("q"));  // row 1 lacks column 1
  sheet->set_text(1, 2, std::string("w"));
  sheet->set_text(2, 2, std::string("e"));
  EXPECT_EQ(sheet->flush_through_row(0xFFFFFFFF, 3), 0);
  EXPECT_EQ(sheet->flush_through_row(0, 3), 0) << "row 1 lies after the last row asked for";
  sheet->set_text(1, 1, std::string("x"));
  EXPECT_EQ(sheet->flush_through_row(0, 3), 0);
  EXPECT_EQ(sheet->flush_through_row(0xFFFFFFFF, 3), 2);
  EXPECT_EQ(out.str(), "      ,12345.7,1\n     1,x  ,q\n      ,w  ,e\n");
  EXPECT_TRUE(book.commit());
}

TEST(Textual_workbook, AFixedLayoutPlacesFieldsOneAfterAnother) {
  Format format({5, 3, 4});
  format.detail_lines.tabulation.set_int32(Tabulation_clad::fixed);
  std::ostringstream out;
  textual::Workbook book(format, out, std::cerr);
  Workbook::Sheet *sheet = book.provide_sheet(std::string());
  sheet->set_number(0, 0, 1.25, 2);
  sheet->set_text(1, 0, std::string("ab"));
  sheet->set_text(2, 0, std::string("c"));
  sheet->set_text(2, 1, std::string("d"));     // the columns before it keep their widths
  sheet->set_text(1, 2, std::string("wide"));  // wider than its column: written whole
  sheet->flush_through_row(0xFFFFFFFF, 0);
  EXPECT_EQ(out.str(), " 1.25ab c   \n        d   \n     wide    \n");
}

TEST(Textual_workbook, NamedSheetsWriteTheirOwnDatFile) {
  const auto folder = std::filesystem::temp_directory_path() / ("textual_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const Format format({0});
  std::ostringstream out;
  { std::ofstream(folder / "Daily.dat") << "old\n"; }
  auto contents = [](const std::filesystem::path &file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  {
    textual::Workbook book(format, out, std::cerr);
    book.provide_sheet(std::string("Daily"))->set_text(0, 0, std::string("v"));
    book.commit();
    EXPECT_EQ(contents(folder / "Daily.dat"), "old\n") << "an old file stays whole until the sheet is closed";
    EXPECT_TRUE(book.close_sheet("Daily"));
    EXPECT_TRUE(book.close_sheet("Daily"));  // no such sheet any more
    book.provide_sheet(std::string("../up"))->set_text(0, 0, std::string("w"));
  }
  EXPECT_EQ(contents(folder / "Daily.dat"), "v\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(std::filesystem::exists(folder / ".._up.dat"));  // stays in the working folder
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "up.dat"));
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
