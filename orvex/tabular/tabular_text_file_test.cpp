/*
 * Cuts small tables, held in memory or in temporary files, into fields and compares the records
 * filled from them with known values; rows are also written, checked as exact text and read back.
 * A Table_definition says how a line is cut, and the entries a record declares take the fields by
 * position, so tests pair a layout from delimit or add_column with a Row_record. round_trip and
 * expect_same_rows belong together: the first allocates the rows it reads back, the second
 * compares and deletes them. The last test uses the in-memory line stream directly.
 */
#include "orvex/tabular/tabular_text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using Fields = std::vector<std::string>;

// One row of a table: a text, a real, an integer and a date.
class Row_record : public Data_record {
public:
  Row_record() : Data_record("row") {}
  // The order of these calls is the order in which the fields of a line are handed out, so moving
  // one changes which field lands in which member.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("name", name, 255);
    expect_float32("value", value);
    expect_int32("count", count);
    expect_date("date", date);
    set_has_structure(true);
    return true;
  }
  // None of these starting values occurs in a table read here, so a member that still holds one
  // was not filled from a line.
  std::string name = "unset";
  float value = -1.0f;
  int32_t count = -1;
  Date_clad_32 date{0};
};

// Columns count from 1: start 6 and width 2 take characters 6 and 7. The format keeps the pointer
// to the column allocated here, and the returned reference is that same object.
Table_definition::Column &add_column(Table_definition &format, uint16_t start, uint16_t width) {
  auto *column = new Table_definition::Column;
  column->start = start;
  column->width = width;
  format.columns.append(column);
  return *column;
}

// A delimited layout of the detail lines.
void delimit(Table_definition &format, const char *delimiter, const char *quotation = "", char decimal = '.') {
  // A reference into the caller's format. Settings not assigned here, such as continuous, keep
  // their value; tests set them after this call.
  Separation &separation = format.detail_lines.separation;
  format.detail_lines.tabulation.set_int32(Tabulation_clad::delimit);
  separation.delimiter = delimiter;
  separation.quotation = quotation;
  separation.decimal = decimal;
}

// A table over lines in memory.
Tabular_text_file memory_table(const Table_definition &format, const std::string &text) {
  return Tabular_text_file(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, text);
}

TEST(Tabular_text_file, SplitsDelimitedLines) {
  struct Case {
    const char *delimiter, *quotation;
    bool continuous;
    const char *line;
    Fields fields;
  };
  const Case cases[] = {
      {"|", "\"", false, "a|\"b|c\"|d", {"a", "b|c", "d"}},  // a quoted delimiter is text
      {"|", "", false, "a|b|", {"a", "b", ""}},              // a trailing delimiter: an empty last field
      {" ", "", true, "x   y", {"x", "y"}},                  // a run of delimiters is one
      {" ", "", false, "x   y", {"x", "", "", "y"}},
      {",;", "'", false, "1;'x,y',2", {"1", "x,y", "2"}},  // any delimiter character separates
      {"|", "\"'", false, "\"a\"|'b'", {"\"a\"", "'b'"}},  // two quotes: stripped later, per field
  };
  for (const Case &c : cases) {
    Table_definition format;
    delimit(format, c.delimiter, c.quotation);
    format.detail_lines.separation.continuous = c.continuous;
    EXPECT_EQ(Tabular_text_file::split_fields(c.line, format), c.fields) << c.line;
    // Into a list of an earlier line: its texts are replaced, its extra ones dropped.
    Fields reused{"old", "", "longer than any field of a line", "x", "y", "z"};
    Tabular_text_file::split_fields(c.line, format, reused);
    EXPECT_EQ(reused, c.fields) << c.line;
  }
}

// Four texts of a line.
class Texts_record : public Data_record {
public:
  Texts_record() : Data_record("texts") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    for (std::size_t i = 0; i < texts.size(); ++i) expect_string(std::string(1, char('a' + i)), texts[i], 255);
    set_has_structure(true);
    return true;
  }
  // Four entries meet lines with fewer fields, such as "only", and with more, such as "1;2,,3;4;5"
  // with six.
  Fields texts = Fields(4, "unset");
};

