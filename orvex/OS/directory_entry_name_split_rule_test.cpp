// The slash-first split rule of entry names.
#include <gtest/gtest.h>

#include <string>

#include "orvex/OS/directory_entry_name.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using Rule = ORVEX::OS::Directory_entry_name_abstract::Split_rule;

// The rule is set before a getter is called, so these rows say nothing about changing it on a name
// that was already read. "x/name." loses its last dot and has an empty extension, while in "x/a.."
// the last dot follows another, so both dots stay in the name.
TEST(Directory_entry_name_concrete, SlashFirstSplitRule) {
  struct Case {
    const wchar_t *full;
    const wchar_t *name;
    const wchar_t *extension;
    const wchar_t *parent;  // null: none
    wchar_t separator;
  };
  const Case cases[] = {
      {L"C:\\runs\\a\\.Verdano_scenario", L".Verdano_scenario", L"", L"C:\\runs\\a", L'\\'},
      {L"runs/a/Output/season.ZEB", L"season", L"ZEB", L"runs/a/Output", L'/'},
      {L"runs/a\\table.csv", L"a\\table", L"csv", L"runs", L'/'},  // the slash wins
      {L".csv", L".csv", L"", nullptr, 0},
      {L"x/a..b", L"a..b", L"", L"x", L'/'},
      {L"x/a..", L"a..", L"", L"x", L'/'},
      {L"x/name.", L"name", L"", L"x", L'/'},
      {L"x/a.b.c", L"a.b", L"c", L"x", L'/'},
  };
  for (const Case &c : cases) {
    Directory_entry_name_concrete entry{std::wstring(c.full)};
    entry.set_split_rule(Rule::slash_first);
    EXPECT_EQ(entry.get_name(), c.name) << c.full;
    EXPECT_EQ(entry.get_extension(), c.extension) << c.full;
    const auto *parent = entry.get_parent_directory_name();
    if (c.parent) {
      ASSERT_NE(parent, nullptr) << c.full;
      EXPECT_EQ(std::wstring(parent->w_str()), c.parent) << c.full;
    } else {
      EXPECT_EQ(parent, nullptr) << c.full;
    }
    // A separator of 0 in the table means that the text has none; find_last_separator must then
    // give npos, and get_separator is not asked.
    EXPECT_EQ(entry.find_last_separator() == std::wstring::npos, c.separator == 0) << c.full;
    if (c.separator) {
      EXPECT_EQ(entry.get_separator(), c.separator) << c.full;
    }
  }
}

// Whether a dot is a leading one is judged by its place in the whole text. In ".profile" it stands
// at index 0 and starts no extension; in "C:/data/.profile" it stands at index 8, so the name is
// empty and the extension "profile". The dot of the folder "data.d" still gives "station" no
// extension.
TEST(Directory_entry_name_concrete, DotOfWholeTextSplitRule) {
  struct Case {
    const wchar_t *full;
    const wchar_t *name;
    const wchar_t *extension;
  };
  const Case cases[] = {
      {L"C:/data/station.ZEB", L"station", L"ZEB"},
      {L"C:/data.d/station", L"station", L""},
      {L".profile", L".profile", L""},
      {L"C:/data/.profile", L"", L"profile"},
      {L"..", L"..", L""},
      {L"C:/data/..", L"..", L""},
      {L"a..txt", L"a..txt", L""},
      {L"C:/data/file.", L"file", L""},
  };
  for (const Case &c : cases) {
    Directory_entry_name_concrete entry{std::wstring(c.full)};
    entry.set_split_rule(Rule::dot_of_whole_text);
    EXPECT_EQ(entry.get_name(), c.name) << c.full;
    EXPECT_EQ(entry.get_extension(), c.extension) << c.full;
  }
}

// The same text as in the slash-first table, where the name is "a\table": without a rule set, the
// later '\' cuts.
TEST(Directory_entry_name_concrete, DefaultSplitRuleIsUnchanged) {
  Directory_entry_name_concrete entry{std::wstring(L"runs/a\\table.csv")};
  EXPECT_EQ(entry.get_name(), L"table");
  EXPECT_EQ(entry.get_extension(), L"csv");
}

}  // namespace
