// The generator run two and three times at once over one tree: every level
// folder, scenario file and run script is there and whole, as one run alone
// makes them, from an empty target and over a complete tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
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
  std::vector<std::pair<int, std::string>> run_at_once(int count) {
    std::vector<std::pair<int, std::string>> results(count);
    std::vector<std::thread> runs;
    for (int r = 0; r < count; ++r)
      runs.emplace_back([&, r] {
        const std::string errors = (folder.path() / ("errors" + std::to_string(r) + ".txt")).string();
        results[r].first = test_support::run_program({GENERATOR_PROGRAM, "--target=out", "--template=template",
                                                      "--recognition=levels.seclusion"},
                                                     {false, errors}, project.string())
                               .status;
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

}  // namespace