TEST(Tabular_text_file, ReadingALineGivesTheEntriesItsSplitFields) {
  struct Case {
    const char *delimiter, *quotation;
    bool continuous;
    const char *line;
  };
  const Case cases[] = {
      {"|", "", false, "a|b|"},          {" ", "", true, "x   y"},         {" ", "", false, "x   y"},
      {",;", "", false, "1;2,,3;4;5"},   {"|", "", false, "only"},         {"|", "", true, "|a||b|"},
      {"|", "\"", false, "a|\"b|c\"|d"}, {"|", "\"'", false, "\"a\"|'b'"},
  };
  for (const Case &c : cases) {
    Table_definition format;
    delimit(format, c.delimiter, c.quotation);
    format.detail_lines.separation.continuous = c.continuous;
    Tabular_text_file table = memory_table(format, std::string(c.line) + "\n");
    Texts_record record;
    record.expect_structure(false);
    ASSERT_TRUE(table.get(record)) << c.line;
    // split_fields is the reference for get here: the test shows that both cut a line alike, while
    // SplitsDelimitedLines pins what the right cut is.
    Fields expected = Tabular_text_file::split_fields(c.line, format);
    // With two quotation characters split_fields leaves them on the field but get removes them, so
    // they are stripped here before the comparison.
    for (std::string &field : expected)
      if (std::string(c.quotation).size() == 2) strip_string(strip_string(field, 2, '\''), 2, '"');
    // Brings the list to the record's length: "only" is followed by three "unset" texts, since
    // entries without a field keep their value, and six fields are cut to the first four.
    expected.resize(4, "unset");
    EXPECT_EQ(record.texts, expected) << c.line;
  }
}

TEST(Tabular_text_file, SplitsFixedWidthAndIntrinsicLines) {
  Table_definition format;
  format.detail_lines.tabulation.set_int32(Tabulation_clad::fixed);
  add_column(format, 1, 3);
  add_column(format, 6, 2);
  // d, e and h belong to no field.
  EXPECT_EQ(Tabular_text_file::split_fields("abcdefgh", format), (Fields{"abc", "fg", ""}));
  // A line that ends inside a column gives the part that is there; the second column starts past
  // the end and adds no field.
  EXPECT_EQ(Tabular_text_file::split_fields("ab", format), (Fields{"ab"}));

  for (const int32_t tabulation : {Tabulation_clad::intrinsic, Tabulation_clad::character}) {
    // The two columns are still in the format, yet under these tabulations abc is not cut out of
    // the line.
    format.detail_lines.tabulation.set_int32(tabulation);
    EXPECT_EQ(Tabular_text_file::split_fields("abc def", format), (Fields{""})) << tabulation;
  }
}

TEST(Tabular_text_file, GivesFieldsToEntriesInOrder) {
  Table_definition format;
  delimit(format, "|", "\"");
  // The same row takes both lines. The second has two fields, so the count checked after it is
  // still the 7 of the first.
  Tabular_text_file table = memory_table(format, "\"Alpha, beta\"|2.5|7|2019123\n\"short\"|1.5\n");
  Row_record row;
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "Alpha, beta");
  EXPECT_FLOAT_EQ(row.value, 2.5f);
  EXPECT_EQ(row.count, 7);
  EXPECT_EQ(row.date.get_date32(), 2019123);
  // Fewer fields than entries: the others keep their values.
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "short");
  EXPECT_FLOAT_EQ(row.value, 1.5f);
  EXPECT_EQ(row.count, 7);
  EXPECT_FALSE(table.get(row));
}

TEST(Tabular_text_file, DecimalCommaIsReadInNumbersOnly) {
  Table_definition format;
  // The delimiter has to differ from the decimal comma: 3,5 is one field and reads as 3.5, while
  // the comma in the name stays a comma.
  delimit(format, ";", "", ',');
  Tabular_text_file table = memory_table(format, "Smith, John;3,5;4\n");
  Row_record row;
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "Smith, John");
  EXPECT_FLOAT_EQ(row.value, 3.5f);
}

