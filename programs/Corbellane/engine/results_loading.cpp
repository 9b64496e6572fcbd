/*
 * Turns a list of scenario files into rows of cells for the viewer's grids, in three passes that
 * share no state between calls. Each pass reads a scenario through the same reader, puts its
 * figures into tallies or straight into a row, then reports one step of progress. The two pasture
 * passes pass field numbers to a grouping object, write a row when it signals a new pasture and
 * write one more after the loop. The order of the list therefore decides which plots are grouped
 * together.
 */
#include "programs/Corbellane/engine/results_loading.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <system_error>

#include "orvex/statistics/statistical_running_tally.h"
#include "orvex/string/ascii.h"
#include "programs/Corbellane/engine/grazing_results.h"

namespace Corbellane {

namespace fs = std::filesystem;

namespace {

constexpr int figure_count = int(Carbon_sequestration_scenario_results_data_record::result_count);
constexpr int seasons = Grazing_result_block::seasons;

bool is_vdn(const fs::path &file) { return ORVEX::ascii::to_lower(file.extension().string()) == ".vdn"; }

// One scenario's file and results as each pass reads them afresh.
struct Scenario_reading {
  // The scenario is read first because its field size goes into the results record, which must
  // exist before the results are read into it. With unit_field_size the record gets 1.0, whatever
  // size the scenario states.
  Scenario_reading(const fs::path &file, bool unit_field_size) : files(file) {
    read_scenario(file, scenario);
    results = std::make_unique<Carbon_sequestration_scenario_results_data_record>(
        file.filename().string(), Simulation_run_result_labeled::pending, unit_field_size ? 1.0f : scenario.field_size);
    read_results(files.grazing_regimen(), *results);
  }
  Scenario_files files;
  Grazing_scenario scenario;
  std::unique_ptr<Carbon_sequestration_scenario_results_data_record> results;
};

// Walks the scenarios in order, telling where each pasture begins.
class Pasture_grouping {
public:
  // Whether this scenario starts a new pasture (never the first).
  bool starts_pasture(std::int16_t field_number) {
    // Field numbers 1, 2, 3, 1, 2 start a pasture at the second 1; a repeated number starts one
    // too. In 5, 0, 1 the 0 starts a pasture but the 1 after it does not.
    const bool starts = !first && previous != 0 && field_number <= previous;
    first = false;
    previous = field_number;
    return starts;
  }

private:
  bool first = true;
  std::int16_t previous = 0;
};

void step(const Progress &progress) {
  // Calling an empty std::function throws, and an empty one is the default argument of the passes.
  if (progress) progress();
}

}  // namespace

std::vector<fs::path> list_scenarios(const fs::path &folder) {
  std::vector<fs::path> scenarios;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return scenarios;
  for (const fs::directory_entry &entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.' || !is_vdn(entry.path())) continue;
    if (!entry.is_regular_file(error)) continue;
    scenarios.push_back(entry.path());
  }
  std::sort(scenarios.begin(), scenarios.end());
  return scenarios;
}

std::string pasture_name_of(const std::string &scenario_name) {
  std::string name = fs::path(scenario_name).stem().string();
  const std::size_t plot = name.find("_plot=");
  if (plot != std::string::npos) name.erase(plot);
  return name;
}

Plot_tables load_results_by_plot(const std::vector<fs::path> &scenarios, const Grazing_settings &settings,
                                 bool recovery_dynamics, const Progress &progress) {
  Plot_tables tables;
  const std::int32_t N = settings.recovery_days();
  tables.recovery_columns = std::max<std::int32_t>(N, 0) + 5;
  for (const fs::path &file : scenarios) {
    Scenario_reading reading(file, false);
    const auto &results = *reading.results;
    Table_row row{results.name};
    // Nonzero days take the place of the exit label, so this column holds integers in some rows
    // and texts in others.
    if (results.get_days_not_viable() != 0)
      row.emplace_back(std::int32_t(results.get_days_not_viable()));
    else
      row.emplace_back(results.exit_code_label());
    for (unsigned index = 0; index < unsigned(figure_count); ++index) row.emplace_back(results.get_result_value(index));
    tables.plots.push_back(std::move(row));
    if (recovery_dynamics) {
      const float grazed = results.seasonal_grazing.mean;
      const float total = grazed + results.seasonal_ungrazed.mean;
      Table_row recovery{results.name, total != 0 ? grazed / total * 100.0f : 0.0f};
      // Fresh for each scenario and indexed by day after emergence, so a mean covers the separate
      // growth periods of one file. Slot 0 stays unused.
      std::array<ORVEX::Statistical_running_tally, 366> tallies;
      std::ifstream daily;
      std::error_code error;
      if (fs::is_regular_file(reading.files.daily_grazing(), error)) daily.open(reading.files.daily_grazing());
      const std::vector<float> biomass = read_daily_biomass(
          daily, days_in_period(reading.scenario.own_starting_date, reading.scenario.own_ending_date));
      std::int32_t d = 0;
      for (float value : biomass) {
        // Biomass under the threshold ends a growth period; the next day at or above it is day 1
        // again.
        if (value < no_crop_biomass) {
          d = 0;
          continue;
        }
        ++d;
        if (d > 365) continue;
        tallies[std::size_t(d)].append(value);
        if (d <= N) {
          // Day 1 lands in column 2, behind the name and the grazed share. As d rises by one from
          // 1, the row grows one cell at a time and no filler text stays in it.
          if (std::int32_t(recovery.size()) < d + 2) recovery.resize(std::size_t(d + 2), std::string());
          recovery[std::size_t(d + 1)] = tallies[std::size_t(d)].get_mean();
        }
      }
      tables.recovery.push_back(std::move(recovery));
    }
    step(progress);
  }
  return tables;
}

std::vector<Table_row> load_results_by_pasture(const std::vector<fs::path> &scenarios, const Grazing_settings &settings,
                                               const Progress &progress) {
  std::vector<Table_row> rows;
  std::array<ORVEX::Statistical_running_tally, figure_count> tallies;
  std::int32_t days_not_viable = 0;
  std::string pasture;
  const float N = float(settings.recovery_days());
  const auto write_row = [&] {
    Table_row row{pasture, days_not_viable};
    // Per-hectare figures are averaged with each plot counting alike, whatever its field size;
    // whole-field figures add up. Plots with 100 and 300 give 200 here and 400 in the sums below.
    for (int i = 0; i < 7; ++i) row.emplace_back(tallies[std::size_t(i)].get_mean());
    for (int i = 7; i < figure_count; ++i) row.emplace_back(tallies[std::size_t(i)].get_sum());
    const float graze = tallies[4].get_mean();
    const float total = graze + tallies[6].get_mean();
    // With the default settings N is 30 + 250 = 280 and the requirement 280 * 6.25 = 1750, so a
    // total of 3500 gives a stocking rate of 2.0.
    const float requirement = N * settings.dry_matter_requirements;
    row.emplace_back(total);
    row.emplace_back(total != 0 ? graze / total * 100.0f : 0.0f);
    row.emplace_back(requirement != 0 ? total / requirement : 0.0f);
    rows.push_back(std::move(row));
    for (auto &tally : tallies) tally.reset();
    days_not_viable = 0;
  };
  Pasture_grouping grouping;
  for (const fs::path &file : scenarios) {
    Scenario_reading reading(file, false);
    // Must come before this plot is named and tallied, since the row takes the name and figures of
    // the pasture just ended.
    if (grouping.starts_pasture(reading.scenario.field_number)) write_row();
    pasture = pasture_name_of(reading.results->name);
    for (int i = 0; i < figure_count; ++i)
      tallies[std::size_t(i)].append(reading.results->get_result_value(unsigned(i)));
    days_not_viable += reading.results->get_days_not_viable();
    step(progress);
  }
  write_row();
  return rows;
}

Requirement_table load_requirement_satisfaction(const std::vector<fs::path> &scenarios, const Progress &progress) {
  Requirement_table table;
  // Slots match the columns: 1 for the average, j + 2 for season j. Slot 0 stands for the name and
  // is never filled.
  std::array<ORVEX::Statistical_running_tally, seasons + 2> tallies;
  int last_season = 0;
  std::string pasture;
  const auto write_row = [&] {
    Table_row row{pasture};
    for (std::size_t i = 1; i < tallies.size(); ++i) {
      row.emplace_back(tallies[i].get_mean());
      tallies[i].reset();
    }
    table.rows.push_back(std::move(row));
  };
  Pasture_grouping grouping;
  for (const fs::path &file : scenarios) {
    Scenario_reading reading(file, true);
    if (grouping.starts_pasture(reading.scenario.field_number)) write_row();
    const auto &results = *reading.results;
    pasture = pasture_name_of(results.name);
    for (int j = 0; j < seasons; ++j) {
      const float requirement = results.seasonal_grazing_requirements.values[std::size_t(j)];
      // A season without a requirement adds no sample, so it does not pull the mean down as 0 %.
      if (!(requirement > 0)) continue;
      // Capped for each plot before averaging: 150 % and 50 % count as 100 and 50 and give 75, so
      // a surplus on one plot does not hide a shortage on another.
      tallies[std::size_t(j + 2)].append(
          std::min(100.0f, results.seasonal_grazing.values[std::size_t(j)] / requirement * 100.0f));
      last_season = std::max(last_season, j);
    }
    const float required = results.seasonal_grazing_requirements.mean;
    if (required > 0) tallies[1].append(std::min(100.0f, results.seasonal_grazing.mean / required * 100.0f));
    step(progress);
  }
  write_row();
  table.columns = last_season + 3;
  return table;
}

}  // namespace Corbellane
