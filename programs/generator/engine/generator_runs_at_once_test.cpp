// The generator run two and three times at once over one tree: every level
// folder, scenario file and run script is there and whole, as one run alone
// makes them, from an empty target and over a complete tree, also where the
// folders above the target are not there yet; refused, the tree left as it
// was, where its lock file cannot be made.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "programs/generator/engine/generator_test_support.h"

namespace {

namespace fs = std::filesystem;

using generator_test::snapshot;

class Generator_runs_at_once : public ::testing::Test {
protected:
  void SetUp() override {
    saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The generator's searches end at the test's folder; the suite it finds is the test's own.
    ::setenv("HOME", folder.path().c_str(), 1);
    fs::create_directories(folder.path() / ".local/share/VD_suite_4/Verdano");
    project = folder.path() / "Scenarios" / "project";
    folder.write("Scenarios/project/Database/Soil/s1.VD_soil", "[soil]\nname=s1\n");
    folder.write("Scenarios/project/Database/Soil/s2.VD_soil", "[soil]\nname=s2\n");
    folder.write("Database/Rotation/r1.VD_rotation", "[rotation]\nname=r1\n");
    folder.write("Database/Rotation/r2.VD_rotation", "[rotation]\nname=r2\n");
    folder.write("Database/Rotation/r3.VD_rotation", "[rotation]\nname=r3\n");
    folder.write("Database/Weather/46.52N117.48W.ZEB", std::string("ZEB\0\1", 5));
    folder.write("Scenarios/project/template/.Verdano_scenario", "[scenario]\nname=template\n");
    folder.write("Scenarios/project/template/46.52N117.48W.VD_geocoordinate", "[geocoordinate]\n");
    folder.write("Scenarios/project/levels.seclusion", "Soil\nRotation\nWeather\n");
  }
  void TearDown() override { ::setenv("HOME", saved_home.c_str(), 1); }

  // Runs the built generator `count` times at once over the project's tree;
  // each run's exit status and error output.
  std::vector<std::pair<int, std::string>> run_at_once(int count, const std::vector<std::string> &more = {}) {
    std::vector<std::string> words{"--target=out", "--template=template", "--recognition=levels.seclusion"};
    words.insert(words.end(), more.begin(), more.end());
    return run_each(std::vector<std::vector<std::string>>(count, words));
  }

  // Runs the built generator once for each argument list, all at once, in
  // the project folder (`prefix`, such as a command that changes the user,
  // before each); each run's exit status and error output.
  std::vector<std::pair<int, std::string>> run_each(const std::vector<std::vector<std::string>> &arguments,
                                                    const std::vector<std::string> &prefix = {},
                                                    const std::string &program = GENERATOR_PROGRAM) {
    std::vector<std::pair<int, std::string>> results(arguments.size());
    std::vector<std::thread> runs;
    for (std::size_t r = 0; r < arguments.size(); ++r)
      runs.emplace_back([&, r] {
        std::vector<std::string> words = prefix;
        words.push_back(program);
        words.insert(words.end(), arguments[r].begin(), arguments[r].end());
        const std::string errors = (folder.path() / ("errors" + std::to_string(r) + ".txt")).string();
        results[r].first = test_support::run_program(words, {false, errors}, project.string()).status;
        results[r].second = test_support::read_file(errors).value_or("");
      });
    for (std::thread &run : runs) run.join();
    return results;
  }

