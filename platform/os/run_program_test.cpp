// The test helper that runs a program: what the program is given, what it
// reports, and its own peak memory however large the test process is.
#include "platform/os/testdata/run_program.h"

#include <sys/prctl.h>
#include <sys/stat.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

using Runner = test_support::Program_output (*)(const std::vector<std::string> &, const test_support::Error_output &,
                                                const std::string &, const std::string &, const std::string &);
// The two ways of starting a program, which give the program the same.
const std::vector<std::pair<const char *, Runner>> runners = {{"directly", &test_support::run_program},
                                                              {"measured", &test_support::run_program_measured}};

// A program that allocates and fills a buffer of the size: dd reads one
// block of that size from /dev/zero into it.
std::vector<std::string> filling(int megabytes) {
  return {"dd", "if=/dev/zero", "of=/dev/null", "bs=" + std::to_string(megabytes) + "M", "count=1", "status=none"};
}

// A test process far larger than the program must not show in the
// program's figure: a program started from the test's memory would report
// the test's peak.
TEST(run_program, ReportsTheProgramsOwnPeakMemoryNotTheTests) {
  constexpr std::size_t test_megabytes = 384;
  std::vector<char> large(test_megabytes << 20, 1);  // filled, so resident
  for (const int megabytes : {8, 64}) {
    const test_support::Program_output run = test_support::run_program_measured(filling(megabytes));
    ASSERT_EQ(run.status, 0) << megabytes;
    EXPECT_GE(run.peak_memory_kB, megabytes * 1024L) << megabytes;
    // The program's own libraries and the intermediate's few megabytes.
    EXPECT_LE(run.peak_memory_kB, (megabytes + 8) * 1024L) << megabytes;
  }
  EXPECT_EQ(large[large.size() / 2], 1);
}

TEST(run_program, GivesTheProgramItsInputFolderAndOutputs) {
  for (const auto &[way, run] : runners) {
    SCOPED_TRACE(way);
    test_support::Temporary_folder folder;
    const std::string input = (folder.path() / "input.txt").string(), errors = (folder.path() / "errors.txt").string();
    std::ofstream(input) << "from the input\n";
    const std::vector<std::string> words{"sh", "-c", "read line; echo \"$line\"; pwd; echo to errors >&2; exit 3"};

    const test_support::Program_output merged = run(words, {true, {}}, folder.path().string(), input, {});
    EXPECT_EQ(merged.status, 3);
    EXPECT_EQ(merged.output, "from the input\n" + folder.path().string() + "\nto errors\n");

    const test_support::Program_output apart = run(words, {false, errors}, "/", input, {});
    EXPECT_EQ(apart.status, 3);
    EXPECT_EQ(apart.output, "from the input\n/\n");
    std::ifstream in(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "to errors\n");

    const std::string output = (folder.path() / "output.txt").string();
    EXPECT_EQ(run({"sh", "-c", "echo to the file"}, {}, {}, {}, output).output, "");
    std::ifstream written(output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "to the file\n");

    // The program's environment is the test's, whatever locale it names,
    // and its messages are its own.
    ::setenv("LANG", "xx_YY.UTF-8", 1);
    const test_support::Program_output environment =
        run({"sh", "-c", "echo \"${PERL_BADLANG-none}\""}, {true, {}}, {}, {}, {});
    ::unsetenv("LANG");
    EXPECT_EQ(environment.output, "none\n");
  }
}

// A program that cannot be run, or that does not exit, has no status; a
// name is taken as a program's, never as an option or a shell's words, and
// an executable file of no form the system runs is not run by a shell.
TEST(run_program, HasNoStatusForAProgramThatDoesNotRunOrExit) {
  test_support::Temporary_folder folder;
  const std::string plain = (folder.path() / "plain").string();
  std::ofstream(plain) << "echo ran by a shell\n";
  ::chmod(plain.c_str(), 0755);
  const std::vector<std::vector<std::string>> cases = {
      {"/nonexistent/program"}, {"no-such-program-on-the-path"}, {"-e"},
      {"true; exit 0"},         {"sh", "-c", "kill -9 $$"},      {plain}};
  for (const auto &[way, run] : runners) {
    SCOPED_TRACE(way);
    for (const std::vector<std::string> &words : cases) {
      const test_support::Program_output output = run(words, {true, {}}, {}, {}, {});
      EXPECT_EQ(output.status, -1) << words[0];
      EXPECT_EQ(output.output, "") << words[0];
    }
    EXPECT_EQ(run({"true"}, {}, {}, {}, {}).status, 0);
  }
}

// Runs at once from several threads each get their own program's status
// and output, and the test process is no subreaper afterwards.
TEST(run_program, RunsAtOnceKeepTheirOwnPrograms) {
  constexpr int runs = 8;
  std::vector<test_support::Program_output> outputs(runs);
  std::vector<std::thread> threads;
  for (int i = 0; i < runs; ++i)
    threads.emplace_back([&outputs, i] {
      const std::string n = std::to_string(i);
      outputs[static_cast<std::size_t>(i)] =
          test_support::run_program_measured({"sh", "-c", "sleep 0.0" + n + "; echo " + n + "; exit " + n});
    });
  for (std::thread &thread : threads) thread.join();
  for (int i = 0; i < runs; ++i) {
    EXPECT_EQ(outputs[static_cast<std::size_t>(i)].status, i);
    EXPECT_EQ(outputs[static_cast<std::size_t>(i)].output, std::to_string(i) + "\n");
  }
  int subreaper = -1;
  ASSERT_EQ(::prctl(PR_GET_CHILD_SUBREAPER, &subreaper), 0);
  EXPECT_EQ(subreaper, 0);
}

}  // namespace
