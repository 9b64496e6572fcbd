// The scenario generator's engine: levels, ultimates, the generated tree,
// links and run batch files.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>
#include <unordered_set>

#include "geodesy/coordinate_text_format.h"
#include "geodesy/great_circle.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

// The longest points table of text read.
constexpr std::uint64_t points_table_size_limit = std::uint64_t{1} << 30;

bool path_exists(const fs::path &path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool extension_is(const fs::path &file, std::string_view extension) {
  const std::string text = file.extension().string();
  return text.size() == extension.size() + 1 &&
         ORVEX::ascii::equal_ignoring_case(std::string_view(text).substr(1), extension);
}

// Path components: each ancestor folder's name and the entry's own name.
std::vector<std::string> components_of(const fs::path &path) {
  std::vector<std::string> components;
  for (const fs::path &part : path)
    if (part != "/" && !part.empty()) components.push_back(part.string());
  return components;
}

// Whether each of components_of's parts of a name relative to a folder
// ('/' between its parts, as relative_name gives it) is "." or a plain name;
// read from the text, without a path made of it.
bool has_plain_components(std::string_view name) {
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (!part.empty() && part != "." && !is_plain_name(part)) return false;
    start = slash + 1;
  }
  return true;
}

// Files and subfolders of a folder of the target tree, in name order. Links
// are not followed: the tree's own links to the Database folders and to the
// weather databases are no part of it.
void list_folder(const fs::path &folder, std::vector<fs::path> *files, std::vector<fs::path> *folders) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_symlink(error)) continue;
    if (entry->is_directory(error)) {
      if (folders) folders->push_back(entry->path());
    } else if (entry->is_regular_file(error) && files) {
      files->push_back(entry->path());
    }
  }
  // Entries of one folder order as their names do.
  const auto by_name = [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); };
  if (files) std::sort(files->begin(), files->end(), by_name);
  if (folders) std::sort(folders->begin(), folders->end(), by_name);
}

// The real path of an entry; empty when it cannot be resolved.
std::string real_path_of(const fs::path &path) {
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  return error ? std::string() : real.native();
}

// Files and subfolders of a Database folder, in name order. Links to files
// and to folders are followed (a weather archive shared by links); a real
// file reached by two names is taken once, under the first; a link that
// cannot be followed (it names nothing, or it is a loop) is named on
// warnings, when given, and skipped.
void list_database_folder(const fs::path &folder, std::vector<fs::path> *files, std::vector<fs::path> *folders,
                          std::ostream *warnings) {
  std::error_code error;
  std::vector<fs::path> found;
  bool linked = false;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code unreadable;
    bool directory = false, regular = false;
    if (entry->is_symlink(unreadable)) {
      const fs::file_status status = entry->status(unreadable);
      if (!fs::exists(status)) {
        if (warnings)
          *warnings << "warn: the link " << entry->path().string()
                    << " cannot be followed: " << (unreadable ? unreadable.message() : std::string("it names nothing"))
                    << "; skipped" << std::endl;
        continue;
      }
      directory = fs::is_directory(status);
      regular = fs::is_regular_file(status);
      linked = linked || regular;
    } else {
      directory = entry->is_directory(unreadable);
      regular = !directory && entry->is_regular_file(unreadable);
    }
    if (directory && folders) folders->push_back(entry->path());
    if (regular && files) found.push_back(entry->path());
  }
  const auto by_name = [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); };
  if (folders) std::sort(folders->begin(), folders->end(), by_name);
  if (!files) return;
  std::sort(found.begin(), found.end(), by_name);
  if (linked) {
    std::unordered_set<std::string> taken;
    std::erase_if(found, [&](const fs::path &file) {
      const std::string real = real_path_of(file);
      return !real.empty() && !taken.insert(real).second;
    });
  }
  files->insert(files->end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

// Every folder below a folder that the filter passes, parents before
// children; a generated folder is neither listed nor walked.
void list_folders_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                              const std::function<bool(const fs::path &)> &generated, std::vector<fs::path> &found) {
  std::vector<fs::path> folders;
  list_folder(folder, nullptr, &folders);
  for (const fs::path &subfolder : folders) {
    if (!filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true)) continue;
    if (generated(subfolder)) continue;
    found.push_back(subfolder);
    list_folders_recursively(subfolder, filter, base, generated, found);
  }
}

void list_files_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                            const std::function<bool(const fs::path &)> &generated, std::vector<fs::path> &found) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  list_folder(folder, &files, &folders);
  for (const fs::path &file : files)
    if (filter.is_included_path(file.lexically_relative(base).generic_string(), false, true)) found.push_back(file);
  for (const fs::path &subfolder : folders)
    if (filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true) &&
        !generated(subfolder))
      list_files_recursively(subfolder, filter, base, generated, found);
}

// The scenario level a Database subfolder belongs to: its first component
// below the innermost "Database" (Soil for Database/Soil/loam); empty for none.
std::string level_name(const fs::path &subfolder) {
  std::vector<std::string> components = components_of(subfolder);
  while (std::find(components.begin(), components.end(), "Database") != components.end())
    components.erase(components.begin());
  return components.empty() ? std::string() : components.front();
}

// (folder / name).native(), for a name of one part.
std::string joined(const fs::path &folder, std::string_view name) {
  std::string path = folder.native();
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

std::string shell_quoted(const std::string &text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// Latitude and longitude with hemisphere letters, decimals and '0' fill.
std::string hemisphere_text(const Geocoordinate &point, uint8_t latitude_decimals, uint8_t longitude_decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*.*f%c%0*.*f%c", 3 + latitude_decimals, latitude_decimals,
                std::fabs(point.latitude), point.latitude > 0.0f ? 'N' : 'S', 4 + longitude_decimals,
                longitude_decimals, std::fabs(point.longitude), point.longitude > 0.0f ? 'E' : 'W');
  return buffer;
}

}  // namespace

