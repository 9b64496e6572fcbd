// The older key set of tabular format descriptions: layouts, columns and
// the document, written, read back and read by Python's configparser.

#include "orvex/tabular/common_tabular_file_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using Format = Common_tabular_file_format;
using Lines = std::vector<std::string>;

const std::string configparser_dump = std::string(TESTDATA_DIR) + "/configparser_dump.py";

// The key lines of each section, as "section<TAB>key<TAB>value".
Lines key_lines(const std::string &text) {
  Lines lines;
  std::istringstream in(text);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    // A section line loses its brackets, so "[format]" becomes "format". Other lines are split at
    // their first equals sign, so a value may hold more of them, and lines without one are
    // dropped.
    if (!line.empty() && line.front() == '[')
      section = line.substr(1, line.size() - 2);
    else if (const auto equals = line.find('='); equals != std::string::npos)
      lines.push_back(section + "\t" + line.substr(0, equals) + "\t" + line.substr(equals + 1));
  }
  return lines;
}

// The tab in the prefix keeps sections apart whose names begin alike: "column:1" does not take the
// lines of "column:10". The lines come back as key, tab and value.
Lines section_lines(const std::string &text, const std::string &section) {
  Lines lines;
  for (const std::string &line : key_lines(text))
    if (line.rfind(section + "\t", 0) == 0) lines.push_back(line.substr(section.size() + 1));
  return lines;
}

bool has(const Lines &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// The tab after the key makes the match whole, so "start" is not found in a line of "start_row".
bool has_key(const Lines &lines, const std::string &key) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l.rfind(key + "\t", 0) == 0; });
}

// A file that cannot be read back gives an empty text, so the checks on its keys fail instead of
// the helper.
std::string written(Format &format, test_support::Temporary_folder &folder, const char *name = "written.tdf") {
  const std::string path = folder / name;
  EXPECT_TRUE(test_support::write_document(path.c_str(), format));
  return test_support::read_file(path).value_or("");
}

// The column is in the list before its fields are filled. A spread set through the reference
// reaches the newest field when apply_layouts or get_end runs, not at once.
Format::Column &add_column(Format &format) {
  auto *added = new Format::Column;
  format.columns.append(added);
  return *added;
}

Format::Column &column(const Format &format, uint32_t index) {
  auto *found = dynamic_cast<Format::Column *>(format.column_at(index));
  EXPECT_NE(found, nullptr) << index;
  // Returned when the index has no column of this class, so that a test records the failure and
  // goes on without a null reference. It is shared by all such calls.
  static Format::Column none;
  return found ? *found : none;
}

const char *const delimiter_keys[] = {"continuous_delimiter", "delimiter_space", "delimiter_comma", "delimiter_tab",
                                      "delimiter_semicolon",  "delimiter_other", "other_delimiter"};

// The construction values differ from those of initialize: kind unknown instead of text, order
// fixed instead of variable, and start rows of 0 instead of 1 and 2.
TEST(Common_tabular_file_format, WrittenWithoutInitializeItHasTheConstructionValues) {
  test_support::Temporary_folder folder;
  Format format;
  const std::string text = written(format, folder);
  const Lines main = section_lines(text, "format");
  EXPECT_TRUE(has(main, "format_file_type\tunknown")) << text;
  EXPECT_TRUE(has(main, "column_order\tfixed")) << text;
  for (const char *section : {"format", "column_headers", "detail_lines"})
    EXPECT_TRUE(has(section_lines(text, section), "start_row\t0")) << section << "\n" << text;
  for (const char *section : {"column_headers", "detail_lines"})
    for (const char *key : delimiter_keys) EXPECT_TRUE(has_key(section_lines(text, section), key)) << key;
  EXPECT_FALSE(has_key(main, "delimit_mode")) << "the whole file has an extent only";
}

