/*
 * Exercises format descriptions from file to file and the cell texts composed from them. The
 * reading tests load a description through VV_File and compare the completed columns; the writing
 * test also looks at the raw text section by section before loading it again. The cell tests build
 * a Table_definition in memory, where the region offsets decide which kind of row a row number
 * falls in.
 */
#include "orvex/tabular/tabular_format.h"

#include "orvex/tabular/tabular_column.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

const std::string three_columns = std::string(TESTDATA_DIR) + "/three_columns.tdf";

Table_definition::Column &column(const Table_definition &format, uint32_t position) {
  Table_definition::Column *found = format.column_at(position);
  EXPECT_NE(found, nullptr) << position;
  static Table_definition::Column none;
  return found ? *found : none;
}

// The list receives the raw pointer and no test deletes it; the returned reference is for setting
// fields after the append.
Table_definition::Column &add_column(Table_definition &format) {
  auto *added = new Table_definition::Column;
  format.columns.append(added);
  return *added;
}

// The lines of the file's section, without its header.
std::vector<std::string> section_lines(const std::string &text, const std::string &section) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Each header line switches the state anew, and the whole line must match, so asking for
    // "column:1" does not pick up "[column:10]".
    if (!line.empty() && line.front() == '[')
      inside = line == "[" + section + "]";
    else if (inside)
      lines.push_back(line);
  }
  return lines;
}

TEST(Tabular_format, ReadsTheDescriptionAndCompletesColumnDefaults) {
  Tabular_format format;
  // Fatal on failure, as every later check would only repeat that nothing was read.
  ASSERT_TRUE(VV_File(three_columns.c_str()).get(format));
  EXPECT_EQ(format.description, "three columns");
  EXPECT_EQ(format.definer, "soil survey");
  EXPECT_EQ(format.inception.get_date32(), 2019123);
  EXPECT_EQ(format.year_offset_when_only_two_digits, 1900);
  EXPECT_TRUE(format.column_headers.column_headers_every_page);
  EXPECT_EQ(format.column_headers.extent.rows, 2);
  EXPECT_EQ(format.detail_lines.time_step_units.get(), 0x1900u);
  // The one "missing" key fills the table's marker only.
  EXPECT_EQ(format.table_delineation.missing, "NA");
  EXPECT_EQ(format.detail_lines.missing, "");

  // The count is asserted before columns are looked up by position.
  ASSERT_EQ(format.columns.count(), 3u);
  const uint16_t starts[] = {1, 9, 17}, numbers[] = {1, 2, 3};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(format.get_column_start(i), starts[i]) << i;
    EXPECT_EQ(format.get_column_number(i), numbers[i]) << i;
  }
  EXPECT_EQ(format.get_column_width(2), 6);
  EXPECT_EQ(format.get_column_width(3), 0);  // no column there
  // Older keys stand for "name", "caption" and "units".
  EXPECT_EQ(column(format, 0).name, "station");
  EXPECT_EQ(column(format, 0).caption, "Station name");
  EXPECT_EQ(column(format, 2).units.get(), Labeled_units_enum::units_code_of("mm"));
  // Without this, the comparison above would also pass if the lookup of "mm" and the column's
  // units were both 0.
  EXPECT_NE(column(format, 2).units.get(), 0u);
  EXPECT_TRUE(column(format, 1).data_type.is(Data_type_clad::date));
  EXPECT_EQ(column(format, 2).precision, 1);
  // Time stamps: by ontology, whatever the units.
  EXPECT_TRUE(column(format, 1).is_timestamp());
  EXPECT_FALSE(column(format, 2).is_timestamp());
}

TEST(Tabular_format, ColumnDefaultsFollowGivenStartsWidthsAndSpreads) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("four.tdf",
                                        "[format]\ncolumn:count=4\n"
                                        "[column:1]\nstart=5\nwidth=3\n"
                                        "[column:2]\nspread=3\n"
                                        "[column:3]\nnumber=9\n"
                                        "[column:4]\nunits_caption=YYYY-MM-DD\n");
  Tabular_format format;
  ASSERT_TRUE(VV_File(path.c_str()).get(format));
  ASSERT_EQ(format.columns.count(), 4u);
  // Starts: 5 is given, 5 + 3 = 8, then the default step of 8 gives 16 and 24. Numbers: 1, then 2
  // with a spread of 3 covering 2 to 4, then the given 9 in place of 5, then 6.
  const uint16_t starts[] = {5, 8, 16, 24}, numbers[] = {1, 2, 9, 6};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(format.get_column_start(i), starts[i]) << i;
    EXPECT_EQ(format.get_column_number(i), numbers[i]) << i;
  }
  EXPECT_EQ(format.get_column_width(1), 0) << "the default step leaves the width";
  // A date pattern as units caption: date units, no variable, a time stamp.
  EXPECT_TRUE(column(format, 3).is_timestamp());
}