Scenarios_generator_engine::Scenarios_generator_engine(Arguments &arguments_)
    : arguments(arguments_), log(arguments_.log), errors(arguments_.errors), predefined_scenarios(arguments_) {}

Scenarios_generator_engine::~Scenarios_generator_engine() = default;

bool Scenarios_generator_engine::is_included(const fs::path &path, bool directory) const {
  std::string text = path.generic_string();
  while (!text.empty() && text.front() == '/') text.erase(0, 1);
  return arguments.exclusions.is_included_path(text, directory, true);
}

bool Scenarios_generator_engine::compose_grid() {
  const geodesy::Geocoordinates::Extent &extent = arguments.extent;
  Geocoordinate corner;
  corner.set_latitude_dec_deg(extent.first_point.latitude);
  corner.set_longitude_dec_deg(extent.second_point.longitude);
  // Refused before composing: a spacing far too fine for the extent would
  // make the run endless.
  const double rows = geodesy::haversine_distance_km(extent.first_point, corner) / arguments.radius_km;
  const double columns = geodesy::haversine_distance_km(corner, extent.second_point) / arguments.radius_km;
  if (std::max(rows, 1.0) * std::max(columns, 1.0) > maximum_grid_points) {
    errors << "error: the grid of " << arguments.radius_km << " km over the extent would have more than "
           << maximum_grid_points << " points" << std::endl;
    return false;
  }
  predefined_scenarios.compose_grid(extent, geodesy::Cell_dimension{arguments.radius_km, true});
  return true;
}

bool Scenarios_generator_engine::initialize() {
  for (const char *pattern : {"desktop", "desktop.ini", ".directory", ".svn/", ".svn/*"})
    arguments.exclusions.exclude_pattern_cstr(pattern);
  databases = std::make_unique<Databases>(arguments.start_folder, arguments.verbosity);
  if (arguments.verbosity > 2) log << "info: Loading predefined scenarios" << '\n';
  bool use_table = arguments.points_file.has_value();
  if (arguments.has_grid()) {
    if (arguments.at_level(3))
      log << "info: composing grid for specified extent." << '\n'
          << "assume: points are at grid cell centroid." << '\n';
    if (!compose_grid()) return false;
    if (use_table) {
      log << "warn: both grid extent and grid table filename were specified on the command line, this is not an "
             "error but may result in duplicate and/or inconsistent points if the total extent overlaps."
          << '\n'
          << "file: " << arguments.points_file->string() << '\n'
          << "conceptual: cells of the grid and points of the table in close proximity could be culled." << '\n'
          << "prompt: use also the table file (Y/N) ?" << std::endl;
      std::string answer;
      std::istream &in = arguments.answers ? *arguments.answers : std::cin;
      use_table = (in >> answer) && (answer.front() == 'Y' || answer.front() == 'y');  // the end of input answers N
    }
  }
  if (use_table) {
    const fs::path &table = *arguments.points_file;
    if (extension_is(table, "DBF")) {
      if (!predefined_scenarios.load_dBase_table(table)) return false;
    } else {
      std::ifstream in;
      if (!platform::os::open_regular(table.string(), in, std::ios::binary, points_table_size_limit)) {
        errors << "error: cannot read the points table " << table.string() << ": " << platform::os::last_failure().text
               << std::endl;
        return false;
      }
      if (!predefined_scenarios.load_text_table(in, table.string(), errors)) return false;
    }
    if (predefined_scenarios.count() == 0) {
      errors << "error: no points loaded from geocoordinate file " << table.string() << '\n'
             << " user: make sure geocoordinates exist in the file in the prescribed column(s)" << std::endl;
      return false;
    }
  }
  if (arguments.verbosity != 0) log << "info: generating " << arguments.target.string() << '\n';
  return true;
}

std::string Scenarios_generator_engine::nothing_to_generate() const {
  // The rows of a table link files of the levels their fields name, whether
  // recognized or not.
  if (arguments.Quentrel || predefined_scenarios.count() > 0) return {};
  std::vector<fs::path> subfolders;
  for (const Database_directory &database : databases->get_directories())
    list_database_folder(database.get_directory(), nullptr, &subfolders, nullptr);
  std::vector<std::string> names;
  for (const fs::path &subfolder : subfolders) {
    const std::string name = level_name(subfolder);
    if (name.empty()) continue;
    if (arguments.recognition.is_included_path(name, true, false)) return {};
    names.push_back(name);
  }
  if (databases->get_directories().empty())
    return "no Database folder is in " + arguments.start_folder.string() + " or a folder above it";
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string held = "the Database folders hold ";
  for (std::size_t i = 0; i < names.size(); ++i) held += (i > 0 ? ", " : "") + names[i];
  if (names.empty()) held = "the Database folders hold no level folder";
  if (!arguments.recognition_file)
    return "no scenario level is recognized (" + held + "; --recognition=<file> names the levels to combine)";
  return "the recognition file " + arguments.recognition_file->string() + " names none of the scenario levels (" +
         held + ")";
}

std::string Scenarios_generator_engine::unwritable_run_files() const {
  if (arguments.Quentrel) return {};
  for (const char *name : {"run_V5.bat", "run_V5.sh", "run_V4.bat", "run_V4.sh", scenario_list_name}) {
    const std::string file = joined(arguments.target, name);
    if (const std::string kind = unusable_output(file); !kind.empty())
      return "cannot write " + file + ": " + kind + " is in its place";
  }
  return {};
}

