// The scenario generator's engine: levels, ultimates, the generated tree,
// links and run batch files.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "Verdano/databases/context_discovery.h"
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

// The weather database of a folder at the place: of the files named as
// expected, the one sharing the most path components with the reference
// (the last of equals); without such a file, the nearest file named by a
// geocoordinate; none when no file is either.
const fs::path *choose_weather_database(const std::vector<fs::path> &files, const std::vector<std::string> &reference,
                                        const std::string &expected, const Geocoordinate &place) {
  const fs::path *best = nullptr;
  unsigned best_count = 0;
  for (const fs::path &candidate : files) {
    if (candidate.filename() != expected) continue;
    unsigned count = 0;
    for (const std::string &component : components_of(candidate))
      count += static_cast<unsigned>(std::count(reference.begin(), reference.end(), component));
    if (!best || count >= best_count) {
      best = &candidate;
      best_count = count;
    }
  }
  if (best || !place.is_valid()) return best;
  double nearest_km = 0;
  for (const fs::path &candidate : files) {
    Geocoordinate point;
    geodesy::Coordinate_text_format format;
    if (!geodesy::set_from_coordinate_text(point, candidate.stem().string(), format) || !point.is_valid()) continue;
    const double km = geodesy::haversine_distance_km(place, point);
    if (!best || km < nearest_km) {
      best = &candidate;
      nearest_km = km;
    }
  }
  return best;
}

// Files and subfolders of a folder, in name order.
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

// Every folder below a folder that the filter passes, parents before children.
void list_folders_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                              std::vector<fs::path> &found) {
  std::vector<fs::path> folders;
  list_folder(folder, nullptr, &folders);
  for (const fs::path &subfolder : folders) {
    if (!filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true)) continue;
    found.push_back(subfolder);
    list_folders_recursively(subfolder, filter, base, found);
  }
}

void list_files_recursively(const fs::path &folder, const ORVEX::Seclusion &filter, const fs::path &base,
                            std::vector<fs::path> &found) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  list_folder(folder, &files, &folders);
  for (const fs::path &file : files)
    if (filter.is_included_path(file.lexically_relative(base).generic_string(), false, true)) found.push_back(file);
  for (const fs::path &subfolder : folders)
    if (filter.is_included_path(subfolder.lexically_relative(base).generic_string(), true, true))
      list_files_recursively(subfolder, filter, base, found);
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

std::string windows_relative(const fs::path &path) {
  std::string text = path.generic_string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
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
    list_folder(database.get_directory(), nullptr, &subfolders);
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
        made.push_back(destination.native());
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
  for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
    std::error_code ignored;
    fs::remove(*entry, ignored);
  }
  made.clear();
  held_files.clear();
}

bool Scenarios_generator_engine::process() {
  if (arguments.Quentrel) return generate_Quentrel() > 0;
  if (arguments.at_level(2)) log << "info: identifying preestablished scenario parameter file selections" << '\n';
  ORVEX::Seclusion listing(false);
  listing.exclude_pattern_cstr("Output/");
  listing.exclude_pattern_cstr("collate/");
  listing.include_pattern_cstr("*/");
  listing.include_pattern_cstr("*");
  std::vector<fs::path> files;
  list_files_recursively(arguments.target, listing, arguments.target, files);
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
  std::vector<std::string> names;
  for (const fs::path &folder : generated_folders) names.push_back(relative_name(folder, arguments.target));
  if (!names.empty()) {
    const std::vector<std::string> leaves = leaves_below(arguments.target, 0);
    write_run_batch(arguments.target, names, leaves, '5');
    write_run_batch(arguments.target, names, leaves, '4');
  }
  return write_failures == 0 && (folders_made > 0 || links_made > 0) && write_held_files();
}

std::size_t Scenarios_generator_engine::identify_scenario_levels() {
  databases->list_subdirectories(
      database_subfolders, [this](const fs::path &path, bool directory) { return is_included(path, directory); }, true);
  for (const fs::path &subfolder : database_subfolders) {
    if (!is_included(subfolder, true)) continue;
    const std::string name = level_name(subfolder);
    if (name.empty()) continue;
    if (std::any_of(scenario_levels.begin(), scenario_levels.end(),
                    [&](const Scenario_level &level) { return level.name == name; }))
      continue;
    if (arguments.recognition.is_included_path(name, true, false)) {
      Scenario_level level{name, {}, {}};
      level.discover(subfolder, *this);
      scenario_levels.push_back(std::move(level));
    } else if (arguments.at_level(1)) {
      log << "info: derecognized scenario level: " << name << '\n' << "dir: " << subfolder.string() << '\n';
    }
  }
  return scenario_levels.size();
}

