// The scenario levels of the Database folders, the preestablished
// scenarios (ultimates) of the target, and the folders an earlier run
// generated.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/os/file_system.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

bool Scenarios_generator_engine::is_generated_folder(const fs::path &folder) const {
  const std::string name = folder.filename().string();
  std::size_t low = 0, high = predefined_folder_name_ends.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (predefined_folder_name_at(middle) < name)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < predefined_folder_name_ends.size() && predefined_folder_name_at(low) == name) return true;
  const auto files = level_file_names.find(name);
  if (files == level_file_names.end()) return false;
  return std::any_of(files->second.begin(), files->second.end(),
                     [&](const std::string &file) { return path_exists(folder / file); });
}

bool Scenarios_generator_engine::is_left_folder(const fs::path &folder) const {
  if (is_generated_folder(folder)) return false;
  const std::string name = folder.filename().string();
  std::vector<fs::path> files;
  list_folder(folder, &files, nullptr);
  // The link an earlier run wrote: "[inherit]" and an entry naming a file of
  // the folder's own name, which a link file holds and a parameter file not.
  constexpr std::uintmax_t link_size_limit = 4096;
  for (const fs::path &file : files) {
    if (file.stem().string() != name) continue;
    std::error_code error;
    if (fs::file_size(file, error) > link_size_limit || error) continue;
    const std::optional<std::string> text = platform::os::read_file(file.native());
    static constexpr std::string_view start = "[inherit]\n1=";
    if (!text || !text->starts_with(start) || !text->ends_with("\n")) continue;
    const std::string_view reference = std::string_view(*text).substr(start.size(), text->size() - start.size() - 1);
    if (reference.find('\n') != std::string_view::npos) continue;
    const std::size_t separator = reference.find_last_of("\\/");
    const std::string_view referenced =
        separator == std::string_view::npos ? reference : reference.substr(separator + 1);
    if (referenced == file.filename().string()) return true;
  }
  return false;
}

void Scenarios_generator_engine::index_level_file_names() {
  level_file_names.clear();
  for (const Database_directory &database : databases->get_directories()) {
    std::vector<fs::path> levels;
    list_database_folder(database.get_directory(), nullptr, &levels, nullptr);
    for (const fs::path &level : levels) {
      File_list files;
      list_database_folder(level, &files, nullptr, nullptr);
      // A weather level's databases are linked into the folders, never made folders.
      if (files.empty() || holds_weather_databases(files)) continue;
      for (const std::string &name : files) {
        const fs::path file(name);
        level_file_names[file.stem().string()].push_back(file.filename().string());
      }
    }
  }
  // The names as they come, then sorted into place, each once.
  std::string names;
  std::vector<std::uint32_t> starts;
  predefined_scenarios.for_each([&](Predefined_scenario &scenario) {
    if (const std::optional<std::string> name = predefined_folder_name(scenario)) {
      starts.push_back(static_cast<std::uint32_t>(names.size()));
      names += *name;
    }
    return true;
  });
  const auto name_at = [&](std::size_t i) {
    const std::uint32_t end = i + 1 < starts.size() ? starts[i + 1] : static_cast<std::uint32_t>(names.size());
    return std::string_view(names).substr(starts[i], end - starts[i]);
  };
  std::vector<std::uint32_t> order(starts.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return name_at(a) < name_at(b); });
  predefined_folder_names.clear();
  predefined_folder_name_ends.clear();
  predefined_folder_names.reserve(names.size());
  predefined_folder_name_ends.reserve(order.size());
  for (const std::uint32_t i : order) {
    const std::string_view name = name_at(i);
    const std::size_t held = predefined_folder_name_ends.size();
    if (held > 0 && predefined_folder_name_at(held - 1) == name) continue;
    predefined_folder_names += name;
    predefined_folder_name_ends.push_back(static_cast<std::uint32_t>(predefined_folder_names.size()));
  }
  predefined_folder_names.shrink_to_fit();
  predefined_folder_name_ends.shrink_to_fit();
}

std::size_t Scenarios_generator_engine::identify_scenario_levels() {
  databases->list_subdirectories(
      database_subfolders, [this](const fs::path &path, bool directory) { return is_included(path, directory); }, true,
      &errors);
  for (const fs::path &subfolder : database_subfolders) {
    if (!is_included(subfolder, true)) continue;
    const std::string name = level_name(subfolder);
    if (name.empty()) continue;
    if (std::any_of(scenario_levels.begin(), scenario_levels.end(),
                    [&](const Scenario_level &level) { return level.name == name; }))
      continue;
    if (arguments.recognition.is_included_path(name, true, false)) {
      Scenario_level level{name, {}, {}, {}};
      level.discover(subfolder, *this);
      // The weather level's databases are linked into the folders; a file
      // beside them (notes, a copy kept) is no level of its own.
      if (holds_weather_databases(level.files))
        level.files.erase_if([this](std::string_view file) {
          if (is_weather_database(fs::path(file))) return false;
          errors << "warn: " << file << " is no weather database and is left out" << std::endl;
          return true;
        });
      level.files.shrink_to_fit();
      scenario_levels.push_back(std::move(level));
    } else if (arguments.at_level(1)) {
      log << "info: derecognized scenario level: " << name << '\n' << "dir: " << subfolder.string() << '\n';
    }
  }
  for (const Scenario_level &level : scenario_levels)
    if (level.files.empty())
      errors << "warn: the scenario level " << level.name << " has no file to combine in " << level.folder.string()
             << "; it adds nothing to the scenarios" << std::endl;
  return scenario_levels.size();
}

