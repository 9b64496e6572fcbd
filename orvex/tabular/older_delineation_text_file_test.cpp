/*
 * Writes records through the older delineation into a temporary file and compares the file's text
 * with the expected lines. Layout supplies the format and the delineation, Line_record the
 * entries, and written_lines joins them and returns what was written. The tests vary one thing at
 * a time: the delimit mode, the carriage control, the format text of the columns and the rules of
 * the builds.
 */
#include "orvex/tabular/older_delineation_text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/parameters/data_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

// One detail line: a text, a real, a date and a date-time (each optional).
class Line_record : public Data_record {
public:
  explicit Line_record(std::vector<char> kinds) : Data_record("line"), kinds(std::move(kinds)) {}
  // The letters decide which entries are declared and in what order; an empty list gives a record
  // without entries.
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    for (const char kind : kinds) switch (kind) {
        case 's':
          expect_string("name", name, 255);
          break;
        case 'f':
          expect_float32("value", value);
          break;
        case 'd':
          expect_date("date", date);
          break;
        case 't':
          expect_datetime64("stamp", stamp);
          break;
      }
    set_has_structure(true);
    return true;
  }
  std::vector<char> kinds;
  std::string name = "Farm";
  float value = 2.5f;
  // Year and day of the year in one number: 2014 and day 32, which is the 31 days of January and
  // one more.
  Date_clad_32 date{2014032};  // 1 February 2014
  // The same day with half a day added, so the time is 12:00.
  Date_time_clad<double> stamp{2014032.5};
};

// Tab and blank are both enabled, so composed delimiters are two characters long. The writer keeps
// a reference to the detail layout, so a Layout has to outlive the file written with it.
struct Layout {
  Table_definition format;
  Delineation_layout detail;
  Layout(int32_t mode, const char *format_text = "") {
    detail.delimit_mode.set_int32(mode);
    detail.delimiter_tab = detail.delimiter_space = true;
    detail.text_quote_mode.set_int32(Delineation_layout::Text_quote_mode_clad::double_quote);
    const uint16_t starts[] = {1, 8, 16, 26};
    for (const uint16_t start : starts) {
      auto *column = new Table_definition::Column;
      column->start = start;
      column->width = 6;
      // The tests hand the date-time pattern to the columns through this field; the empty default
      // leaves them without one.
      column->units_caption = format_text;
      format.columns.append(column);
    }
  }
};

std::string written_lines(
    const Layout &layout, std::vector<std::vector<char>> records, bool carriage_control,
    Older_delineation_text_file::Rules rules = Older_delineation_line::weather_generator_rules()) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "out.txt";
  {
    // The inner block destroys the table before the file is read back, so that its output is
    // complete by then.
    Older_delineation_text_file out(path, Tabular_text_file::write_mode, layout.format, layout.detail, carriage_control,
                                    rules);
    for (auto &kinds : records) {
      Line_record record(kinds);
      // Declares the entries before writing; compose itself only walks those it finds.
      record.expect_structure(true);
      EXPECT_TRUE(out.write_record(record, false));
    }
  }
  // A file that cannot be read gives "(none)", which no expected line equals, so it cannot pass
  // for an empty one.
  return test_support::read_file(path).value_or("(none)");
}

constexpr int32_t character = Delineation_layout::Delimit_mode_clad::character;
constexpr int32_t fixed = Delineation_layout::Delimit_mode_clad::fixed;

TEST(Older_delineation_text_file, WritesDetailLinesByTheOlderLayout) {
  struct Case {
    const char *name;
    int32_t mode;
    std::vector<char> kinds;
    bool carriage_control;
    const char *expected;
  };
  // Column starts and widths matter in the fixed case alone. The case without entries shows that
  // the carriage-control blank belongs to the line and not to its first field.
  const std::vector<Case> cases = {
      {"one entry, no delimiter", character, {'f'}, false, "2.50000000\n"},
      {"only the string is quoted; all enabled delimiters between fields",
       character,
       {'s', 'f', 'd'},
       false,
       "\"Farm\"\t 2.50000000\t 2014032\n"},
      {"carriage control starts the line with a blank", character, {'f', 'd'}, true, " 2.50000000\t 2014032\n"},
      {"carriage control on a line without values", character, {}, true, " \n"},
      {"fixed width: dates as YYYYMMDD, numbers right-aligned",
       fixed,
       {'s', 'f', 'd'},
       false,
       "Farm   2.5000000020140201\n"},
  };
  for (const Case &c : cases) {
    const Layout layout(c.mode);
    EXPECT_EQ(written_lines(layout, {c.kinds}, c.carriage_control), c.expected) << c.name;
  }
}

