#pragma once
// Copying chosen sections of the active scenario into other scenarios: each
// checked target receives the active scenario's values of the sections of
// the chosen groups (the record's defaults where the active scenario's file
// has none, and the keys no entry declares that it holds there), its
// relative names re-based to reach the same files. The target is saved as
// its own document: its other values, comment lines, undeclared keys and
// line ends stay, and a target that holds those values already is left as
// it was (bytes and time).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kestrane {

// The groups of sections of the reset page.
enum Reset_group : std::uint32_t {
  reset_submodels = 1u << 0,                // "simulation", "submodels", "statsgo"
  reset_CO2 = 1u << 1,                      // "CO2"
  reset_output = 1u << 2,                   // "output"
  reset_soil_water = 1u << 3,               // "H2O", "salt"
  reset_residue = 1u << 4,                  // "initial_residue"
  reset_organic_matter = 1u << 5,           // "%OM", "organic_matter_history"
  reset_manure = 1u << 6,                   // "initial_manure"
  reset_soil_nitrogen = 1u << 7,            // "adjustment", "NO3", "NH4"
  reset_crop_production_function = 1u << 8  // selects no section
};

// Whether a section of that name (letter case counts) belongs to a chosen group.
bool reset_selects(std::uint32_t groups, const std::string &section);

struct Scenario_item {
  std::string text;  // the list's text: a file name with extension or a scenario folder's name
  bool checked = false;
};

struct Reset_outcome {
  // Full names of the targets that hold the active scenario's values now
  // (written, or left as they were where they held them already).
  std::vector<std::string> reset;
  // "name: why" for each checked target left as it was.
  std::vector<std::string> skipped;
  // Set when nothing could be done (the active scenario unreadable); no
  // target is written then.
  std::string failure;
};

// Resets the checked items of the list (scenarios in target_folder) from the
// active scenario file; the active scenario itself is never a target. The
// step callback is called once per item, checked or not.
Reset_outcome reset_scenarios(const std::string &active_scenario, const std::string &target_folder,
                              const std::vector<Scenario_item> &items, std::uint32_t groups,
                              const std::function<void()> &step = {});

}  // namespace Kestrane
