// The textual workbook: cells as pending lines, written by row on commit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(Textual_workbook, LinesHoldOneFieldPerColumnInRowOrder) {
  const Format format({0, 0, 0});
  std::ostringstream out;
  {
    textual::Workbook book(format, out);
    Workbook::Sheet *sheet = book.provide_sheet(std::string());
    EXPECT_EQ(static_cast<std::int32_t>(sheet->get_last_row()), -1);
    sheet->set_text(2, 0, std::string("c"));
    sheet->set_text(0, 0, std::string("a"));
    sheet->set_integer(0, 3, -12);
    sheet->set_text(7, 3, std::string("ignored"));  // no such column
    EXPECT_EQ(sheet->get_last_row(), 3u);
    EXPECT_EQ(sheet->commit_rows(0xFFFFFFFF, 0), 4u);
  }
  EXPECT_EQ(out.str(), "a,,c\n\n\n-12,,\n");
}

TEST(Textual_workbook, RequiredColumnsHoldBackIncompleteRowsAndNumbersArePadded) {
  const Format format({6, 3});
  std::ostringstream out;
  textual::Workbook book(format, out);
  Workbook::Sheet *sheet = book.provide_sheet(std::string());
  EXPECT_FALSE(book.commit());  // nothing written yet
  sheet->set_number(0, 0, 2.5, 2);
  sheet->set_number(1, 0, 12345.678, 1);  // wider than its column: written whole
  sheet->set_number(0, 1, 1, 0);
  EXPECT_EQ(sheet->commit_rows(0xFFFFFFFF, 2), 1u);  // row 1 lacks column 1
  sheet->set_text(1, 1, std::string("x"));
  EXPECT_EQ(sheet->commit_rows(0xFFFFFFFF, 2), 2u);
  EXPECT_EQ(out.str(), "  2.50,12345.7\n     1,x  \n");
  EXPECT_TRUE(book.commit());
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
    textual::Workbook book(format, out);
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
