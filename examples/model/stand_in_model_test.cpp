// The project's stand-in model: each way the suite starts it, each run over
// the scenario's period (or the weather's days without one), and a period
// the weather does not cover refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the model as a child process for every pairing of a launch form with a simulation period,
// and judges it by exit status, error text and the first two lines of Output/schedule.txt. One
// weather database is generated up front and shared by all pairings, while the "case" folder is
// rebuilt for each. Both the inputs and the expected days sit in two tables, so a new launch form
// or period is mostly one more row.
const std::string model = std::string(SUITE_SOURCE_DIR) + "/examples/model/Verdano_5";

// A file that cannot be opened gives an empty string, so a missing schedule shows up as a failed
// comparison of its first line.
std::string read_file(const fs::path &file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An existing file is overwritten. The temporary stream closes at the end of the statement, so the
// text is on disk before the model starts.
void write_file(const fs::path &file, const std::string &text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// One way of starting the model: where the scenario file goes, where the
// model runs (its output folder), and the words, "{}" standing for the
// folder of the case.
struct Call {
  const char *name;
  const char *scenario;
  const char *folder;
  std::vector<std::string> words;
};

TEST(Stand_in_model, EachCallFormRunsTheScenariosPeriod) {
  test_support::Temporary_folder folder;
  const std::string weather = folder / "w.ZEB";  // 2021, every day
  // Every later case names this database, so a failed generation ends the test here.
  ASSERT_EQ(
      test_support::run_program(
          {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py", "year", weather})
          .status,
      0);
  // The folder is both the working directory of the run and the place where Output is looked for.
  // For "x.vdn" it is the sibling folder "x", for ".Verdano_scenario" the folder holding that
  // file. The last row passes no words and runs one level below its scenario.
  const std::vector<Call> calls{
      {"the scenario editor's", "s/.Verdano_scenario", "s", {"{}/s/.Verdano_scenario", "{}/report.FMT"}},
      {"the project editor's", "p/Scenarios/x.vdn", "p/Scenarios/x", {"{}/p.vdp", "{}/p/Scenarios/x.vdn"}},
      {"the project editor's with one report format",
       "p/Scenarios/x.vdn",
       "p/Scenarios/x",
       {"{}/report.FMT", "{}/p.vdp", "{}/p/Scenarios/x.vdn"}},
      {"the project editor's with one report format, a folder scenario",
       "p/Scenarios/f/.Verdano_scenario",
       "p/Scenarios/f",
       {"{}/report.FMT", "{}/p.vdp", "{}/p/Scenarios/f/.Verdano_scenario"}},
      {"the project wizard's", "s/.Verdano_scenario", "s", {"{}/s"}},
      {"the run controller's", "r.vdn", "r", {"{}/r.vdn", "NOGRAPH"}},
      {"the generator scripts'", "g/.Verdano_scenario", "g/loam", {}},
  };
  struct Period {
    const char *name;
    std::string simulation;  // the scenario's [simulation]; an inherited file's for "inherited"
    bool inherited;
    std::string days;  // the run's, as its schedule says them; empty: refused
  };
  // A missing date falls back to the weather's own limit: a start of 2021360 alone runs to
  // 2021365. The last row overlaps the weather from 2021001 to 2021010, yet it expects a refusal,
  // not a shortened run.
  const std::vector<Period> periods{
      {"none", "", false, "days 2021001 to 2021365"},
      {"January", "[simulation]\nstart_date=2021001\nstop_date=2021031\n", false, "days 2021001 to 2021031"},
      {"inherited", "[simulation]\nstart_date=2021100\nstop_date=2021109\n", true, "days 2021100 to 2021109"},
      {"a start only", "[simulation]\nstart_date=2021360\n", false, "days 2021360 to 2021365"},
      {"not covered", "[simulation]\nstart_date=2020360\nstop_date=2021010\n", false, ""},
  };
  for (const Call &call : calls) {
    for (const Period &period : periods) {
      SCOPED_TRACE(std::string(call.name) + ", period " + period.name);
      const fs::path place = folder.path() / "case";
      // A schedule left by the previous period would defeat the check that a refused run writes
      // none.
      fs::remove_all(place);
      // The run starts in this folder, and writing the scenario does not create it in every form:
      // "p/Scenarios/x" and "g/loam" exist only through this line.
      fs::create_directories(place / call.folder);
      const std::string scenario = (place / call.scenario).string();
      std::string text = "[parameter_filenames]\nweather_database=" + weather + "\n";
      // Here the scenario itself has no [simulation] section, so the expected days can only come
      // from the file named under [inherit].
      if (period.inherited) {
        write_file(place / "period.txt", period.simulation);
        text += "[inherit]\n1=" + (place / "period.txt").string() + "\n";
      } else {
        text += period.simulation;
      }
      write_file(scenario, text);
      write_file(place / "p.vdp", "[project]\n");
      write_file(place / "report.FMT", "[format]\n");
      std::vector<std::string> argv{model};
      for (std::string word : call.words) argv.push_back(word.replace(0, 2, place.string()));
      // Kept beside the "case" folder, outside the tree that the model is given.
      const fs::path errors = folder.path() / "errors.txt";
      const test_support::Program_output ran =
          test_support::run_program(argv, {false, errors.string()}, (place / call.folder).string());
      const std::string said = read_file(errors);
      const fs::path schedule = place / call.folder / "Output/schedule.txt";
      // The expected message spells out the dates of the one refused row; a second refused row
      // would need its own dates here.
      if (period.days.empty()) {
        EXPECT_EQ(ran.status, 1) << said;
        EXPECT_NE(said.find("Verdano_5: the period 2020360 to 2021010 of " + scenario +
                            " is not covered by the weather database " + weather + " (days 2021001 to 2021365)"),
                  std::string::npos)
            << said;
        EXPECT_FALSE(fs::exists(schedule));
        continue;
      }
      // Unlike the checks of a refusal, a failure here ends the whole test, and the remaining
      // pairings do not run.
      ASSERT_EQ(ran.status, 0) << said;
      std::istringstream lines(read_file(schedule));
      std::string first, second;
      std::getline(lines, first);
      std::getline(lines, second);
      // The full scenario path is expected even in the forms that pass just a folder or no words
      // at all.
      EXPECT_EQ(first, "Verdano stand-in run of " + scenario);
      EXPECT_EQ(second, "weather " + weather + ", " + period.days);
    }
  }
}

}  // namespace
