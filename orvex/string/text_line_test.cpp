/*
 * Tests of reading text line by line, finding an overlong line, quoting names into a list and
 * splitting a text into lines. They hand short texts to the calls as string streams or strings and
 * compare the pieces with tables of expected ones. The edge cases are the last line without its
 * end, carriage returns, a length exactly at the limit, and lines that cross a read block.
 */
#include "orvex/string/text_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using ORVEX::Line_read;
using ORVEX::read_bounded_line;

// Collects lines until a read gives something other than a line, and leaves that final state in
// last, so a caller can tell the end of the text from a line over the limit.
std::vector<std::string> lines_of(const std::string &text, std::size_t limit, Line_read &last) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  std::string line;
  while ((last = read_bounded_line(stream, line, limit)) == Line_read::line) lines.push_back(line);
  return lines;
}

TEST(read_bounded_line, ReadsLinesAsGetlineDoes) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}}, {"a", {"a"}}, {"a\n", {"a"}}, {"a\r\nb", {"a\r", "b"}}, {"\n\nc\n", {"", "", "c"}},
  };
  for (const auto &c : cases) {
    Line_read last = Line_read::line;
    EXPECT_EQ(lines_of(c.text, 16, last), c.lines) << c.text;
    EXPECT_EQ(last, Line_read::end) << c.text;
  }
}

TEST(read_bounded_line, StopsAtALineLongerThanTheLimit) {
  Line_read last = Line_read::line;
  // The limit itself still passes: "12345" has 5 characters and is kept, "123456" has 6 and ends
  // the reading, so "after" is not reached.
  EXPECT_EQ(lines_of("1234\n12345\n123456\nafter\n", 5, last), (std::vector<std::string>{"1234", "12345"}));
  EXPECT_EQ(last, Line_read::too_long);
  std::istringstream endless(std::string(100000, 'x'));
  std::string line;
  EXPECT_EQ(read_bounded_line(endless, line, 1000), Line_read::too_long);
  // The line holds the first 1000 characters when the limit stops the read, not the whole 100000,
  // and the stream is left failed.
  EXPECT_EQ(line.size(), 1000u);
  EXPECT_TRUE(endless.fail());
}

TEST(first_line_longer_than, NamesTheFirstLineOverTheLimitAndPutsTheStreamBack) {
  const struct {
    std::string text;
    // The number counts from 1, and 0 means that no line is over the limit of 5.
    std::uint64_t line;
  } cases[] = {
      {"", 0},
      {"12345", 0},
      {"123456", 1},
      {"1\n12345\n", 0},
      {"1\n123456\n", 2},
      {"\n\n\n123456", 4},
      {"123456\n1234567", 1},
      {std::string(200000, 'x'), 1},
  };
  for (const auto &c : cases) {
    std::istringstream stream(c.text);
    EXPECT_EQ(ORVEX::first_line_longer_than(stream, 5), c.line) << c.text.substr(0, 20);
    // Put back: the first line reads as before.
    std::string first;
    std::getline(stream, first);
    // Without a line feed find gives npos, and substr then takes the whole text as the first line.
    EXPECT_EQ(first, c.text.substr(0, c.text.find('\n'))) << c.text.substr(0, 20);
  }
}

TEST(first_line_longer_than, CountsALineAcrossTheBlocksItIsReadIn) {
  // Lines that end or pass the limit beyond the first 64 KiB read.
  const std::string first(65000, 'x');
  // The second line starts after 65001 bytes, so 535 of its characters lie in the first 65536 and
  // the rest come later. A count restarted at the block would miss the 70001 characters that pass
  // the limit of 70000 by one.
  const struct {
    std::string text;
    std::uint64_t line;
  } cases[] = {
      {first + "\n" + std::string(70000, 'y') + "\n", 0},
      {first + "\n" + std::string(70001, 'y') + "\n1", 2},
      {std::string(70001, 'x'), 1},
      {std::string(140000, '\n') + std::string(70001, 'x'), 140001},
  };
  for (const auto &c : cases) {
    std::istringstream stream(c.text);
    EXPECT_EQ(ORVEX::first_line_longer_than(stream, 70000), c.line) << c.text.size();
  }
}

}  // namespace

namespace {

TEST(Read_line, LinesOfAnyLengthWithAndWithoutTheirEnd) {
  const std::string long_line(300, 'x');
  struct Case {
    std::string text;
    bool skip;
    std::vector<std::string> lines;
  } cases[] = {
      {long_line + "\nnext", false, {long_line, "next"}},
      {"last without end", false, {"last without end"}},
      {"  \t indented\n\n  b\n", true, {"indented", "", "b"}},
      {"  kept\n", false, {"  kept"}},
  };
  for (const Case &c : cases) {
    std::istringstream stream(c.text);
    std::vector<std::string> lines;
    std::string line;
    // Peeking finds the end of the text before another read is made, so a text ending in a line
    // feed gives no extra empty line.
    while (stream && stream.peek() != std::char_traits<char>::eof()) {
      ORVEX::read_line(stream, line, c.skip);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(Append_quoted, CommaSeparatedQuotedNamesWithInnerQuotesDoubled) {
  std::string list = "old";
  // Without appending, the old content of the list is replaced and no comma is written.
  ORVEX::append_quoted("/data/a.ZEB", list, false);
  EXPECT_EQ(list, "\"/data/a.ZEB\"");
  ORVEX::append_quoted("/data/say \"b\".ZEB", list);
  EXPECT_EQ(list, "\"/data/a.ZEB\",\"/data/say \"\"b\"\".ZEB\"");
  std::string empty;
  // Appending to an empty list writes no leading comma.
  ORVEX::append_quoted("c", empty);
  EXPECT_EQ(empty, "\"c\"");
}

TEST(For_each_text_line, GivesEachLinesTextAndEndWhichTogetherAreTheText) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  const std::vector<Case> cases{
      {"", {}},
      {"a\nb\n", {{"a", "\n"}, {"b", "\n"}}},
      {"a\r\nb", {{"a", "\r\n"}, {"b", ""}}},
      {"a\r\r\n\n", {{"a", "\r\r\n"}, {"", "\n"}}},
      // A carriage return not before a line feed belongs to the text.
      {"a\rb\nc\r", {{"a\rb", "\n"}, {"c\r", ""}}},
      {"\r\n", {{"", "\r\n"}}},
  };
  for (const Case &c : cases) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string joined;
    // Carriage returns directly before the line feed go to the end, however many there are:
    // "a\r\r\n" splits into "a" and "\r\r\n". Joining the pieces shows that no byte is lost or
    // given twice.
    ORVEX::for_each_text_line(c.text, [&](std::string_view text, std::string_view end) {
      lines.emplace_back(text, end);
      joined.append(text).append(end);
    });
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
