/*
 * Checks the float and int16 validators by their visible results: the status for a value and its
 * ranges, the exact plain and HTML report text, the range message and the log lines. A validator
 * keeps a pointer to a local variable, so several tests change that variable and validate again
 * with the same object. Because validation appends, a buffer is cleared before its text is
 * compared a second time.
 */
#include "orvex/validate/valid_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using ORVEX::Valid_float32;
using ORVEX::Valid_int16;
using ORVEX::Validation_status;

namespace {

// These equal the markers for an unset bound, so a range can leave out a bound while 0 remains a
// real one.
constexpr float unset_min = FLT_MIN;
constexpr float unset_max = FLT_MAX;

// The members follow the order of the constructor's bound parameters, which lets the tables below
// write a range as four plain numbers.
struct Range {
  float min_warning, max_warning, min_error, max_error;
};

// The validator points at the local copy, which is fine because both end with this call. The
// report text is dropped and only the status is returned.
Validation_status status_of(float value, const Range &range) {
  float variable = value;
  Valid_float32 number(variable, 0, "x", 2, 0, range.min_warning, range.max_warning, range.min_error, range.max_error,
                       nullptr, nullptr, nullptr);
  std::string line;
  return number.validate(line, false);
}

}  // namespace

TEST(Valid_float32, StatusAtInsideAndOutsideTheRanges) {
  const Range both{10, 20, 0, 30};
  // With these markers even -1e30 must be good, although it is less than FLT_MIN: an unset minimum
  // must not be compared as a number.
  const Range none{unset_min, unset_max, unset_min, unset_max};
  const Range errors_only{unset_min, unset_max, -1, 1};
  struct Case {
    float value;
    Range range;
    Validation_status expected;
  };
  // With the range named both, 31 exceeds the warning bound 20 and the error bound 30, and the
  // error wins. NAN compares false with every bound, so it counts as good.
  const std::vector<Case> cases = {
      {15, both, ORVEX::good_status},
      {10, both, ORVEX::good_status},  // at a bound is inside
      {20, both, ORVEX::good_status},
      {9.5f, both, ORVEX::warning_low_status},
      {20.5f, both, ORVEX::warning_high_status},
      {0, both, ORVEX::warning_low_status},  // at min_error, below min_warning
      {30, both, ORVEX::warning_high_status},
      {-5, both, ORVEX::error_low_status},  // a minimum of 0 is a bound
      {31, both, ORVEX::error_high_status},
      {NAN, both, ORVEX::good_status},
      {-1e30f, none, ORVEX::good_status},
      {1e30f, none, ORVEX::good_status},
      {1, errors_only, ORVEX::good_status},
      {-1.5f, errors_only, ORVEX::error_low_status},
      {1.5f, errors_only, ORVEX::error_high_status},
  };
  for (const Case &c : cases) EXPECT_EQ(status_of(c.value, c.range), c.expected) << "value " << c.value;
}

TEST(Valid_float32, ConstructsReadyAndKeepsTheLatestStatus) {
  float variable = 50;
  Valid_float32 number(variable, 0, "x", 0, 1, unset_min, unset_max, 0, 100, nullptr, nullptr, nullptr);
  EXPECT_EQ(number.get_status(), ORVEX::ready_status);
  std::string line;
  number.validate(line, false);
  EXPECT_EQ(number.get_status(), ORVEX::good_status);
  // The object is not told of the change. The next validate reads 150 through its pointer, finds
  // it above 100 and replaces the kept good_status.
  variable = 150;
  number.validate(line, false);
  EXPECT_EQ(number.get_status(), ORVEX::error_high_status);
}

TEST(Valid_float32, WritesPlainReportLines) {
  float variable = 0.2f;
  Valid_float32 number(variable, 0, "awc", 2, 0.2f, 0.1f, 0.3f, unset_min, unset_max, "m/m", "Available water", "hint");
  // The text already in the buffer must survive, which shows that validate appends.
  std::string line = "> ";
  EXPECT_EQ(number.validate(line, false), ORVEX::good_status);
  EXPECT_EQ(line, "> Validating:Available water hint = 0.20 m/m:Valid\n");

  // 0.35 is above the warning maximum 0.30 and no error bound is set, hence "should" and not
  // "must". The message ends its own line, so the closing colon lands on a line by itself.
  variable = 0.35f;
  line.clear();
  EXPECT_EQ(number.validate(line, false), ORVEX::warning_high_status);
  EXPECT_EQ(line,
            "Validating:Available water hint = 0.35 m/m\n"
            " = 0.35 m/m is not a reasonable value, \n"
            "should range from 0.10 - 0.30\n"
            ":\n");

  // With null descriptions two spaces remain before the equals sign: the separator between the
  // descriptions and the one that starts " = ". The null units label adds nothing after the value.
  float bare = 3;
  Valid_float32 no_texts(bare, 0, "k", 1, 0, unset_min, unset_max, unset_min, unset_max, nullptr, nullptr, nullptr);
  line.clear();
  no_texts.validate(line, false);
  EXPECT_EQ(line, "Validating:  = 3.0:Valid\n");
}

