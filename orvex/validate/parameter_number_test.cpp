/*
 * Checks how a number parameter binds its variable, parses and prints it, and reports it against
 * warning and error ranges. The records at the top are shared by the tests and outlive the
 * parameters, which keep pointers to them. The report tests compare whole strings, including
 * spaces and line ends, so a change to the layout in range_report.cpp or validate_value shows up
 * here.
 */
#include "orvex/validate/parameter_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using ORVEX::Parameter_format;
using ORVEX::Parameter_number;
using ORVEX::Parameter_properties_literal;
using ORVEX::Parameter_range;

namespace {

// FLT_MIN and FLT_MAX mark a bound as not set. FLT_MIN is the smallest positive normal float, not
// the most negative one, so -1e30 passes no_range only because the check is skipped.
constexpr float unset_min = FLT_MIN;
constexpr float unset_max = FLT_MAX;

const Parameter_properties_literal field_capacity{"FC", "", "Field capacity", nullptr, nullptr, 0x0018, "m/m"};
// The order is warning minimum, warning maximum, error minimum, error maximum. The warning range
// lies inside the error range, so a value can break the first without the second.
const Parameter_range field_capacity_range{0.1f, 0.5f, 0.05f, 0.6f};
// The second number is the precision and the third the radix.
const Parameter_format two_decimals{10, 2, 10};

const Parameter_properties_literal depth{"depth", "", "Depth", nullptr, nullptr, 0x2000, "m"};
// Null caption and null units caption exercise the branches that leave those texts out.
const Parameter_properties_literal bare{"bare", "", nullptr, nullptr, nullptr, 0, nullptr};
const Parameter_range no_range{unset_min, unset_max, unset_min, unset_max};

}  // namespace

TEST(Parameter_number, ConstructionBindsTheVariableAndKeepsItsDefault) {
  int16_t days = 7;
  Parameter_number parameter(days, bare, no_range, ORVEX::int16_parameter_format);
  days = 9;
  EXPECT_EQ(parameter.get_default_value(), 7.0);
  EXPECT_EQ(parameter.get_value_as_float64(), 9.0);
  EXPECT_EQ(parameter.get_value_type(), 5u);
  // Before the first validation the status is 1, a value validate_value does not store, so a
  // parameter not yet checked can be told apart.
  EXPECT_EQ(parameter.get_validation_status(), 1);
  EXPECT_STREQ(parameter.get_key(), "bare");
  EXPECT_TRUE(parameter.is_key(std::string("bare")));
  // A mere prefix of the key is no match.
  EXPECT_FALSE(parameter.is_key(std::string("bar")));

  float metres = 1.5f;
  Parameter_number real(metres, depth, no_range, ORVEX::float32_parameter_format);
  EXPECT_EQ(real.get_value_type(), 7u);
  EXPECT_EQ(real.ref_units().get(), 0x2000u);
}

TEST(Parameter_number, SetsTheValueFromTextThroughEitherBase) {
  int16_t days = 0;
  Parameter_number integer(days, bare, no_range, ORVEX::int16_parameter_format);
  // Text with a fraction is cut towards zero for an int16 variable: 12.7 gives 12, and -4.2 below
  // gives -4, where rounding down would give -5.
  EXPECT_TRUE(integer.set_value_str("12.7"));
  EXPECT_EQ(days, 12);
  ORVEX::Number_keyed &keyed = integer;
  EXPECT_TRUE(keyed.set_str("-4.2"));
  EXPECT_EQ(days, -4);
  EXPECT_TRUE(integer.set_value_str(std::string("3")));
  EXPECT_EQ(days, 3);
  EXPECT_FALSE(integer.set_value_str(nullptr));

  float metres = 0;
  Parameter_number real(metres, depth, no_range, ORVEX::float32_parameter_format);
  EXPECT_TRUE(real.set_value_str("12.7"));
  EXPECT_EQ(metres, 12.7f);
}

TEST(Parameter_number, AppendsAssignmentsAndLines) {
  float metres = 1.5f;
  Parameter_number real(metres, depth, no_range, two_decimals);
  std::string text;
  EXPECT_STREQ(real.append_assignment_to(text), "depth=1.50 m");
  text.clear();
  EXPECT_STREQ(real.append_line_to(text), "depth=1.50 m \ndepth_units=m\n");

  int16_t days = 12;
  // Radix 16 prints the 12 as C.
  const Parameter_format hexadecimal{10, 0, 16};
  Parameter_number integer(days, bare, no_range, hexadecimal);
  text.clear();
  EXPECT_STREQ(integer.append_assignment_to(text), "bare=C");
  text.clear();
  // With no units caption the separating spaces remain, so two of them stand before the line end.
  EXPECT_STREQ(integer.append_line_to(text), "bare=C  \nbare_units=\n");
}