std::string Scenarios_generator_engine::unusable_output(const std::string &file) {
  std::error_code error;
  switch (fs::symlink_status(file, error).type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
    case fs::file_type::symlink:
      return {};
    case fs::file_type::directory:
    case fs::file_type::fifo:
    case fs::file_type::block:
    case fs::file_type::character:
    case fs::file_type::socket:
      return platform::os::entry_kind_text(platform::os::entry_type(file));
    default:
      return error ? error.message() : "an entry that is no plain file";
  }
}

bool Scenarios_generator_engine::copy_template() {
  if (!arguments.template_folder) return true;
  if (arguments.verbosity > 2) log << "info: copying template." << '\n';
  const fs::path &destination = arguments.template_destination;
  if (arguments.dry_run) {
    log << "create: " << destination.string() << " # disabled for trial" << '\n';
    return true;
  }
  std::string cause;
  if (create_folder(destination, cause) && copy_folder(*arguments.template_folder, destination, cause)) return true;
  errors << "error: cannot copy the template " << arguments.template_folder->string() << " into "
         << destination.string() << ": " << cause << std::endl;
  ++write_failures;
  return false;
}

bool Scenarios_generator_engine::copy_folder(const fs::path &from, const fs::path &to, std::string &cause) {
  std::error_code error;
  for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path source = entry->path();
    // A destination inside the template is not copied into itself.
    if (source.lexically_normal() == arguments.template_destination.lexically_normal()) continue;
    const fs::path destination = to / source.filename();
    std::error_code unreadable;
    const fs::file_status status = entry->status(unreadable);  // links followed; a dangling one copies nothing
    if (fs::is_directory(status)) {
      if (!create_folder(destination, cause) || !copy_folder(source, destination, cause)) return false;
    } else if (fs::is_regular_file(status)) {
      if (fs::copy_file(source, destination, fs::copy_options::none, error))
        note_made(destination.native(), false);
      else if (error == std::errc::file_exists)
        error.clear();  // kept as it is
      else
        break;
    }
  }
  if (error) cause = from.string() + ": " + error.message();
  return !error;
}

void Scenarios_generator_engine::undo() {
  for (std::size_t i = made.size(); i-- > 0;) {
    const std::string entry = made_path(i);
    // A folder this run made holds only what the run made (links are
    // removed, never followed).
    if (made_folders[i])
      platform::os::remove_tree(entry);
    else
      platform::os::remove_file(entry);
  }
  made.clear();
  made_folders.clear();
  made_relative.clear();
  open_made_folders.clear();
  for (const Replacement &replacement : replacements) platform::os::remove_file(replacement.working);
  replacements.clear();
}

bool Scenarios_generator_engine::is_generated_folder(const fs::path &folder) const {
  const std::string name = folder.filename().string();
  if (predefined_folder_names.contains(name)) return true;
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
      std::vector<fs::path> files;
      list_database_folder(level, &files, nullptr, nullptr);
      // A weather level's databases are linked into the folders, never made folders.
      if (files.empty() || extension_is(files.front(), "ZEB")) continue;
      for (const fs::path &file : files) level_file_names[file.stem().string()].push_back(file.filename().string());
    }
  }
  predefined_folder_names.clear();
  auto items = predefined_scenarios.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (auto *scenario = dynamic_cast<Predefined_scenario *>(item))
      if (const std::optional<std::string> name = predefined_folder_name(*scenario))
        predefined_folder_names.insert(*name);
}

bool Scenarios_generator_engine::process() {
  if (arguments.Quentrel) return generate_Quentrel() > 0 && finish_run_files();
  if (arguments.at_level(2)) log << "info: identifying preestablished scenario parameter file selections" << '\n';
  // What an earlier run generated is no part of the preestablished tree.
  index_level_file_names();
  const std::function<bool(const fs::path &)> generated = [this](const fs::path &folder) {
    return is_generated_folder(folder) || is_left_folder(folder);
  };
  ORVEX::Seclusion listing(false);
  listing.exclude_pattern_cstr("Output/");
  listing.exclude_pattern_cstr("collate/");
  listing.include_pattern_cstr("*/");
  listing.include_pattern_cstr("*");
  std::vector<fs::path> files;
  list_files_recursively(arguments.target, listing, arguments.target, generated, files);
  if (arguments.at_level(4))
    for (const fs::path &file : files) log << file.string() << '\n';
  if (arguments.verbosity > 1) log << "info: identifying preestablished scenarios." << '\n';
  identify_ultimates();
  if (arguments.verbosity > 2)
    for (const fs::path &ultimate : ultimates) log << ultimate.string() << '\n';
  for (const fs::path &file : files) {
    const std::string name = file.filename().string();
    if (arguments.at_level(1)) log << "exclude: " << name << '\n';
    arguments.exclusions.exclude_pattern_string(name);
  }
  arguments.exclusions.include_pattern_cstr("*");
  arguments.exclusions.include_pattern_cstr("*/");
  identify_scenario_levels();
  const std::vector<fs::path> folders = ultimates.empty() ? std::vector<fs::path>{arguments.target} : ultimates;
  for (const fs::path &ultimate : folders) {
    if (arguments.verbosity > 1 && !ultimates.empty()) log << "preestablished scenario: " << ultimate.string() << '\n';
    if (predefined_scenarios.count() > 0)
      generate_predefined_scenarios(ultimate);
    else
      generate_scenario_levels(0, ultimate);
  }
  write_target_files();
  return write_failures == 0 && (folders_made > 0 || links_made > 0) && finish_run_files();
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
  std::vector<fs::path> listed_files;
  std::vector<fs::path> listed_folders;
  list_database_folder(folder, &listed_files, &listed_folders, &engine.errors);
  for (const fs::path &file : listed_files)
    if (engine.is_included(file, false)) level.files.push_back(file.native());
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
  return ultimates.size();
}

