/*
 * Checks that columns get the same values by whichever route a line reaches them. Some tests set
 * cells directly on a record, which needs no structure; others build the structure and compare its
 * entries with standalone typed entries, or fields taken in place with the same fields read by
 * get. Columns supplies the definitions and value holders that a record points to but does not
 * own, so it is declared before the record and outlives it.
 */
#include "convert/tabular/delineated_data_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/string_conversion.h"
#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {
namespace {

// Each value holder refers to its definition. Both are allocated singly, so their addresses stay
// valid while the vectors grow, and definitions comes first so that it is destroyed after the
// holders that refer to it.
struct Columns {
  std::vector<std::unique_ptr<Tabular_column>> definitions;
  std::vector<std::unique_ptr<Tabular_data_column>> values;
  Tabular_column &add(int32_t type, uint16_t number, const char *sheet, const char *caption = "") {
    definitions.push_back(std::make_unique<Tabular_column>());
    Tabular_column &column = *definitions.back();
    // Names count from 1: the first column is "c1", the label by which a test can look up its
    // entry.
    column.name = "c" + std::to_string(definitions.size());
    column.data_type.set_int32(type);
    column.sheet_position.number = number;
    column.sheet_position.sheet = sheet;
    column.units_caption = caption;
    values.push_back(std::make_unique<Tabular_data_column>(column));
    return column;
  }
  // The pointers are borrowed and in order of addition, which is the order a record pairs with
  // fields and positions.
  std::vector<Tabular_data_column *> list() const {
    std::vector<Tabular_data_column *> result;
    for (const auto &value : values) result.push_back(value.get());
    return result;
  }
};

TEST(Delineated_data_record, FindsColumnsByNumberOrPositionAndSheet) {
  Columns columns;
  columns.add(Data_type_clad::float32, 0, "");      // position 1
  columns.add(Data_type_clad::float32, 5, "");      // only by its number
  columns.add(Data_type_clad::float32, 0, "rain");  // position 3, sheet "rain" only
  Delineated_data_record record(columns.list(), "Sheet 1", 0);
  EXPECT_EQ(record.find_column("any", 1), columns.values[0].get());
  // The second column has the number 5, so its position does not count and 2 finds nothing.
  EXPECT_EQ(record.find_column("any", 2), nullptr);
  EXPECT_EQ(record.find_column("any", 5), columns.values[1].get());
  EXPECT_EQ(record.find_column("rain", 3), columns.values[2].get());
  EXPECT_EQ(record.find_column("snow", 3), nullptr);
}

TEST(Delineated_data_record, TakesSerialDatesOfBothDateSystems) {
  Columns columns;
  columns.add(Data_type_clad::date, 0, "", "YYYY-MM-DD");
  columns.add(Data_type_clad::date, 0, "", "YYYYDDD");
  columns.add(Data_type_clad::int16, 0, "");
  Delineated_data_record record(columns.list(), "Sheet 1", 0);
  struct Case {
    double serial;
    bool date_1904;
    int32_t date;
  };
  // The serials as python3-xlrd's xldate_as_tuple reads them.
  const Case cases[] = {{1, false, 1900001},     {2, false, 1900002}, {61, false, 1900060},
                        {45000, false, 2023074}, {0, true, 1904001},  {1, true, 1904002}};
  // The 1900 system counts a 29 February 1900 that did not exist, as serial 60. Serial 61 is
  // therefore 1 March, day 31 + 28 + 1 = 60 of that year, hence 1900060.
  for (const Case &c : cases) {
    ASSERT_TRUE(record.set_from_cell("Sheet 1", Cell_numeric(3, 0, c.serial), c.date_1904));
    EXPECT_EQ(columns.values[0]->date_time.get_date32(), c.date) << c.serial << (c.date_1904 ? " (1904)" : "");
  }
  ASSERT_TRUE(record.set_from_cell("Sheet 1", Cell_numeric(3, 1, 2021150), false));
  EXPECT_EQ(columns.values[1]->date_time.get_date32(), 2021150);
  ASSERT_TRUE(record.set_from_cell("Sheet 1", Cell_numeric(3, 2, 12.9), false));
  EXPECT_EQ(columns.values[2]->value_as_int16(), 12);
  // Cell column 9 asks for column 10 of a record that has three.
  EXPECT_FALSE(record.set_from_cell("Sheet 1", Cell_numeric(3, 9, 1), false));
}

TEST(Delineated_data_record, FieldTextsGiveWhatTheTypedEntriesRead) {
  Columns columns;
  columns.add(Data_type_clad::float32, 0, "");
  columns.add(Data_type_clad::float64, 0, "");
  Delineated_data_record record(columns.list(), "Sheet 1", 0);
  // The entries exist only after this call, and find_entry below needs them.
  record.expect_structure(false);
  VV_abstract_entry *const float32_field = record.get_current_section()->find_entry("c1");
  VV_abstract_entry *const float64_field = record.get_current_section()->find_entry("c2");
  ASSERT_TRUE(float32_field && float64_field);
  float expected32 = 0;
  double expected64 = 0;
  int32_t status32 = 0, status64 = 0;
  // These entries work without a Field_entry around them and give the reference result for each
  // text.
  VV_float32_entry alone32("a", expected32);
  VV_float64_entry alone64("b", expected64);
  alone32.bind_to_validation_status(status32);
  alone64.bind_to_validation_status(status64);
  // The texts cover blanks, signs, exponents, more digits than a short decimal takes, values
  // outside the range of float or double, and texts that are no number.
  for (const char *text : {"2.5", " 2.5 ", "+3",     "-0",    "0.1",    "1e5", "1.5e-3", "12345678901234567890.5",
                           ".5",  "5.",    "3.4e39", "1e400", "1e-400", "abc", "",       "1,5",
                           "- 4", "7x",    "+-1",    "\t8\r"}) {
    Tabular_data_column &c32 = *columns.values[0];
    Tabular_data_column &c64 = *columns.values[1];
    c32.clear();
    c64.clear();
    float32_field->set_str(text);
    float64_field->set_str(text);
    alone32.set_str(text);
    alone64.set_str(text);
    // Bytes are compared because == would treat -0 and 0 as equal and a NaN as different from
    // itself.
    EXPECT_EQ(std::memcmp(&c32.float32_value, &expected32, sizeof expected32), 0) << text;
    EXPECT_EQ(std::memcmp(&c64.float64_value, &expected64, sizeof expected64), 0) << text;
    EXPECT_EQ(c32.status_code, status32) << text;
    EXPECT_EQ(c64.status_code, status64) << text;
    EXPECT_EQ(c32.holds_number, number_in_field(text).has_value()) << text;
    EXPECT_EQ(c32.text, text);
  }
}

TEST(Delineated_data_record, FieldsTakenInPlaceAreReadAsTheFileHandsThemToTheEntries) {
  // Several texts sit on the limits of the direct path: 9 and 10 digits for integer columns, 15
  // and 16 for floating-point ones. "32768" is one more than a 16-bit integer holds, and "9.9" has
  // a point that integer columns do not take directly.
  const char *const texts[] = {"2.5",
                               "-2.5",
                               "+3",
                               " 4",
                               "5 ",
                               "1e5",
                               ".5",
                               "5.",
                               "-",
                               "",
                               "NA",
                               "007",
                               "-0",
                               "123456789",
                               "-123456789",
                               "1234567890",
                               "32768",
                               "1.5e-3",
                               "1,5",
                               "123456789012345",
                               "1234567890123456",
                               "12345678901234567890.5",
                               "0x1F",
                               "9.9",
                               "-.5",
                               "7\r"};
  // The comma pass makes sure that a different decimal mark does not separate the two routes,
  // neither for "1,5" nor for texts with a point.
  for (const char decimal : {'.', ','}) {
    // One record read by get, one taking the fields the file read in place.
    Columns by_get, in_place;
    for (Columns *columns : {&by_get, &in_place})
      for (const int32_t type : {Data_type_clad::float32, Data_type_clad::float64, Data_type_clad::int16,
                                 Data_type_clad::int32, Data_type_clad::nat16, Data_type_clad::string})
        columns->add(type, 0, "");
    Table_definition format;
    format.detail_lines.tabulation.set_int32(Tabulation_clad::delimit);
    format.detail_lines.separation.delimiter = "\t";
    format.detail_lines.separation.decimal = decimal;
    std::string table;
    for (const char *text : texts) {
      // One text fills all six fields of a line, so each column type meets each text, and line n
      // of the table belongs to the nth text.
      for (int field = 0; field < 6; ++field) table += std::string(field ? "\t" : "") + text;
      table += "\n";
    }
    Tabular_text_file file_by_get(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, table);
    Tabular_text_file file_in_place(std::nullopt, Tabular_text_file::read_mode, format, false, nullptr, table);
    // Without in-place reading the file would offer no second route to compare.
    ASSERT_TRUE(file_in_place.reads_fields_in_place());
    Delineated_data_record record_by_get(by_get.list(), "Sheet 1", 0);
    Delineated_data_record record_in_place(in_place.list(), "Sheet 1", 0);
    record_by_get.expect_structure(false);
    record_in_place.expect_structure(false);
    std::vector<Tabular_text_file::Field_in_line> fields;
    for (const char *text : texts) {
      // Both files advance by one line per text, which keeps the two records on the same line
      // throughout the loop.
      ASSERT_TRUE(file_by_get.get(record_by_get));
      ASSERT_TRUE(file_in_place.get_fields_in_place(fields));
      ASSERT_TRUE(record_in_place.take_fields_in_place(fields, file_in_place));
      for (std::size_t c = 0; c < by_get.values.size(); ++c) {
        const Tabular_data_column &expected = *by_get.values[c];
        const Tabular_data_column &taken = *in_place.values[c];
        const std::string what =
            "\"" + std::string(text) + "\" in column " + std::to_string(c + 1) + ", decimal " + decimal;
        EXPECT_EQ(std::memcmp(&taken.float32_value, &expected.float32_value, sizeof(float)), 0) << what;
        EXPECT_EQ(std::memcmp(&taken.float64_value, &expected.float64_value, sizeof(double)), 0) << what;
        EXPECT_EQ(taken.int16_value, expected.int16_value) << what;
        EXPECT_EQ(taken.int32_value, expected.int32_value) << what;
        EXPECT_EQ(taken.status_code, expected.status_code) << what;
        EXPECT_EQ(taken.holds_number, expected.holds_number) << what;
        EXPECT_EQ(taken.text, expected.text) << what;
      }
      // A line may leave some members unwritten, such as the number of a text column. Clearing
      // both sides keeps values of an earlier text out of the next comparison.
      for (Columns *columns : {&by_get, &in_place})
        for (const auto &column : columns->values) column->clear();
    }
    // The table has one line per text, so nothing is left to read after the loop.
    EXPECT_FALSE(file_in_place.get_fields_in_place(fields));
  }
}

TEST(Tabular_data_column, ConvertsAndClearsItsValue) {
  Tabular_column definition;
  definition.data_type.set_int32(Data_type_clad::int32);
  Tabular_data_column column(definition);
  column.set_float64(-7.9);
  EXPECT_EQ(column.int32_value, -7);  // truncated toward zero
  // The column's type is int32, so the value is taken from int32_value: -7, not the -7.9 held in
  // the floating-point members.
  EXPECT_EQ(column.value_as_float32(), -7.0f);
  EXPECT_EQ(column.value_as_int16(), -7);
  column.status_code = 1;
  column.text = "x";
  column.clear();
  EXPECT_EQ(column.value_as_float32(), 0.0f);
  EXPECT_EQ(column.status_code, 0);
  EXPECT_TRUE(column.text.empty());
}

}  // namespace
}  // namespace ORVEX
