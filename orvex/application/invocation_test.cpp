#include "orvex/application/invocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/testdata/stand_in_log.h"
#include "orvex/container/unidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;

const std::string stand_in = SUITE_SOURCE_DIR "/orvex/application/testdata/stand_in_program.sh";

std::string text(const ORVEX::Text_list &list, std::uint32_t index) {
  return ORVEX::OS::narrowed(ORVEX::OS::component_texts(list).at(index));
}

// Starts nothing: records each argument vector and whether it was waited for.
struct Recorder {
  std::vector<std::vector<std::string>> runs;
  std::vector<bool> waited;
  void attach(ORVEX::Invocation &invocation, bool answer = true) {
    invocation.start = [this, answer](const std::vector<std::string> &argv, const std::string &) {
      runs.push_back(argv);
      waited.push_back(false);
      return answer;
    };
    invocation.wait_for = [this, answer](const std::vector<std::string> &argv,
                                         const std::string &) -> std::optional<int> {
      runs.push_back(argv);
      waited.push_back(true);
      return answer ? std::optional<int>(0) : std::nullopt;
    };
  }
};

TEST(Invocation, CommandLinesAndArgumentVectors) {
  const Directory_entry_name_concrete program(std::string("/suite/Verdano/Ambrovel.exe"), 8);
  const Directory_entry_name_concrete target(std::string("/p/Scenarios/my scenario"), 4);
  const struct Case {
    const ORVEX::OS::Directory_entry_name *target;
    std::wstring options;
    std::string line;
    std::vector<std::string> argv;
  } cases[] = {
      {&target,
       L"-x",
       "\"/suite/Verdano/Ambrovel.exe\" \"/p/Scenarios/my scenario\" -x",
       {"/suite/Verdano/Ambrovel.exe", "/p/Scenarios/my scenario", "-x"}},
      {&target,
       L"",
       "\"/suite/Verdano/Ambrovel.exe\" \"/p/Scenarios/my scenario\" ",
       {"/suite/Verdano/Ambrovel.exe", "/p/Scenarios/my scenario"}},
      {nullptr,
       L"\"a b\" \"c\"",
       "\"/suite/Verdano/Ambrovel.exe\" \"a b\" \"c\"",
       {"/suite/Verdano/Ambrovel.exe", "a b", "c"}},
  };
  ORVEX::Invocation invocation;
  Recorder recorder;
  recorder.attach(invocation);
  for (const Case &c : cases) {
    EXPECT_TRUE(invocation.invoke(program, c.target, c.options, false, true));
    EXPECT_EQ(ORVEX::OS::narrowed(invocation.get_command_line()), c.line);
    EXPECT_EQ(recorder.runs.back(), c.argv);
  }
  ASSERT_EQ(invocation.get_history().count(), 3u);
  EXPECT_EQ(text(invocation.get_history(), 2), cases[2].line);
}

TEST(Invocation, AProgramThatDoesNotStartAnswersFalseAndIsNamed) {
  test_support::Temporary_folder folder;
  ORVEX::Invocation invocation;
  const Directory_entry_name_concrete missing(folder / "Verdano/Brunnick.exe", 8);
  const Directory_entry_name_concrete target(folder / "loam.VD_soil", 8);
  EXPECT_FALSE(invocation.invoke_on(missing, target, L"", false, true));
  EXPECT_EQ(invocation.get_failed_program(), folder / "Verdano/Brunnick.exe");
  EXPECT_FALSE(invocation.invoke_on(missing, target, L"", true, true));
  // Still recorded for the history.
  EXPECT_EQ(invocation.get_history().count(), 2u);
}