std::optional<std::string> Scenarios_generator_engine::predefined_folder_name(Predefined_scenario &scenario) const {
  const Geocoordinate &point = scenario.geocoordinate();
  if (point.is_valid() && predefined_scenarios.has_coordinate_field && scenario.coordinate_format)
    return geodesy::write_coordinate_text(point, *scenario.coordinate_format);
  if (point.is_valid()) return hemisphere_text(point, arguments.precision_latitude, arguments.precision_longitude);
  if (predefined_scenarios.has_ID_field) return scenario.ID;
  return std::nullopt;
}

bool Scenarios_generator_engine::generate_predefined_scenarios(const fs::path &ultimate) {
  bool generated = false;
  auto items = predefined_scenarios.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next()) {
    auto *scenario = dynamic_cast<Predefined_scenario *>(item);
    if (!scenario) continue;
    const std::optional<std::string> folder_name = predefined_folder_name(*scenario);
    if (!folder_name) {
      errors << "error: dbf file must have geocoordinate fields or unique ID field" << std::endl;
      return false;
    }
    const std::string &name = *folder_name;
    if (!is_plain_name(name)) {
      errors << "warn: the scenario name \"" << name << "\" is no plain folder name; the row is skipped" << std::endl;
      continue;
    }
    const fs::path folder = ultimate / name;
    bool simulated = arguments.decoded_section_count == 0;
    if (!simulated && scenario->decoded_elements.size() == arguments.decoded_section_count) {
      const std::vector<std::string> components = components_of(folder);
      simulated =
          std::all_of(scenario->decoded_elements.begin(), scenario->decoded_elements.end(), [&](const auto &element) {
            std::size_t start = 0;
            while (true) {
              const std::size_t end = element.value.find('/', start);
              const std::string piece =
                  element.value.substr(start, end == std::string::npos ? std::string::npos : end - start);
              if (std::find(components.begin(), components.end(), piece) == components.end()) return false;
              if (end == std::string::npos) return true;
              start = end + 1;
            }
          });
    }
    if (!simulated) {
      if (arguments.at_level(1)) log << "info: Not to be simulated:" << '\n' << folder.string() << '\n';
      continue;
    }
    bool made = false;
    for (const auto &element : scenario->undecoded_elements) {
      const std::string level = element.field_name == "MUKEY" ? std::string("Soil") : element.field_name;
      if (!is_plain_name(element.value) || !is_plain_name(level)) {
        const bool names_a_level =
            level == "Soil" || std::any_of(scenario_levels.begin(), scenario_levels.end(),
                                           [&](const Scenario_level &known) { return known.name == level; });
        if (names_a_level && !element.value.empty())
          errors << "warn: the " << element.field_name << " value \"" << element.value
                 << "\" is no plain file name; not linked in " << folder.string() << std::endl;
        continue;
      }
      const std::optional<fs::path> file = databases->find_file_named(level, element.value);
      if (!file) continue;
      if (!made) made = make_folder(folder);
      link_parameter_file(*file, folder / file->filename());
    }
    if (generate_scenario_levels(0, folder)) generated = true;
  }
  return generated;
}

bool Scenarios_generator_engine::generate_scenario_levels(std::size_t first, const fs::path &folder) {
  if (arguments.at_level(1)) log << "ssp:" << folder.string() << '\r';
  bool result = true;
  const std::size_t first_leaf = leaf_folders.size();
  bool made_subfolder = false;
  for (std::size_t i = first; i < scenario_levels.size(); ++i) {
    const Scenario_level &level = scenario_levels[i];
    const bool has_next = i + 1 < scenario_levels.size();
    if (!level.files.empty() && extension_is(fs::path(level.files.front()), "ZEB")) {
      link_weather(level, folder);
      continue;
    }
    for (const std::string &name : level.files) {
      const fs::path file(name);
      const std::string stem = file.stem().string();
      if (!is_plain_name(stem) || !is_plain_name(file.filename().string())) {
        errors << "warn: the database file name is no plain folder name, skipped: " << file.string() << std::endl;
        continue;
      }
      const fs::path subfolder = folder / stem;
      made_subfolder = true;
      if (!make_folder(subfolder)) {
        result = false;
        continue;
      }
      link_parameter_file(file, subfolder / file.filename());
      if (has_next) {
        if (!generate_scenario_levels(i + 1, subfolder)) result = false;
      } else {
        write_leaf_batches(subfolder);
      }
    }
    if (has_next && !level.files.empty()) break;
  }
  const bool exists = folder_exists(folder) || arguments.dry_run;
  // A folder that got no scenario folder below it is a scenario itself.
  if (!made_subfolder && exists) leaf_folders.push_back(relative_to_target(folder));
  if (exists) {
    std::vector<fs::path> subfolders;
    list_folder(folder, nullptr, &subfolders);
    std::vector<std::string> names;
    for (const fs::path &subfolder : subfolders)
      if (!is_left_folder(subfolder)) names.push_back(subfolder.filename().string());
    const std::vector<std::string> leaves = leaves_below(folder, first_leaf);
    write_run_batch(folder, names, leaves, '5');
    write_run_batch(folder, names, leaves, '4');
    generated_folders.push_back(relative_to_target(folder));
  }
  contexts.erase(folder.native());
  open_made_folders.erase(folder.native());
  return result;
}

struct Scenarios_generator_engine::Weather_index {
  // The level's files by name, each with its place in the level's order.
  std::unordered_map<std::string, std::vector<std::uint32_t>> by_name;
  // The files named by a geocoordinate, by latitude.
  struct Point {
    Geocoordinate place;
    std::uint32_t file = 0;
  };
  std::vector<Point> by_latitude;

  explicit Weather_index(const std::vector<std::string> &files) {
    for (std::uint32_t i = 0; i < files.size(); ++i) {
      const fs::path file(files[i]);
      by_name[file.filename().string()].push_back(i);
      Geocoordinate point;
      geodesy::Coordinate_text_format format;
      if (geodesy::set_from_coordinate_text(point, file.stem().string(), format) && point.is_valid())
        by_latitude.push_back({point, i});
    }
    std::stable_sort(by_latitude.begin(), by_latitude.end(),
                     [](const Point &a, const Point &b) { return a.place.latitude < b.place.latitude; });
  }

