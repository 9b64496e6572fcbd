/*
 * Turns a scenario file's path into its folder, name, output folder and run place, and chooses the
 * model program for a run. The folder rule in scenario_folder_of is the base of the others, so a
 * change there moves the name, the results and the place where the model runs together. Listing
 * and name checks ask the file system for entry types, while the folder rule works on the path
 * alone. Nothing is kept between calls.
 */
#include "Verdano/source/scenario_forms.h"

#include <algorithm>
#include <utility>

#include "orvex/application/vd_suite_directory.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Verdano {

// A bare ".vdn" fails on the second test: a leading dot starts no extension, so its extension is
// empty.
bool is_vdn_scenario_name(const std::filesystem::path &name) {
  return !name.stem().empty() && ORVEX::ascii::equal_ignoring_case(name.extension().string(), ".vdn");
}

std::filesystem::path scenario_folder_of(const std::filesystem::path &scenario_file) {
  // A bare file name has an empty parent; with "." in its place "base.vdn" gives "./base".
  const std::filesystem::path parent = scenario_file.parent_path().empty() ? "." : scenario_file.parent_path();
  if (is_vdn_scenario_name(scenario_file.filename())) return parent / scenario_file.stem();
  return parent;
}

std::string scenario_name_of(const std::filesystem::path &scenario_file) {
  std::error_code ec;
  // Made absolute first, since a folder of "." carries no name of its own.
  std::filesystem::path folder = std::filesystem::absolute(scenario_folder_of(scenario_file), ec).lexically_normal();
  // "/p/Scenarios/." normalizes to "/p/Scenarios/", which has no last component; its parent path
  // drops the slash and gives "Scenarios".
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.filename().string();
}

std::filesystem::path scenario_output_folder_of(const std::filesystem::path &scenario_file) {
  return scenario_folder_of(scenario_file) / "Output";
}

namespace {

bool holds_scenario_file(const std::filesystem::path &folder) {
  return platform::os::entry_type((folder / scenario_file_name).string()) == 8;
}

}  // namespace

bool is_scenario_entry(const std::filesystem::path &entry) {
  const std::string path = entry.string();
  switch (platform::os::entry_type(path)) {
    case 4:
      // The link test applies to folders alone, so a linked .vdn file is still accepted below.
      return !platform::os::is_symbolic_link(path) && holds_scenario_file(entry);
    case 8:
      return is_vdn_scenario_name(entry.filename());
    default:
      return false;
  }
}

std::filesystem::path scenario_file_of_entry(const std::filesystem::path &entry) {
  // An entry that is no scenario comes back unchanged too, so the result does not prove there is
  // one.
  return holds_scenario_file(entry) ? entry / scenario_file_name : entry;
}

std::vector<std::string> list_scenarios(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  const auto entries = platform::os::list_directory(folder.string(), false);
  if (!entries) return names;
  for (const platform::os::Directory_entry &entry : *entries)
    if (!entry.name.empty() && entry.name.front() != '.' && is_scenario_entry(folder / entry.name))
      names.push_back(entry.name);
  // Sorted by character code, so "Upper.VDN" comes before "base.vdn".
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Scenario_run_place> scenario_run_place(const std::filesystem::path &scenario_file, std::string &failure) {
  std::error_code ec;
  Scenario_run_place place;
  place.file = std::filesystem::absolute(scenario_file, ec).lexically_normal().string();
  // Taken from the absolute file name, so that both paths still hold once the model runs in
  // another folder.
  place.folder = scenario_folder_of(place.file).string();
  if (platform::os::make_directories(place.folder)) return place;
  failure = "The scenario folder " + place.folder + " cannot be made: " + platform::os::last_failure().text + ".";
  return std::nullopt;
}

std::string model_program(const VD::Suite_Directory &suite, Model_choice choice) {
  if (choice == Model_choice::by_installation_path) return suite.Verdano().Verdano_executable().c_str();
  const std::string folder = platform::os::native_path(suite.Verdano().c_str());
  // The order is the rule: version 5 wins when both are installed.
  for (const char *name : {"verdano_5.exe", "verdano_4.exe"})
    if (auto executable = platform::os::find_executable((std::filesystem::path(folder) / name).string()))
      return *executable;
  return {};
}

std::optional<Model_run> model_run(const std::string &program, const std::filesystem::path &scenario_file,
                                   std::vector<std::string> arguments, std::string &failure) {
  const std::optional<Scenario_run_place> place = scenario_run_place(scenario_file, failure);
  if (!place) return std::nullopt;
  // The program is passed on unchecked, even the empty one model_program gives when it finds none.
  return Model_run{program, place->file, std::move(arguments), place->folder};
}

std::filesystem::path scenario_holding_name(const std::filesystem::path &folder, const std::string &name,
                                            Scenario_form new_form) {
  // An empty name would otherwise point at the folder's own scenario file.
  if (name.empty()) return {};
  const std::filesystem::path other =
      new_form == Scenario_form::vdn_file ? folder / name / scenario_file_name : folder / (name + ".vdn");
  // The path as found on disk is returned, so a caller asking for "upper" gets "Upper.VDN".
  const std::string found = platform::os::native_path(other.string());
  if (platform::os::entry_type(found) != 8) return {};
  return found;
}

std::string name_held_refusal(const std::filesystem::path &holder, const std::string &name) {
  const std::filesystem::path scenario = is_vdn_scenario_name(holder.filename()) ? holder : holder.parent_path();
  return "The scenario " + scenario.string() + " already holds the name " + name + ": choose another name.";
}

}  // namespace Verdano