bool Scenarios_generator_engine::Scenario_level::discover(const fs::path &folder,
                                                          const Scenarios_generator_engine &engine) {
  std::vector<fs::path> listed_files;
  std::vector<fs::path> listed_folders;
  list_folder(folder, &listed_files, &listed_folders);
  for (const fs::path &file : listed_files)
    if (engine.is_included(file, false)) files.push_back(file);
  for (const fs::path &subfolder : listed_folders) {
    if (!engine.is_included(subfolder, true)) continue;
    const std::string name = subfolder.filename().string();
    if (!engine.arguments.recognition.is_included_path(name, true, false)) continue;
    if (std::any_of(sub_levels.begin(), sub_levels.end(),
                    [&](const Scenario_level &level) { return level.name == name; }))
      continue;
    Scenario_level level{name, {}, {}};
    level.discover(subfolder, engine);
    sub_levels.push_back(std::move(level));
  }
  return true;
}

std::size_t Scenarios_generator_engine::identify_ultimates() {
  if (!ultimates.empty()) return ultimates.size();
  ORVEX::Seclusion filter(false);
  filter.exclude_pattern_cstr(".svn/");
  filter.exclude_pattern_cstr("Output/");
  filter.exclude_pattern_cstr("collate/");
  filter.include_pattern_cstr("*/");
  std::vector<fs::path> folders;
  list_folders_recursively(arguments.target, filter, arguments.target, folders);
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
    if (subfolders.empty()) ultimates.push_back(folder);
  }
  return ultimates.size();
}

bool Scenarios_generator_engine::generate_predefined_scenarios(const fs::path &ultimate) {
  bool generated = false;
  auto items = predefined_scenarios.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next()) {
    auto *scenario = dynamic_cast<Predefined_scenario *>(item);
    if (!scenario) continue;
    const Geocoordinate &point = scenario->geocoordinate();
    std::string name;
    if (point.is_valid() && predefined_scenarios.has_coordinate_field && scenario->coordinate_format)
      name = geodesy::write_coordinate_text(point, *scenario->coordinate_format);
    else if (point.is_valid())
      name = hemisphere_text(point, arguments.precision_latitude, arguments.precision_longitude);
    else if (predefined_scenarios.has_ID_field)
      name = scenario->ID;
    else {
      errors << "error: dbf file must have geocoordinate fields or unique ID field" << std::endl;
      return false;
    }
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
    if (!level.files.empty() && extension_is(level.files.front(), "ZEB")) {
      // The weather database named like the geocoordinate of the folder.
      Context_discovery discovery(folder, errors);
      discovery.set_top_directory(discovery.provide_scenarios_directory());
      Geolocation geolocation;
      std::string text;
      if (discovery.find_geocoordinate(folder, "geocoordinate", geolocation, text) && !text.empty()) {
        const std::string expected = text + ".ZEB";
        std::vector<std::string> reference = components_of(folder);
        reference.push_back(expected);
        // The place: the geolocation found, else the geocoordinate its text names.
        Geocoordinate place(geolocation);
        geodesy::Coordinate_text_format format;
        if (!place.is_valid()) geodesy::set_from_coordinate_text(place, text, format);
        const fs::path *best = choose_weather_database(level.files, reference, expected, place);
        if (!best)
          errors << "warn: no weather database is named " << expected
                 << " or named by a geocoordinate; no weather link in " << folder.string() << std::endl;
        else if (is_plain_name(expected))
          link_parameter_file(*best, folder / expected);
      }
      continue;
    }
    for (const fs::path &file : level.files) {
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
  std::vector<fs::path> subfolders;
  list_folder(folder, nullptr, &subfolders);
  std::vector<std::string> names;
  for (const fs::path &subfolder : subfolders) names.push_back(subfolder.filename().string());
  const bool exists = folder_exists(folder) || arguments.dry_run;
  // A folder that got no scenario folder below it is a scenario itself.
  if (!made_subfolder && exists) leaf_folders.push_back(folder);
  if (!exists) return result;  // nothing generated there
  const std::vector<std::string> leaves = leaves_below(folder, first_leaf);
  write_run_batch(folder, names, leaves, '5');
  write_run_batch(folder, names, leaves, '4');
  generated_folders.push_back(folder);
  return result;
}

std::vector<std::string> Scenarios_generator_engine::leaves_below(const fs::path &folder, std::size_t first) const {
  std::vector<std::string> names;
  for (std::size_t i = first; i < leaf_folders.size(); ++i) names.push_back(relative_name(leaf_folders[i], folder));
  return names;
}

std::string Scenarios_generator_engine::relative_name(const fs::path &folder, const fs::path &base) {
  std::string relative = relative_generic_name(folder, base);
  return relative.empty() ? std::string(".") : relative;
}

void Scenarios_generator_engine::write_leaf_batches(const fs::path &folder) {
  leaf_folders.push_back(folder);
  static const std::vector<std::string> no_names, itself{"."};
  write_run_batch(folder, no_names, itself, '5');
  write_run_batch(folder, no_names, itself, '4');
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
    made.push_back(folder.native());
    return true;
  }
  if (!error) return true;  // a folder, or a link to one, is there
  if (error == std::errc::no_such_file_or_directory && folder.has_relative_path() && folder.has_parent_path()) {
    if (!create_folder(folder.parent_path(), cause)) return false;
    error.clear();
    if (fs::create_directory(folder, error)) {
      made.push_back(folder.native());
      return true;
    }
    if (!error) return true;
  }
  cause = error == std::errc::file_exists ? "a file of that name is in its place" : error.message();
  return false;
}