  // The weather database of a folder at the place: of the files named as
  // expected, the one sharing the most path components with the reference
  // (the last of equals); without such a file, the nearest file named by a
  // geocoordinate (the first of the level's order among equals); none when
  // no file is either.
  const std::string *choose(const std::vector<std::string> &files, const std::vector<std::string> &reference,
                            const std::string &expected, const Geocoordinate &place) const {
    const std::string *best = nullptr;
    if (const auto named = by_name.find(expected); named != by_name.end()) {
      unsigned best_count = 0;
      for (const std::uint32_t i : named->second) {
        unsigned count = 0;
        for (const std::string &component : components_of(fs::path(files[i])))
          count += static_cast<unsigned>(std::count(reference.begin(), reference.end(), component));
        if (!best || count >= best_count) {
          best = &files[i];
          best_count = count;
        }
      }
    }
    if (best || !place.is_valid() || by_latitude.empty()) return best;
    // Outward from the place's latitude: the distance along the meridian
    // bounds the distance from below, so the walk ends at the first point
    // whose bound exceeds the nearest distance found.
    const auto start =
        std::lower_bound(by_latitude.begin(), by_latitude.end(), place.latitude,
                         [](const Point &point, float latitude) { return point.place.latitude < latitude; });
    double nearest_km = 0;
    std::uint32_t nearest = 0;
    bool found = false;
    const auto consider = [&](const Point &point) {
      Geocoordinate on_meridian = point.place;
      on_meridian.set_longitude_dec_deg(place.longitude);
      if (found && geodesy::haversine_distance_km(place, on_meridian) > nearest_km) return false;
      const double km = geodesy::haversine_distance_km(place, point.place);
      if (!found || km < nearest_km || (km == nearest_km && point.file < nearest)) {
        nearest_km = km;
        nearest = point.file;
        found = true;
      }
      return true;
    };
    for (auto at = start; at != by_latitude.end() && consider(*at); ++at) {}
    for (auto at = start; at != by_latitude.begin() && consider(*(at - 1)); --at) {}
    return &files[nearest];
  }
};

const Context_discovery &Scenarios_generator_engine::context_of(const fs::path &folder) {
  if (const auto known = contexts.find(folder.native()); known != contexts.end()) return *known->second;
  const fs::path inside = folder.lexically_relative(arguments.target);
  std::unique_ptr<Context_discovery> context;
  if (!inside.empty() && inside != "." && *inside.begin() != ".." && folder.has_parent_path()) {
    // Below the target: the parent's files and the folder's own.
    context = std::make_unique<Context_discovery>(context_of(folder.parent_path()), folder);
  } else {
    context = std::make_unique<Context_discovery>(folder, errors);
    if (!scenarios_folder) scenarios_folder = context->provide_scenarios_directory();
    context->set_top_directory(*scenarios_folder);
  }
  return *contexts.emplace(folder.native(), std::move(context)).first->second;
}

void Scenarios_generator_engine::link_weather(const Scenario_level &level, const fs::path &folder) {
  // The weather database named like the geocoordinate of the folder. The
  // discovery composes from a copy: composing uses the files up.
  Context_discovery discovery(context_of(folder));
  Geolocation geolocation;
  std::string text;
  if (!discovery.find_geocoordinate(folder, "geocoordinate", geolocation, text) || text.empty()) {
    errors << "warn: no geocoordinate applies to " << folder.string()
           << " (no geocoordinate file named by one is in it or a folder above it, and no folder's name is one); no "
              "weather link in "
           << folder.string() << std::endl;
    return;
  }
  const std::string expected = text + ".ZEB";
  if (!is_plain_name(expected)) {
    errors << "warn: the weather database name " << expected << " is no plain file name; no weather link in "
           << folder.string() << std::endl;
    return;
  }
  std::vector<std::string> reference = components_of(folder);
  reference.push_back(expected);
  // The place: the geolocation found, else the geocoordinate its text names.
  Geocoordinate place(geolocation);
  geodesy::Coordinate_text_format format;
  if (!place.is_valid()) geodesy::set_from_coordinate_text(place, text, format);
  std::unique_ptr<Weather_index> &index = weather_indexes[&level];
  if (!index) index = std::make_unique<Weather_index>(level.files);
  const std::string *best = index->choose(level.files, reference, expected, place);
  if (!best)
    errors << "warn: no weather database is named " << expected << " or named by a geocoordinate; no weather link in "
           << folder.string() << std::endl;
  else
    link_parameter_file(fs::path(*best), folder / expected);
}

std::vector<std::string> Scenarios_generator_engine::leaves_below(const fs::path &folder, std::size_t first) const {
  const std::string base = relative_to_target(folder);
  std::vector<std::string> names;
  for (std::size_t i = first; i < leaf_folders.size(); ++i) {
    const std::string_view leaf = leaf_folders[i];
    if (base == ".")
      names.emplace_back(leaf);
    else if (leaf == base)
      names.emplace_back(".");
    else if (leaf.size() > base.size() && leaf.starts_with(base) && leaf[base.size()] == '/')
      names.emplace_back(leaf.substr(base.size() + 1));
    else
      names.push_back(relative_name(arguments.target / fs::path(leaf), folder));
  }
  return names;
}

std::string Scenarios_generator_engine::relative_to_target(const fs::path &folder) const {
  return relative_name(folder, arguments.target);
}

std::string Scenarios_generator_engine::relative_name(const fs::path &folder, const fs::path &base) {
  std::string relative = relative_generic_name(folder, base);
  return relative.empty() ? std::string(".") : relative;
}

