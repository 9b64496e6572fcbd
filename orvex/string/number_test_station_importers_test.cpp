// The number test of the station importers' library build beside the newest.

#include <gtest/gtest.h>

#include "orvex/string/string_conversion.h"

// The two rules part on three texts: "1-2" passes only the older one, "2.5E-4" and "1.5x" only the
// newest. "12 x" passes both although "x12" fails both.
TEST(station_importers_number_test, OnlyLettersFailUnlessABlankFollowsADigit) {
  struct Case {
    const char *text;
    bool older, newest;
  } cases[] = {
      {"12.5", true, true}, {"12 x", true, true},    {"x12", false, false}, {"", true, true},     {"1e3", false, false},
      {"1-2", true, false}, {"2.5E-4", false, true}, {"-3", true, true},    {"5 kg", true, true}, {"1.5x", false, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(is_number(c.text, Number_test::station_importers), c.older) << c.text;
    EXPECT_EQ(is_number(c.text, Number_test::newest), c.newest) << c.text;
    // The form taking a decimal point must agree with the newest rule.
    EXPECT_EQ(is_number(c.text, '.'), c.newest) << c.text;
  }
}