Scenarios_generator_engine::Written Scenarios_generator_engine::write_new_file(const std::string &file,
                                                                               const std::string &content,
                                                                               bool program) {
  if (arguments.dry_run) {
    log << "create: " << file << " # disabled for trial" << '\n';
    return Written::made;
  }
  New_file_attempt attempt = attempt_new_file(file, content, program);
  return note_new_file(file, attempt);
}

Scenarios_generator_engine::New_file_attempt Scenarios_generator_engine::attempt_new_file(const std::string &file,
                                                                                          const std::string &content,
                                                                                          bool program) {
  // Made with its final permissions: no entry already at the name is taken.
  if (platform::os::write_new_file(file, content, program)) return {Written::made, {}};
  std::string cause = platform::os::last_failure().text;
  if (path_exists(file)) return {Written::existed, {}};
  return {Written::failed, std::move(cause)};
}

Scenarios_generator_engine::Written Scenarios_generator_engine::note_new_file(const std::string &file,
                                                                              New_file_attempt &attempt) {
  if (attempt.written == Written::made) made.push_back(file);
  if (attempt.written != Written::failed) return attempt.written;
  errors << "error: cannot write " << file << ": " << attempt.cause << std::endl;
  ++write_failures;
  return Written::failed;
}

std::vector<Scenarios_generator_engine::New_file_attempt> Scenarios_generator_engine::attempt_held_files() const {
  std::vector<New_file_attempt> attempts(held_files.size());
  // Helpers only for a large tree, and only when no name is held twice (the
  // later one then replaces the earlier, as written one after the other).
  constexpr std::size_t files_per_helper = 64;
  constexpr unsigned most_helpers = 3;
  unsigned helpers = std::min<std::size_t>(most_helpers, held_files.size() / files_per_helper);
  helpers = std::min(helpers, std::max(1U, std::thread::hardware_concurrency()) - 1);
  if (helpers > 0) {
    std::unordered_set<std::string_view> names;
    for (const Held_file &held : held_files)
      if (!names.insert(held.file).second) helpers = 0;
  }
  // Blocks of consecutive files, which lie in the same folders.
  constexpr std::size_t block = 32;
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto work = [&] {
    try {
      for (std::size_t first; (first = next.fetch_add(block)) < held_files.size();)
        for (std::size_t i = first; i < std::min(first + block, held_files.size()); ++i)
          attempts[i] = attempt_new_file(held_files[i].file, held_files[i].content, held_files[i].program);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_lock);
      if (!failure) failure = std::current_exception();
      next = held_files.size();
    }
  };
  std::vector<std::thread> threads;
  try {
    while (threads.size() < helpers) threads.emplace_back(work);
  } catch (const std::system_error &) {
    // Fewer helpers: the rest is written here.
  }
  work();
  for (std::thread &thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return attempts;
}