TEST(Tabular_text_file, CompletesTwoDigitYearsOnly) {
  struct Case {
    int16_t offset;
    const char *date;
    int32_t expected;
  };
  const Case cases[] = {
      {1900, "95032", 1995032},   {2000, "5032", 2005032},
      {1900, "1995032", 1995032}, {1900, "2005032", 2005032},  // four digits stay: 2005 is not 1905
      {0, "95032", 95032},        {0, "2005032", 2005032},
  };
  for (const Case &c : cases) {
    Table_definition format;
    delimit(format, "|");
    // The offset counts years, and a date is the year times 1000 plus the day: 95032 + 1900 * 1000
    // = 1995032, and 5032 + 2000 * 1000 = 2005032.
    format.year_offset_when_only_two_digits = c.offset;
    Tabular_text_file table = memory_table(format, std::string("x|0|0|") + c.date + "\n");
    Row_record row;
    ASSERT_TRUE(table.get(row)) << c.date;
    EXPECT_EQ(row.date.get_date32(), c.expected) << c.date << " + " << c.offset;
  }
}

TEST(Tabular_text_file, EndsTheTableAsItsEndMarkerSays) {
  const std::string text = "a\n\nb\nc END\nd\n";
  struct Case {
    const char *end_marker;
    std::vector<std::string> names;  // read before the end
  };
  const Case cases[] = {{"{blankline}", {"a"}}, {"", {"a"}}, {"END", {"a", "b"}}};
  for (const Case &c : cases) {
    Table_definition format;
    delimit(format, "|");
    // A marker may stand anywhere in a line: "c END" ends the table and gives no row itself. With
    // END as marker the blank line is no end, so b is still read.
    format.table_delineation.extent.end_marker = c.end_marker;
    Tabular_text_file table = memory_table(format, text);
    std::vector<std::string> names;
    // Six calls for five lines, going on after a failed get, so a row handed out beyond the end
    // would show up in names.
    for (int i = 0; i < 6; ++i) {
      Row_record row;
      if (table.get(row)) names.push_back(row.name);
    }
    EXPECT_EQ(names, c.names) << c.end_marker;
  }
}

TEST(Tabular_text_file, SkipsToTheBeginMarkerAndKeepsHeaderLines) {
  Table_definition format;
  delimit(format, "\t");
  // Found inside "-- BEGIN --". Lines count from the one after it: two header lines, then the
  // first detail line as number 3.
  format.table_delineation.extent.begin_marker = "BEGIN";
  format.detail_lines.extent.offset = 2;
  Tabular_text_file table = memory_table(format, "title\n-- BEGIN --\nname\tvalue\nunits\t%\nfirst\t1\n");
  ASSERT_NE(table.header_line(1), nullptr);
  // Index 0 answers the first header line, 2 the second, and 3, past the header, a null pointer.
  EXPECT_EQ(*table.header_line(0), "name\tvalue");
  EXPECT_EQ(*table.header_line(2), "units\t%");
  EXPECT_EQ(table.header_line(3), nullptr);
  EXPECT_EQ(table.first_detail_line(), 3);
  Row_record row;
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "first");
  // Back to the first detail line.
  EXPECT_FALSE(table.get(row));
  ASSERT_TRUE(table.goto_first());
  // Emptied so that the name compared below has to come from the second read.
  row.name.clear();
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "first");
}

