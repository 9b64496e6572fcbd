// The generated tree: the folders of the predefined scenarios and of the
// scenario levels, their links, the weather database of each, and the
// scenario folders (leaves) below a folder.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/coordinate_text_format.h"
#include "orvex/geocoordinates/geolocation.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

namespace {

// Latitude and longitude with hemisphere letters, decimals and '0' fill.
std::string hemisphere_text(const Geocoordinate &point, uint8_t latitude_decimals, uint8_t longitude_decimals) {
  // The widths count the decimal point: with 2 decimals latitude gets 5 places and longitude 6, so
  // 5.1 and -117.48 give "05.10N117.48W". The sign is dropped by fabs and carried by the letter; a
  // value of 0 gets S or W.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*.*f%c%0*.*f%c", 3 + latitude_decimals, latitude_decimals,
                std::fabs(point.latitude), point.latitude > 0.0f ? 'N' : 'S', 4 + longitude_decimals,
                longitude_decimals, std::fabs(point.longitude), point.longitude > 0.0f ? 'E' : 'W');
  return buffer;
}

// Whether a database named by a geocoordinate lies at the point's own place:
// its place, written as the point's geocoordinate text is, is the point's.
// Its name may differ from the point's in letter case or form
// ("46.52N117.48W.zeb", "+46.52-117.48.ZEB", "+46.5201-117.4799.ZEB").
bool at_own_place(std::string_view database, const std::string &point_text, const Geocoordinate &place) {
  // Both places are written in the one format read from the point's text, so they are compared
  // after rounding to that text's decimals and not as raw numbers. If either text cannot be read
  // as a coordinate, the answer is false.
  geodesy::Coordinate_text_format point_format, database_format;
  Geocoordinate database_place;
  if (!geodesy::analyse_coordinate_text(point_text, point_format) ||
      !geodesy::set_from_coordinate_text(database_place, fs::path(database).stem().string(), database_format))
    return false;
  point_format.elevation = 0;
  return geodesy::write_coordinate_text(database_place, point_format) ==
         geodesy::write_coordinate_text(place, point_format);
}

}  // namespace

// The order of the choices matters: a coordinate field's own format comes first, then hemisphere
// letters at the precision from the arguments, and the ID serves when the point is not valid. No
// value means that the table offers none of these.
std::optional<std::string> Scenarios_generator_engine::predefined_folder_name(Predefined_scenario &scenario) const {
  const Geocoordinate &point = scenario.geocoordinate();
  if (point.is_valid() && predefined_scenarios.has_coordinate_field && scenario.coordinate_format)
    return geodesy::write_coordinate_text(point, *scenario.coordinate_format);
  if (point.is_valid()) return hemisphere_text(point, arguments.precision_latitude, arguments.precision_longitude);
  if (predefined_scenarios.has_ID_field) return scenario.ID;
  return std::nullopt;
}

