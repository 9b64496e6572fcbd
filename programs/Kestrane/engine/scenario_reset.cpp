#include "programs/Kestrane/engine/scenario_reset.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "Verdano/source/verdano_scenario.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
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

// One value of a section a reset copies, as the scenario's file gives it.
struct Section_value {
  std::string section, key, text;
  bool names_a_file = false;  // relative to the folder of the file it was read from
};

// The values the scenario record holds in the sections the groups select,
// by the record's sections then entries: the undeclared ones (those a file
// read with its structure kept holds beyond the record's entries), or the
// declared ones (each with the file's value, the record's default where
// the file has none).
std::vector<Section_value> selected_values(Verdano_scenario &record, std::uint32_t groups, bool declared) {
  std::vector<Section_value> values;
  ORVEX::for_each_item(record.get_sections(), [&](ORVEX::Item *section_item) {
    const auto *section = static_cast<const ORVEX::VV_Section *>(section_item);
    if (!reset_selects(groups, section->get_name())) return;
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      const auto *entry = static_cast<const ORVEX::VV_abstract_entry *>(item);
      if ((entry->get_type() == ORVEX::VV_type::unexpected) == declared) return;
      Section_value value{section->get_name(), {}, {}, ORVEX::names_a_file(*entry)};
      entry->get_key(value.key);
      entry->append_to_string(value.text);
      values.push_back(std::move(value));
    });
  });
  return values;
}

// The active scenario's values that a reset gives its targets, the folder
// its relative names are relative to, and the active scenario itself.
struct Reset_values {
  std::vector<Section_value> declared, undeclared;
  std::string folder;
  std::string file;
};

// Why the scenario file cannot be read, or empty; the record then holds it
// with its structure kept.
std::string read_scenario_or_why(const std::string &file, Verdano_scenario &record) {
  const std::string problem = parameter_file_fault(file);
  if (!problem.empty()) return problem;
  return read_scenario(file, record) ? std::string() : "cannot be read";
}

std::optional<Reset_values> reset_values(const std::string &active_scenario, std::uint32_t groups,
                                         std::string &problem) {
  Verdano_scenario source;
  problem = read_scenario_or_why(active_scenario, source);
  if (!problem.empty()) return std::nullopt;
  Reset_values values;
  values.folder = std::filesystem::path(active_scenario).parent_path().string();
  values.file = active_scenario;
  values.undeclared = selected_values(source, groups, false);
  // The declared entries as a save writes them.
  source.delete_structure();
  source.expect_structure(true);
  values.declared = selected_values(source, groups, true);
  return values;
}

// Gives the target the active scenario's values through its own document:
// read, the values set, saved (its other lines and its line ends kept). A
// value the target holds already is no change, so a target that holds them
// all is left as it was. Why not, or empty.
std::string reset_target(const std::string &target, const Reset_values &values) {
  // The keys no entry declares that the target holds in those sections.
  Verdano_scenario own;
  std::string problem = read_scenario_or_why(target, own);
  if (!problem.empty()) return problem;
  std::map<std::string, std::string> own_undeclared;
  for (const Section_value &value : selected_values(own, ~std::uint32_t{0}, false))
    own_undeclared.emplace(value.section + '\n' + value.key, value.text);

  Verdano_scenario record;
  record.set_preserve_unexpected_entries(true);
  // The version a save writes (the record's own) is the writer's, no value
  // the reset changes.
  for (const char *stamp : {"major", "release", "minor"}) record.mark_writer_stamp("version", stamp);
  ORVEX::VV_File document(target.c_str());
  if (!document.get(record)) return "cannot be read";
  record.expect_structure(true);
  // A relative name reaches from the target's folder what it reached from
  // the active scenario's.
  const std::string folder = std::filesystem::path(target).parent_path().string();
  for (const Section_value &value : values.declared)
    if (const ORVEX::VV_Section *section = record.find_section(value.section))
      if (ORVEX::VV_abstract_entry *entry = section->find_entry(value.key))
        entry->set_string(value.names_a_file ? ORVEX::rebased_name(value.text, values.folder, folder, {}, '\\')
                                             : value.text);
  // An undeclared key of the active scenario is declared for this save
  // where the target lacks its value: the save then takes it for a change
  // and writes it in place of the target's own line.
  std::deque<std::string> undeclared_texts;
  for (const Section_value &value : values.undeclared) {
    const auto held = own_undeclared.find(value.section + '\n' + value.key);
    if (held != own_undeclared.end() && held->second == value.text) continue;
    if (!record.set_current_section(value.section)) continue;
    record.expect_string(value.key, undeclared_texts.emplace_back(value.text), UINT16_MAX);
  }
  // A window's command: the writer's lock is never waited for. The active
  // scenario is replaced only as a target read and saved back.
  ORVEX::Document_save door(platform::os::Run_inputs{values.file}, ORVEX::Document_save::Waiting::never);
  if (door.save(document, record)) return {};
  if (door.held_by_another_program()) return "is in use by another program (it is reading or saving it)";
  if (!door.failure().empty()) return door.failure();
  return "cannot be written (" + platform::os::last_failure().text + ")";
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
  std::string problem;
  const std::optional<Reset_values> values = reset_values(active_scenario, groups, problem);
  if (!values) {
    outcome.failure = "the active scenario " + active_scenario + " " + problem;
    return outcome;
  }
  for (const Scenario_item &item : items) {
    if (step) step();
    if (!item.checked) continue;
    const std::string target = scenario_file_of_item(target_folder, item.text);
    std::error_code ec;
    if (std::filesystem::equivalent(target, active_scenario, ec)) continue;
    problem = reset_target(target, *values);
    if (problem.empty())
      outcome.reset.push_back(target);
    else
      outcome.skipped.push_back(target + ": " + problem);
  }
  return outcome;
}

}  // namespace Kestrane
