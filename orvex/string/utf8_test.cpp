#include "orvex/string/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every single byte: ASCII stays, any other byte alone is no UTF-8 and
// becomes its Latin-1 character, which Python decodes back to the byte.
TEST(as_utf8, EveryLoneByteBecomesItsLatin1Character) {
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::string expected =
        value < 0x80 ? byte
                     : std::string{static_cast<char>(0xC0 | (value >> 6)), static_cast<char>(0x80 | (value & 0x3F))};
    EXPECT_EQ(ORVEX::as_utf8(byte), expected) << value;
  }
}

TEST(as_utf8, ValidSequencesStayAndMixedTextIsMended) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"m\xB2/m\xB2", "m\xC2\xB2/m\xC2\xB2"},
      {"m\xC2\xB2 and \xB0"
       "C",
       "m\xC2\xB2 and \xC2\xB0"
       "C"},
      {"\xE2\x82\xAC \xF0\x9F\x8C\xB1", "\xE2\x82\xAC \xF0\x9F\x8C\xB1"},  // euro sign, seedling
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                    // an overlong slash is no UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},                        // nor is a surrogate
      {"\xE2\x82", "\xC3\xA2\xC2\x82"},                                    // a sequence cut short
      {"", ""},
  };
  for (const Case &test : cases) EXPECT_EQ(ORVEX::as_utf8(test.text), test.expected) << test.text;
}

}  // namespace
