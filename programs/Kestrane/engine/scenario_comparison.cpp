/*
 * Runs a comparison program on the output databases two scenarios have in common and gathers the
 * difference files in one folder per pair of scenarios. It first settles whether there is anything
 * to compare, then clears that pair's folder, and only then starts the program, once per shared
 * database. The list of comparisons is read back from the folder names on disk, so no separate
 * record of them is kept.
 */
#include "programs/Kestrane/engine/scenario_comparison.h"

#include <filesystem>
#include <optional>

#include "Verdano/source/project_directory.h"
#include "Verdano/source/scenario_forms.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace fs = std::filesystem;

std::string comparison_name(const std::string &active_scenario, const std::string &other_scenario) {
  return Verdano::scenario_name_of(active_scenario) + " vs " + Verdano::scenario_name_of(other_scenario);
}

std::string output_folder(const std::string &scenario_file) {
  return Verdano::scenario_output_folder_of(scenario_file).string();
}

// An empty "Output" folder counts as well; a look-up that fails gives false.
bool has_outputs(const std::string &scenario_file) {
  std::error_code ec;
  return fs::is_directory(output_folder(scenario_file), ec);
}

namespace {

// The database in the folder, its name's letter case ignored.
std::optional<std::string> find_database(const std::string &folder, const std::string &name) {
  // The wanted name must be in lower case, as in compared_databases, because only the entry's name
  // is folded: "Daily.ZEB" on disk matches "daily.zeb".
  std::optional<std::vector<platform::os::Directory_entry>> entries = platform::os::list_directory(folder, true);
  if (!entries) return std::nullopt;
  for (const platform::os::Directory_entry &entry : *entries)
    if (!entry.is_directory && ORVEX::ascii::to_lower(entry.name) == name)
      return (fs::path(folder) / entry.name).string();
  return std::nullopt;
}

}  // namespace

Comparison_outcome compare_scenario_outputs(const std::string &active_scenario, const std::string &other_scenario,
                                            const std::string &comparisons_root, const std::string &compare_program,
                                            const Program_starter &start) {
  Comparison_outcome outcome;
  const std::string active_output = output_folder(active_scenario);
  const std::string other_output = output_folder(other_scenario);
  std::error_code ec;
  if (!fs::is_directory(other_output, ec)) return outcome;
  // weakly_canonical resolves links and dots and accepts parts that do not exist, so two spellings
  // of one folder count as the same scenario. Returning before outcome.folder is set leaves
  // compared false and an earlier comparison untouched.
  if (fs::weakly_canonical(Verdano::scenario_folder_of(active_scenario), ec) ==
      fs::weakly_canonical(Verdano::scenario_folder_of(other_scenario), ec))
    return outcome;
  VD::make_folders(comparisons_root);
  // The comparison's own folder, the name taken whole (it holds " vs ").
  outcome.folder = (fs::path(comparisons_root) / comparison_name(active_scenario, other_scenario)).string();
  // Without this, difference files of an earlier run could stand among the new ones when a
  // database is no longer present on both sides.
  if (platform::os::exists(outcome.folder)) platform::os::remove_tree(outcome.folder);
  const std::string difference_folder = (fs::path(outcome.folder) / "Output").string();
  VD::make_folders(difference_folder);
  for (const char *database : compared_databases) {
    const std::optional<std::string> active = find_database(active_output, database);
    const std::optional<std::string> other = find_database(other_output, database);
    if (!active || !other) continue;
    // Entered before the start, so a database whose program could not be started is listed here
    // and in failures.
    outcome.databases.push_back(database);
    const std::string difference = (fs::path(difference_folder) / database).string();
    if (!start(compare_program, {difference, *active, *other}, true))
      outcome.failures.push_back(compare_program + " (" + database + ")");
  }
  // Set even when no database was shared or a start failed; it tells only that the early returns
  // above were passed.
  outcome.compared = true;
  return outcome;
}

std::vector<std::string> list_comparisons(const std::string &comparisons_root) {
  std::vector<std::string> names;
  for (const std::string &folder : list_folders(comparisons_root)) names.push_back(file_name_of(folder));
  return names;
}

}  // namespace Kestrane
