// The scenario generator's engine: the run, from the grid and the points
// table through the checks before anything is written and the template's
// copy to the generation of the tree.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "geodesy/great_circle.h"
#include "platform/os/file_system.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

namespace {

// The longest points table of text read.
constexpr std::uint64_t points_table_size_limit = std::uint64_t{1} << 30;

// Whether the path is the folder or lies below it (links followed where
// they are there).
bool lies_in(const fs::path &path, const fs::path &folder) {
  std::error_code error;
  const fs::path inner = fs::weakly_canonical(path, error), outer = fs::weakly_canonical(folder, error);
  // Compared component by component: /d/Base2 does not lie in /d/Base, though its text starts the
  // same way, while /d/Base itself does.
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

}  // namespace

// The arguments and both streams are held by reference, here and in predefined_scenarios, so they
// must outlive the engine.
Scenarios_generator_engine::Scenarios_generator_engine(Arguments &arguments_)
    : arguments(arguments_), log(arguments_.log), errors(arguments_.errors), predefined_scenarios(arguments_) {}

// Defined out of line because the header only declares Weather_index, and destroying the
// unique_ptr members that hold it needs the complete type.
Scenarios_generator_engine::~Scenarios_generator_engine() = default;

bool Scenarios_generator_engine::is_included(const fs::path &path, bool directory) const {
  // Leading separators go, so /a/b is tried against the filters as a/b.
  std::string text = path.generic_string();
  while (!text.empty() && text.front() == '/') text.erase(0, 1);
  return arguments.exclusions.is_included_path(text, directory, true);
}

bool Scenarios_generator_engine::compose_grid() {
  const geodesy::Geocoordinates::Extent &extent = arguments.extent;
  // The corner shares its latitude with the first point and its longitude with the second, so the
  // two distances below are the extent's height and width.
  Geocoordinate corner;
  corner.set_latitude_dec_deg(extent.first_point.latitude);
  corner.set_longitude_dec_deg(extent.second_point.longitude);
  // Refused before composing: a spacing far too fine for the extent would
  // make the run endless.
  const double rows = geodesy::haversine_distance_km(extent.first_point, corner) / arguments.radius_km;
  const double columns = geodesy::haversine_distance_km(corner, extent.second_point) / arguments.radius_km;
  // Each count is at least 1, so a very flat extent cannot hide a huge other side: 0.001 rows by
  // 20,000,000 columns counts as 20,000,000 and is refused, not as 20,000. The product is kept in
  // double, where it cannot wrap around as an integer could.
  if (std::max(rows, 1.0) * std::max(columns, 1.0) > maximum_grid_points) {
    errors << "error: the grid of " << arguments.radius_km << " km over the extent would have more than "
           << maximum_grid_points << " points" << std::endl;
    return false;
  }
  predefined_scenarios.compose_grid(extent, geodesy::Cell_dimension{arguments.radius_km, true});
  return true;
}

bool Scenarios_generator_engine::check_target() {
  // Made once and kept, as initialize calls this method again; nothing_to_generate reads databases
  // without a test, so this method has to run before it.
  if (!databases) databases = std::make_unique<Databases>(arguments.start_folder, arguments.verbosity);
  // The tree goes into a folder of its own, never into one the run reads.
  std::vector<std::pair<const char *, fs::path>> inputs;
  if (arguments.template_folder) inputs.emplace_back("the template folder", *arguments.template_folder);
  for (const Database_directory &database : databases->get_directories())
    inputs.emplace_back("the database folder", database.get_directory());
  // Only this direction is checked: a folder the run reads may lie below the target, and
  // through_tree_root leaves sources inside the target as they are.
  for (const auto &[what, folder] : inputs) {
    if (lies_in(arguments.target, folder)) {
      errors << "error: the target " << arguments.target.string() << " lies in " << what << " " << folder.string()
             << ", which the run reads; nothing is generated" << std::endl;
      return false;
    }
    // With --template before --target the template goes into the start folder.
    if (arguments.template_folder && lies_in(arguments.template_destination, folder)) {
      errors << "error: the template would be copied into " << arguments.template_destination.string()
             << ", which lies in " << what << " " << folder.string() << "; nothing is generated" << std::endl;
      return false;
    }
  }
  return true;
}

bool Scenarios_generator_engine::initialize() {
  for (const char *pattern : {"desktop", "desktop.ini", ".directory", ".svn/", ".svn/*"})
    arguments.exclusions.exclude_pattern_cstr(pattern);
  // Comes before the prompt and the loading of points, so a refused target costs the user neither
  // an answer nor a wait.
  if (!check_target()) return false;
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
      // Only the first letter of the first word counts, so "yes" and "Y" both take the table, and
      // another answer leaves the grid alone. A word that was read is never empty, so front() is
      // valid.
      use_table = (in >> answer) && (answer.front() == 'Y' || answer.front() == 'y');  // the end of input answers N
    }
  }
  if (use_table) {
    const fs::path &table = *arguments.points_file;
    // The extension alone chooses the reader; a file not named as DBF is read as text with a
    // header line.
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
    // A table that can be read but adds no point, such as a header alone, is no failure to the
    // loaders, so it is caught here.
    if (predefined_scenarios.scenario_count() == 0) {
      errors << "error: no points loaded from geocoordinate file " << table.string() << '\n'
             << " user: make sure geocoordinates exist in the file in the prescribed column(s)" << std::endl;
      return false;
    }
  }
  // Has to stay after both the grid and the table: without the index, a row admitted later is
  // compared with each row held, which is slow for many points.
  predefined_scenarios.forget_row_index();
  if (arguments.verbosity != 0) log << "info: generating " << arguments.target.string() << '\n';
  return true;
}