TEST(Valid_float32, WritesHtmlReportRows) {
  float variable = 0.2f;
  Valid_float32 number(variable, 0, "awc", 2, 0.2f, 0.1f, 0.3f, unset_min, unset_max, "m/m", "Available water", "hint");
  std::string row;
  number.validate(row, true);
  // Unset bounds still get their cells: at two decimals FLT_MIN prints as 0.00 and FLT_MAX prints
  // all its digits.
  EXPECT_EQ(row,
            "<TR><TD>Available water<BR>hint<TD BGCOLOR=\"lightgreen\">0.20<TD> m/m"
            "<TD BGCOLOR=YELLOW>0.10<TD BGCOLOR=YELLOW>0.30<TD BGCOLOR=RED>0.00"
            "<TD  BGCOLOR=RED>340282346638528859811704183484516925440.00<TD>Valid\n");

  // 0.05 is below the warning minimum 0.10. The HTML message leaves out the restated value, which
  // has its own cell, and the row ends with two line ends: the message's and the row's.
  variable = 0.05f;
  row.clear();
  EXPECT_EQ(number.validate(row, true), ORVEX::warning_low_status);
  EXPECT_EQ(row,
            "<TR><TD>Available water<BR>hint<TD BGCOLOR=\"YELLOW\">0.05<TD> m/m"
            "<TD BGCOLOR=YELLOW>0.10<TD BGCOLOR=YELLOW>0.30<TD BGCOLOR=RED>0.00"
            "<TD  BGCOLOR=RED>340282346638528859811704183484516925440.00<TD>"
            "should range from 0.10 - 0.30\n\n");
}

TEST(Valid_float32, RangeMessageNamesTheSetBounds) {
  struct Case {
    float value;
    Range range;
    const char *message;
  };
  // Each wording depends on which bounds of the violated level are set. In the fourth case -5 is
  // below both -1 and -2; the error pair is used, and as its maximum is unset the text names only
  // -2.
  const std::vector<Case> cases = {
      {-5, {unset_min, unset_max, 0, 100}, "must range from 0 - 100\n"},
      {150, {unset_min, unset_max, 0, 100}, "must range from 0 - 100\n"},
      {-5, {-1, 1, -2, 2}, "must range from -2 - 2\n"},  // error beats warning
      {-5, {-1, unset_max, -2, unset_max}, "must be greater than -2\n"},
      {-5, {-1, unset_max, unset_min, unset_max}, "should be greater than -1\n"},
      {5, {unset_min, 1, unset_min, unset_max}, "should be less than 1\n"},
      {5, {unset_min, unset_max, unset_min, 2}, "must be less than 2\n"},
  };
  for (const Case &c : cases) {
    float variable = c.value;
    Valid_float32 number(variable, 0, "x", 0, 0, c.range.min_warning, c.range.max_warning, c.range.min_error,
                         c.range.max_error, nullptr, nullptr, nullptr);
    std::string row;
    number.validate(row, true);
    // Including the cell's opening tag proves that the message is the whole content of the last
    // cell, with nothing before it. The final line end is the row's own.
    const std::string tail = std::string("<TD>") + c.message + "\n";
    EXPECT_TRUE(row.ends_with(tail)) << row;
  }
}

TEST(Valid_number, ComposeRangeMessageNamesTheKeyInPlainText) {
  float variable = 0;
  Valid_float32 number(variable, 0, "x", 1, 0, unset_min, unset_max, unset_min, unset_max, nullptr, nullptr, nullptr);
  std::string message;
  // The object has no units label, so the "kg" in the result must come from the argument, while
  // the single decimal comes from the object. The caption and hint must not appear.
  number.compose_range_message(message, false, true, 0, 10, 12, "kg", "caption", "hint", "mass");
  EXPECT_EQ(message, " (mass)\n = 12.0 kg is not a reasonable value, \nmust range from 0.0 - 10.0\n");
  message.clear();
  number.compose_range_message(message, true, false, 0, 10, 12, "kg", "caption", "hint", "mass");
  EXPECT_EQ(message, "should range from 0.0 - 10.0\n");
}

TEST(Valid_int16, WritesWholeNumbersAndIsUnitless) {
  int16_t variable = 7;
  Valid_int16 number(variable, "days", 5, 1, 10, 0, 365, "d", "Duration", nullptr);
  EXPECT_EQ(number.ref_units_code().get(), 0u);
  EXPECT_EQ(number.get_alt_units_codes(), nullptr);
  EXPECT_EQ(number.get_value_c_str(), "7");
  std::string line;
  EXPECT_EQ(number.validate(line, false), ORVEX::good_status);
  EXPECT_EQ(line, "Validating:Duration  = 7 d:Valid\n");
  // -3 is below the warning minimum 1 and the error minimum 0, so the error is reported with the
  // range 0 - 365.
  variable = -3;
  line.clear();
  EXPECT_EQ(number.validate(line, true), ORVEX::error_low_status);
  EXPECT_EQ(line,
            "<TR><TD>Duration<BR><TD BGCOLOR=\"RED\">-3<TD> d<TD BGCOLOR=YELLOW>1<TD BGCOLOR=YELLOW>10"
            "<TD BGCOLOR=RED>0<TD  BGCOLOR=RED>365<TD>must range from 0 - 365\n\n");
}

TEST(Valid_number, LogLinesAndKeys) {
  float variable = 0.25f;
  Valid_float32 number(variable, 0x0018, "awc", 2, 0, unset_min, unset_max, unset_min, unset_max, "m/m",
                       "Available water", nullptr);
  EXPECT_EQ(number.ref_units_code().get(), 0x0018u);
  EXPECT_EQ(number.ref_shown_units_code().get(), 0x0018u);
  // Unlike validate, log_cstr must discard this earlier text.
  std::string log = "previous text";
  EXPECT_EQ(number.log_cstr(log), "awc=0.25 Available water \nawc_units=m/m\n");
  number.set_key("awc2");
  EXPECT_EQ(number.get_key(), "awc2");
  number.set_key(nullptr);
  EXPECT_EQ(number.get_key(), "");
  int16_t count = 3;
  // A null key, null descriptions and a null units label must leave only the fixed punctuation and
  // spaces. The bounds of 0 play no part, since logging does not validate.
  Valid_int16 unlabelled(count, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(unlabelled.log_cstr(log), "=3  \n_units=\n");
}
