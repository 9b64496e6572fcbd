#pragma once
// The viewer's four tables from the scenarios of a project's carbon
// sequestration optimisation: per plot (one scenario is one plot), per
// pasture (consecutive plots grouped), the share of the animals' grazing
// requirements each pasture met, and the mean crop biomass on each day after
// emergence. Each pass reads every scenario again; nothing is written.
//
// A pasture ends before a scenario whose field number is not above the
// previous one's, unless that one is 0; its name is the last scenario's name
// without extension, cut before "_plot=".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Corbellane {

// A cell as the grid shows it: a text, an integer or a number ("%.2f").
using Cell = std::variant<std::string, std::int32_t, float>;
using Table_row = std::vector<Cell>;

// What the passes take of the project's optimisation parameters.
struct Grazing_settings {
  std::int16_t begin_grazing = 30;
  std::int16_t grazing_season_duration = 250;
  float dry_matter_requirements = 6.25f;
  // The recovery day count N.
  std::int32_t recovery_days() const { return std::int32_t(begin_grazing) + grazing_season_duration; }
};

// The scenario files of the folder: regular, not hidden, extension "vdn" in
// any case, sorted by name. None when the folder is missing.
std::vector<std::filesystem::path> list_scenarios(const std::filesystem::path &folder);

// The pasture a scenario's name gives: without extension, cut before "_plot=".
std::string pasture_name_of(const std::string &scenario_name);

// Called once after each scenario of a pass.
using Progress = std::function<void()>;

struct Plot_tables {
  // Rows below the heading: name, exit code label or days not viable, the
  // 14 figures.
  std::vector<Table_row> plots;
  // With recovery dynamics: name, grazed %, then the mean biomass of day d
  // after emergence in column d + 1 (d up to N; days never reached absent).
  std::vector<Table_row> recovery;
  int recovery_columns = 0;  // N + 5
};
Plot_tables load_results_by_plot(const std::vector<std::filesystem::path> &scenarios, const Grazing_settings &settings,
                                 bool recovery_dynamics, const Progress &progress = {});

// One row per pasture (at least one): name, days not viable, means of the
// seven per-hectare figures, sums of the seven whole-field ones, total
// production, grazing efficiency %, sustainable stocking rate.
std::vector<Table_row> load_results_by_pasture(const std::vector<std::filesystem::path> &scenarios,
                                               const Grazing_settings &settings, const Progress &progress = {});

struct Requirement_table {
  // One row per pasture (at least one): name, average satisfaction %, then
  // season j's in column j + 2 (302 columns).
  std::vector<Table_row> rows;
  int columns = 3;  // up to the last season with a requirement
};
Requirement_table load_requirement_satisfaction(const std::vector<std::filesystem::path> &scenarios,
                                                const Progress &progress = {});

}  // namespace Corbellane