bool Scenarios_generator_engine::write_held_files() {
  // New files first; one already there is replaced only once every file is
  // written, through a working file beside it.
  std::vector<std::pair<std::string, const Held_file *>> replacements;
  bool written = true;
  std::vector<New_file_attempt> attempts;
  if (!arguments.dry_run) attempts = attempt_held_files();
  for (std::size_t i = 0; i < held_files.size(); ++i) {
    const Held_file &held = held_files[i];
    const Written result = arguments.dry_run ? write_new_file(held.file, held.content, held.program)
                                             : note_new_file(held.file, attempts[i]);
    if (result == Written::failed) written = false;
    if (result != Written::existed) continue;
    const std::optional<std::string> working = platform::os::make_file_beside(held.file);
    bool staged = working.has_value();
    if (staged) {
      std::ofstream out(*working, std::ios::binary | std::ios::trunc);
      out << held.content;
      out.close();
      staged = !out.fail();
    }
    if (staged) {
      replacements.emplace_back(*working, &held);
      continue;
    }
    errors << "error: cannot write " << held.file
           << ": no working file can be made beside it: " << platform::os::last_failure().text << std::endl;
    if (working) platform::os::remove_file(*working);
    ++write_failures;
    written = false;
  }
  for (const auto &[working, held] : replacements) {
    if (!written) {
      platform::os::remove_file(working);
    } else if (!platform::os::put_in_place(working, held->file)) {
      errors << "error: cannot write " << held->file << ": " << platform::os::last_failure().text << std::endl;
      ++write_failures;
      written = false;
    } else if (held->program) {
      if (!program_mode) program_mode = platform::os::new_program_mode();
      std::error_code ignored;
      fs::permissions(held->file, static_cast<fs::perms>(*program_mode & 0111), fs::perm_options::add, ignored);
    }
  }
  held_files.clear();
  return written;
}

bool Scenarios_generator_engine::parameter_file(const fs::path &file) {
  const auto known = parameter_files.find(file.native());
  if (known != parameter_files.end()) return known->second;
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
  // (not kept after a failure, which the next link then names again).
  if (const auto known = tree_root_answers.find(source.native()); known != tree_root_answers.end())
    return known->second;
  const std::size_t failures = write_failures;
  fs::path answer = find_through_tree_root(source);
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
          made.push_back(link.native());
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
  made.push_back(destination.native());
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
  const Run_texts &texts = run_texts(version);
  const std::string stem = std::string("run_V") + version;
  std::string batch_file = joined(folder, stem + ".bat"), script_file = joined(folder, stem + ".sh");
  // The target's own files, when the target was also generated as a level
  // folder, are written once, with the whole tree's names.
  const bool of_target = folder == arguments.target;
  if (of_target)
    std::erase_if(held_files, [&](const Held_file &held) {
      return held.of_target &&
             (fs::path(held.file) == fs::path(batch_file) || fs::path(held.file) == fs::path(script_file));
    });
  // A scenario folder's files are the same in every one.
  if (names.empty() && leaves.size() == 1 && leaves.front() == ".") {
    held_files.push_back({std::move(batch_file), texts.leaf_batch, false, of_target});
    held_files.push_back({std::move(script_file), texts.leaf_script, true, of_target});
    return;
  }
  const std::string &model = texts.model;
  std::string batch;
  std::string script = texts.script_start;
  const auto plain_names = [&](const std::vector<std::string> &listed) {
    std::vector<std::string> plain;
    for (const std::string &name : listed) {
      if (has_plain_components(name))
        plain.push_back(name);
      else
        errors << "warn: the folder name is no plain name, left out of run_V" << version << ": " << name << std::endl;
    }
    return plain;
  };
  const std::vector<std::string> plain = plain_names(names);
  if (plain.empty()) batch = model + "\r\n";
  for (const std::string &name : plain)
    batch += "PUSHD \"" + windows_relative(fs::path(name)) + "\"\r\n" + model + "\r\nPOPD \r\n";
  for (const std::string &name : plain_names(leaves)) {
    if (name == ".")
      script += "\"$model\" || status=1\n";
    else
      script += "(cd -- " + shell_quoted(name) + " && \"$model\") || status=1\n";
  }
  script += "exit \"$status\"\n";
  held_files.push_back({std::move(batch_file), std::move(batch), false, of_target});
  held_files.push_back({std::move(script_file), std::move(script), true, of_target});
}

}  // namespace VD
