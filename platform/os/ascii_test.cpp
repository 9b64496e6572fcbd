/*
 * Runs the platform layer's ASCII functions over all 256 byte values, with the C library's answers
 * as the reference below 128, then tries three strings with known results.
 */
#include "platform/os/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/os/testdata/ascii_blank_sets.h"

namespace {

// Every byte against <cctype> in the "C" locale; no case above 127.
TEST(platform_ascii, EveryByteAgreesWithTheCLocale) {
  // The <cctype> answers depend on the locale, so it is fixed before they are compared.
  std::setlocale(LC_CTYPE, "C");
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool ascii_byte = byte < 128;
    SCOPED_TRACE(byte);
    EXPECT_EQ(platform::ascii::is_alpha(c), ascii_byte && std::isalpha(byte) != 0);
    EXPECT_EQ(platform::ascii::is_digit(c), ascii_byte && std::isdigit(byte) != 0);
    EXPECT_EQ(platform::ascii::is_space(c), ascii_byte && std::isspace(byte) != 0);
    EXPECT_EQ(platform::ascii::to_lower(c), ascii_byte ? static_cast<char>(std::tolower(byte)) : c);
    EXPECT_EQ(platform::ascii::to_upper(c), ascii_byte ? static_cast<char>(std::toupper(byte)) : c);
    const std::string one(1, c);
    const std::string encoded = platform::ascii::percent_encode(one);
    if (ascii_byte && (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')) {
      EXPECT_EQ(encoded, one);
    } else {
      // A percent sign, two digits and the terminating null: byte 10 gives "%0A".
      char expected[4];
      std::snprintf(expected, sizeof expected, "%%%02X", byte);
      EXPECT_EQ(encoded, expected);
    }
    // Byte 0 must come back too: the string one carries its length.
    EXPECT_EQ(platform::ascii::percent_decode(encoded), one);
    test_support::expect_trims_by_blank_sets(byte, platform::ascii::trimmed, platform::ascii::trimmed_end);
  }
  EXPECT_TRUE(platform::ascii::equal_ignoring_case("A.EXE", "a.exe"));
  // Lower-case digits decode as well, "%2f" to a slash; "zz" are no digits and "%4" is one short,
  // so both stay.
  EXPECT_EQ(platform::ascii::percent_decode("%2f%zz%4"), "/%zz%4");
  EXPECT_EQ(platform::ascii::trimmed("\n desktop.entry\r\n", " \t\r\n"), "desktop.entry");
}

}  // namespace
