/*
 * Feeds damaged table descriptions and damaged table texts to the reader and checks that it comes
 * through. Most results are ignored on purpose, because a damaged input may be refused or half
 * read; what counts is that the calls return.
 */
#include "orvex/tabular/tabular_text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/tabular/tabular_format.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

const std::string three_columns = std::string(TESTDATA_DIR) + "/three_columns.tdf";

class Row_record : public Data_record {
public:
  Row_record() : Data_record("row") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    // Fields are assigned by position, so this order must match the columns of the tables below.
    expect_string("station", station, 255);
    expect_date("date", date);
    expect_float32("rain", rain);
    set_has_structure(true);
    return true;
  }
  std::string station;
  Date_clad_32 date{0};
  float rain = 0.0f;
};

// Reads every detail line of the text as a table of the format.
void read_all_lines(const Table_definition &format, const std::string &text) {
  Tabular_text_file table(std::nullopt, Tabular_text_file::read_mode, format, true, nullptr, text);
  Row_record row;
  // The limit ends the loop even if get kept answering true.
  for (int line = 0; line < 10000 && table.get(row); ++line) {}
  // Moving and reading once more also covers calls made after the table has ended.
  table.goto_first();
  table.goto_index(3);
  table.get(row);
}

TEST(Tabular_format, DamagedDescriptionsAreReadWithoutFault) {
  const std::string valid = test_support::read_file(three_columns).value_or("");
  // An unreadable sample file would otherwise leave only an empty text to damage.
  ASSERT_FALSE(valid.empty());
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(1219);
  for (const std::string &text : damage.variants(valid, 250)) {
    Tabular_format format;
    VV_File(folder.write("damaged.tdf", text).c_str()).get(format);
    read_all_lines(format, "station date rain\n\nA 2020-01-02 3.5\nB 2020-01-03 NA\n");
  }
}

TEST(Tabular_format, DamagedColumnCountsStayBounded) {
  const std::string valid = test_support::read_file(three_columns).value_or("");
  test_support::Temporary_folder folder;
  for (const std::string &count : test_support::extreme_numbers()) {
    std::string text = valid;
    // "column:count=" is 13 characters long, so this replaces the digit 3 alone.
    text.replace(text.find("column:count=3") + 13, 1, count);
    const auto start = std::chrono::steady_clock::now();
    Tabular_format format;
    VV_File(folder.write("damaged.tdf", text).c_str()).get(format);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, test_support::hang_bound) << "column:count=" << count;
    // A huge count must not create more columns than the description has characters.
    EXPECT_LE(format.columns.count(), text.size()) << "column:count=" << count;
  }
}

TEST(Tabular_text_file, DamagedTablesAreReadWithoutFault) {
  Tabular_format format;
  // Here the description is intact, and only the table's text is damaged.
  ASSERT_TRUE(VV_File(three_columns.c_str()).get(format));
  // Even undamaged, the text has awkward values: a month 13, -1e308, which is beyond a float32,
  // and a quoted station.
  const std::string valid =
      "station date rain\n(name) (date) (mm)\nA 2020-01-02 3.5\n\"B\" 2020-01-03 NA\n"
      "C,2020-13-40,-1e308\nD 2020-01-05 99999999999999999999\n";
  test_support::Damaged_input damage(1220);
  for (const std::string &text : damage.variants(valid, 300)) read_all_lines(format, text);
}

}  // namespace
}  // namespace ORVEX