  test_support::Temporary_folder folder;
  fs::path project;
  std::string saved_home;
};

TEST_F(Generator_runs_at_once, TwoAndThreeRunsOverOneTreeLeaveItAsOneRunAloneMakesIt) {
  const auto alone = run_at_once(1);
  ASSERT_EQ(alone[0].first, 0) << alone[0].second;
  const std::map<std::string, std::string> complete = snapshot(project / "out");
  ASSERT_TRUE(complete.count("s2/r3/run_V5.sh") && complete.count("run_V5.sh") && complete.count("run_V5.bat"));
  const std::map<std::string, std::string> project_entries = snapshot(project);
  // The runs overlap: over the trials, some run waits for another.
  int waited = 0;
  const std::string waiting =
      "Waiting for " + (project / "out").string() + ": another run of the generator is writing its tree\n";
  for (const int count : {2, 3}) {
    for (int trial = 0; trial < 50; ++trial) {
      // Even trials from an empty target, odd ones over the complete tree.
      if (trial % 2 == 0) fs::remove_all(project / "out");
      const auto results = run_at_once(count);
      for (int r = 0; r < count; ++r)
        if (results[r].second.find(waiting) != std::string::npos) ++waited;
      for (int r = 0; r < count; ++r)
        ASSERT_EQ(results[r].first, 0) << count << " runs, trial " << trial << ", run " << r << ": "
                                       << results[r].second;
      ASSERT_EQ(snapshot(project / "out"), complete) << count << " runs, trial " << trial;
      // Nothing left beside the tree either (the lock file goes with the last run).
      ASSERT_EQ(snapshot(project), project_entries) << count << " runs, trial " << trial;
    }
  }
  EXPECT_GT(waited, 0) << "no two runs overlapped";
}

// Where the tree's lock file cannot be made (a FIFO or a folder in its
// place), every run names it with the cause and writes nothing: two runs at
// once never both go on unlocked, from an empty target or over a complete
// tree. A trial takes no lock and goes on.
TEST_F(Generator_runs_at_once, RunsThatCannotLockTheTreeAreRefusedAndLeaveItAsItWas) {
  const fs::path lock_file = project / ".out.lock";
  const struct {
    const char *name;
    std::function<void()> block;
    std::string cause;
  } blockers[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock_file.c_str(), 0600), 0); },
       "its lock file " + lock_file.string() + ": not a regular file: a FIFO"},
      {"a folder", [&] { fs::create_directories(lock_file / "kept"); },
       "its lock file " + lock_file.string() + " is a folder"},
  };
  const std::string refused = "error: " + (project / "out").string() + ": it cannot be locked for writing: ";
  for (const auto &blocker : blockers) {
    SCOPED_TRACE(blocker.name);
    for (const bool complete : {false, true}) {
      SCOPED_TRACE(complete ? "over a complete tree" : "from an empty target");
      fs::remove_all(lock_file);
      fs::remove_all(project / "out");
      if (complete) {
        ASSERT_EQ(run_at_once(1)[0].first, 0);
      }
      blocker.block();
      const std::map<std::string, std::string> before = snapshot(project);
      for (int trial = 0; trial < 5; ++trial) {
        const auto results = run_at_once(2);
        for (const auto &[status, errors] : results) {
          EXPECT_EQ(status, 1) << errors;
          EXPECT_NE(errors.find(refused + blocker.cause + "; nothing is generated\n"), std::string::npos) << errors;
        }
        ASSERT_EQ(snapshot(project), before) << "trial " << trial;
      }
      const auto trial = run_at_once(1, {"--trial"});
      EXPECT_EQ(trial[0].first, 0) << trial[0].second;
      EXPECT_EQ(trial[0].second.find("locked"), std::string::npos) << trial[0].second;
      EXPECT_EQ(snapshot(project), before);
    }
  }
}

// Runs at once into a target whose folders above are not there yet: each
// run makes what is missing, a folder another run has just made counting as
// made, and a run that fails takes away only the folders it made itself,
// never one another run has found there and is about to put its tree in.
TEST_F(Generator_runs_at_once, RunsAtOnceMakeTheFoldersAboveTheTargetTogether) {
  folder.write("Scenarios/project/nothing.seclusion", "Nothing\n");
  const std::vector<std::string> generating{"--target=a/b/c/d/out", "--template=template",
                                            "--recognition=levels.seclusion"};
  std::vector<std::string> failing = generating;
  failing.back() = "--recognition=nothing.seclusion";
  ASSERT_EQ(run_each({generating})[0].first, 0);
  const std::map<std::string, std::string> complete = snapshot(project / "a/b/c/d/out");
  const std::string none = "error: no scenario folder was generated in " + (project / "a/b/c/d/out").string() +
                           ": the recognition file " + (project / "nothing.seclusion").string() +
                           " names none of the scenario levels";
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove_all(project / "a");
    // Even trials: three runs that generate; odd ones: two, and one that fails after it made folders.
    const bool with_failing = trial % 2 == 1;
    const auto results = run_each({generating, generating, with_failing ? failing : generating});
    for (std::size_t r = 0; r < results.size(); ++r) {
      if (with_failing && r == 2) {
        EXPECT_EQ(results[r].first, 1) << results[r].second;
        EXPECT_NE(results[r].second.find(none), std::string::npos) << results[r].second;
      } else {
        ASSERT_EQ(results[r].first, 0) << "run " << r << ": " << results[r].second;
      }
    }
    ASSERT_EQ(snapshot(project / "a/b/c/d/out"), complete);
  }
  // A failing run alone takes away the folders it made, and none that were there.
  fs::remove_all(project / "a");
  fs::create_directories(project / "a/b");
  EXPECT_EQ(run_each({failing})[0].first, 1);
  EXPECT_TRUE(fs::is_directory(project / "a/b"));
  EXPECT_FALSE(fs::exists(project / "a/b/c"));
}

