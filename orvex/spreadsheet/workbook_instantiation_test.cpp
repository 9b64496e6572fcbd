// The writer chosen by format and interface name, and the column headers.

#include <gtest/gtest.h>

#include <sstream>

#include "orvex/spreadsheet/textual_workbook.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"
#include "orvex/spreadsheet/workbook_instantiation.h"

using namespace ORVEX;

TEST(Workbook_instantiation, TheWriterFollowsTheFormatAndInterfaceNames) {
  struct Case {
    const char *format, *interface_name;
    bool target;
    const char *kind;
    int version;
  } cases[] = {
      {"text", "", false, "text", 0},       {"text", "Marlo", true, "text", 0},  {"", "", false, "text", 0},
      {"Excel", "BIFF5", true, "BIFF", 5},  {"Excel", "BIFF9", true, "BIFF", 8}, {"Excel", "BIFF", true, "BIFF", 8},
      {"Excel", "Marlo", true, "Marlo", 0}, {"Excel", "COM", true, "none", 0},   {"Excel", "biff5", true, "none", 0},
      {"Excel", "Marlo", false, "none", 0},
  };
  for (const Case &c : cases) {
    Workbook_instantiation::Arguments arguments;
    if (c.target) arguments.target = "/dev/null";
    arguments.format_name = c.format;
    arguments.interface_name = c.interface_name;
    testing::internal::CaptureStderr();
    {
      Workbook_instantiation instantiation(arguments, 2);
      Workbook *book = instantiation.workbook();
      const std::string kind = !book                                        ? "none"
                               : dynamic_cast<textual::Workbook *>(book)    ? "text"
                               : dynamic_cast<Marlo::Workbook *>(book)      ? "Marlo"
                               : dynamic_cast<Excel_BIFF::Workbook *>(book) ? "BIFF"
                                                                            : "?";
      EXPECT_EQ(kind, c.kind) << c.format << " " << c.interface_name;
      if (auto *biff = dynamic_cast<Excel_BIFF::Workbook *>(book)) {
        EXPECT_EQ(biff->version(), c.version);
      }
      if (book) book->provide_sheet(std::string());  // every writer saves a sheet
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    if (std::string(c.interface_name) == "COM" && std::string(c.format) == "Excel") {
      EXPECT_EQ(errors, "Excel COM interface currently disabled\n");
    }
  }
}

TEST(Workbook_instantiation, CaptionWordsFillTheCaptionRowsFromTheBottom) {
  for (const auto &[rows, expected] : std::vector<std::pair<int, std::string>>{
           {1, "A B C,x\n"}, {2, "A B,\nC,x\n"}, {3, "A,\nB,\nC,x\n"}, {4, ",\nA,\nB,\nC,x\n"}}) {
    Workbook_instantiation::Arguments arguments;
    arguments.format_name = "text";
    std::ostringstream captured;
    auto *old = std::cout.rdbuf(captured.rdbuf());
    {
      Workbook_instantiation instantiation(arguments, 2);
      instantiation.initialize(false);
      Tabular_format &format = instantiation.format();
      for (const char *caption : {"A B C", "x"}) {
        auto *column = new Table_definition::Column;
        column->caption = caption;
        format.columns.append(column);
      }
      format.detail_lines.separation.delimiter = ",";
      format.detail_lines.separation.quotation = "";
      format.column_headers.extent.rows = static_cast<std::uint16_t>(rows);
      format.column_headers.extent.offset = 0;
      format.column_headers.units_rows = 0;
      EXPECT_EQ(instantiation.write_column_headers(), rows);
      EXPECT_EQ(instantiation.write_column_headers(), 0);
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), expected) << rows;
  }
}