void Scenarios_generator_engine::write_leaf_batches(const fs::path &folder) {
  leaf_folders.push_back(relative_to_target(folder));
  static const std::vector<std::string> no_names, itself{"."};
  write_run_batch(folder, no_names, itself, '5');
  write_run_batch(folder, no_names, itself, '4');
  contexts.erase(folder.native());
  open_made_folders.erase(folder.native());
}

bool Scenarios_generator_engine::make_folder(const fs::path &folder) {
  if (arguments.dry_run) {
    if (!folder_exists(folder)) log << "create: " << folder.string() << " # disabled for trial" << '\n';
    ++folders_made;
    return true;
  }
  std::string cause;
  if (!create_folder(folder, cause)) {
    errors << "error: cannot create the folder " << folder.string() << ": " << cause << std::endl;
    ++write_failures;
    return false;
  }
  ++folders_made;
  return true;
}

bool Scenarios_generator_engine::create_folder(const fs::path &folder, std::string &cause) {
  std::error_code error;
  if (fs::create_directory(folder, error)) {
    note_made(folder.native(), true);
    return true;
  }
  if (!error) return true;  // a folder, or a link to one, is there
  if (error == std::errc::no_such_file_or_directory && folder.has_relative_path() && folder.has_parent_path()) {
    if (!create_folder(folder.parent_path(), cause)) return false;
    error.clear();
    if (fs::create_directory(folder, error)) {
      note_made(folder.native(), true);
      return true;
    }
    if (!error) return true;
  }
  cause = error == std::errc::file_exists ? "a file of that name is in its place" : error.message();
  return false;
}

void Scenarios_generator_engine::note_made(const std::string &path, bool folder) {
  // What is made in a folder this run made goes with that folder.
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && open_made_folders.contains(path.substr(0, slash))) {
    if (folder) open_made_folders.insert(path);
    return;
  }
  const std::string &target = arguments.target.native();
  const bool relative = path.size() > target.size() + 1 && path.starts_with(target) &&
                        (path[target.size()] == '/' || target.ends_with('/'));
  made.push_back(relative ? std::string_view(path).substr(target.size() + (target.ends_with('/') ? 0 : 1)) : path);
  made_folders.push_back(folder);
  made_relative.push_back(relative);
  if (folder) open_made_folders.insert(path);
}

std::string Scenarios_generator_engine::made_path(std::size_t i) const {
  return made_relative[i] ? joined(arguments.target, made[i]) : std::string(made[i]);
}

Scenarios_generator_engine::Written Scenarios_generator_engine::write_new_file(const std::string &file,
                                                                               const std::string &content,
                                                                               bool program) {
  if (arguments.dry_run) {
    log << "create: " << file << " # disabled for trial" << '\n';
    return Written::made;
  }
  // Made with its final permissions: no entry already at the name is taken.
  if (platform::os::write_new_file(file, content, program)) {
    note_made(file, false);
    return Written::made;
  }
  const std::string cause = platform::os::last_failure().text;
  if (path_exists(file)) return Written::existed;
  errors << "error: cannot write " << file << ": " << cause << std::endl;
  ++write_failures;
  return Written::failed;
}

void Scenarios_generator_engine::write_run_file(const std::string &file, const std::string &content, bool program) {
  if (write_new_file(file, content, program) != Written::existed || arguments.dry_run) return;
  // An entry was there: the same bytes stay as they are; a regular file
  // with others, or a link, is replaced once the tree is complete.
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(file, error)))
    if (const std::optional<std::string> old = platform::os::read_file(file); old && *old == content) return;
  write_target_file(file, program, [&](std::ostream &out) { return static_cast<bool>(out << content); });
}

namespace {

// Whether two regular files hold the same bytes.
bool same_bytes(const std::string &a, const std::string &b) {
  std::ifstream first, second;
  if (!platform::os::open_regular(a, first) || !platform::os::open_regular(b, second)) return false;
  char one[1 << 14], other[1 << 14];
  while (true) {
    first.read(one, sizeof one);
    second.read(other, sizeof other);
    if (first.gcount() != second.gcount()) return false;
    if (std::char_traits<char>::compare(one, other, static_cast<std::size_t>(first.gcount())) != 0) return false;
    if (!first || !second) return !first && !second;
  }
}

}  // namespace

void Scenarios_generator_engine::write_target_file(const std::string &file, bool program,
                                                   const std::function<bool(std::ostream &)> &write) {
  if (arguments.dry_run) {
    log << "create: " << file << " # disabled for trial" << '\n';
    return;
  }
  if (const std::string kind = unusable_output(file); !kind.empty()) {
    errors << "error: cannot write " << file << ": " << kind << " is in its place" << std::endl;
    ++write_failures;
    return;
  }
  const std::optional<std::string> working = platform::os::make_file_beside(file);
  bool staged = working.has_value();
  if (staged) {
    std::ofstream out(*working, std::ios::binary | std::ios::trunc);
    staged = write(out);
    out.close();
    staged = staged && !out.fail();
  }
  if (!staged) {
    errors << "error: cannot write " << file << ": "
           << (working ? "its working file cannot be written" : "no working file can be made beside it") << ": "
           << platform::os::last_failure().text << std::endl;
    if (working) platform::os::remove_file(*working);
    ++write_failures;
    return;
  }
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (fs::is_regular_file(status) && same_bytes(*working, file)) {
    platform::os::remove_file(*working);
    return;
  }
  replacements.push_back({*working, file, program});
}