// The first row matches by ontology although its units lie outside the range. 0x1BFF is the last
// code inside, 0x0FFF and 0x1C00 are the nearest ones outside, and the capital in "Timestamp"
// keeps the last row from matching.
TEST(Tabular_column, DetectTimestampByOntologyOrTimeUnitsAndNeverClears) {
  struct Case {
    const char *ontology;
    Units_code units;
    bool timestamp;
  } cases[] = {
      {"date timestamp of the row", 0x2043, true},
      {"", 0x1900, true},
      {"", 0x1001, true},
      {"", 0x1BFF, true},
      {"", 0x0FFF, false},
      {"", 0x1C00, false},
      {"Timestamp", 0, false},
  };
  for (const Case &c : cases) {
    Tabular_column column;
    column.ontology = c.ontology;
    column.units.set(c.units);
    EXPECT_TRUE(column.detect_timestamp());
    EXPECT_EQ(column.is_timestamp(), c.timestamp) << c.ontology << " " << std::hex << c.units;
    // A column once marked stays marked.
    column.ontology.clear();
    // Both reasons for the mark are now gone, so the true rows show that it is kept and the false
    // rows that it is not set by accident.
    column.units.set(0x0FFF);
    column.detect_timestamp();
    EXPECT_EQ(column.is_timestamp(), c.timestamp);
  }
}

// Loads a description that uses older keys, changes one start, writes it, and checks the text
// before reading it back.
TEST(Tabular_format, WritesCurrentKeysOnlyAndReadsThemBack) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "written.tdf";
  {
    // The inner scope ends the first format before the file is read again, so the later checks
    // rest on the file alone.
    Tabular_format format;
    ASSERT_TRUE(VV_File(three_columns.c_str()).get(format));
    // A value that differs from the completed default of 17, so finding 12 later proves the change
    // went through the file.
    column(format, 2).start = 12;
    ASSERT_TRUE(test_support::write_document(path.c_str(), format));
  }
  // An unreadable file becomes an empty text, and the checks below then fail with a message
  // instead of touching an empty optional.
  const std::string text = test_support::read_file(path).value_or("");
  const std::vector<std::string> format_lines = section_lines(text, "format");
  EXPECT_NE(std::find(format_lines.begin(), format_lines.end(), "column:count=3"), format_lines.end()) << text;
  const std::vector<std::string> first = section_lines(text, "column:1");
  EXPECT_NE(std::find(first.begin(), first.end(), "name=station"), first.end()) << text;
  EXPECT_NE(std::find(first.begin(), first.end(), "caption=Station name"), first.end()) << text;
  // rfind with position 0 gives 0 only when the line begins with the older key, so the same word
  // inside a value does not count.
  for (const std::string &line : first)
    for (const char *older : {"label=", "description=", "units_code="}) EXPECT_NE(line.rfind(older, 0), 0u) << line;
  const std::vector<std::string> third = section_lines(text, "column:3");
  for (const char *line : {"start=12", "position=12", "units=mm", "data_type=char"})
    EXPECT_NE(std::find(third.begin(), third.end(), line), third.end()) << line << "\n" << text;
  const std::vector<std::string> headers = section_lines(text, "column_headers");
  for (const char *line : {"column_headers_every_page=true", "units_parenthesis=false"})
    EXPECT_NE(std::find(headers.begin(), headers.end(), line), headers.end()) << line << "\n" << text;

  Tabular_format again;
  ASSERT_TRUE(VV_File(path.c_str()).get(again));
  ASSERT_EQ(again.columns.count(), 3u);
  EXPECT_EQ(column(again, 0).name, "station");
  EXPECT_EQ(again.get_column_start(2), 12);
  EXPECT_EQ(column(again, 2).units.get(), Labeled_units_enum::units_code_of("mm"));
  EXPECT_EQ(again.table_delineation.missing, "NA");
}

TEST(Tabular_format, ResetRestoresTheDelineationDefaults) {
  Tabular_format format;
  format.detail_lines.separation.delimiter = "|";
  format.detail_lines.separation.quotation = "\"";
  format.detail_lines.tabulation.set_int32(Tabulation_clad::fixed);
  format.table_delineation.separation.delimiter = ";";
  format.column_headers.column_headers_every_page = true;
  EXPECT_TRUE(format.reset());
  EXPECT_EQ(format.detail_lines.separation.delimiter, "\t");
  EXPECT_EQ(format.detail_lines.separation.quotation, "");
  EXPECT_TRUE(format.detail_lines.tabulation.is(Tabulation_clad::delimit));
  // The offset and the row count were not changed beforehand, so these two checks pin the values
  // that reset leaves, not a change undone.
  EXPECT_EQ(format.detail_lines.extent.offset, 1);
  EXPECT_EQ(format.column_headers.extent.rows, 1);
  EXPECT_FALSE(format.column_headers.column_headers_every_page);
  EXPECT_EQ(format.table_delineation.separation.delimiter, ";") << "the table delineation is not reset";
}

