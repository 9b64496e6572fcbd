/*
 * Runs replace_character over a table of texts, expecting in-place edits and a reference to the
 * same string.
 */
#include "orvex/string/replace_character.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(replace_character, ReplacesRemovesAndDropsEmbeddedNul) {
  struct Case {
    std::string text;
    char from;
    char to;
    std::string expected;
  };
  // The s suffix keeps the characters after the NUL, and "\xB0" stands apart from "C" because the
  // hex escape would absorb that letter.
  const Case cases[] = {
      {"", '\'', ' ', ""},
      {"O'Neil", '\'', ' ', "O Neil"},
      {"plain", '\'', ' ', "plain"},
      {"a-b-c", '-', '\0', "abc"},
      {"same", 'a', 'a', "same"},
      {"x\0y"s, 'q', 'q', "xy"},
      {"\xB0"
       "C\xB0",
       '\xB0', 'd', "dCd"},
  };
  for (const Case &c : cases) {
    std::string text = c.text;
    std::string &result = ORVEX::replace_character(text, c.from, c.to);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

}  // namespace