bool Scenarios_generator_engine::finish_run_files() {
  bool written = write_failures == 0;
  for (const Replacement &replacement : replacements) {
    if (!written) {
      platform::os::remove_file(replacement.working);
    } else if (!platform::os::put_in_place(replacement.working, replacement.file)) {
      errors << "error: cannot write " << replacement.file << ": " << platform::os::last_failure().text << std::endl;
      ++write_failures;
      written = false;
    } else if (replacement.program) {
      if (!program_mode) program_mode = platform::os::new_program_mode();
      std::error_code ignored;
      fs::permissions(replacement.file, static_cast<fs::perms>(*program_mode & 0111), fs::perm_options::add, ignored);
    }
  }
  replacements.clear();
  return written;
}

bool Scenarios_generator_engine::parameter_file(const fs::path &file) {
  const auto known = parameter_files.find(file.native());
  if (known != parameter_files.end()) return known->second;
  // A large weather level would keep an answer for every database.
  if (parameter_files.size() >= 4096) parameter_files.clear();
  return parameter_files.emplace(file.native(), is_parameter_file(file)).first->second;
}

bool Scenarios_generator_engine::is_parameter_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  for (int lines = 0; lines < 20 && std::getline(in, line); ++lines)
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos) return true;
  return false;
}

fs::path Scenarios_generator_engine::through_tree_root(const fs::path &source) {
  // A file is linked from many scenario folders: its answer is found once
  // (not kept after a failure, which the next link then names again); the
  // answers of a few thousand files are kept.
  if (const auto known = tree_root_answers.find(source.native()); known != tree_root_answers.end())
    return known->second;
  const std::size_t failures = write_failures;
  fs::path answer = find_through_tree_root(source);
  if (tree_root_answers.size() >= 4096) tree_root_answers.clear();
  if (write_failures == failures) tree_root_answers.emplace(source.native(), answer);
  return answer;
}

fs::path Scenarios_generator_engine::find_through_tree_root(const fs::path &source) {
  std::error_code error;
  const fs::path file = fs::absolute(source, error).lexically_normal();
  const fs::path root = fs::absolute(arguments.target, error).lexically_normal();
  const auto below = [](const fs::path &path, const fs::path &folder) {
    const fs::path inside = path.lexically_relative(folder);
    return !inside.empty() && *inside.begin() != "..";
  };
  if (below(file, root) || !databases) return source;
  for (const Database_directory &database : databases->get_directories()) {
    const fs::path folder = fs::absolute(database.get_directory(), error).lexically_normal();
    if (!below(file, folder)) continue;
    auto known = root_links.find(folder);
    if (known == root_links.end()) {
      // The first free name of "Database", "Database_2", …; an existing link
      // there (a rerun, or one the user pointed elsewhere) is kept.
      fs::path link;
      for (unsigned n = 1;; ++n) {
        link = root / (n == 1 ? std::string("Database") : "Database_" + std::to_string(n));
        const bool taken =
            std::any_of(root_links.begin(), root_links.end(), [&](const auto &entry) { return entry.second == link; });
        if (taken) continue;
        const fs::file_status status = fs::symlink_status(link, error);
        if (!fs::exists(status) || fs::is_symlink(status)) break;
      }
      if (!fs::is_symlink(fs::symlink_status(link, error))) {
        if (arguments.dry_run) {
          log << "create: " << link.string() << " # disabled for trial" << '\n';
        } else {
          auto *engine = dynamic_cast<ORVEX::OS::File_system_engine_POSIX *>(&ORVEX::OS::get_file_system_engine());
          if (!engine || !engine->create_symbolic_shortcut(folder.string(), link.string(), true)) {
            errors << "error: cannot write the link " << link.string() << std::endl;
            ++write_failures;
            return source;
          }
          note_made(link.native(), false);
        }
      }
      known = root_links.emplace(folder, link).first;
    }
    return known->second / file.lexically_relative(folder);
  }
  return source;
}

bool Scenarios_generator_engine::link_parameter_file(const fs::path &source, const fs::path &destination) {
  if (parameter_file(source)) {
    std::error_code error;
    std::string reference;
    if (arguments.absolute) {
      reference = fs::absolute(source, error).lexically_normal().make_preferred().string();
    } else {
      reference = relative_generic_name(through_tree_root(source), destination.parent_path());
      std::replace(reference.begin(), reference.end(), '/', '\\');
    }
    const Written written = write_new_file(destination.native(), "[inherit]\n1=" + reference + "\n", false);
    if (written != Written::failed) ++links_made;
    return written == Written::made;
  }
  if (path_exists(destination)) {
    ++links_made;
    return false;
  }
  // Other files (weather databases) get a symbolic link under the destination's
  // name, which every program that opens the name follows.
  if (arguments.dry_run) {
    log << "create: " << destination.string() << " # disabled for trial" << '\n';
    return true;
  }
  auto *engine = dynamic_cast<ORVEX::OS::File_system_engine_POSIX *>(&ORVEX::OS::get_file_system_engine());
  if (!engine) return false;
  const fs::path target = arguments.absolute ? source : through_tree_root(source);
  if (!engine->create_symbolic_shortcut(target.string(), destination.string(), arguments.absolute)) {
    errors << "error: cannot write the link " << destination.string() << std::endl;
    ++write_failures;
    return false;
  }
  note_made(destination.native(), false);
  ++links_made;
  return true;
}