TEST(Parameter_number, StatusAtInsideAndOutsideTheRanges) {
  const Parameter_range both{10, 20, 0, 30};
  const Parameter_range warnings_only{10, 20, unset_min, unset_max};
  struct Case {
    float value;
    const Parameter_range *range;
    int32_t expected;
  };
  // Comparisons are strict, so 10 and 20 are inside, and 0 and 30, right on the error limits, only
  // reach the warnings 20 and 21. NAN compares false with any bound and so ends as 0.
  const std::vector<Case> cases = {
      {15, &both, 0},
      {10, &both, 0},
      {20, &both, 0},
      {9.5f, &both, 20},
      {20.5f, &both, 21},
      {0, &both, 20},
      {30, &both, 21},
      {-5, &both, 26},
      {31, &both, 27},
      {NAN, &both, 0},
      {-1e30f, &no_range, 0},
      {1e30f, &no_range, 0},
      {-1e30f, &warnings_only, 20},
      {1e30f, &warnings_only, 21},
  };
  for (const Case &c : cases) {
    // The constructor binds a modifiable float, so the value is copied out of the const case.
    float value = c.value;
    Parameter_number parameter(value, bare, *c.range, two_decimals);
    std::string line;
    EXPECT_EQ(parameter.describe(line, false), c.expected) << "value " << c.value;
    EXPECT_EQ(parameter.get_validation_status(), c.expected);
  }
}

TEST(Parameter_number, DescribesAsHtmlRow) {
  float value = 0.55f;
  Parameter_number parameter(value, field_capacity, field_capacity_range, two_decimals);
  std::string row;
  // 0.55 is above the warning maximum 0.5 but below the error maximum 0.6, hence 21 and a yellow
  // cell. Of the two line ends closing the row, one belongs to the message and one to the report.
  EXPECT_EQ(parameter.describe(row, true), 21);
  EXPECT_EQ(row,
            "<TR><TD>Field capacity<BR><TD BGCOLOR=\"YELLOW\">0.55<TD> m/m"
            "<TD BGCOLOR=YELLOW>0.10<TD BGCOLOR=YELLOW>0.50<TD BGCOLOR=RED>0.05"
            "<TD  BGCOLOR=RED>0.60<TD>should range from 0.10 - 0.50\n\n");

  // The parameter is not rebuilt: it reads the new value through its binding.
  value = 0.3f;
  row.clear();
  EXPECT_EQ(parameter.describe(row, true), 0);
  EXPECT_EQ(row,
            "<TR><TD>Field capacity<BR><TD BGCOLOR=\"limegreen\">0.30<TD> m/m"
            "<TD BGCOLOR=YELLOW>0.10<TD BGCOLOR=YELLOW>0.50<TD BGCOLOR=RED>0.05"
            "<TD  BGCOLOR=RED>0.60<TD>Valid\n");

  // Unset bounds still fill their cells. At two decimals FLT_MIN prints as 0.00, while FLT_MAX is
  // written out in full.
  float any = -3;
  Parameter_number unranged(any, bare, no_range, two_decimals);
  row.clear();
  EXPECT_EQ(unranged.describe(row, true), 0);
  EXPECT_EQ(row,
            "<TR><TD><BR><TD BGCOLOR=\"limegreen\">-3.00<TD><TD BGCOLOR=YELLOW>0.00"
            "<TD BGCOLOR=YELLOW>340282346638528859811704183484516925440.00<TD BGCOLOR=RED>0.00"
            "<TD  BGCOLOR=RED>340282346638528859811704183484516925440.00<TD>Valid\n");
}

TEST(Parameter_number, DescribesAsPlainLine) {
  float value = 0.55f;
  Parameter_number parameter(value, field_capacity, field_capacity_range, two_decimals);
  std::string line;
  parameter.describe(line, false);
  EXPECT_EQ(line,
            "Field capacity  = 0.55 m/m\n"
            " = 0.55 m/m is not a reasonable value, \n"
            "should range from 0.10 - 0.50\n"
            ":\n");
  // 0.7 exceeds both maxima, 0.5 and 0.6. The error check comes last, so the status is 27 and the
  // text says must, with the error limits.
  value = 0.7f;
  line.clear();
  EXPECT_EQ(parameter.describe(line, false), 27);
  EXPECT_EQ(line,
            "Field capacity  = 0.70 m/m\n"
            " = 0.70 m/m is not a reasonable value, \n"
            "must range from 0.05 - 0.60\n"
            ":\n");
  // In a plain line the valid text follows the units without a space.
  value = 0.3f;
  line.clear();
  parameter.describe(line, false);
  EXPECT_EQ(line, "Field capacity  = 0.30 m/mValid:\n");
}

TEST(Parameter_number, RangeMessageNamesTheSetBounds) {
  struct Case {
    float value;
    Parameter_range range;
    const char *message;
  };
  // An error is worded with must and a warning with should. In the last case -1 is below both
  // minima, 0.5 and 0.25, and the message names only the error minimum.
  const std::vector<Case> cases = {
      {-5, {unset_min, unset_max, 0, 100}, "must range from 0.00 - 100.00\n"},
      {-5, {0, unset_max, unset_min, unset_max}, "should be greater than 0.00\n"},
      {0.7f, {unset_min, 0.5f, unset_min, unset_max}, "should be less than 0.50\n"},
      {0.7f, {0.1f, 0.5f, unset_min, unset_max}, "should range from 0.10 - 0.50\n"},
      {-1, {unset_min, unset_max, 0.25f, unset_max}, "must be greater than 0.25\n"},
      {-1, {0.5f, unset_max, 0.25f, unset_max}, "must be greater than 0.25\n"},
  };
  for (const Case &c : cases) {
    float value = c.value;
    Parameter_number parameter(value, bare, c.range, two_decimals);
    std::string row;
    parameter.describe(row, true);
    // The message cell closes the row, so matching the end covers the whole message plus the line
    // end that validate_value adds.
    const std::string tail = std::string("<TD>") + c.message + "\n";
    EXPECT_TRUE(row.ends_with(tail)) << row;
  }
}