TEST(Common_tabular_file_format, InitializedItDescribesATabDelimitedTableThatOutsideReadersRead) {
  test_support::Temporary_folder folder;
  Format format;
  // Set before initialize because reset leaves this flag alone; the written file below must still
  // say true.
  format.big_endian = true;
  ASSERT_TRUE(format.initialize());
  format.definer = "hydrology unit";
  format.defined_date = 2024045;
  // This is the marker of the whole table. The column keeps its own text, so its section below
  // still says "missing".
  format.table_delineation.missing = "-999";
  format.header_text = "Daily flows";
  Format::Column &flow = add_column(format);
  flow.name = "flow";
  flow.caption = "Mean flow";
  flow.width = 9;
  flow.spreads = true;
  flow.columns = 2;
  add_column(format).name = "date";
  format.get_end();  // numbered as a description read would be
  const std::string text = written(format, folder);
  const Lines main = section_lines(text, "format"), headers = section_lines(text, "column_headers"),
              details = section_lines(text, "detail_lines");
  for (const char *line : {"format_file_type\ttext", "column_order\tvariable", "start_row\t1", "big_endian\ttrue",
                           "defined_by\thydrology unit", "defined_date\t2024045"})
    EXPECT_TRUE(has(main, line)) << line << "\n" << text;
  for (const char *line :
       {"start_row\t1", "rows\t1", "delimiter_tab\ttrue", "delimit_mode\tcharacter", "1\tDaily flows"})
    EXPECT_TRUE(has(headers, line)) << line << "\n" << text;
  for (const char *line : {"start_row\t2", "delimiter_tab\ttrue", "time_step\t1", "text_quote_mode\tunquoted"})
    EXPECT_TRUE(has(details, line)) << line << "\n" << text;
  const Lines first = section_lines(text, "column:1");
  // The start and position were not set above; get_end completed them, with 1 for the first
  // column.
  for (const char *line : {"name\tflow", "spread\ttrue", "columns\t2", "missing\tmissing", "start\t1", "position\t1"})
    EXPECT_TRUE(has(first, line)) << line << "\n" << text;
  // The older names of keys are understood in reading but are not written.
  for (const char *older : {"label", "units_code", "description"}) EXPECT_FALSE(has_key(first, older)) << older;

  // Python's configparser reads every key with the value written.
  const auto python = test_support::run_program({"/usr/bin/python3", configparser_dump, folder / "written.tdf"});
  // A failed run would leave nothing to compare, so the test stops here and shows the program's
  // output.
  ASSERT_EQ(python.status, 0) << python.output;
  // Reading an empty text gives an empty list to fill. The two lists are compared in order, so a
  // key that moves counts as a difference too.
  Lines ours = key_lines(text), theirs = key_lines("");
  std::istringstream in(python.output);
  for (std::string line; std::getline(in, line);) theirs.push_back(line);
  EXPECT_EQ(theirs, ours);

  // Read back, it is the same description and writes the same file.
  Format again;
  ASSERT_TRUE(VV_File((folder / "written.tdf").c_str()).get(again));
  ASSERT_EQ(again.columns.count(), 2u);
  EXPECT_EQ(column(again, 0).caption, "Mean flow");
  // The flag and the count of 2 read from the file have become the one newest field, which shows
  // that get_end projected them.
  EXPECT_EQ(column(again, 0).spread, 2) << "a spread over two columns";
  // The first column spans two, numbers 1 and 2, so the second is number 3. Its position is 1 plus
  // the first one's width of 9, which is 10.
  EXPECT_EQ(again.get_column_number(1), 3u);
  EXPECT_EQ(again.get_column_position(1), 10u);
  EXPECT_EQ(again.detail_lines.separation.delimiter, "\t");
  EXPECT_EQ(again.detail_lines.extent.offset, 1);
  EXPECT_TRUE(again.big_endian);
  const std::string back = written(again, folder, "again.tdf");
  // Written again it carries the current keys only, with the same values.
  EXPECT_EQ(key_lines(back), key_lines(text));
}

TEST(Common_tabular_file_format, KeysAFileLeavesOutKeepTheirValues) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("comma.tdf",
                                        "[detail_lines]\ndelimit_mode=character\ndelimiter_comma=true\n"
                                        "[column_headers]\nbegin_marker=BEGIN\nnotes=kept\n");
  Format format;
  format.initialize();
  // The file turns on the comma and does not mention the tab, so the tab that initialize set stays
  // on beside it.
  ASSERT_TRUE(VV_File(path.c_str()).get(format));
  EXPECT_TRUE(format.detail_lines_layout.delimiter_tab);
  std::string delimiter;
  // One delimiter is written, and the comma comes before the tab in the order of choice.
  EXPECT_EQ(format.detail_lines_layout.append_delimiter(delimiter), ",");
  EXPECT_EQ(format.detail_lines.separation.delimiter, ",\t") << "the newest layout separates by both";
  // initialize keeps the markers and the notes.
  format.initialize();
  EXPECT_EQ(format.column_headers_layout.begin_marker, "BEGIN");
  EXPECT_EQ(format.column_headers_layout.notes, "kept");
  // The kept marker must also reach the newest extent, through the projection at the end of reset.
  EXPECT_EQ(format.column_headers.extent.begin_marker, "BEGIN");
}