fs::path Scenarios_generator_engine::suite_model(char version) {
  if (const auto known = models.find(version); known != models.end()) return known->second;
  if (model_folder.empty()) {
    const ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(
        ORVEX::OS::Directory_entry_name_concrete(platform::os::started_path(), ORVEX::OS::entry_type_file));
    const VD::Suite_Directory *suite = VD::suite_of(located);
    model_folder = suite ? fs::path(suite->Verdano().c_str()) : fs::path(located.suite->c_str()) / "Verdano";
    suite_installed = located.suite->is_valid();
  }
  const std::string name = std::string("Verdano_") + version;
  std::error_code error;
  if (fs::is_regular_file(model_folder / (name + ".exe"), error))
    return models[version] = model_folder / (name + ".exe");
  const fs::path model = model_folder / name;
  const auto installed = [&](const fs::path &file) {
    return fs::is_regular_file(file, error) || fs::is_regular_file(file.string() + ".exe", error);
  };
  const fs::path other = model_folder / (std::string("Verdano_") + (version == '5' ? '4' : '5'));
  if (!model_missing_reported && !installed(model) && !installed(other)) {
    errors << "warn: the model is not installed in the generator's suite: " << model.string()
           << " does not exist; the run_V" << version << " scripts start it from there"
           << (suite_installed ? "" : " (no suite is installed: scripts/install installs one)") << std::endl;
    model_missing_reported = true;
  }
  return models[version] = model;
}

const Scenarios_generator_engine::Run_texts &Scenarios_generator_engine::run_texts(char version) {
  if (const auto known = run_texts_by_version.find(version); known != run_texts_by_version.end()) return known->second;
  Run_texts texts;
  texts.model = std::string("cmd.exe /c \"C:\\Program Files (x86)\\VD_Suite_") + version + "\\Verdano\\Verdano_" +
                version + ".exe\"";
  texts.script_start = std::string("#!/bin/sh\n# Runs the model (version ") + version +
                       ") of the generator's suite in each scenario folder of this tree; the status is 1 when a run "
                       "failed.\n" +
                       "model=" + shell_quoted(suite_model(version).string()) + "\n" +
                       "cd \"$(dirname -- \"$0\")\" || exit 1\nstatus=0\n";
  texts.leaf_batch = texts.model + "\r\n";
  texts.leaf_script = texts.script_start + "\"$model\" || status=1\n" + "exit \"$status\"\n";
  return run_texts_by_version.emplace(version, std::move(texts)).first->second;
}

void Scenarios_generator_engine::write_run_batch(const fs::path &folder, const std::vector<std::string> &names,
                                                 const std::vector<std::string> &leaves, char version) {
  // The target's own files are written once, with the whole tree's names.
  if (folder == arguments.target) return;
  const Run_texts &texts = run_texts(version);
  const std::string stem = std::string("run_V") + version;
  const std::string batch_file = joined(folder, stem + ".bat"), script_file = joined(folder, stem + ".sh");
  // A scenario folder's files are the same in every one.
  if (names.empty() && leaves.size() == 1 && leaves.front() == ".") {
    write_run_file(batch_file, texts.leaf_batch, false);
    write_run_file(script_file, texts.leaf_script, true);
    return;
  }
  std::string batch;
  std::string script = texts.script_start;
  std::size_t plain = 0;
  for (const std::string &name : names)
    if (is_plain_run_name(name, version)) {
      append_batch_lines(batch, name, texts.model);
      ++plain;
    }
  if (plain == 0) batch = texts.model + "\r\n";
  for (const std::string &name : leaves)
    if (is_plain_run_name(name, version)) append_script_line(script, name);
  script += "exit \"$status\"\n";
  write_run_file(batch_file, batch, false);
  write_run_file(script_file, script, true);
}

bool Scenarios_generator_engine::is_plain_run_name(std::string_view name, char version) const {
  if (has_plain_components(name)) return true;
  errors << "warn: the folder name is no plain name, left out of run_V" << version << ": " << name << std::endl;
  return false;
}

void Scenarios_generator_engine::append_batch_lines(std::string &batch, std::string_view name,
                                                    const std::string &model) {
  std::string folder(name);
  std::replace(folder.begin(), folder.end(), '/', '\\');
  batch.append("PUSHD \"").append(folder).append("\"\r\n").append(model).append("\r\nPOPD \r\n");
}

void Scenarios_generator_engine::append_script_line(std::string &script, std::string_view name) {
  if (name == ".")
    script += "\"$model\" || status=1\n";
  else
    script.append("(cd -- ").append(shell_quoted(std::string(name))).append(" && \"$model\") || status=1\n");
}

void Scenarios_generator_engine::write_target_files() {
  if (generated_folders.empty()) return;
  for (const char version : {'5', '4'}) {
    const Run_texts &texts = run_texts(version);
    const std::string stem = std::string("run_V") + version;
    // Written in pieces: a large tree's lists are never held whole.
    write_target_file(joined(arguments.target, stem + ".bat"), false, [&](std::ostream &out) {
      std::size_t plain = 0;
      std::string lines;
      for (std::size_t i = 0; i < generated_folders.size(); ++i) {
        if (!is_plain_run_name(generated_folders[i], version)) continue;
        append_batch_lines(lines, generated_folders[i], texts.model);
        ++plain;
        if (lines.size() > (1 << 16)) {
          out << lines;
          lines.clear();
        }
      }
      if (plain == 0) lines = texts.model + "\r\n";
      return static_cast<bool>(out << lines);
    });
    write_target_file(joined(arguments.target, stem + ".sh"), true, [&](std::ostream &out) {
      std::string lines = texts.script_start;
      for (std::size_t i = 0; i < leaf_folders.size(); ++i) {
        if (!is_plain_run_name(leaf_folders[i], version)) continue;
        append_script_line(lines, leaf_folders[i]);
        if (lines.size() > (1 << 16)) {
          out << lines;
          lines.clear();
        }
      }
      lines += "exit \"$status\"\n";
      return static_cast<bool>(out << lines);
    });
  }
  // The scenario folders, one a line, in the order the target's run_V5.sh runs them.
  write_target_file(joined(arguments.target, scenario_list_name), false, [&](std::ostream &out) {
    for (std::size_t i = 0; i < leaf_folders.size(); ++i)
      if (has_plain_components(leaf_folders[i])) out << leaf_folders[i] << '\n';
    return static_cast<bool>(out);
  });
}

}  // namespace VD
