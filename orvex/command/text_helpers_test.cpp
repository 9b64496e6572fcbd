#include "orvex/command/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(trim, ModesAndTextsOfTheCharacterOnly) {
  struct Case {
    std::string text;
    uint8_t mode;
    char character;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"  a b  ", 2, ' ', "a b"},
      {"  a b  ", 0, ' ', "a b  "},
      {"  a b  ", 1, ' ', "  a b"},
      {"   ", 0, ' ', ""},
      {"   ", 1, ' ', ""},
      {"   ", 2, ' ', ""},
      {"x", 1, 'x', ""},
      {"\tab\t", 2, '\t', "ab"},
      {"abc\r\r", 1, '\r', "abc"},
      {"  a  ", 3, ' ', "  a  "},
      {"", 2, ' ', ""},
  };
  for (const auto &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ORVEX::trim(text, c.mode, c.character), c.expected) << "'" << c.text << "' " << int(c.mode);
    std::wstring wide(c.text.begin(), c.text.end());
    EXPECT_EQ(ORVEX::trim_wide(wide, c.mode, static_cast<wchar_t>(c.character)),
              std::wstring(c.expected.begin(), c.expected.end()));
  }
}

TEST(append_quoted, DoublesQuotesAndAppendsOnRequest) {
  std::string text = "old";
  EXPECT_EQ(ORVEX::append_quoted(text, "\"", false), "\"\"\"\"");
  EXPECT_EQ(ORVEX::append_quoted(text, "a,b", true), "\"\"\"\"\"a,b\"");
  EXPECT_EQ(ORVEX::append_quoted(text, "", false), "\"\"");
}

TEST(append_nat32, RadixWidthAndFill) {
  std::string text;
  EXPECT_EQ(ORVEX::append_nat32(255, text, 16, 4, '0'), "00FF");
  text.clear();
  EXPECT_EQ(ORVEX::append_nat32(0, text, 10, 0, '0'), "0");
  text = "n=";
  EXPECT_EQ(ORVEX::append_nat32(123456, text, 10, 3, ' '), "n=123456");
  text.clear();
  EXPECT_EQ(ORVEX::append_nat32(35, text, 36, 3, ' '), "  Z");
  text.clear();
  EXPECT_EQ(ORVEX::append_int16(-5, text, 10, 4, '0'), "-005");
}

TEST(split_words, WordsAreBetweenBlanksAndTabs) {
  const struct {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {" \t \t", {}},
      {"export", {"export"}},
      {"export\t", {"export"}},
      {"\t-v\t\t--depth=3  -q ", {"-v", "--depth=3", "-q"}},
      {"a b\tc", {"a", "b", "c"}},
      {"key=a,b \"two words\"", {"key=a,b", "\"two", "words\""}},
      {"x\r", {"x\r"}},
  };
  for (const auto &c : cases) EXPECT_EQ(ORVEX::split_words(c.line), c.words) << "'" << c.line << "'";
}

TEST(cstr_to_float64, LeadingNumberOrZero) {
  EXPECT_DOUBLE_EQ(ORVEX::cstr_to_float64("12.5km"), 12.5);
  EXPECT_DOUBLE_EQ(ORVEX::cstr_to_float64(" -0.25"), -0.25);
  EXPECT_DOUBLE_EQ(ORVEX::cstr_to_float64("abc"), 0.0);
  EXPECT_DOUBLE_EQ(ORVEX::cstr_to_float64(nullptr), 0.0);
}

TEST(take_option_word, LettersAreAGroupOnlyAfterOneDash) {
  struct Case {
    std::string word;
    bool taken;
    std::vector<std::string> offered;
  } cases[] = {
      {"--help", true, {"help"}},
      {"-vq", true, {"vq", "v", "q"}},
      // An unknown long option offers none of its letters ("h" would be help).
      {"--hv", false, {"hv"}},
      // Every letter is offered, even after one is refused.
      {"-xv", false, {"xv", "x", "v"}},
      {"-", true, {""}},
      {"--", true, {""}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> offered;
    const bool taken = ORVEX::take_option_word(c.word, [&offered](const std::string &name) {
      offered.push_back(name);
      return name == "help" || name == "v" || name == "q" || name.empty();
    });
    EXPECT_EQ(taken, c.taken) << c.word;
    EXPECT_EQ(offered, c.offered) << c.word;
  }
}

}  // namespace