TEST(Tabular_text_file, ReadsCrLfFilesAndGoesBackToRememberedLines) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("rows.txt", "name|value\r\none|1\r\ntwo|2\r\n");
  Table_definition format;
  delimit(format, "|");
  format.detail_lines.extent.offset = 1;
  Tabular_text_file table(path, Tabular_text_file::read_mode, format, true);
  Row_record row;
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "one");
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "two");
  EXPECT_FLOAT_EQ(row.value, 2.0f) << "no carriage return left in the last field";
  EXPECT_FALSE(table.get(row));
  // Holds whether the move is refused or the read after it fails; && skips the read in the first
  // case.
  EXPECT_FALSE(table.goto_index(1) && table.get(row)) << "the end stays reached until goto_first";
  ASSERT_TRUE(table.goto_first());
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "one");
  // Detail rows count from 0 without the header line, so index 1 is the row "two".
  ASSERT_TRUE(table.goto_index(1));
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "two");
}

TEST(Tabular_text_file, FileThatCannotBeOpenedReadsNothing) {
  test_support::Temporary_folder folder;
  Table_definition format;
  // A missing file shows in the calls that follow: get and goto_first answer false, header_line
  // gives a null pointer, and the record stays as it was.
  Tabular_text_file table(folder / "missing.txt", Tabular_text_file::read_mode, format, true);
  Row_record row;
  EXPECT_FALSE(table.get(row));
  EXPECT_EQ(row.name, "unset");
  EXPECT_FALSE(table.goto_first());
  EXPECT_EQ(table.header_line(1), nullptr);
}

// Writes the rows with one table and reads them back with another.
std::vector<Row_record *> round_trip(const Table_definition &format, const std::vector<Row_record *> &rows,
                                     std::string &written) {
  // Locals are destroyed in reverse order, so the folder outlives the table that reads from it.
  test_support::Temporary_folder folder;
  const std::string path = folder / "table.txt";
  {
    // The inner block destroys the writing table before the file is read back.
    Tabular_text_file out(path, Tabular_text_file::write_mode, format, false);
    for (Row_record *row : rows) EXPECT_TRUE(out.set(*row, false));
  }
  written = test_support::read_file(path).value_or("");
  std::vector<Row_record *> read;
  Tabular_text_file in(path, Tabular_text_file::read_mode, format, false);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Ownership passes to the caller. A row is added even when get fails, so the result is as long
    // as rows and the comparison shows the starting values.
    auto *row = new Row_record;
    EXPECT_TRUE(in.get(*row)) << i;
    read.push_back(row);
  }
  return read;
}

void expect_same_rows(const std::vector<Row_record *> &written, const std::vector<Row_record *> &read) {
  ASSERT_EQ(written.size(), read.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(read[i]->name, written[i]->name) << i;
    EXPECT_FLOAT_EQ(read[i]->value, written[i]->value) << i;
    EXPECT_EQ(read[i]->count, written[i]->count) << i;
    EXPECT_EQ(read[i]->date.get_date32(), written[i]->date.get_date32()) << i;
    // Each row is freed once compared, so the pointers in read must not be used after this call.
    delete read[i];
  }
}

// GoogleTest builds a new fixture for each test, so a test may change first or second without
// affecting another. The values include a text with a delimiter and a comma, a negative count and
// a count above 32767, the signed 16-bit maximum.
class Round_trip : public testing::Test {
protected:
  Round_trip() {
    first.name = "Alpha|beta, gamma";
    first.value = 3.25f;
    first.count = -12;
    first.date.set_date32(2005032);
    second.name = "b";
    second.value = 0.5f;
    second.count = 40000;
    second.date.set_date32(1999365);
  }
  Row_record first, second;
  std::string written;
};

TEST_F(Round_trip, DelimitedWithQuotesAndDecimalComma) {
  Table_definition format;
  delimit(format, "|", "\"", ',');
  // Dates are written with all four digits of the year, which the offset leaves alone on reading:
  // 2005032 must not come back as 3905032.
  format.year_offset_when_only_two_digits = 1900;
  expect_same_rows({&first, &second}, round_trip(format, {&first, &second}, written));
  EXPECT_EQ(written, "\"Alpha|beta, gamma\"|3,25000000|-12|2005032\n\"b\"|0,50000000|40000|1999365\n");
}

