#include "orvex/OS/seclusion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"

namespace {

using ORVEX::Inclusion;
using ORVEX::Seclusion;
using ORVEX::OS::Directory_entry_name_concrete;

// Reference: '*' matches any run of characters, everything else itself.
bool reference_match(const std::string &text, const std::string &pattern) {
  std::vector<std::vector<bool>> m(text.size() + 1, std::vector<bool>(pattern.size() + 1, false));
  m[0][0] = true;
  for (std::size_t p = 1; p <= pattern.size(); ++p) m[0][p] = m[0][p - 1] && pattern[p - 1] == '*';
  for (std::size_t t = 1; t <= text.size(); ++t)
    for (std::size_t p = 1; p <= pattern.size(); ++p)
      m[t][p] =
          pattern[p - 1] == '*' ? (m[t][p - 1] || m[t - 1][p]) : (m[t - 1][p - 1] && text[t - 1] == pattern[p - 1]);
  return m[text.size()][pattern.size()];
}

TEST(Seclusion, WildcardMatchTable) {
  struct Case {
    const char *text;
    const char *pattern;
    bool case_insensitive;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"notes.txt", "*.txt", false, true},
      {"NOTES.TXT", "*.txt", true, true},
      {"NOTES.TXT", "*.txt", false, false},
      {"ab", "a*b", false, true},
      {"axxb", "a*b", false, true},
      {"axx", "a*b", false, false},
      {"anything", "*", false, true},
      {"", "*", false, true},
      {"", "", false, true},
      {"a", "", false, false},
      {"", "a", false, false},
      {"abcabd", "*abd", false, true},
      {"aaab", "*aab", false, true},
      {"mississippi", "m*iss*ppi", false, true},
      {"mississippi", "m*iss*pi*x", false, false},
      {"x.txt.bak", "*.txt", false, false},
      {"a.b.c", "*.*.*", false, true},
      {"report", "rep*rt*", false, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Seclusion::wildcard_match(c.text, c.pattern, c.case_insensitive), c.expected)
        << c.text << " ~ " << c.pattern;
  // The terminator ends text and pattern alike.
  EXPECT_TRUE(Seclusion::wildcard_match("abc;rest", "a*c;other", false, ';'));
}

TEST(Seclusion, WildcardMatchAgreesWithAReferenceMatcher) {
  std::mt19937 random(20240101);
  const std::string letters = "ab*";
  for (int round = 0; round < 20000; ++round) {
    std::string text, pattern;
    for (int i = std::uniform_int_distribution<int>(0, 7)(random); i > 0; --i) text += "ab"[random() % 2];
    for (int i = std::uniform_int_distribution<int>(0, 6)(random); i > 0; --i) pattern += letters[random() % 3];
    ASSERT_EQ(Seclusion::wildcard_match(text.c_str(), pattern.c_str(), false), reference_match(text, pattern))
        << "text '" << text << "' pattern '" << pattern << "'";
  }
}

TEST(Seclusion, RulesKeepTheirFlagsAndTextForm) {
  struct Case {
    std::uint8_t kind;
    const char *pattern;
    const char *stored;
    std::uint8_t flags;
    const char *text;
  };
  const std::vector<Case> cases = {
      {1, "\\\\share\\", "share", 0x03, "+ /share/"},
      {0, "\\\\share\\", "share", 0x03, "- /share/"},
      {0, "tmp/", "tmp", 0x01, "- tmp/"},
      {1, "/bin", "bin", 0x02, "+ /bin"},
      {1, "C:\\data", "C:\\data", 0x02, "+ /C:\\data"},
      {1, "*.txt", "*.txt", 0x00, "+ *.txt"},
      {1, "/", "", 0x02, "+ /"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pattern);
    const Seclusion::Clusion rule(c.kind, c.pattern);
    EXPECT_EQ(rule.pattern, c.stored);
    EXPECT_EQ(rule.clusion_flags, c.flags);
    std::string text;
    EXPECT_STREQ(rule.append_to_string(text), c.text);
  }
  EXPECT_LT(Seclusion::Clusion(1, "ab").compare(Seclusion::Clusion(1, "abc")), 0);
  EXPECT_GT(Seclusion::Clusion(1, "b").compare(Seclusion::Clusion(1, "abc")), 0);
  EXPECT_EQ(Seclusion::Clusion(1, "ab").compare(Seclusion::Clusion(0, "ab")), 0);
}

TEST(Inclusion, AcceptsOnlyMatchingNames) {
  struct Case {
    const char *pattern;
    bool case_insensitive;
    const char *name;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"*.txt", false, "C:\\data\\a.txt", true},
      {"*.txt", false, "C:\\data\\a.csv", false},
      {"*.txt", true, "C:\\data\\A.TXT", true},
      {"*.txt", false, "C:\\data\\A.TXT", false},
      {"*.txt", false, "/home/u/a.txt", true},
      // One separator: compared with the last two components.
      {"data/*.txt", false, "C:\\x\\data\\a.txt", true},
      {"data/*.txt", false, "C:\\data\\x\\a.txt", false},
      {"data/*.txt", false, "data\\a.txt", true},
      {"*.txt", false, "a/b.txt", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
    const Inclusion filter(c.pattern, c.case_insensitive);
    EXPECT_EQ(filter.is_included(Directory_entry_name_concrete(c.name, ORVEX::OS::entry_type_file)), c.expected);
  }
}

TEST(Seclusion, FirstMatchingRuleDecides) {
  Seclusion filter(false);
  filter.exclude_pattern_cstr("*.bak");
  filter.include_pattern_cstr("*");
  EXPECT_FALSE(filter.is_included_path("data/x.bak", false, true));
  EXPECT_TRUE(filter.is_included_path("data/x.txt", false, true));
  // A rule put in front now decides first.
  filter.include_pattern_cstr("keep.bak", true);
  EXPECT_TRUE(filter.is_included_path("data/keep.bak", false, true));
}

TEST(Seclusion, DirectoryOnlyAndRootedRulesApplyWhereTheySay) {
  Seclusion no_tmp("tmp/", false, false);
  EXPECT_FALSE(no_tmp.is_included(Directory_entry_name_concrete("C:\\work\\tmp", ORVEX::OS::entry_type_directory)));
  EXPECT_TRUE(no_tmp.is_included(Directory_entry_name_concrete("C:\\work\\tmp", ORVEX::OS::entry_type_file)));

  const Inclusion bin("/bin", false);
  EXPECT_TRUE(bin.is_included_path("bin", true, true));
  EXPECT_FALSE(bin.is_included_path("bin", true, false));
  EXPECT_TRUE(bin.is_included(Directory_entry_name_concrete("/bin", ORVEX::OS::entry_type_directory)));
  EXPECT_FALSE(bin.is_included(Directory_entry_name_concrete("usr\\bin", ORVEX::OS::entry_type_directory)));

  Seclusion whole(false);
  whole.include_pattern_cstr("tmp/");
  whole.component_matching = false;
  EXPECT_TRUE(whole.is_included_path("tmp", false, false));
  EXPECT_FALSE(whole.is_included_path("work/tmp", true, true));
}

TEST(Seclusion, DefaultVerdictWhenNoRuleMatches) {
  EXPECT_FALSE(Seclusion(true).is_included_path("anything", false, false));
  const Seclusion all_but_logs("*.log", false, false);
  EXPECT_TRUE(all_but_logs.is_included_path("x.txt", false, false));
  EXPECT_FALSE(all_but_logs.is_included_path("x.log", false, false));
  const Seclusion wide(std::wstring(L"*.log"), false, true);
  EXPECT_TRUE(wide.is_included_wstring(L"dir/x.log", false, false));
  EXPECT_FALSE(wide.is_included_wstring(L"dir/x.txt", false, false));
}

}  // namespace