TEST(Table_definition, ComposeCell) {
  Table_definition format;
  // With these offsets row 0 lies above the headers, row 1 is a header row and row 2 is the first
  // detail line.
  format.column_headers.extent.offset = 1;
  format.detail_lines.extent.offset = 2;
  format.detail_lines.separation.quotation = "\"";
  Table_definition::Column &fixed_text = add_column(format);
  fixed_text.width = 6;
  fixed_text.static_text = "abc";
  add_column(format);  // width 0

  EXPECT_EQ(format.compose_cell(0, 0), std::nullopt) << "above the column headers";
  EXPECT_EQ(format.compose_cell(0, 1), "      ") << "a header row";
  // The quoted text takes 5 characters and one space fills the width of 6; the padding comes after
  // the closing quote.
  EXPECT_EQ(format.compose_cell(0, 2), "\"abc\" ") << "the static text, quoted on both sides";
  EXPECT_EQ(format.compose_cell(1, 2), std::nullopt) << "width 0";
  // The capture must begin before the call, since the message is written during it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(format.compose_cell(5, 2), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed: column(index) = \n");
  format.detail_lines.missing = "NA";
  EXPECT_EQ(format.compose_cell(0, 2), "\"NA\"  ") << "the missing marker replaces the static text";
}

// Here the padding comes before the closing quotation, which is added beyond the width. With "'"
// the cell is NA, four spaces and the mark, 7 characters. With "||" the opening pair counts
// towards the 6 and the closing pair makes 8.
TEST(Table_definition, ComposeEmptyCellOfTheConsoleTools) {
  Table_definition format;
  format.column_headers.extent.offset = 1;
  format.detail_lines.extent.offset = 2;
  format.detail_lines.missing = "NA";
  Table_definition::Column &column = add_column(format);
  column.width = 6;
  add_column(format);  // width 0
  struct Case {
    const char *quotation;
    int row;
    std::optional<std::string> cell;
  } cases[] = {
      {"", 0, std::nullopt}, {"", 2, "NA    "}, {"'", 2, "NA    '"},
      {"||", 2, "||NA  ||"}, {"", 1, "      "}, {"\"", 1, "      \""},
  };
  for (const Case &c : cases) {
    // Set in both regions because the cases cover header row 1 as well as detail row 2.
    format.detail_lines.separation.quotation = c.quotation;
    format.column_headers.separation.quotation = c.quotation;
    EXPECT_EQ(format.compose_empty_cell(0, c.row), c.cell) << c.quotation << " row " << c.row;
  }
  EXPECT_EQ(format.compose_empty_cell(1, 2), std::nullopt);
  testing::internal::CaptureStderr();
  std::ostringstream log;
  // This message is expected on std::clog, so its buffer is swapped for a local one. The saved
  // buffer must go back before `log` is destroyed, or clog would keep a dangling pointer.
  std::streambuf *saved = std::clog.rdbuf(log.rdbuf());
  EXPECT_EQ(format.compose_empty_cell(5, 2), std::nullopt);
  std::clog.rdbuf(saved);
  // Ends the capture; the text itself is dropped.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.str(), "failed: column(index) = 5\n");
  // Without a missing marker the static text stands in detail lines.
  format.detail_lines.missing.clear();
  format.detail_lines.separation.quotation.clear();
  column.static_text = "x";
  EXPECT_EQ(format.compose_empty_cell(0, 3), "x     ");
}

// Of the quotation "\"'" only the first character is used, on both sides. A text longer than the
// width is kept whole: "abcdef" stays so at width 3.
TEST(append_field, QuotesBothEndsAndPadsToTheWidth) {
  struct Case {
    const char *text, *quotation;
    uint16_t width;
    const char *expected;
  };
  const Case cases[] = {
      {"abc", "", 0, "abc"},        {"abc", "\"", 0, "\"abc\""}, {"abc", "'", 0, "'abc'"},
      {"abc", "\"'", 0, "\"abc\""}, {"abc", "", 5, "abc  "},     {"abcdef", "", 3, "abcdef"},
  };
  for (const Case &c : cases) {
    std::string destination;
    EXPECT_EQ(append_field(destination, c.text, c.quotation, c.width), c.expected) << c.text << c.quotation;
  }
}

}  // namespace
}  // namespace ORVEX