TEST(Common_tabular_file_format, AFixedLayoutWrittenHasNoDelimiterKeys) {
  test_support::Temporary_folder folder;
  Format format;
  format.initialize();
  // The mode is changed in the detail layout alone, so the header layout still writes its
  // delimiter keys and serves as the contrast.
  format.detail_lines_layout.delimit_mode.set_int32(Delineation_layout::Delimit_mode_clad::fixed);
  const std::string text = written(format, folder);
  for (const char *key : delimiter_keys) {
    EXPECT_FALSE(has_key(section_lines(text, "detail_lines"), key)) << key;
    EXPECT_TRUE(has_key(section_lines(text, "column_headers"), key)) << key;
  }
  EXPECT_TRUE(has(section_lines(text, "detail_lines"), "delimit_mode\tfixed"));
}

TEST(Delineation_layout, TheDelimiterWrittenIsTheFirstOfOtherSemicolonCommaTabBlank) {
  struct Case {
    bool other, semicolon, comma, tab, space;
    const char *want;
  } cases[] = {
      {false, false, true, true, false, ","},  {true, false, true, true, true, ";"},
      {false, true, true, false, false, ";"},  {false, false, false, true, true, "\t"},
      {false, false, false, false, true, " "}, {false, false, false, false, false, ""},
  };
  // The flags are tried from the left as they stand in the table, and the first one set gives the
  // delimiter. With comma and tab both on, "a" becomes "a,".
  for (const Case &c : cases) {
    Delineation_layout layout;
    layout.delimiter_other = c.other;
    // 59 + 256 is 315, whose low byte is 59 again, the semicolon.
    layout.other_delimiter = 59 + 0x100;  // the low byte counts
    layout.delimiter_semicolon = c.semicolon;
    layout.delimiter_comma = c.comma;
    layout.delimiter_tab = c.tab;
    layout.delimiter_space = c.space;
    std::string line = "a";
    EXPECT_EQ(layout.append_delimiter(line), std::string("a") + c.want);
  }
}

TEST(Delineation_layout, TheOlderBuildsWriteTheLastEnabledDelimiter) {
  struct Case {
    bool other, semicolon, comma, tab, space;
    const char *want, *characters;
  } cases[] = {
      {false, false, true, true, false, "\t", "\t,"},  // comma with the reset tab: tab
      {true, true, false, false, false, ";", ";|"},    // '|' and semicolon: semicolon
      {false, false, false, false, true, " ", " "},   {false, false, true, false, true, " ", " ,"},
      {false, false, true, false, false, ",", ","},   {false, false, false, false, false, "", ""},
  };
  // With last_choice_written set, the last flag in the same order wins instead of the first. The
  // characters begin with that winner and then list the others: comma and blank give " ,".
  for (const Case &c : cases) {
    Delineation_layout layout;
    layout.last_choice_written = true;
    layout.delimiter_other = c.other;
    layout.other_delimiter = '|';
    layout.delimiter_semicolon = c.semicolon;
    layout.delimiter_comma = c.comma;
    layout.delimiter_tab = c.tab;
    layout.delimiter_space = c.space;
    EXPECT_EQ(layout.delimiter_text(), c.want);
    EXPECT_EQ(layout.delimiter_characters_written_first(), c.characters);
    Delineation projected;
    layout.apply_to(projected);
    // The newest layout receives all the characters, with the written one in front.
    EXPECT_EQ(projected.separation.delimiter, c.characters);
  }
}

