/*
 * Checks how a command line is split into words and shown again, then runs real child processes to
 * see what reaches them and what comes back. The quoting tests are tables of pure string cases.
 * The process tests share a fixture whose program notes its arguments in a file, which the test
 * reads back after the run. The last parts count this process's children through /proc and check
 * the rewriting of a sanitizer's log path.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Args = std::vector<std::string>;

TEST(split_command_line, FollowsTheWindowsQuotingRules) {
  struct Case {
    const char *line;
    Args expected;
  };
  // Backslashes count only before a quote: a\\b keeps both, while in a\\\"b the first two become
  // one and the third makes the quote literal, giving a\"b. In "a\\" the pair becomes one
  // backslash and the quote then closes the word. A doubled quote inside quotes gives one quote,
  // an unclosed quote runs to the end of the line, and shell syntax such as $( or a backtick is
  // plain text.
  const std::vector<Case> cases = {
      {"prog", {"prog"}},
      {"  prog   a  b ", {"prog", "a", "b"}},
      {"prog\ta\t\tb", {"prog", "a", "b"}},
      {R"("C:\Program Files\x.exe" a)", {R"(C:\Program Files\x.exe)", "a"}},
      {R"(C:\dir\prog.exe "two words")", {R"(C:\dir\prog.exe)", "two words"}},
      {R"(p a"b c"d)", {"p", "ab cd"}},
      {R"(p \"quoted\")", {"p", "\"quoted\""}},
      {R"(p a\\b)", {"p", R"(a\\b)"}},
      {R"(p a\\\"b)", {"p", R"(a\"b)"}},
      {R"(p "a\\" b)", {"p", R"(a\)", "b"}},
      {R"(p "a\\\\" b)", {"p", R"(a\\)", "b"}},
      {R"(p "say ""hi""")", {"p", R"(say "hi")"}},
      {R"(p "")", {"p", ""}},
      {R"(p "unterminated blank)", {"p", "unterminated blank"}},
      {R"(p C:\dir\)", {"p", R"(C:\dir\)"}},
      {"p $(rm -rf x) `y`", {"p", "$(rm", "-rf", "x)", "`y`"}},
      {"", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(platform::os::split_command_line(c.line), c.expected) << c.line;
}

// Each line of words is shown both ways and split back into the same words.
TEST(shown_command_line, SplitsBackIntoTheSameWords) {
  using platform::os::Shown_quoting;
  struct Case {
    Args words;
    const char *where_needed;
    // With every word quoted, a blank follows each word, the last one too. Null skips this form
    // for the case.
    const char *every_word;
  };
  const std::vector<Case> cases = {
      {{"prog", "a", "b"}, "prog a b", R"("prog" "a" "b" )"},
      {{"/a b/Nordavell", "import", "say \"x\"", ""},
       R"("/a b/Nordavell" import "say \"x\"" "")",
       R"("/a b/Nordavell" "import" "say \"x\"" "" )"},
      {{"model", R"(C:\My formats\)", "next"},
       R"(model "C:\My formats\\" next)",
       R"("model" "C:\My formats\\" "next" )"},
      {{"p", R"(C:\dir\)", R"(a\\b)"}, R"(p C:\dir\ a\\b)", R"("p" "C:\dir\\" "a\\b" )"},
      {{"p", R"(a\"b)", R"(\")", "\""}, R"(p "a\\\"b" "\\\"" "\"")", R"("p" "a\\\"b" "\\\"" "\"" )"},
      {{"p", "tab\there", "\"quoted\"", "say \"\"hi\"\""},
       "p \"tab\there\" \"\\\"quoted\\\"\" \"say \\\"\\\"hi\\\"\\\"\"",
       "\"p\" \"tab\there\" \"\\\"quoted\\\"\" \"say \\\"\\\"hi\\\"\\\"\" "},
      {{R"(C:\Program Files\x.exe)", "", ""},
       R"("C:\Program Files\x.exe" "" "")",
       R"("C:\Program Files\x.exe" "" "" )"},
      {{R"(prog\)", "x"}, R"(prog\ x)", R"("prog\" "x" )"},
      {{"a\"b", "x"}, "a\"b x", nullptr},  // a quote inside the program stands as it is
      {{""}, R"("")", R"("" )"},
      {{}, "", ""},
  };
  for (const Case &c : cases) {
    const std::string shown = platform::os::shown_command_line(c.words);
    EXPECT_EQ(shown, c.where_needed);
    EXPECT_EQ(platform::os::split_command_line(shown), c.words) << shown;
    if (!c.every_word) continue;
    const std::string quoted = platform::os::shown_command_line(c.words, Shown_quoting::every_word);
    EXPECT_EQ(quoted, c.every_word);
    EXPECT_EQ(platform::os::split_command_line(quoted), c.words) << quoted;
  }
  // The words after a program alone split back as the rest of a line.
  const Args options{"", R"(my "best" format.fmt)", R"(D:\formats\)"};
  // The first option is empty and the last ends in a backslash: both must survive where no program
  // word comes before them.
  for (Shown_quoting quoting : {Shown_quoting::where_needed, Shown_quoting::every_word}) {
    EXPECT_EQ(platform::os::split_arguments(platform::os::shown_arguments(options, quoting)), options);
  }
  EXPECT_EQ(platform::os::shown_arguments(options, Shown_quoting::every_word),
            R"("" "my \"best\" format.fmt" "D:\formats\\" )");
}

// Gives each test a folder of its own with a fresh copy of the recording script, so that no test
// reads another's record.
class Process : public ::testing::Test {
protected:
  void SetUp() override {
    program = folder / "recorder";
    std::filesystem::copy_file(std::string(TESTDATA_DIR) + "/record_arguments.sh", program);
    // The copy must be executable whatever mode the source file has.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    record = folder / "record";
    env.set("RECORD_FILE", record);
  }

  // Call it only after the program has ended, as after run_process; before that the record may be
  // missing or incomplete.
  Args recorded() const { return test_support::read_arguments(record); }

  test_support::Temporary_folder folder;
  test_support::Environment_override env;
  std::string program;
  std::string record;
};

TEST_F(Process, ArgumentsReachTheProgramAsSplit) {
  // The program's path is quoted in case the temporary folder's path holds a blank. $(touch x)
  // would leave a file x in the current folder if a shell ever saw the line; here it arrives as
  // two plain words.
  const std::string line =
      "\"" + program + R"(" plain "with blank" "quote \"inside\"" back\\slash "trail\\" $(touch x) ü)";
  ASSERT_EQ(platform::os::run_command_line(line), 0);
  EXPECT_EQ(recorded(),
            (Args{"plain", "with blank", "quote \"inside\"", R"(back\\slash)", R"(trail\)", "$(touch", "x)", "ü"}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

TEST_F(Process, ExitStatusComesBack) {
  env.set("EXIT_STATUS", "3");
  EXPECT_EQ(platform::os::run_process({program, "a"}), 3);
}

TEST_F(Process, ExeNameRunsTheProgramWithoutExtension) {
  // The folder holds only "recorder", so the run succeeds only if the name is tried without its
  // .exe.
  ASSERT_EQ(platform::os::run_process({program + ".exe", "x"}), 0);
  EXPECT_EQ(recorded(), Args{"x"});
  // Looked up on PATH as well.
  env.set("PATH", folder.path().string());
  EXPECT_EQ(platform::os::find_executable("recorder.exe"), program);
  EXPECT_EQ(platform::os::find_executable("recorder"), program);
}

TEST_F(Process, OutputAndErrorsGoToTheirFiles) {
  const std::string output = folder / "out.txt", errors = folder / "errors.txt";
  EXPECT_EQ(platform::os::run_process_to_file({"/bin/sh", "-c", "echo data; echo complaint >&2"}, output, errors), 0);
  EXPECT_EQ(platform::os::read_file(output), "data\n");
  EXPECT_EQ(platform::os::read_file(errors), "complaint\n");
}

TEST_F(Process, ProgramsThatCannotBeStartedAreFailures) {
  EXPECT_FALSE(platform::os::start_process({folder / "missing"}));
  EXPECT_EQ(platform::os::last_failure().code, ENOENT);
  EXPECT_EQ(platform::os::last_failure().text, "no executable program \"" + folder / "missing" + "\" found");
  // An empty result, not a status number, tells a program that never ran from one that ran and
  // failed.
  EXPECT_FALSE(platform::os::run_process({folder / "missing.exe"}).has_value());
  EXPECT_FALSE(platform::os::start_process({}));
  // Not executable.
  std::string plain = folder.write("plain", "text");
  EXPECT_FALSE(platform::os::start_process({plain}));
  env.set("PATH", folder.path().string());
  EXPECT_FALSE(platform::os::start_command_line("no-such-program a b"));
}

TEST_F(Process, DescriptorsAreNotInherited) {
  int fd = ::open(program.c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(fd, 0);
  // A copy made by dup2 is not close-on-exec either. The high fixed number is one the child is
  // unlikely to open by itself, so finding 57 in its list means it was inherited.
  int high = ::dup2(fd, 57);
  ASSERT_EQ(high, 57);
  env.set("RECORD_FDS", "1");
  ASSERT_EQ(platform::os::run_process({program}), 0);
  ::close(high);
  ::close(fd);
  std::string fds = test_support::read_file(record + ".fds").value_or("");
  // An empty list would pass the next check without proving anything.
  EXPECT_FALSE(fds.empty());
  EXPECT_EQ(fds.find("57"), std::string::npos) << fds;
}

TEST_F(Process, StartsWithoutWaiting) {
  // A FIFO lets the test wait for the child without sleeping.
  ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
  // The child's open of the FIFO for writing blocks until the test opens it for reading, so a
  // start that waited for the child's end would hang here.
  ASSERT_TRUE(platform::os::start_process({program, "one", "two words"}));
  std::string bytes = test_support::read_file(record).value_or("");
  // The length is given because the text holds null bytes: 4 for "one" and its null, 10 for "two
  // words" and its null.
  EXPECT_EQ(bytes, std::string("one\0two words\0", 14));
}

// The children of this process, running or ended and not yet waited for.
int child_processes() {
  int count = 0;
  // The newlines on both sides make the whole line match: parent 12 is not found in a line for
  // 123. An ended child not yet waited for still has its entry, so it is counted.
  const std::string parent = "\nPPid:\t" + std::to_string(::getpid()) + "\n";
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only the entries named by a number are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends while its status is read is gone: no child.
    std::string status;
    try {
      status = test_support::read_file(entry.path() / "status").value_or("");
    } catch (const std::exception &) {
      continue;
    }
    if (status.find(parent) != std::string::npos) ++count;
  }
  return count;
}

// A program started without waiting is waited for when it ends, so that it
// does not stay behind as a zombie.
TEST_F(Process, ProgramsStartedWithoutWaitingLeaveNoZombie) {
  if (!std::filesystem::exists("/proc/self/status")) GTEST_SKIP() << "no /proc on this machine";
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(platform::os::start_process({program, "x"}));
  int children = child_processes();
  // Up to 30 s to end and be waited for (a loaded machine starts shells slowly).
  for (int wait = 0; wait < 3000 && children != 0; ++wait) {
    ::usleep(10000);
    children = child_processes();
  }
  // Every child of the test process counts, also one an earlier test left running.
  EXPECT_EQ(children, 0);
}

// A program the tests run as nobody writes its sanitizer reports under a
// prefix of its own: a file of root's with its process number may be there.
TEST(unprivileged_sanitizer_options, ReportsGoToFilesOfTheirOwnPrefix) {
  const char *kept = std::getenv("ASAN_OPTIONS");
  // Copied before the first setenv, which may invalidate the pointer; afterwards kept only tells
  // whether the variable was set at all, as unset and empty are restored differently.
  const std::string before = kept ? kept : "";
  // The prefix goes before the last path component of log_path alone: the slash in a later x=/y is
  // left untouched, and my_log_path is another option.
  const struct {
    const char *given, *expected;
  } cases[] = {
      {"log_path=/b/reports/asan", "log_path=/b/reports/unprivileged-asan"},
      {"log_path=/b/reports/asan:detect_leaks=1", "log_path=/b/reports/unprivileged-asan:detect_leaks=1"},
      {"halt_on_error=1:log_path=reports/asan:x=/y", "halt_on_error=1:log_path=reports/unprivileged-asan:x=/y"},
      {"log_path=asan", "log_path=unprivileged-asan"},
      {"detect_leaks=0", "detect_leaks=0"},
      {"my_log_path=/a/b", "my_log_path=/a/b"},
  };
  for (const auto &c : cases) {
    ::setenv("ASAN_OPTIONS", c.given, 1);
    EXPECT_EQ(test_support::unprivileged_sanitizer_options("ASAN_OPTIONS"), c.expected) << c.given;
  }
  if (kept)
    ::setenv("ASAN_OPTIONS", before.c_str(), 1);
  else
    ::unsetenv("ASAN_OPTIONS");
}

}  // namespace