namespace {

// Scenario_level::discover below a folder, each real folder once (a link
// that leads back to a folder already discovered is not followed again).
void discover_level(Scenarios_generator_engine::Scenario_level &level, const fs::path &folder,
                    const Scenarios_generator_engine &engine, std::unordered_set<std::string> &discovered) {
  level.folder = folder;
  if (const std::string real = real_path_of(folder); !real.empty()) discovered.insert(real);
  Scenarios_generator_engine::File_list listed_files;
  std::vector<fs::path> listed_folders;
  list_database_folder(folder, &listed_files, &listed_folders, &engine.errors);
  // The files taken in place, without a second list of a weather level's many.
  listed_files.erase_if([&](std::string_view file) { return !engine.is_included(fs::path(file), false); });
  if (level.files.empty())
    level.files = std::move(listed_files);
  else
    for (const std::string &file : listed_files) level.files.push_back(file);
  for (const fs::path &subfolder : listed_folders) {
    if (!engine.is_included(subfolder, true)) continue;
    const std::string name = subfolder.filename().string();
    if (!engine.arguments.recognition.is_included_path(name, true, false)) continue;
    if (std::any_of(level.sub_levels.begin(), level.sub_levels.end(),
                    [&](const Scenarios_generator_engine::Scenario_level &known) { return known.name == name; }))
      continue;
    if (const std::string real = real_path_of(subfolder); !real.empty() && discovered.contains(real)) continue;
    Scenarios_generator_engine::Scenario_level sub_level{name, {}, {}, {}};
    discover_level(sub_level, subfolder, engine, discovered);
    level.sub_levels.push_back(std::move(sub_level));
  }
}

}  // namespace

bool Scenarios_generator_engine::Scenario_level::discover(const fs::path &folder,
                                                          const Scenarios_generator_engine &engine) {
  std::unordered_set<std::string> discovered;
  discover_level(*this, folder, engine, discovered);
  return true;
}

std::size_t Scenarios_generator_engine::identify_ultimates() {
  if (!ultimates.empty()) return ultimates.size();
  ORVEX::Seclusion filter(false);
  filter.exclude_pattern_cstr(".svn/");
  filter.exclude_pattern_cstr("Output/");
  filter.exclude_pattern_cstr("collate/");
  filter.include_pattern_cstr("*/");
  const std::function<bool(const fs::path &)> generated = [this](const fs::path &folder) {
    return is_generated_folder(folder) || is_left_folder(folder);
  };
  std::vector<fs::path> folders;
  list_folders_recursively(arguments.target, filter, arguments.target, generated, folders);
  // A folder an earlier run generated for a file the database no longer
  // holds is kept as it is: no scenario of this run, and nothing is made in it.
  for (std::size_t i = 0; i <= folders.size(); ++i) {
    std::vector<fs::path> subfolders;
    list_folder(i == 0 ? arguments.target : folders[i - 1], nullptr, &subfolders);
    for (const fs::path &subfolder : subfolders)
      if (is_left_folder(subfolder))
        errors << "warn: " << subfolder.string()
               << ": an earlier run generated it for a database file that is no longer there; left as it is"
               << std::endl;
  }
  // A database and the template are inputs, never leaves of the tree: the
  // template named, or a folder "template" of the target.
  const auto is_input = [this](const fs::path &folder) {
    const fs::path relative = folder.lexically_relative(arguments.target);
    for (const fs::path &component : relative)
      if (component == "Database" || component == "template") return true;
    if (!arguments.template_folder) return false;
    const fs::path inside = folder.lexically_normal().lexically_relative(arguments.template_folder->lexically_normal());
    return !inside.empty() && *inside.begin() != "..";
  };
  for (const fs::path &folder : folders) {
    if (is_input(folder)) continue;
    std::vector<fs::path> subfolders;
    list_folder(folder, nullptr, &subfolders);
    // The folders an earlier run generated below it are not its own.
    if (std::all_of(subfolders.begin(), subfolders.end(), generated)) ultimates.push_back(folder);
  }
  // The folders an earlier run generated in a folder that is no leaf now (a
  // folder of the user's own was added beside them) are no scenarios of this
  // run: their run files no longer list them.
  const std::vector<fs::path> &leaves = ultimates.empty() ? std::vector<fs::path>{arguments.target} : ultimates;
  for (std::size_t i = 0; i <= folders.size(); ++i) {
    const fs::path &folder = i == 0 ? arguments.target : folders[i - 1];
    if (i > 0 && is_input(folder)) continue;
    if (std::find(leaves.begin(), leaves.end(), folder) != leaves.end()) continue;
    std::vector<fs::path> subfolders;
    list_folder(folder, nullptr, &subfolders);
    for (const fs::path &subfolder : subfolders)
      if (is_generated_folder(subfolder))
        errors << "warn: " << subfolder.string() << ": an earlier run generated it in " << folder.string()
               << ", which is no leaf of the tree now; it is no longer run and is left as it is" << std::endl;
  }
  return ultimates.size();
}

}  // namespace VD