TEST(Delineation_layout, QuotedFieldsArePaddedToTheirWidthQuotesIncluded) {
  using Mode = Delineation_layout::Text_quote_mode_clad;
  struct Case {
    int32_t mode;
    const char *text;
    int16_t width;
    const char *want;
  } cases[] = {
      {Mode::double_quote, "abc", 8, "\"abc   \""}, {Mode::double_quote, "abc", 0, "\"abc\""},
      {Mode::double_quote, "abc", 3, "\"abc\""},    {Mode::single, "ab", 5, "'ab '"},
      {Mode::alternating, "abc", 5, "abc  "},       {Mode::unquoted, "missing", 10, "missing   "},
      {Mode::double_quote, "", 6, "\"    \""},      {Mode::double_quote, "say \"hi\"", 0, "\"say \"\"hi\"\"\""},
  };
  // For "abc" at width 8 the two quotes and three letters make 5, so three blanks go in before the
  // closing quote. At width 3 the 5 characters are already over and nothing is cut, and width 0
  // asks for no padding. An inner double quote is doubled.
  for (const Case &c : cases) {
    std::string field;
    EXPECT_EQ(append_quoted_field(field, c.text, c.mode, c.width), c.want) << c.text << " " << c.width;
  }
  // The output already holds "xy", so adding "a" makes three characters and one blank reaches the
  // width of 4.
  std::string after = "xy";
  EXPECT_EQ(append_quoted_field(after, "a", Mode::unquoted, 4), "xya ") << "the width counts the whole output";
}

TEST(Common_tabular_file_format, DefaultCellsFollowTheRegionOfTheRow) {
  Format format;
  format.initialize();
  Format::Column &first = add_column(format);
  first.width = 6;
  format.column_headers_layout.text_quote_mode.set_int32(Delineation_layout::Text_quote_mode_clad::double_quote);
  EXPECT_EQ(format.compose_default_cell(0, 0), "\"    \"");
  first.width = 10;
  EXPECT_EQ(format.compose_default_cell(0, 1), "missing   ");
  // An empty missing text lets the static text through.
  first.missing.clear();
  first.static_text = "NA";
  EXPECT_EQ(format.compose_default_cell(0, 1), "NA        ");
  first.missing = "gap";
  EXPECT_EQ(format.compose_default_cell(0, 1), "gap       ") << "the missing text wins";
  first.width = 0;
  EXPECT_EQ(format.compose_default_cell(0, 1), std::nullopt);
  first.width = 4;
  format.column_headers_layout.start_row = 3;
  testing::internal::CaptureStderr();
  EXPECT_EQ(format.compose_default_cell(0, 0), std::nullopt);
  EXPECT_EQ(format.compose_default_cell(0, 1), std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "above the column headers: no message";
  format.column_headers_layout.start_row = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(format.compose_default_cell(5, 1), std::nullopt);
  // The message ends in a printed pointer whose form depends on the platform, so the test looks at
  // its beginning alone.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("failed: column(index) = ", 0), 0u);
}

TEST(Common_tabular_file_format, ColumnsReadAreNumberedAndKeepTheirOlderKeys) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("columns.tdf",
                                        "[format]\ncolumn:count=6\n"
                                        "[column:1]\nlabel=stage\nwidth=5\n"
                                        "[column:2]\nnumber=5\n"
                                        "[column:3]\nwidth=3\nmissing=\ndata_type=FLOAT32\n"
                                        "[column:4]\nposition=12\nwidth=4\ndata_type=decimal\n"
                                        "[column:5]\nwidth=2\nspread=true\ncolumns=3\n"
                                        "[column:6]\n");
  Format format;
  // Read without initialize, so the values a column does not name here are those of its
  // construction.
  ASSERT_TRUE(VV_File(path.c_str()).get(format));
  ASSERT_EQ(format.columns.count(), 6u);
  // A start left out follows the column before: 1 + 5 is 6, then 6 + 8 is 14 with the width that
  // column 2 has without a key. Column 4 gives 12 itself, and 12 + 4 is 16, then 16 + 2 is 18. The
  // number 5 given to column 2 does not move the later ones, while the spread over 3 in column 5
  // takes 5 to 8.
  const uint16_t positions[] = {1, 6, 14, 12, 16, 18}, numbers[] = {1, 5, 3, 4, 5, 8};
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(format.get_column_position(i), positions[i]) << i;
    EXPECT_EQ(format.get_column_number(i), numbers[i]) << i;
  }
  EXPECT_EQ(column(format, 0).name, "stage");
  EXPECT_EQ(column(format, 0).missing, "missing");
  // A key with an empty value counts as given and clears the text, unlike column 1, which has no
  // such key and keeps "missing".
  EXPECT_EQ(column(format, 2).missing, "");
  // The name of the type is matched in capitals too. A name that is not known, such as "decimal",
  // gives unassigned, and a column without the key stays a character column.
  EXPECT_TRUE(column(format, 2).data_type.is(Data_type_clad::float32));
  EXPECT_TRUE(column(format, 3).data_type.is(Data_type_clad::unassigned));
  EXPECT_TRUE(column(format, 5).data_type.is(Data_type_clad::character));
  // Index 6 is one past the last of the six columns; width and position answer 0 there.
  EXPECT_EQ(format.get_column_width(6), 0);
  EXPECT_EQ(format.get_column_position(6), 0);
  const std::string text = written(format, folder);
  const Lines first = section_lines(text, "column:1"), fourth = section_lines(text, "column:4");
  EXPECT_TRUE(has(first, "name\tstage") && !has_key(first, "label")) << text;
  // The older key "position" sets the start, and writing gives the value under both names.
  EXPECT_TRUE(has(fourth, "start\t12") && has(fourth, "position\t12")) << text;
}

