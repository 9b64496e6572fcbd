// Splitting one delimited line into fields, in comma mode and blank mode.

#include "orvex/tabular/sdf_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/container/item_string.h"
#include "orvex/parameters/item_walk.h"

namespace {

// Collects the fields in list order. Each item gets a fresh string, because append_to_string adds
// to what is already there.
std::vector<std::string> fields(const char *text, bool blank_mode) {
  ORVEX::SDF_List list(text, blank_mode);
  std::vector<std::string> result;
  ORVEX::for_each_item(list, [&](ORVEX::Item *item) {
    std::string text_of;
    result.push_back(item->append_to_string(text_of));
  });
  return result;
}

using Fields = std::vector<std::string>;

TEST(SDF_List, SplitsAsTheFieldRulesSay) {
  // A line marked either must split the same way in both modes.
  enum Mode { comma, blank, either };
  struct Case {
    const char *text;
    Mode mode;
    Fields want;
  } cases[] = {
      {"a,,b", comma, {"a", "", "b"}},
      {",a", comma, {"", "a"}},
      {"a,", comma, {"a"}},
      {"a b,c", comma, {"a b", "c"}},
      {"a, b", comma, {"a", " b"}},
      {"a, ,b", comma, {"a", "", "b"}},
      {"\"x\" ,y", comma, {"x", "", "y"}},
      {"Mean flow", blank, {"Mean", "flow"}},
      {"a  b", blank, {"a", " b"}},
      {"\"x\" \"y\"", blank, {"x", " y"}},
      {"\"\"", either, {""}},
      {"\"\"\"\"", either, {"\""}},
      {"ab\"cd\"", either, {"abcd"}},
      {"a\"\"b", comma, {"a", "b"}},
      // Edge cases: nothing, blanks only, quoted separators, tabs, an open quote.
      {"", either, {}},
      {"   ", either, {"   "}},
      {"\"a, b\",c", either, {"a, b", "c"}},
      {"a\tb", either, {"a\tb"}},
      {"\ta b", comma, {"\ta b"}},
      {"x,\"open, quote", either, {"x", "open, quote"}},
      {"x,\"", either, {"x"}},
      {"last line\n", blank, {"last", "line\n"}},
  };
  // In "a  b" the first blank ends "a" and the second, with no field started, is gathered into "
  // b". In "\"x\" ,y" the closing quote ends x, so the comma after the blank adds an empty field
  // and drops the blank. A final comma adds nothing: "a," gives one field.
  for (const Case &c : cases) {
    for (const bool blank_mode : {false, true}) {
      if ((c.mode == comma && blank_mode) || (c.mode == blank && !blank_mode)) continue;
      EXPECT_EQ(fields(c.text, blank_mode), c.want) << "'" << c.text << "' blank mode " << blank_mode;
    }
  }
}

TEST(SDF_List, NoTextIsAnEmptyListAndTheTextIsKept) {
  ORVEX::SDF_List none(nullptr, true);
  // An empty text gives no fields at all, not one empty field.
  EXPECT_EQ(none.count(), 0u);
  EXPECT_EQ(none.get_text(), "");
  ORVEX::SDF_List kept("a,b", false);
  EXPECT_EQ(kept.get_text(), "a,b");
  EXPECT_EQ(kept.count(), 2u);
}

}  // namespace
