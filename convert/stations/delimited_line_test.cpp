/*
 * Runs a table of lines through the splitter and compares whole field lists, so a surplus empty
 * field fails too.
 */
#include "convert/stations/delimited_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(split_delimited_line, KeepsQuotedCommasEmptyFieldsAndDoubledQuotes) {
  struct Case {
    std::string line;
    bool blanks;
    std::vector<std::string> fields;
  };
  // An empty line has no fields at all, and a quote that is never closed takes the rest of the
  // line, commas included.
  const std::vector<Case> cases{
      {"a,b,c", false, {"a", "b", "c"}},
      {"a,,c", false, {"a", "", "c"}},
      {"a,b,", false, {"a", "b"}},
      {"\"x, y\",2", false, {"x, y", "2"}},
      {"\"say \"\"hi\"\"\",z", false, {"say \"hi\"", "z"}},
      {" a b ,c", false, {" a b ", "c"}},
      {"a b,c", true, {"a", "b", "c"}},
      {"\"a b\" c", true, {"a b", "c"}},
      {"", false, {}},
      {"\"unclosed,field", false, {"unclosed,field"}},
  };
  for (const Case &c : cases) EXPECT_EQ(ZEB::split_delimited_line(c.line, c.blanks), c.fields) << c.line;
}

}  // namespace
