#include "programs/Kestrane/engine/scenario_reset.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace {

struct Group_sections {
  Reset_group group;
  std::array<std::string_view, 3> sections;
};

constexpr Group_sections group_sections[] = {
    {reset_submodels, {"simulation", "submodels", "statsgo"}},
    {reset_CO2, {"CO2"}},
    {reset_output, {"output"}},
    {reset_soil_water, {"H2O", "salt"}},
    {reset_residue, {"initial_residue"}},
    {reset_organic_matter, {"%OM", "organic_matter_history"}},
    {reset_manure, {"initial_manure"}},
    {reset_soil_nitrogen, {"adjustment", "NO3", "NH4"}},
};

// The file rendered by the scenario record: its declared sections with
// the file's values (defaults where the file has none) and the file's
// other sections. None, with why not in `problem` ("cannot be read: <cause>"),
// when the file cannot be read.
std::optional<std::vector<Section_text>> scenario_sections(const std::string &file, const std::string &working,
                                                           std::string &problem) {
  problem = parameter_file_fault(file);
  if (!problem.empty()) return std::nullopt;
  Verdano_scenario record;
  const std::string text = read_scenario(file, record) ? render_scenario(record, working) : std::string();
  if (text.empty()) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return split_sections(text);
}

}  // namespace

bool reset_selects(std::uint32_t groups, const std::string &section) {
  for (const Group_sections &entry : group_sections)
    if (groups & entry.group)
      for (std::string_view name : entry.sections)
        if (!name.empty() && name == section) return true;
  return false;
}

Reset_outcome reset_scenarios(const std::string &active_scenario, const std::string &target_folder,
                              const std::vector<Scenario_item> &items, std::uint32_t groups,
                              const std::function<void()> &step) {
  Reset_outcome outcome;
  if (items.empty()) return outcome;
  Private_working_folder working;
  if (!working.path) {
    outcome.failure = "no working folder could be made: " + platform::os::last_failure().text;
    return outcome;
  }
  std::string problem;
  const std::optional<std::vector<Section_text>> source = scenario_sections(active_scenario, *working.path, problem);
  if (!source) {
    outcome.failure = "the active scenario " + active_scenario + " " + problem;
    return outcome;
  }
  for (const Scenario_item &item : items) {
    if (step) step();
    if (!item.checked) continue;
    const std::string target = scenario_file_of_item(target_folder, item.text);
    std::error_code ec;
    if (std::filesystem::equivalent(target, active_scenario, ec)) continue;
    std::optional<std::vector<Section_text>> sections = scenario_sections(target, *working.path, problem);
    if (!sections) {
      outcome.skipped.push_back(target + ": " + problem);
      continue;
    }
    for (const Section_text &section : *source) {
      if (section.name.empty() || !reset_selects(groups, section.name)) continue;
      std::erase_if(*sections, [&](const Section_text &own) { return own.name == section.name; });
      sections->push_back(section);
    }
    if (platform::os::replace_file(target, join_sections(*sections)))
      outcome.written.push_back(target);
    else
      outcome.skipped.push_back(target + ": cannot be written (" + platform::os::last_failure().text + ")");
  }
  return outcome;
}

}  // namespace Kestrane