TEST(Invocation, SeveralEntriesRunOneAfterTheOtherEachWaitedForOneIsNot) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  const std::string log = folder / "runs.log";
  environment.set("STAND_IN_LOG", log);
  environment.set("STAND_IN_DELAY", "0.2");
  std::filesystem::copy_file(stand_in, folder / "Verdano_5");  // "Verdano_5.exe" stands for it
  const Directory_entry_name_concrete model(folder / "Verdano_5.exe", 8);
  ORVEX::Unidirectional_list three;
  for (const char *name : {"A", "B", "C"}) three.append(new Directory_entry_name_concrete(folder / name, 4));

  ORVEX::Invocation invocation;
  std::vector<bool> waited;
  auto real_start = invocation.start;
  auto real_wait = invocation.wait_for;
  invocation.start = [&](const std::vector<std::string> &argv, const std::string &folder) {
    waited.push_back(false);
    return real_start(argv, folder);
  };
  invocation.wait_for = [&](const std::vector<std::string> &argv, const std::string &folder) {
    waited.push_back(true);
    return real_wait(argv, folder);
  };
  EXPECT_EQ(invocation.invoke_for_each(model, three, L"", false), 3u);
  EXPECT_EQ(waited, std::vector<bool>({true, true, true}));
  // Each run had ended before the next began: all three lines are there, in order.
  EXPECT_EQ(test_support::read_file(log).value_or(""), "Verdano_5 [" + (folder / "A") + "] end\nVerdano_5 [" +
                                                           (folder / "B") + "] end\nVerdano_5 [" + (folder / "C") +
                                                           "] end\n");

  ORVEX::Unidirectional_list one;
  one.append(new Directory_entry_name_concrete(folder / "A", 4));
  waited.clear();
  EXPECT_EQ(invocation.invoke_for_each(model, one, L"", false), 1u);
  EXPECT_EQ(waited, std::vector<bool>({false}));
  EXPECT_EQ(ORVEX::OS::narrowed(invocation.get_command_line()),
            "\"" + (folder / "Verdano_5.exe") + "\" \"" + (folder / "A") + "\" ");
  // Not waited for: it ends on its own, later.
  const std::string four = test_support::stand_in_log(log, 4);
  EXPECT_EQ(four.substr(four.rfind("Verdano_5")), "Verdano_5 [" + (folder / "A") + "] end\n");

  // A batch only queues the lines.
  waited.clear();
  EXPECT_EQ(invocation.invoke_for_each(model, three, L"-q", true), 3u);
  EXPECT_TRUE(waited.empty());
  ASSERT_EQ(invocation.get_queue().count(), 3u);
  EXPECT_EQ(text(invocation.get_queue(), 1), "\"" + (folder / "Verdano_5.exe") + "\" -q \"" + (folder / "B") + "\"");
}

TEST(Invocation, AStartInAWorkingFolderRunsThereAndLeavesOursAsItIs) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  const std::string log = folder / "runs.log";
  environment.set("STAND_IN_LOG", log);
  environment.set("STAND_IN_DELAY", std::nullopt);
  environment.set("STAND_IN_SHOW_FOLDER", "1");
  std::filesystem::copy_file(stand_in, folder / "Verdano_5");
  const Directory_entry_name_concrete model(folder / "Verdano_5", 8);
  const std::string scenario = folder.make_folder("p/Scenarios/base");
  const Directory_entry_name_concrete target(folder / "p/Scenarios/base.vdn", 8);
  const std::filesystem::path ours = std::filesystem::current_path();
  ORVEX::Invocation invocation;
  for (bool wait : {true, false}) EXPECT_TRUE(invocation.invoke_in(model, target, L"", wait, scenario));
  EXPECT_EQ(std::filesystem::current_path(), ours);
  const std::string line = "Verdano_5 in [" + std::filesystem::canonical(scenario).string() + "] [" +
                           (folder / "p/Scenarios/base.vdn") + "] end\n";
  EXPECT_EQ(test_support::stand_in_log(log, 2), line + line);
  // Without a folder the program runs in ours.
  EXPECT_TRUE(invocation.invoke_on(model, target, L"", true, true));
  EXPECT_EQ(test_support::stand_in_log(log, 3).substr(2 * line.size()),
            "Verdano_5 in [" + std::filesystem::canonical(ours).string() + "] [" + (folder / "p/Scenarios/base.vdn") +
                "] end\n");
}

}  // namespace
