#include "orvex/OS/seclusion_arguments.h"

#include "platform/os/testdata/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ORVEX::Seclusion;

// The shared temporary folder, with its path as a plain member.
struct Temporary_folder : test_support::Temporary_folder {
  const std::filesystem::path &path = test_support::Temporary_folder::path();
};

std::vector<std::string> rules_of(const Seclusion &seclusion) {
  std::vector<std::string> rules;
  auto it = seclusion.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    std::string text;
    item->append_to_string(text);
    rules.push_back(text);
  }
  return rules;
}

TEST(Seclusion, LoadPatternsReadsSignsCommentsAndBlanks) {
  Temporary_folder folder;
  const std::string file = folder.write("list.inclusion",
                                        "# comment\r\n"
                                        "; another comment\n"
                                        "\n"
                                        "   \t  \n"
                                        "  *.csv  \r\n"
                                        "\t*.dbf\t\n"
                                        "+ data/\n"
                                        "-  \t*.tmp\n"
                                        "+*.txt\n"
                                        "+\n"
                                        "/root\n");
  Seclusion inclusions(true);
  EXPECT_EQ(inclusions.load_patterns(file, true), 6u);
  EXPECT_EQ(rules_of(inclusions),
            (std::vector<std::string>{"+ *.csv", "+ *.dbf", "+ data/", "- *.tmp", "+ .txt", "+ /root"}));

  // A loader of exclusions makes every line an exclusion, "+" lines too.
  Seclusion exclusions(true);
  EXPECT_EQ(exclusions.load_patterns(file, false), 6u);
  EXPECT_EQ(rules_of(exclusions).front(), "- *.csv");
  EXPECT_EQ(rules_of(exclusions)[2], "- data/");

  Seclusion missing(true);
  EXPECT_EQ(missing.load_patterns(folder.path.string() + "/none.inclusion", true), 0u);
}

TEST(Seclusion, StringPatternsAroundALoadedFile) {
  Temporary_folder folder;
  const std::string file = folder.write("list.inclusion", "- *.txt\n*.nc");
  Seclusion seclusion(false);
  EXPECT_TRUE(seclusion.include_pattern_string(std::string("*.csv")));
  EXPECT_EQ(seclusion.load_file(file.c_str(), true), 2);
  EXPECT_TRUE(seclusion.exclude_pattern_string(std::string("*.tmp"), true));
  EXPECT_EQ(seclusion.load_file(file.c_str(), true), 2);  // twice: appended again
  EXPECT_EQ(rules_of(seclusion),
            (std::vector<std::string>{"- *.tmp", "+ *.csv", "- *.txt", "+ *.nc", "- *.txt", "+ *.nc"}));
  EXPECT_EQ(seclusion.load_file((folder.path / "none").string().c_str(), true), 0);
  EXPECT_EQ(seclusion.load_file(nullptr, true), 0);
}

TEST(Seclusion, LoadedPatternsDecideInFileOrder) {
  Temporary_folder folder;
  const std::string exclude_first = folder.write("a.exclusion", "- *.tmp\n*\n");
  const std::string include_first = folder.write("b.exclusion", "*\n- *.tmp\n");
  Seclusion first(false);
  first.load_patterns(exclude_first, true);
  EXPECT_FALSE(first.is_included_path("a.tmp", false, false));
  EXPECT_TRUE(first.is_included_path("a.csv", false, false));
  Seclusion second(false);
  second.load_patterns(include_first, true);
  EXPECT_TRUE(second.is_included_path("a.tmp", false, false));
}

TEST(Seclusion_Arguments, OptionsFillTheFilter) {
  Temporary_folder folder;
  const std::string patterns = folder.write("p.txt", "*.csv\n");
  struct Case {
    std::string key;
    std::string value;
    bool taken;
    std::vector<std::string> rules;
  };
  const std::vector<Case> cases = {
      {"--include", "*.dat", true, {"+ *.dat"}},
      {"--exclude", "old/", true, {"- old/"}},
      {"--include-from", patterns, true, {"+ *.csv"}},
      {"--inclusions", patterns, true, {"+ *.csv"}},
      {"--seclusions", patterns, true, {"+ *.csv"}},
      {"--exclude-from", patterns, true, {"- *.csv"}},
      {"--exclusions", patterns, true, {"- *.csv"}},
      {"--Include", "*.dat", false, {}},
      {"--includes", "*.dat", false, {}},
  };
  for (const auto &c : cases) {
    Seclusion seclusion(true);
    Seclusion::Arguments options(seclusion);
    EXPECT_EQ(options.take_option(c.key, c.value), c.taken) << c.key;
    EXPECT_EQ(rules_of(seclusion), c.rules) << c.key;
  }
}

using test_support::Working_folder;

TEST(Seclusion_Arguments, AccessiblePatternFilesAreFoundUpwardAndSortedDescending) {
  Temporary_folder folder;
  folder.write("top/b.inclusion", "*.b\n");
  folder.write("top/work/a.exclusion", "- *.a\n");
  folder.write("top/work/z.inclusion", "*.z\n");
  folder.write("top/work/deeper/c.inclusion", "*.c\n");  // below the working folder: not seen
  folder.write("top/work/notes.txt", "*.n\n");
  std::filesystem::create_directories(folder.path / "top/work/deeper");
  Working_folder working(folder.path / "top/work");

  Seclusion seclusion(false);
  Seclusion::Arguments options(seclusion);
  std::ostringstream log;
  std::streambuf *saved = std::clog.rdbuf(log.rdbuf());
  const bool found = options.take_word("--seclusions");
  std::clog.rdbuf(saved);
  EXPECT_TRUE(found);
  // By full name, descending: ".../top/work/z", ".../top/work/a", ".../top/b".
  EXPECT_EQ(rules_of(seclusion), (std::vector<std::string>{"+ *.z", "- *.a", "+ *.b"}));
  EXPECT_NE(log.str().find("info: Searching for accessible seclusion files.\n"), std::string::npos);
  EXPECT_NE(log.str().find("info: loading accessible seclusion files.\n"), std::string::npos);
  EXPECT_NE(log.str().find("b.inclusion\n"), std::string::npos);

  EXPECT_FALSE(options.take_word("--include=*.x"));
}

}  // namespace