TEST(Older_delineation_text_file, DateTimesTakeTheColumnsFormatText) {
  const Layout with_pattern(character, "YYYY-MM-DD HH:MM");
  const std::string line = written_lines(with_pattern, {{'t'}}, false);
  // Checks the date at the front and the presence of the time, leaving the text between them open.
  EXPECT_EQ(line.substr(0, 10), "2014-02-01") << line;
  EXPECT_NE(line.find("12:00"), std::string::npos) << line;
  // Without a format text the entry writes its own text; another build's
  // default pattern takes its place.
  const Layout without(character);
  // The expected text is taken from an entry of an equal record, so the test does not prescribe
  // how an entry writes itself.
  Line_record record({'t'});
  record.expect_structure(true);
  std::string own;
  record.find_section("line")->find_entry("stamp")->append_to_string(own);
  EXPECT_EQ(written_lines(without, {{'t'}}, false), own + "\n");
  Older_delineation_text_file::Rules dashed;
  dashed.default_date_time_pattern = "YYYY-MM-DD";
  // The eleventh character is the line end: a pattern without a time part writes the date and
  // nothing after it.
  EXPECT_EQ(written_lines(without, {{'t'}}, false, dashed).substr(0, 11), "2014-02-01\n");
}

TEST(Older_delineation_text_file, OtherBuildsChooseTheFirstDelimiterAndCompactIntrinsicDates) {
  Older_delineation_text_file::Rules rules;
  rules.delimiter = Older_delineation_text_file::Rules::Delimiter::first_enabled;
  rules.compact_dates_when_intrinsic = true;
  // Tab and blank are enabled but the tab alone is written. The date stays 2014032, because the
  // compact form is not used in delimited lines.
  EXPECT_EQ(written_lines(Layout(character), {{'f', 'd'}}, false, rules), "2.50000000\t2014032\n");
  // Intrinsic lines are placed by column like fixed ones; the first column starts at 1, so nothing
  // precedes the date.
  EXPECT_EQ(written_lines(Layout(Delineation_layout::Delimit_mode_clad::intrinsic), {{'d'}}, false, rules),
            "20140201\n");
}

TEST(Older_delineation_text_file, TheOlderConvertorBuildsWriteTheLastDelimiterAndDashedDates) {
  const Older_delineation_text_file::Rules rules = Older_delineation_line::older_convertor_rules();
  // Tab and blank enabled: the blank; comma with the reset tab: the tab.
  EXPECT_EQ(written_lines(Layout(character), {{'s', 'f'}}, false, rules), "\"Farm\" 2.50000000\n");
  // Comma and tab are enabled here. The tab comes last although the comma is switched on later:
  // the layout's own order counts, not the order of setting. The date-time takes the rules'
  // pattern, as its column has none.
  Layout comma(character);
  comma.detail.delimiter_space = false;
  comma.detail.delimiter_comma = true;
  EXPECT_EQ(written_lines(comma, {{'f', 'd', 't'}}, false, rules), "2.50000000\t2014032\t2014-02-01\n");
  EXPECT_EQ(written_lines(Layout(Delineation_layout::Delimit_mode_clad::intrinsic), {{'d'}}, false, rules),
            "20140201\n");
}

TEST(Older_delineation_text_file, WritesThePendingLineFirstAndAnswersTheStartRowReference) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "out.txt";
  Layout layout(character);
  layout.detail.start_row_relative_to.set_int32(Relative_to_clad::data);
  {
    Older_delineation_text_file out(path, Tabular_text_file::write_mode, layout.format, layout.detail, false);
    EXPECT_EQ(out.start_row_relative_to(), 1);
    EXPECT_FALSE(out.goto_row(0)) << "no stream yet";
    // Leaves "header" pending without a line end; write_record completes that line before it
    // writes the record.
    out.write_text("header");
    Line_record record({'f'});
    record.expect_structure(true);
    EXPECT_TRUE(out.write_record(record, false));
  }
  EXPECT_EQ(test_support::read_file(path).value_or(""), "header\n2.50000000\n");
}

}  // namespace
}  // namespace ORVEX