namespace {

// The names the option groups and later tools use answer as the originals.
TEST(Seclusion, AnswersUnderTheNamesOfTheLaterInterfaces) {
  Seclusion filter(true);
  EXPECT_TRUE(filter.exclude_pattern("*.tmp"));
  EXPECT_TRUE(filter.include_pattern_string("*.csv"));
  EXPECT_TRUE(filter.include_pattern_wide(L"out/"));
  EXPECT_TRUE(filter.add_pattern("/tmp", false, true));
  EXPECT_FALSE(filter.default_answer());
  EXPECT_TRUE(filter.is_matching("data/a.CSV", false, false));
  EXPECT_FALSE(filter.is_matching_text("a.tmp", false, false));
  EXPECT_FALSE(filter.is_matching_text(nullptr, false, false));
  EXPECT_TRUE(filter.is_matching_wide(L"x/out", true, false));
  EXPECT_FALSE(filter.is_matching_wide(L"x/out", false, false));  // a directory pattern
  EXPECT_FALSE(filter.is_matching_entry_name(Directory_entry_name_concrete("/home/a.tmp")));
  EXPECT_TRUE(filter.is_matching_entry_name(Directory_entry_name_concrete("/home/a.csv")));
  const auto *rooted = static_cast<const Seclusion::Clusion *>(filter.get_at(0));
  EXPECT_TRUE(rooted->is_rooted());
  EXPECT_FALSE(rooted->is_directory_pattern());
  EXPECT_TRUE(static_cast<const Seclusion::Clusion *>(filter.get_at(3))->is_directory_pattern());
  EXPECT_TRUE(Seclusion(nullptr, false, false).default_answer());
}

}  // namespace