TEST(Common_tabular_file_format, WeatherGeneratorColumnsKnowNoPositionNumberParentPathOrStaticText) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("fewer.tdf",
                                        "[format]\ncolumn:count=2\n"
                                        "[column:1]\nlabel=MIN\nposition=12\nnumber=5\nparent_path=2\n"
                                        "static_text=fixed\nwidth=6\nmissing=\n"
                                        "[column:2]\nlabel=MAX\nstart=20\nunits=Ly\n");
  Format format;
  // The key set has to be chosen before the file is read, because the columns are declared to the
  // record with it.
  format.column_keys = &Tabular_column::weather_generator_keys;
  ASSERT_TRUE(VV_File(path.c_str()).get(format));
  ASSERT_EQ(format.columns.count(), 2u);
  // Units labels read the older way, whose special labels lack "Ly".
  EXPECT_EQ(column(format, 1).units.get(), 0xCC00u);
  // The same file read with the usual keys shows that the code of "Ly" depends on the chosen key
  // set.
  Format newest;
  ASSERT_TRUE(VV_File(path.c_str()).get(newest));
  EXPECT_EQ(column(newest, 1).units.get(), 0x28C2CC00u);
  const Format::Column &first = column(format, 0);
  EXPECT_EQ(first.start, 1) << "\"position\" sets no start; the completed first one";
  // The file says 5, but the key is not known here, so the column gets its number by counting.
  EXPECT_EQ(first.sheet_position.number, 1);
  EXPECT_EQ(first.parent_path, 0);
  EXPECT_EQ(first.static_text, "");
  // Row 5 lies in the detail lines. The missing text is empty in the file and the static text was
  // not taken, so the cell holds blanks; a cell with no value at all would also pass.
  EXPECT_EQ(format.compose_default_cell(0, 5).value_or("(none)").find("fixed"), std::string::npos)
      << "no static text in a cell";
  EXPECT_EQ(column(format, 1).start, 20);
  // The record keeps the four keys as unexpected entries; writing the
  // description back writes none of them.
  const std::string text = written(format, folder);
  for (const char *section : {"column:1", "column:2"}) {
    const Lines lines = section_lines(text, section);
    // These two keys must still be there, or an empty section would pass the checks for absent
    // keys.
    EXPECT_TRUE(has_key(lines, "start") && has_key(lines, "width")) << text;
    for (const char *key : {"position", "number", "parent_path", "static_text"})
      EXPECT_FALSE(has_key(lines, key)) << section << " " << key << "\n" << text;
  }
}

TEST(Common_tabular_file_format, ADamagedDescriptionReadsWithoutHarm) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("damaged.tdf",
                                        "[format]\ncolumn:count=65535\nstart_row=-40000\n[column:0]\nwidth=1\n"
                                        "[column_headers]\nrows=99999\ndelimit_mode=\n[detail_lines]\n"
                                        "other_delimiter=-1\ndelimiter_other=true\ntext_quote_mode=double\n=\n[");
  Format format;
  // The result of reading is left unchecked, as the file may be refused; what counts is that the
  // calls below still work on the description.
  VV_File(path.c_str()).get(format);
  std::string delimiter;
  // The low byte of -1 is 0xFF, and the other delimiter comes first in the order of choice.
  EXPECT_EQ(format.detail_lines_layout.append_delimiter(delimiter), std::string(1, '\xFF'));
  // A mode key without a value leaves the layout intrinsic.
  EXPECT_TRUE(format.column_headers_layout.delimit_mode.is(Delineation_layout::Delimit_mode_clad::intrinsic));
  // The quote mode given as "double" has been projected, so the newest layout holds the quote
  // character itself.
  EXPECT_EQ(format.detail_lines.separation.quotation, "\"");
}

}  // namespace
}  // namespace ORVEX
