#include "orvex/command/word_arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/command_test_support.h"

namespace {

TEST(Word_arguments, FlagsAssignmentsAndFileNames) {
  command_test::Temporary_folder folder;
  command_test::Working_folder in(folder.path);
  folder.write("opts.RSP", "--verbose=4\n-q\n");
  const struct {
    std::vector<std::string> words;
    uint8_t verbosity;
    bool quiet;
    bool trial;
    uint8_t recursion;
  } cases[] = {
      {{"-vq"}, 1, true, false, 0},
      {{"--verbose"}, 1, false, false, 0},
      {{"--verbose=3"}, 3, false, false, 0},
      {{"--verbose=259"}, 3, false, false, 0},
      {{"--verbose=abc"}, 0, false, false, 0},
      {{"--verbose=7x"}, 7, false, false, 0},
      {{"--dry-run"}, 0, false, true, 0},
      {{"-trial"}, 0, false, true, 0},
      {{"--recursion=superdirectory", "-r"}, 0, false, false, 1},
      {{"-R=exclusive"}, 0, false, false, 4},
      {{"opts.RSP"}, 4, true, false, 0},
      {{"-", "--"}, 0, false, false, 0},
  };
  for (const auto &c : cases) {
    ORVEX::Word_arguments arguments;
    for (const std::string &word : c.words) EXPECT_TRUE(arguments.take_word(word)) << word;
    EXPECT_EQ(arguments.verbosity, c.verbosity) << c.words.front();
    EXPECT_EQ(arguments.quiet, c.quiet) << c.words.front();
    EXPECT_EQ(arguments.dry_run, c.trial) << c.words.front();
    EXPECT_EQ(arguments.recursion, c.recursion) << c.words.front();
  }
  ORVEX::Word_arguments declined;
  EXPECT_FALSE(declined.take_word("-vx"));
  EXPECT_EQ(declined.verbosity, 1);
  EXPECT_FALSE(declined.take_word("notes.txt"));
  for (const uint8_t verbosity : {0x82, 1}) {
    declined.verbosity = verbosity;
    EXPECT_FALSE(declined.is_verbose(2));
  }
  for (const uint8_t verbosity : {2, 0x0A}) {
    declined.verbosity = verbosity;
    EXPECT_TRUE(declined.is_verbose(2));
  }
}

TEST(Word_arguments, ResponseFilesSayOnTheGivenStreamWhatTheyCouldNotUseAndWhatTheySet) {
  command_test::Temporary_folder folder;
  folder.write("run.response", "-q\n--bogus\n");
  ORVEX::Word_arguments arguments;
  std::ostringstream errors;
  arguments.set_errors(errors);
  arguments.start_folder = folder.path;
  EXPECT_TRUE(arguments.read_named_response_file(folder.path / "missing.RSP"));
  EXPECT_EQ(arguments.input_errors, 1u);
  EXPECT_EQ(arguments.read_accessible_response_files(), 1u);
  EXPECT_TRUE(arguments.quiet);
  const std::string missing = (folder.path / "missing.RSP").string();
  const std::string found = (folder.path / "run.response").string();
  EXPECT_EQ(errors.str(), "error: response file not found: " + missing +
                              ": No such file or directory\n"
                              "warn: option not recognized: --bogus\n"
                              "info: response file applied: " +
                              found + ": -q\n");
  // A file the user names: a word not taken is refused by its line, as on
  // the command line, and counted; the lines' ends and blanks as written.
  // Words are split at tabs as at blanks.
  const std::string named = folder.write("named.rsp", "-v\r\n\r\n--dry-run --bogus\r\n\t--force\t-q\t\r\n");
  ORVEX::Word_arguments user;
  std::ostringstream said;
  user.set_errors(said);
  EXPECT_TRUE(user.read_named_response_file(named));
  EXPECT_EQ(user.input_errors, 1u);
  EXPECT_TRUE(user.dry_run);
  EXPECT_TRUE(user.force);
  EXPECT_TRUE(user.quiet);
  EXPECT_EQ(said.str(), "error: line 3 of " + named + ": \"--bogus\" is nothing this program takes\n");
}

// A response file that names itself, as a key or as a word, or two that name
// each other, are read once each: the cycle is refused by name and counted.
TEST(Word_arguments, AResponseFileThatNamesItselfIsRefusedByName) {
  command_test::Temporary_folder folder;
  const std::string self = folder.write("self.rsp", "-v\n--response=self.rsp\n");
  const std::string word = folder.write("word.rsp", "word.rsp\n");
  const std::string a = folder.write("a.rsp", "-q\n--response=b.rsp\n");
  folder.write("b.rsp", "--force\n--response=a.rsp\n");
  for (const std::string &first : {self, word, a}) {
    SCOPED_TRACE(first);
    ORVEX::Word_arguments arguments;
    std::ostringstream errors;
    arguments.set_errors(errors);
    arguments.start_folder = folder.path;
    EXPECT_TRUE(arguments.read_named_response_file(first));
    EXPECT_EQ(arguments.input_errors, 1u) << errors.str();
    EXPECT_NE(errors.str().find("error: response file reads itself (cycle refused): " + first), std::string::npos)
        << errors.str();
    if (first == a) {
      EXPECT_TRUE(arguments.quiet);
      EXPECT_TRUE(arguments.force);
    }
  }
}

}  // namespace
