// The number test of the rotation editor's library build, as the float and
// date entries of a parameter file apply it while reading.

#include <gtest/gtest.h>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/vv_entry.h"

namespace {

constexpr int32_t status_number = 12;
constexpr int32_t status_not_a_number = 1;

// Each text is set in two entries, one with decimal_mark_ignored and one with the default test.
// "1.5e3" shows the difference: the value read is 1500, yet the status is 1 under the first rule
// and 12 under the second.
TEST(ORVEX_is_number, FloatEntriesOfTheRotationEditorBuildIgnoreTheDecimalMark) {
  struct Case {
    const char *text;
    float value;
    int32_t status;         // this build's rule
    int32_t newest_status;  // the newest library's rule
  } cases[] = {
      {"1.5e3", 1500, status_not_a_number, status_number},
      {"2.0E-4", 0.0002f, status_not_a_number, status_number},
      {"12.5", 12.5f, status_number, status_number},
      {"-3.25", -3.25f, status_number, status_number},
      {"7", 7, status_number, status_number},
      {"1.5 mm", 1.5f, status_number, status_number},
      {"abc", 0, status_not_a_number, status_not_a_number},
      {"5-", 5, status_not_a_number, status_not_a_number},
      {"", 0, status_number, status_number},
  };
  for (const Case &c : cases) {
    // A start value that no case expects proves that set_str stores a value even for "abc" and "",
    // which both give 0.
    float value = -99;
    int32_t status = 0;
    ORVEX::VV_float32_entry entry("x", value);
    entry.set_number_test(Number_test::decimal_mark_ignored);
    entry.bind_to_validation_status(status);
    entry.set_str(c.text);
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(is_number(c.text, Number_test::decimal_mark_ignored), c.status == status_number) << c.text;
    ORVEX::VV_float32_entry newest("x", value);
    // The same status variable is bound again, so the second set_str has to overwrite what the
    // first entry left there.
    newest.bind_to_validation_status(status);
    newest.set_str(c.text);
    EXPECT_EQ(status, c.newest_status) << c.text;
  }
}

// One entry is set twice, which also shows that a later text replaces the date stored by the
// earlier one.
TEST(ORVEX_is_number, DateEntryTakesAPlainNumberAsTheDateCode) {
  ORVEX::Date_clad_32 date(0);
  ORVEX::VV_date_entry entry("date", date, 0);
  entry.set_str("2001123");
  EXPECT_EQ(date.get_date32(), 2001123);
  entry.set_str("1999365");
  EXPECT_EQ(date.get_date32(), 1999365);
}

}  // namespace