// Answers with the first cause that holds: no Database folder, no recognition file, or a file that
// names none of the levels found. One recognized level is enough for an empty answer, so the names
// are gathered only for the message.
std::string Scenarios_generator_engine::nothing_to_generate() const {
  // The rows of a table link files of the levels their fields name, whether
  // recognized or not.
  if (arguments.Quentrel || predefined_scenarios.scenario_count() > 0) return {};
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
  // unique drops only neighbouring duplicates, so the sort comes first: Soil, Rotation, Soil from
  // two Database folders is told as Rotation, Soil.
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
  // These names have to match those the target's run files are written under; otherwise a folder
  // or FIFO in the way would show only once the tree is generated.
  for (const char *name : {"run_V5.bat", "run_V5.sh", "run_V4.bat", "run_V4.sh", scenario_list_name}) {
    const std::string file = joined(arguments.target, name);
    if (const std::string kind = unusable_output(file); !kind.empty())
      return "cannot write " + file + ": " + kind + " is in its place";
  }
  return {};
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
  // The folder is made before its content is copied, and whichever step fails fills cause for the
  // message.
  if (create_folder(destination, cause) && copy_folder(*arguments.template_folder, destination, cause)) return true;
  errors << "error: cannot copy the template " << arguments.template_folder->string() << " into "
         << destination.string() << ": " << cause << std::endl;
  // Counted as well as returned, because process answers false for a run with any failed write.
  ++write_failures;
  return false;
}

// Copies depth first and stops at the first failure. The innermost call that fails words the
// cause, and the callers pass it on unchanged.
bool Scenarios_generator_engine::copy_folder(const fs::path &from, const fs::path &to, std::string &cause) {
  std::error_code error;
  // One error code serves the walk and copy_file, so a failure of either ends the loop and is
  // worded once below it.
  for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path source = entry->path();
    // A destination inside the template is not copied into itself.
    if (source.lexically_normal() == arguments.template_destination.lexically_normal()) continue;
    const fs::path destination = to / source.filename();
    // Kept apart from error: a dangling link fails here, and sharing the code would end the walk
    // over the remaining entries.
    std::error_code unreadable;
    const fs::file_status status = entry->status(unreadable);  // links followed; a dangling one copies nothing
    if (fs::is_directory(status)) {
      if (!create_folder(destination, cause) || !copy_folder(source, destination, cause)) return false;
    } else if (fs::is_regular_file(status)) {
      // With copy_options::none an existing file is never overwritten but reported as file_exists.
      // Only a copy really made is noted, so undo does not remove a file that was there before the
      // run.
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

// Surveys the tree as it stands, turns what it finds into filters, then generates and writes the
// run files last. The survey has to be finished before the first folder is generated, or the run
// would take its own output for preestablished files.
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
  // The name alone is excluded, without its folder, so it does not matter where in the tree the
  // file lies. These filters are in place before identify_scenario_levels and the generation run.
  for (const fs::path &file : files) {
    const std::string name = file.filename().string();
    if (arguments.at_level(1)) log << "exclude: " << name << '\n';
    arguments.exclusions.exclude_pattern_string(name);
  }
  arguments.exclusions.include_pattern_cstr("*");
  arguments.exclusions.include_pattern_cstr("*/");
  identify_scenario_levels();
  // Without ultimates the target itself is the one folder to fill, so the loop runs at least once.
  const std::vector<fs::path> folders = ultimates.empty() ? std::vector<fs::path>{arguments.target} : ultimates;
  for (const fs::path &ultimate : folders) {
    if (arguments.verbosity > 1 && !ultimates.empty()) log << "preestablished scenario: " << ultimate.string() << '\n';
    // Points lead to the crossing with predefined scenarios; without any, the levels are combined
    // alone, starting from level 0.
    if (predefined_scenarios.scenario_count() > 0)
      generate_predefined_scenarios(ultimate);
    else
      generate_scenario_levels(0, ultimate);
  }
  write_target_files();
  // The order matters: finish_run_files, which puts the replaced run files in place, is not
  // reached after a failed write or when no folder or link is in place. Both counts include
  // entries already there, so a rerun that adds nothing new can still succeed.
  return write_failures == 0 && (folders_made > 0 || links_made > 0) && finish_run_files();
}

}  // namespace VD