// True when the table was read to its end and at least one row's generation succeeded, so a row
// that fails does not undo the others. A row without any name stops the reading, as the callback
// returns false; an unusable name skips just its row.
bool Scenarios_generator_engine::generate_predefined_scenarios(const fs::path &ultimate) {
  bool generated = false;
  const bool named = predefined_scenarios.for_each([&](Predefined_scenario &scenario) {
    const std::optional<std::string> folder_name = predefined_folder_name(scenario);
    if (!folder_name) {
      errors << "error: dbf file must have geocoordinate fields or unique ID field" << std::endl;
      return false;
    }
    const std::string &name = *folder_name;
    if (!is_plain_name(name)) {
      errors << "warn: the scenario name \"" << name << "\" is no plain folder name; the row is skipped" << std::endl;
      return true;
    }
    const fs::path folder = ultimate / name;
    // With no decoded sections asked for, each row is simulated. Otherwise a row needs exactly
    // that number of decoded elements, and a differing count leaves it out.
    bool simulated = arguments.decoded_section_count == 0;
    if (!simulated && scenario.decoded_elements.size() == arguments.decoded_section_count) {
      const std::vector<std::string> components = components_of(folder);
      // Each '/'-separated piece of each decoded value has to be a component of the folder's path,
      // at any position: "a/b" needs both "a" and "b" among the components, but not next to each
      // other.
      simulated =
          std::all_of(scenario.decoded_elements.begin(), scenario.decoded_elements.end(), [&](const auto &element) {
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
      return true;
    }
    // The folder is made when the first file to link is found, so a row that links nothing creates
    // no folder at this step.
    bool made = false;
    for (const auto &element : scenario.undecoded_elements) {
      // The MUKEY column selects files of the level named Soil; other columns select by their own
      // name.
      const std::string level = element.field_name == "MUKEY" ? std::string("Soil") : element.field_name;
      if (!is_plain_name(element.value) || !is_plain_name(level)) {
        // Columns that belong to no level are ordinary table data and are passed over silently, as
        // are empty values. The warning is kept for a value that was meant to select a file.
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
    // Comes after the row's links, since the context built for the folder during the generation
    // takes in the folder's own files.
    if (generate_scenario_levels(0, folder)) generated = true;
    return true;
  });
  return named && generated;
}

// Each database file of a level gets a subfolder named by its stem, and the call repeats there
// from the next level. With levels Soil (s1, s2), weather and Crop (c1), the folder gets s1 and
// s2; the call for s1 links the weather into s1 and then makes the leaf s1/c1. If weather is the
// last level, s1 itself becomes the scenario folder.
bool Scenarios_generator_engine::generate_scenario_levels(std::size_t first, const fs::path &folder) {
  if (arguments.at_level(1)) log << "ssp:" << folder.string() << '\r';
  // Paired with the decrement near the end. A return between the two would keep the count above
  // zero, and leaf_folders would no longer be marked.
  ++level_generations_open;
  bool result = true;
  // Leaves are appended as they are made, so those below this folder start at this position and
  // leaves_below can skip the earlier ones.
  const std::size_t first_leaf = leaf_folders.size();
  bool made_subfolder = false;
  for (std::size_t i = first; i < scenario_levels.size(); ++i) {
    const Scenario_level &level = scenario_levels[i];
    const bool has_next = i + 1 < scenario_levels.size();
    if (holds_weather_databases(level.files)) {
      link_weather(level, folder);
      continue;
    }
    for (const std::string &name : level.files) {
      const fs::path file(name);
      const std::string stem = file.stem().string();
      // Both names are checked because both are used: the stem names the subfolder and the full
      // name the link in it.
      if (!is_plain_name(stem) || !is_plain_name(file.filename().string())) {
        errors << "warn: the database file name is no plain folder name, skipped: " << file.string() << std::endl;
        continue;
      }
      // The link names the file in a parameter file, whose reader takes a
      // "#" for the start of a comment.
      if (file.filename().string().find('#') != std::string::npos) {
        errors << "warn: the database file name holds \"#\", which a parameter file reads as a comment, skipped: "
               << file.string() << std::endl;
        continue;
      }
      const fs::path subfolder = folder / stem;
      // Set before the folder is made, so that a failed creation does not turn the parent into a
      // scenario folder.
      made_subfolder = true;
      if (!make_folder(subfolder)) {
        // The failure is kept for the return value while the files that remain still get their
        // subfolders.
        result = false;
        continue;
      }
      link_parameter_file(file, subfolder / file.filename());
      if (has_next) {
        if (!generate_scenario_levels(i + 1, subfolder)) result = false;
      } else {
        // No call goes deeper at the last level, so the leaf is recorded and its run files are
        // written here.
        write_leaf_batches(subfolder);
      }
    }
    // The deeper levels were generated inside the subfolders; going on would make them a second
    // time directly in this folder. A level without files has made no subfolder, so the loop moves
    // on to the next one.
    if (has_next && !level.files.empty()) break;
  }
  // A trial run creates no folder, so the folder is taken as present there and the later steps
  // still log what they would write.
  const bool exists = folder_exists(folder) || arguments.dry_run;
  // A folder that got no scenario folder below it is a scenario itself.
  if (!made_subfolder && exists) leaf_folders.push_back(relative_to_target(folder));
  if (exists) {
    std::vector<fs::path> subfolders;
    // The names come from a listing of the folder and not from the levels just made, so subfolders
    // that were there before count too.
    list_folder(folder, nullptr, &subfolders);
    std::vector<std::string> names;
    for (const fs::path &subfolder : subfolders)
      if (!is_left_folder(subfolder)) names.push_back(subfolder.filename().string());
    // Has to follow the push above: a folder that is a scenario itself then finds its own entry,
    // which comes back as ".".
    const std::vector<std::string> leaves = leaves_below(folder, first_leaf);
    write_run_batch(folder, names, leaves, '5');
    write_run_batch(folder, names, leaves, '4');
    // The calls for subfolders end first, so they stand in the list before the folder that holds
    // them.
    generated_folders.push_back(relative_to_target(folder));
    generated_folders.mark(generated_folders.size());
  }
  // The folder is finished, so its context can go; the parent's stays for the subfolders still to
  // come.
  contexts.erase(folder.native());
  open_made_folders.erase(folder.native());
  // Once no generation goes on, no folder's run files list the leaves made.
  if (--level_generations_open == 0) leaf_folders.mark(leaf_folders.size());
  return result;
}

// Climbs to the target by calling itself for the parent, and keeps each context on the way so that
// sibling folders share their parent's. The reference holds until the folder's entry is erased at
// the end of its generation.
const Context_discovery &Scenarios_generator_engine::context_of(const fs::path &folder) {
  if (const auto known = contexts.find(folder.native()); known != contexts.end()) return *known->second;
  const fs::path inside = folder.lexically_relative(arguments.target);
  std::unique_ptr<Context_discovery> context;
  // The emptiness test has to come before *inside.begin(). A relative path of "." is the target
  // itself, and one that starts with ".." lies outside it; both get a context of their own,
  // without a parent.
  if (!inside.empty() && inside != "." && *inside.begin() != ".." && folder.has_parent_path()) {
    // Below the target: the parent's files and the folder's own.
    context = std::make_unique<Context_discovery>(context_of(folder.parent_path()), folder);
  } else {
    context = std::make_unique<Context_discovery>(folder, errors);
    // Looked up with the first such context and reused for later ones.
    if (!scenarios_folder) scenarios_folder = context->provide_scenarios_directory();
    context->set_top_directory(*scenarios_folder);
  }
  return *contexts.emplace(folder.native(), std::move(context)).first->second;
}

// Each problem here ends in a warning and a missing link; the caller's result is not changed by
// it.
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
  // The link takes this name whichever database is chosen, so the folder's weather file is named
  // by the folder's own geocoordinate.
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
  // The index is keyed by the level's address and built once for it, so scenario_levels must not
  // move its elements while an index is in use.
  std::unique_ptr<Weather_index> &index = weather_indexes[&level];
  if (!index) index = std::make_unique<Weather_index>(level.files);
  const Weather_index::Choice best = index->choose(level.files, reference, expected, place);
  if (!best.file) {
    errors << "warn: no weather database is named " << expected << " or named by a geocoordinate; no weather link in "
           << folder.string() << std::endl;
    return;
  }
  // A database chosen by distance may still be the point's own under another spelling; it is then
  // linked without a message.
  if (best.km && !at_own_place(*best.file, text, place)) {
    std::ostringstream km;
    km << std::fixed << std::setprecision(1) << *best.km;
    // The unrounded distance is compared, so one just over the limit may print as the limit
    // itself. A distance equal to the limit is still linked.
    if (*best.km > nearest_weather_limit_km) {
      errors << "warn: no weather database is named " << expected << ", and the nearest named by a geocoordinate, "
             << *best.file << ", is " << km.str() << " km away (beyond " << nearest_weather_limit_km
             << " km); no weather link in " << folder.string() << std::endl;
      return;
    }
    errors << "warn: no weather database is named " << expected << "; " << folder.string()
           << " takes the weather of another point, " << *best.file << ", " << km.str() << " km away" << std::endl;
  }
  link_parameter_file(fs::path(*best.file), folder / expected);
}

std::vector<std::string> Scenarios_generator_engine::leaves_below(const fs::path &folder, std::size_t first) const {
  const std::string base = relative_to_target(folder);
  std::vector<std::string> names;
  for (std::size_t i = first; i < leaf_folders.size(); ++i) {
    // The '/' test keeps a longer sibling name out: for base "s1", "s1/c2" gives "c2", but
    // "s10/c2" has '0' at that place and goes to relative_name instead.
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

// The folder itself is named "." and not by an empty text, which is the form that
// append_script_line and leaves_below test for.
std::string Scenarios_generator_engine::relative_name(const fs::path &folder, const fs::path &base) {
  std::string relative = relative_generic_name(folder, base);
  return relative.empty() ? std::string(".") : relative;
}

// No names and the single leaf "." are what write_run_batch recognizes as a scenario folder, so
// the ready leaf texts are used. The leaf is recorded here, before the parent folder collects its
// own list.
void Scenarios_generator_engine::write_leaf_batches(const fs::path &folder) {
  leaf_folders.push_back(relative_to_target(folder));
  static const std::vector<std::string> no_names, itself{"."};
  write_run_batch(folder, no_names, itself, '5');
  write_run_batch(folder, no_names, itself, '4');
  contexts.erase(folder.native());
  open_made_folders.erase(folder.native());
}

}  // namespace VD