// Runs that wait for one that fails, which then takes away the folders it
// made above the target, make them again together: a run that finds them
// gone, and made again by another before it looks, goes on into them. The
// failing run is played by the test, which holds the tree's lock as a run
// does until every other run waits for it.
TEST_F(Generator_runs_at_once, RunsWaitingForOneThatFailsMakeTheFoldersAgainTogether) {
  const std::vector<std::string> generating{"--target=a/b/c/d/out", "--template=template",
                                            "--recognition=levels.seclusion"};
  ASSERT_EQ(run_each({generating})[0].first, 0);
  const std::map<std::string, std::string> complete = snapshot(project / "a/b/c/d/out");
  const std::string waiting =
      "Waiting for " + (project / "a/b/c/d/out").string() + ": another run of the generator is writing its tree\n";
  constexpr int waiters = 6;
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove_all(project / "a");
    fs::create_directories(project / "a/b/c/d");
    std::optional<platform::os::Update_lock> failing =
        platform::os::lock_folder_for_update((project / "a/b/c/d/out").string());
    ASSERT_TRUE(failing && failing->held());
    const auto errors = [&](int r) { return (folder.path() / ("waiting" + std::to_string(r) + ".txt")).string(); };
    std::vector<std::pair<int, std::string>> results(waiters);
    std::vector<std::thread> runs;
    for (int r = 0; r < waiters; ++r) {
      fs::remove(errors(r));
      runs.emplace_back([&, r] {
        std::vector<std::string> words{GENERATOR_PROGRAM};
        words.insert(words.end(), generating.begin(), generating.end());
        results[r].first = test_support::run_program(words, {false, errors(r)}, project.string()).status;
        results[r].second = test_support::read_file(errors(r)).value_or("");
      });
    }
    // Every run waits for the lock before the failing run lets it go.
    for (int r = 0; r < waiters; ++r)
      for (int look = 0;
           look < 2000 && test_support::read_file(errors(r)).value_or("").find(waiting) == std::string::npos; ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    failing->release();
    for (const char *made : {"a/b/c/d", "a/b/c", "a/b", "a"}) platform::os::remove_directory((project / made).string());
    for (std::thread &run : runs) run.join();
    for (int r = 0; r < waiters; ++r) {
      ASSERT_EQ(results[r].first, 0) << "run " << r << ": " << results[r].second;
      EXPECT_NE(results[r].second.find(waiting), std::string::npos) << "run " << r << ": " << results[r].second;
    }
    ASSERT_EQ(snapshot(project / "a/b/c/d/out"), complete);
  }
}

// A folder above the target that another run makes and takes away again
// (it failed) just as this run makes it is made again by this run: the
// others here make and take away the target's parent folder as fast as they
// can while one run generates.
TEST_F(Generator_runs_at_once, AFolderMadeAndTakenAwayAgainByAnotherIsMadeAgain) {
  const std::vector<std::string> generating{"--target=a/out", "--template=template", "--recognition=levels.seclusion"};
  ASSERT_EQ(run_each({generating})[0].first, 0);
  const std::map<std::string, std::string> complete = snapshot(project / "a/out");
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove_all(project / "a");
    std::atomic<bool> done = false;
    std::vector<std::thread> others;
    for (int other = 0; other < 2; ++other)
      others.emplace_back([&] {
        const std::string made = (project / "a").string();
        while (!done) {
          if (::mkdir(made.c_str(), 0777) == 0) ::rmdir(made.c_str());
        }
      });
    const auto results = run_each({generating});
    done = true;
    for (std::thread &other : others) other.join();
    ASSERT_EQ(results[0].first, 0) << results[0].second;
    ASSERT_EQ(snapshot(project / "a/out"), complete);
  }
}

// A folder above the target that cannot be made is named with its own cause,
// not that of the lock file that could not go into it; nothing is made.
TEST_F(Generator_runs_at_once, AFolderAboveTheTargetThatCannotBeMadeIsNamedWithItsCause) {
  // Run as the unprivileged user where the test is the superuser, whom access rights do not bind.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(project / "read_only");
  fs::permissions(project / "read_only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // A copy of the program in the test's folder, which that user can reach
  // wherever the build lies (below a folder only its owner may enter).
  const std::string program = (folder.path() / "generator").string();
  fs::copy_file(GENERATOR_PROGRAM, program);
  const std::map<std::string, std::string> before = snapshot(project);
  const auto results =
      run_each({{"--target=read_only/new/out", "--template=template", "--recognition=levels.seclusion"}},
               test_support::as_unprivileged_user(), program);
  EXPECT_EQ(results[0].first, 1) << results[0].second;
  EXPECT_NE(results[0].second.find("error: " + (project / "read_only/new/out").string() + ": the folder " +
                                   (project / "read_only/new").string() +
                                   " cannot be made: Permission denied; nothing is generated\n"),
            std::string::npos)
      << results[0].second;
  EXPECT_EQ(snapshot(project), before);
}

}  // namespace
