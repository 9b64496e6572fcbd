/*
 * Checks the readers on small files written to a temporary folder, then the tables built from
 * whole fixture projects. The expected figures are worked out by hand, except in the last test,
 * which compares the pasture and requirement tables with those of a Python script. Cells are
 * compared as text, so numbers agree to two decimals.
 */
#include "programs/Corbellane/engine/grazing_results.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Corbellane/engine/grazing_project_fixture.h"
#include "programs/Corbellane/engine/results_loading.h"

namespace {

namespace fs = std::filesystem;
using namespace Corbellane;
using Corbellane::test_support::daily_file;
using Corbellane::test_support::Fixture_scenario;
using Corbellane::test_support::results_file;
using Corbellane::test_support::write_project;

// Gives a cell the form used in the comparisons: text as it is, whole numbers in full, reals with
// two decimals. The buffer holds even the largest float, which has 39 digits before the point.
std::string text_of(const Cell &cell) {
  if (const auto *text = std::get_if<std::string>(&cell)) return *text;
  if (const auto *whole = std::get_if<std::int32_t>(&cell)) return std::to_string(*whole);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", double(std::get<float>(cell)));
  return buffer;
}

// The fixture has the same name as the record it tests and hides it inside the tests. The record
// is therefore reached through Record or by its name from the global namespace.
class Carbon_sequestration_scenario_results_data_record : public ::testing::Test {
protected:
  using Record = ::Corbellane::Carbon_sequestration_scenario_results_data_record;
  // Passes the text through a real file, so read_results and the file reader are tested together.
  // Each call writes the same file name; earlier records are unaffected, as they are already
  // filled.
  std::unique_ptr<Record> read(const std::string &text, float size = 1) {
    auto record = std::make_unique<Record>("a.vdn", Simulation_run_result_labeled::pending, size);
    read_results(folder.write("grazing_regimen.dat", text), *record);
    return record;
  }
  fs::path optimisation() const { return folder.path() / "project/Carbon_sequestration_optimization"; }
  ::test_support::Temporary_folder folder;
};

TEST_F(Carbon_sequestration_scenario_results_data_record, ReadsTheFourteenFigures) {
  // Only an exit code: not viable, nothing else.
  auto only_exit = read("[scenario]\r\nexit_code=not_viable\r\n");
  EXPECT_EQ(only_exit->exit_code.get(), Simulation_run_result_labeled::not_viable);
  EXPECT_EQ(only_exit->get_days_not_viable(), 0);
  for (unsigned i = 0; i < 14; ++i) EXPECT_EQ(only_exit->get_result_value(i), 0) << i;

  // A missing file keeps the record as made: pending.
  ::Corbellane::Carbon_sequestration_scenario_results_data_record missing("m.vdn",
                                                                          Simulation_run_result_labeled::pending, 2);
  read_results(folder.path() / "none/grazing_regimen.dat", missing);
  EXPECT_EQ(missing.exit_code_label(), "pending");

  // 2.5 ha: the whole-field figures are the per-hectare ones times 2.5.
  std::vector<float> seasons(305, 0);
  // Season j holds j + 1, so a value shows which key it came from. The 305 seasons run five past
  // the 300 places of a block.
  for (std::size_t j = 0; j < seasons.size(); ++j) seasons[j] = float(j + 1);
  const auto full = read(results_file("success", 12, 100, 40, 300, 1000, 50, 400, 1200, seasons), 2.5f);
  const float expected[14] = {1000, 1200, 100, 40, 300, 400, 50, 2500, 3000, 250, 100, 750, 1000, 125};
  for (unsigned i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(full->get_result_value(i), expected[i]) << i;
  // 14 is the first index past the figures; the larger ones must not reach the recursion either.
  for (unsigned i : {14u, 15u, 1000u}) EXPECT_EQ(full->get_result_value(i), 0) << i;
  EXPECT_EQ(full->get_days_not_viable(), 12);
  EXPECT_EQ(full->exit_code_label(), "success");
  // Keys 0 to 299 fill the seasons; "300" and beyond are ignored.
  EXPECT_FLOAT_EQ(full->seasonal_grazing.values[0], 1);
  // Key 300 carries 301, so a 300 here shows that the surplus keys did not overwrite the last
  // place.
  EXPECT_FLOAT_EQ(full->seasonal_grazing.values[299], 300);
}

TEST_F(Carbon_sequestration_scenario_results_data_record, DailyBiomassAndPeriods) {
  struct Case {
    const char *text;
    int days;
    std::vector<float> biomass;
  } cases[] = {
      {"day\r\n1 0.00005 1 2 3\r\n2 0 1 2 3\r\n", 2, {0.5f, 0}},
      {"\xEF\xBB\xBFheading\n1 0.1 1 2 3 2 0.2 1 2 3\n", 5, {1000, 2000}},  // one line, a short file
      {"heading\n1 0.1 1 2 3\n2 0.2 1\n", 5, {1000}},                       // a day cut short adds nothing
      {"heading\n1 0.1 1 2 3\nx 0.2 1 2 3\n3 0.3 1 2 3\n", 5, {1000}},      // a word stops the reading
      {"", 3, {}},
  };
  // Some cases ask for more days than the text holds; the result is then shorter, not padded with
  // zeros.
  for (const Case &c : cases) {
    std::istringstream text(c.text);
    EXPECT_EQ(read_daily_biomass(text, c.days), c.biomass) << c.text;
  }
  // The smallest crop in the cases, 0.5 kg/ha, still counts as a crop on the field.
  EXPECT_GE(0.5f, no_crop_biomass);
  struct Period {
    std::int32_t from, to, days;
  } periods[] = {{2003001, 2003010, 10}, {2004001, 2005001, 367}, {2003365, 2004001, 2},
                 {2003010, 2003001, 0},  {2003400, 2003401, 0},   {0, 2003001, 0}};
  // The periods cover a leap year (2004 has 366 days), a step over New Year (365 + 1 - 365 + 1 =
  // 2), reversed dates, a day number of 400 and a date of 0.
  for (const Period &p : periods) EXPECT_EQ(days_in_period(p.from, p.to), p.days) << p.from << " " << p.to;
}

// A new pasture is expected where the field number falls below the one before it. Equal numbers
// stay together, so 0, 0, 0 is one pasture, while 3, 2, 1 gives three.
TEST_F(Carbon_sequestration_scenario_results_data_record, PasturesGroupByFieldNumber) {
  struct Case {
    std::vector<std::int16_t> numbers;
    std::vector<std::string> pastures;
  } cases[] = {
      {{1, 2, 3, 1, 2}, {"c", "e"}},  // three plots, then two; named by the last plot of each
      {{0, 0, 0}, {"c"}},
      {{3, 2, 1}, {"a", "b", "c"}},
  };
  for (const Case &c : cases) {
    ::test_support::Temporary_folder project;
    std::vector<Fixture_scenario> scenarios;
    // The letters follow the position, so the names expected above tell which plot closed each
    // pasture. Without results files, only the grouping is tested.
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
      scenarios.push_back({std::string(1, char('a' + i)) + ".vdn", c.numbers[i], 1, "", "", 2003001, 2003010});
    write_project(project.path(), scenarios);
    const auto rows = load_results_by_pasture(
        list_scenarios(project.path() / "project/Carbon_sequestration_optimization"), Grazing_settings{});
    std::vector<std::string> names;
    for (const Table_row &row : rows) names.push_back(text_of(row[0]));
    EXPECT_EQ(names, c.pastures);
  }
  EXPECT_EQ(pasture_name_of("a_plot=2.vdn"), "a");
  EXPECT_EQ(pasture_name_of("b.vdn"), "b");
  // The name ends at the first "_plot=", even when a second one follows, and an extension in
  // capitals is dropped too.
  EXPECT_EQ(pasture_name_of("north_plot=3_plot=1.VDN"), "north");
}

TEST_F(Carbon_sequestration_scenario_results_data_record, TablesOfAFixtureProject) {
  // The two plots differ in area, so a plain mean and a sum over the fields give different
  // figures. The second has its extension in capitals and must still be listed.
  const std::vector<Fixture_scenario> scenarios = {
      // A pasture "a" of two plots: 1 and 3 ha, carbon 100 and 200 kg C/ha.
      {"a_plot=1.vdn", 1, 1, results_file("success", 0, 100, 10, 300, 900, 100, 400, 1200, {150, 50}, {100, 0}),
       daily_file({0.01, 0.02, 0, 0.03, 0.05, 0.07, 0, 0, 0, 0}), 2003001, 2003010},
      {"a_plot=2.VDN", 2, 3,
       results_file("not_viable", 4, 200, 20, 100, 300, 300, 200, 600, {0, 0, 0, 0, 10}, {0, 0, 0, 0, 20}), "", 2003001,
       2003010},
      // A pasture "b" without results: pending, zeros.
      {"b.vdn", 1, 2, "", "", 2003001, 2003010},
  };
  write_project(folder.path(), scenarios);
  const auto list = list_scenarios(optimisation());
  ASSERT_EQ(list.size(), 3u);
  Grazing_settings settings;
  const Plot_tables plots = load_results_by_plot(list, settings, true);
  ASSERT_EQ(plots.plots.size(), 3u);
  EXPECT_EQ(text_of(plots.plots[0][0]), "a_plot=1.vdn");
  EXPECT_EQ(text_of(plots.plots[0][1]), "success");
  // A run that was not viable shows its number of days not viable where the others show their exit
  // label.
  EXPECT_EQ(text_of(plots.plots[1][1]), "4");
  EXPECT_EQ(text_of(plots.plots[2][1]), "pending");
  // The fourteen figures start at column 2, so figure 9, the whole-field profile carbon, is in
  // column 11.
  EXPECT_EQ(text_of(plots.plots[1][2 + 9]), "600.00");  // whole-field carbon: 200 x 3 ha
  EXPECT_EQ(plots.recovery_columns, 285);
  // Recovery: grazed 300 of 300 + 100; the day count restarts after day 3.
  const Table_row &recovery = plots.recovery[0];
  // The share is in percent: 100 x 300 / 400.
  EXPECT_EQ(text_of(recovery[1]), "75.00");
  ASSERT_EQ(recovery.size(), 5u);
  // In kg/ha the days are 100, 200, 0, 300, 500, 700 and then zeros. The zero splits them into two
  // growths, and each recovery day averages the growths that reach it: (100 + 300) / 2 = 200.
  EXPECT_EQ(text_of(recovery[2]), "200.00");  // day 1: 100 and 300
  EXPECT_EQ(text_of(recovery[3]), "350.00");  // day 2: 200 and 500
  // The first growth lasts two days and is left out of the mean here, not counted as 0, which
  // would give 350.
  EXPECT_EQ(text_of(recovery[4]), "700.00");  // day 3: only the second season's
  EXPECT_EQ(plots.recovery[2].size(), 2u);    // no daily file: nothing added

  const auto pastures = load_results_by_pasture(list, settings);
  ASSERT_EQ(pastures.size(), 2u);
  EXPECT_EQ(text_of(pastures[0][0]), "a");
  // The plots have 0 and 4 days; the pasture shows 4, not their mean of 2.
  EXPECT_EQ(text_of(pastures[0][1]), "4");
  // The per-hectare carbon is not weighted by area; weighting by 1 and 3 ha would give 175.
  EXPECT_EQ(text_of(pastures[0][4]), "150.00");   // mean of 100 and 200
  EXPECT_EQ(text_of(pastures[0][11]), "700.00");  // 100 x 1 + 200 x 3
  // The mean grazed biomass of the plots is (300 + 100) / 2 = 200 and the mean ungrazed (100 +
  // 300) / 2 = 200. The next column is the grazed share of that total, in percent.
  EXPECT_EQ(text_of(pastures[0][16]), "400.00");  // 200 + 200
  EXPECT_EQ(text_of(pastures[0][17]), "50.00");
  EXPECT_EQ(text_of(pastures[0][18]), "0.23");  // 400 / (280 x 6.25)
  EXPECT_EQ(text_of(pastures[1][0]), "b");
  // Pasture "b" has no biomass at all, so its share must come out as 0 and not as the result of 0
  // / 0.
  for (int column : {16, 17, 18}) EXPECT_EQ(text_of(pastures[1][std::size_t(column)]), "0.00") << column;

  const Requirement_table requirement = load_requirement_satisfaction(list);
  ASSERT_EQ(requirement.rows.size(), 2u);
  // Two leading cells come before the seasons, so season 4 is in column 6.
  EXPECT_EQ(requirement.columns, 7);                     // seasons 0 to 4
  EXPECT_EQ(text_of(requirement.rows[0][2]), "100.00");  // 150 of 100: capped
  EXPECT_EQ(text_of(requirement.rows[0][3]), "0.00");    // requirement 0: nothing
  EXPECT_EQ(text_of(requirement.rows[0][6]), "50.00");   // 10 of 20
  // This mean comes from the plots' figures for the whole run, 300 of 400 and 100 of 200. The
  // season cells would not give it: 100 and 50 average to 75.
  EXPECT_EQ(text_of(requirement.rows[0][1]), "62.50");   // (75 + 50) / 2
}

TEST_F(Carbon_sequestration_scenario_results_data_record, NoScenarios) {
  // Neither folder offers a scenario: one holds only a file of another type, a folder named like a
  // scenario and a hidden file, and the other does not exist.
  for (const fs::path &folder_path : {optimisation(), folder.path() / "missing"}) {
    fs::create_directories(optimisation());
    folder.write("project/Carbon_sequestration_optimization/notes.txt", "");
    folder.make_folder("project/Carbon_sequestration_optimization/folder.vdn");
    folder.write("project/Carbon_sequestration_optimization/.hidden.vdn", "");
    const auto list = list_scenarios(folder_path);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(load_results_by_plot(list, {}, true).plots.empty());
    const auto pastures = load_results_by_pasture(list, {});
    // An empty list still gives one row, with an empty name and its full 19 cells: name, days,
    // fourteen figures and the three biomass columns.
    ASSERT_EQ(pastures.size(), 1u);
    EXPECT_EQ(text_of(pastures[0][0]), "");
    EXPECT_EQ(pastures[0].size(), 19u);
    const auto requirement = load_requirement_satisfaction(list);
    ASSERT_EQ(requirement.rows.size(), 1u);
    // The row has room for all 300 seasons after its two leading cells, while columns says how
    // many are in use.
    EXPECT_EQ(requirement.rows[0].size(), 302u);
    EXPECT_EQ(requirement.columns, 3);
  }
}

// A second reading of the grids: a Python script computes the pasture and
// requirement tables from the same files; every cell agrees.
TEST_F(Carbon_sequestration_scenario_results_data_record, AgreesWithAnIndependentReading) {
  std::vector<Fixture_scenario> scenarios;
  // The pastures have 3, 2 and 3 plots, eight scenarios in all. Plot numbers restart at 1 in each,
  // which separates the pastures.
  for (int p = 0; p < 3; ++p)
    for (int plot = 1; plot <= 3 - p % 2; ++plot) {
      std::vector<float> grazed, required;
      for (int j = 0; j < 6 + p; ++j) {
        grazed.push_back(float(10 * plot + j * 7 % 13));
        // The requirement cycles through 0, 9, 18 and 27, so seasons without a requirement occur.
        // Grazing both exceeds it and falls short: in the first pasture, plot 1 has 17 of 9 in
        // season 1 and 18 of 27 in season 3.
        required.push_back(float((j + p) % 4 * 9));
      }
      scenarios.push_back(
          {"p" + std::to_string(p) + "_plot=" + std::to_string(plot) + ".vdn", std::int16_t(plot),
           float(plot) * 0.5f + float(p),
           results_file(plot == 2 ? "not_viable" : "success", plot + p, 100.0f * float(plot), 12.5f * float(p),
                        80.0f + float(plot), 700.0f + float(p), 20.0f * float(p), 90.0f, 800.0f, grazed, required),
           "", 2003001, 2003010});
    }
  write_project(folder.path(), scenarios, 20, 100, 5.5f);
  const auto list = list_scenarios(optimisation());
  // The same three settings go into the project file, this structure and the script's arguments;
  // change them together or the tables will differ.
  Grazing_settings settings{20, 100, 5.5f};
  std::ostringstream ours;
  for (const Table_row &row : load_results_by_pasture(list, settings)) {
    ours << "pasture";
    for (const Cell &cell : row) ours << "\t" << text_of(cell);
    ours << "\n";
  }
  const Requirement_table requirement = load_requirement_satisfaction(list);
  for (const Table_row &row : requirement.rows) {
    ours << "requirement";
    // Only the columns in use are written, as a row can be longer than that.
    for (int c = 0; c < requirement.columns; ++c) ours << "\t" << text_of(row[std::size_t(c)]);
    ours << "\n";
  }
  const ::test_support::Program_output python =
      ::test_support::run_program({"/usr/bin/python3", GRID_CHECK_SCRIPT, optimisation().string(), "20", "100", "5.5"});
  // A script that fails is reported here, before its output is compared line by line.
  ASSERT_EQ(python.status, 0);
  std::istringstream theirs_file(python.output);
  std::istringstream ours_text(ours.str());
  std::string theirs_line, ours_line;
  int line = 0;
  while (std::getline(ours_text, ours_line)) {
    ASSERT_TRUE(std::getline(theirs_file, theirs_line)) << line;
    EXPECT_EQ(ours_line, theirs_line) << "line " << line;
    ++line;
  }
  // The script must not have lines left over, which the loop over our own lines would not notice.
  EXPECT_FALSE(std::getline(theirs_file, theirs_line));
  // Three pastures in two tables make six lines; the count also keeps two empty outputs from
  // passing as equal.
  EXPECT_EQ(line, 6);
}

}  // namespace
