#pragma once
// The blank sets the tree trims with (blank; blank and tab; and carriage
// return; and line feed), each with its members told by <cctype> in the "C"
// locale, for the exhaustive tests of both ASCII headers.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

struct Blank_set {
  std::string_view blanks;
  bool (*holds)(int byte);
};

inline const Blank_set blank_sets[] = {
    {" ", [](int byte) { return byte == ' '; }},
    {" \t", [](int byte) { return std::isblank(byte) != 0; }},
    {" \t\r", [](int byte) { return std::isblank(byte) != 0 || byte == '\r'; }},
    {" \t\r\n", [](int byte) { return std::isspace(byte) != 0 && byte != '\v' && byte != '\f'; }},
};

using Trim = std::string_view (*)(std::string_view text, std::string_view blanks);

// The byte goes at both ends (at the end only for trimmed_end) when the set
// holds it, and stays otherwise; " \t" is the default set.
inline void expect_trims_by_blank_sets(int byte, Trim trimmed, Trim trimmed_end) {
  const std::string one(1, static_cast<char>(byte));
  const std::string padded = one + one + "a" + one, blank = one + one;
  for (const Blank_set &set : blank_sets) {
    SCOPED_TRACE(testing::PrintToString(std::string(set.blanks)));
    const bool holds = set.holds(byte);
    EXPECT_EQ(trimmed(padded, set.blanks), holds ? "a" : padded);
    EXPECT_EQ(trimmed_end(padded, set.blanks), holds ? one + one + "a" : padded);
    EXPECT_EQ(trimmed(blank, set.blanks), holds ? "" : blank);
    EXPECT_EQ(trimmed_end(blank, set.blanks), holds ? "" : blank);
  }
}

}  // namespace test_support
