// The windows' engines tried with what a careless or hostile user gives
// them: imported scenario names a new scenario could not take, and grid
// amounts no float holds. Each case asserts the sound behaviour.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Tollimer/forms/calibrator_forms.h"

namespace {

namespace fs = std::filesystem;
using test_support::Temporary_folder;

// An imported version 3 file takes the name a new scenario of its stem would
// take: a name that "<- New" refuses (one the project file cannot keep, one a
// folder scenario already holds) is no more taken by an import.
TEST(Window_tries, AnImportTakesNoNameANewScenarioRefuses) {
  struct Case {
    const char *name;
    const char *stem;
    bool folder_scenario;  // a folder scenario of the stem is there already
  } cases[] = {
      {"a name holding \"#\"", "maize#2", false},
      {"a name a folder scenario holds", "maize", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Temporary_folder folder;
    const std::string scenarios = folder / "project/Scenarios";
    if (c.folder_scenario)
      folder.write("project/Scenarios/" + std::string(c.stem) + "/.Verdano_scenario", "[scenario]\n");
    const Kestrane::New_scenario made = Kestrane::new_vdn_scenario(scenarios, c.stem, "");
    ASSERT_FALSE(made.refusal.empty()) << "a new scenario takes the name";
    const std::string old = folder.write("old/" + std::string(c.stem) + ".SIM", "[scenario]\ndescription=Old\n");
    const Kestrane::Import_outcome outcome =
        Kestrane::import_version_3_simulations({old}, scenarios, [](const std::string &) { return true; });
    EXPECT_TRUE(outcome.written.empty()) << outcome.written.front();
    EXPECT_EQ(outcome.failures.size(), 1u);
  }
}

// A biomass, GAI or yield typed beyond what a float holds is no measured
// amount: the row is named and not stored, as a negative amount is, on the
// observations grid and on the productions grid.
TEST(Window_tries, AnAmountBeyondAFloatIsNotStored) {
  ORVEX::Enumeration_list all, active, production;
  std::vector<std::string> unread;
  std::vector<std::size_t> stored;
  Tollimer::observations_from_rows({{"2001", "150", "1e39", "1"}, {"2001", "160", "3000", "1e39"}}, all, active,
                                   &unread, &stored);
  EXPECT_TRUE(stored.empty()) << "observation rows stored: " << stored.size();
  EXPECT_EQ(unread.size(), 2u);
  unread.clear();
  Tollimer::productions_from_rows({{"2001", "1e39", "3000"}, {"2002", "9000", "3.5e38"}}, production, &unread, &stored);
  EXPECT_TRUE(stored.empty()) << "production rows stored: " << stored.size();
  EXPECT_EQ(unread.size(), 2u);
}

}  // namespace
