#include "zeb/convert/convertor_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/command/command_options_data_source.h"

namespace ZEB {
namespace {

void fill(Convertor_arguments &arguments, const std::vector<std::string> &words) {
  std::vector<const char *> argv{"convertor", "--quiet"};
  for (const std::string &word : words) argv.push_back(word.c_str());
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(arguments);
}

TEST(Convertor_arguments, KeepsTheGivenOperationAndRefusesUnknownOnes) {
  struct Case {
    std::vector<std::string> words;
    const char *operation;
    bool runs;
  };
  const Case cases[] = {
      {{"operation=export", "station.ZEB", "table.txt"}, "export", true},  // kept, not turned into an import
      {{"operation=import", "table.txt", "station.ZEB"}, "import", true},
      {{"command=import", "table.txt"}, "import", true},
      {{"table.txt"}, "export", true},                                  // none given: export
      {{"operation=import", "export", "station.ZEB"}, "export", true},  // the word wins
      {{"import", "export"}, "export", true},                           // "export" is looked for last
      {{"operation=convert"}, "convert", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words.front());
    Convertor_arguments arguments;
    fill(arguments, c.words);
    EXPECT_EQ(arguments.operation, c.operation);
    EXPECT_EQ(arguments.problem.empty(), c.runs) << arguments.problem;
  }
}

TEST(Convertor_arguments, AssignsTheFilesAndCompletesThePeriod) {
  Convertor_arguments exporting;
  fill(exporting, {"a.ZEB", "b.zeb", "out.txt", "layout.TDF"});
  EXPECT_EQ(exporting.ZEB_files, (std::vector<std::string>{"a.ZEB", "b.zeb"}));
  EXPECT_EQ(exporting.target_file, "out.txt");
  EXPECT_EQ(exporting.format_file(), "layout.TDF");
  EXPECT_EQ(exporting.earliest_date_time, 1.0);  // 0 is read as 1.0

  Convertor_arguments importing;
  fill(importing, {"import", "in.txt", "station"});
  EXPECT_EQ(importing.target_file, "in.txt");
  EXPECT_EQ(importing.ZEB_files, (std::vector<std::string>{"station"}));  // the second file of an import
  EXPECT_FALSE(importing.format_file().has_value());
}

}  // namespace
}  // namespace ZEB
