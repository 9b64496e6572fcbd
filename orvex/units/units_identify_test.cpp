/*
 * Checks that UTF-8, ASCII and Windows-1252 spellings of one unit read to the same code.
 */
#include "orvex/units/units_identify.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

TEST(U_identify_units_code, ReadsUtf8AndAsciiSpellingsAsTheLatin1Labels) {
  // In 0x16803000 the low half 0x3000 is the cubic meter, the high half 0x1600, the second, with
  // divisor bit 0x0080.
  const std::pair<std::string_view, ORVEX::Units_code> cases[] = {
      {"\xB0"
       "C",
       0x0100},
      {"\xC2\xB0"
       "C",
       0x0100},  // UTF-8, as editors save it
      {"degC", 0x0100},
      {"deg C", 0x0100},
      {"\xC2\xB0"
       "F",
       0x8100},
      {"degF", 0x8100},
      {"m\xC2\xB2", 0x2800},  // a special label, as written
      {"m\xC2\xB3/sec", 0x16803000},
      {"m\xB3/sec", 0x16803000},
  };
  for (const auto &[label, code] : cases) EXPECT_EQ(U_identify_units_code(label), code) << label;
}