// Texts that hold the quotation character, at either end too, keep it and
// the columns after it.
TEST_F(Round_trip, QuotationCharactersInsideTextsAreDoubled) {
  struct Case {
    const char *quotation, *name, *line;
  };
  // The text is enclosed in quotation characters and each one inside it is doubled. A name that is
  // one quotation mark becomes four: one to open, two for the text, one to close.
  const Case cases[] = {
      {"'", "O'Hare", "'O''Hare'|3.25000000|-12|2005032\n"},
      {"\"", "the \"old\" plot|2", "\"the \"\"old\"\" plot|2\"|3.25000000|-12|2005032\n"},
      {"\"", "\"", "\"\"\"\"|3.25000000|-12|2005032\n"},
      {"'", "'quoted'", "'''quoted'''|3.25000000|-12|2005032\n"},
  };
  for (const Case &c : cases) {
    Table_definition format;
    delimit(format, "|", c.quotation);
    first.name = c.name;
    expect_same_rows({&first, &second}, round_trip(format, {&first, &second}, written));
    // Takes the first line with its newline. Without a newline, npos + 1 wraps to 0 and the empty
    // result fails the comparison.
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), c.line) << c.name;
  }
}

TEST_F(Round_trip, FixedWidth) {
  Table_definition format;
  format.detail_lines.tabulation.set_int32(Tabulation_clad::fixed);
  // The columns cover 1 to 18, 20 to 31, 33 to 38 and 40 to 46, with one blank between them. Texts
  // start at the left of their column and numbers end at its right, so the 10 characters of
  // 3.25000000 take 22 to 31.
  add_column(format, 1, 18);   // name
  add_column(format, 20, 12);  // value
  add_column(format, 33, 6);   // count
  add_column(format, 40, 7);   // date
  expect_same_rows({&first, &second}, round_trip(format, {&first, &second}, written));
  EXPECT_EQ(written,
            "Alpha|beta, gamma    3.25000000    -12 2005032\n"
            "b                    0.50000000  40000 1999365\n");
}

TEST(Tabular_text_file, WritingByLinesAndColumns) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "out.txt";
  Table_definition format;
  delimit(format, ",", "'");
  format.carriage_control = "ASA";
  {
    Tabular_text_file out(path, Tabular_text_file::write_mode, format, false);
    EXPECT_TRUE(out.goto_column_for_writing(1));
    // The count includes the two quotation characters that are added.
    EXPECT_EQ(out.write_field("a", "'"), 3u);
    // Going from column 1 to 3 writes two delimiters and leaves column 2 empty.
    EXPECT_TRUE(out.goto_column_for_writing(3));
    EXPECT_EQ(out.write_text("x"), 1u);
    EXPECT_FALSE(out.goto_column_for_writing(2)) << "backwards";
    EXPECT_TRUE(out.goto_line_for_writing(3));
    EXPECT_FALSE(out.goto_line_for_writing(2));
    out.write_text("last");
  }
  // Each line written after the first starts with the ASA blank.
  EXPECT_EQ(test_support::read_file(path).value_or(""), "'a',,x\n \n last\n");
}

TEST(C_str_data_stream, AnswersItsLinesThenItsEnd) {
  // A CR CR LF line end (a CR LF text converted once more) ends a line as CR LF does.
  C_str_data_stream stream("first\r\r\nsecond\r\n");
  EXPECT_TRUE(stream.is_in_memory());
  EXPECT_FALSE(stream.at_eof());
  EXPECT_EQ(stream.read_line(), "first");
  EXPECT_EQ(stream.read_line(), "second");
  EXPECT_TRUE(stream.at_eof());
  // Reading at the end answers an empty text and also rewinds. A blank line would read the same,
  // so at_eof has to be asked before this read.
  EXPECT_EQ(stream.read_line(), "");
  EXPECT_TRUE(stream.is_ready()) << "back to the first line";
  EXPECT_EQ(stream.read_line(), "first");
  EXPECT_FALSE(stream.goto_line(5));
  EXPECT_EQ(stream.tell(), -1);
}

}  // namespace
}  // namespace ORVEX
