/*
 * Checks the ASCII helpers in two ways: each of the 256 byte values against the C library, then
 * whole texts with expected results. The first test also encodes and decodes each byte, so that
 * percent_encode and percent_decode are shown to undo each other.
 */
#include "orvex/string/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/os/testdata/ascii_blank_sets.h"

namespace {

namespace ascii = ORVEX::ascii;

// Every byte against <cctype> in the "C" locale, where the classes are the
// ASCII ones; above 127 every class is false and the case stays.
TEST(ascii, EveryByteAgreesWithTheCLocale) {
  // The C library's classes depend on the locale, so it is fixed before they serve as reference.
  std::setlocale(LC_CTYPE, "C");
  for (int byte = 0; byte < 256; ++byte) {
    // char may be signed, which makes bytes above 127 negative. The <cctype> functions need 0 to
    // 255 and therefore get `byte`, not `c`.
    const char c = static_cast<char>(byte);
    const bool ascii_byte = byte < 128;
    SCOPED_TRACE(byte);
    EXPECT_EQ(ascii::is_upper(c), ascii_byte && std::isupper(byte) != 0);
    EXPECT_EQ(ascii::is_lower(c), ascii_byte && std::islower(byte) != 0);
    EXPECT_EQ(ascii::is_alpha(c), ascii_byte && std::isalpha(byte) != 0);
    EXPECT_EQ(ascii::is_digit(c), ascii_byte && std::isdigit(byte) != 0);
    EXPECT_EQ(ascii::is_alnum(c), ascii_byte && std::isalnum(byte) != 0);
    EXPECT_EQ(ascii::is_hex_digit(c), ascii_byte && std::isxdigit(byte) != 0);
    EXPECT_EQ(ascii::is_space(c), ascii_byte && std::isspace(byte) != 0);
    EXPECT_EQ(ascii::to_lower(c), ascii_byte ? static_cast<char>(std::tolower(byte)) : c);
    EXPECT_EQ(ascii::to_upper(c), ascii_byte ? static_cast<char>(std::toupper(byte)) : c);
    // Stays -1 for a byte that is no hexadecimal digit, the value hex_digit_value must return
    // there.
    int value = -1;
    if (ascii_byte && std::isxdigit(byte)) std::sscanf(std::string(1, c).c_str(), "%x", &value);
    EXPECT_EQ(ascii::hex_digit_value(c), value);
    EXPECT_EQ(ascii::is_unreserved(c),
              ascii_byte && (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~'));

    // Percent-encoding: a byte is kept or becomes %XX, and decodes back.
    const std::string one(1, c);
    const std::string encoded = ascii::percent_encode(one);
    if (ascii::is_unreserved(c)) {
      EXPECT_EQ(encoded, one);
    } else {
      // Room for the percent sign, two digits and the terminating NUL.
      char expected[4];
      std::snprintf(expected, sizeof expected, "%%%02X", byte);
      EXPECT_EQ(encoded, expected);
    }
    EXPECT_EQ(ascii::percent_decode(encoded), one);
    EXPECT_EQ(ascii::equal_ignoring_case(one, std::string(1, ascii::to_upper(c))), true);
    test_support::expect_trims_by_blank_sets(byte, ascii::trimmed, ascii::trimmed_end);
  }
}

TEST(ascii, TextsFoldCompareAndEncode) {
  EXPECT_EQ(ascii::to_lower("Hello, W\xC3\x96rld"), "hello, w\xC3\x96rld");
  // The literal is split because "\xB0c" would read the c as a further digit of the escape.
  EXPECT_EQ(ascii::to_upper("mm/Day \xB0"
                            "c"),
            "MM/DAY \xB0"
            "C");
  EXPECT_TRUE(ascii::equal_ignoring_case("Station.DBF", "station.dbf"));
  EXPECT_FALSE(ascii::equal_ignoring_case("\xC4", "\xE4"));  // no case above 127
  EXPECT_FALSE(ascii::equal_ignoring_case("ab", "abc"));
  // The slash is kept because it is named in the second argument; the blank becomes %20.
  EXPECT_EQ(ascii::percent_encode("/a b/c~d", "/"), "/a%20b/c~d");
  // Lower-case digits decode too, while "%zz" and the cut-off "%4" stay as they are.
  EXPECT_EQ(ascii::percent_decode("a%20b%2fc%zz%4"), "a b/c%zz%4");
  EXPECT_EQ(ascii::percent_decode("%"), "%");
  EXPECT_EQ(ascii::trimmed(" \t a b\t "), "a b");  // blanks inside stay
  EXPECT_EQ(ascii::trimmed(" a\r"), "a\r");        // the default set is blank and tab
  // The line end goes, but the leading blank stays although it is in the set.
  EXPECT_EQ(ascii::trimmed_end(" a \r\n", " \r\n"), " a");
  EXPECT_EQ(ascii::trimmed("", " "), "");
  EXPECT_EQ(ascii::trimmed(" a ", ""), " a ");
}

}  // namespace
