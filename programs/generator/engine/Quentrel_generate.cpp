// The Quentrel route: one folder per rotation, below it (future period) one
// per emission pathway and weather subfolder, and in each such level folder
// one folder per grid cell with its predominant soil and the nearest weather
// database.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "geodesy/coordinate_text_format.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

// The cell text: 46.52N117.48W.
std::string cell_text(const Geocoordinate &point) {
  // The two decimals round the point: 46.524 and -117.478 give 46.52N117.48W. Different points
  // that round to the same text share one cell folder. A latitude or longitude of exactly zero
  // takes S or W, since the tests ask for more than zero.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f%c%.*f%c", 2, std::fabs(point.latitude), point.latitude > 0.0f ? 'N' : 'S',
                2, std::fabs(point.longitude), point.longitude > 0.0f ? 'E' : 'W');
  return buffer;
}

// The soil with the largest area met so far in one cell of a level. A level holds at most one of
// these for each cell text.
struct Predominant_soil {
  std::string cell;
  std::string soil_ID;
  float area = 0.0f;
};

// Sorted, because a directory gives its entries in no fixed order. A folder that is missing or
// cannot be read gives an empty list, not an exception.
std::vector<std::string> subfolder_names(const fs::path &folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (entry->is_directory(error) && entry->path().filename().string().front() != '.')
      names.push_back(entry->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Returns the cells summed over the levels, so a cell that occurs under two rotations counts
// twice.
uint32_t Scenarios_generator_engine::generate_Quentrel() {
  std::vector<std::string> rotations;
  for (const fs::path &file : databases->render_subdirectory_files("Rotation")) {
    const std::string name = file.stem().string();
    // The name becomes a folder below the target, so one that is not plain is left out with a
    // warning.
    if (is_plain_name(name))
      rotations.push_back(name);
    else
      errors << "warn: the rotation file name is no plain folder name, skipped: " << file.string() << std::endl;
  }
  const std::string period_text(arguments.template_text.begin(), arguments.template_text.end());
  // The period is read from the words in the --template text. Equilibration is tested first, and a
  // text with neither word means the future period.
  const bool equilibration = period_text.find("equilibration") != std::string::npos;
  const bool historical = !equilibration && period_text.find("historical") != std::string::npos;
  const std::optional<fs::path> weather_root = databases->find_subdirectory("Weather");
  if (!weather_root) return 0;
  uint32_t cells = 0;
  for (const std::string &rotation : rotations) {
    const fs::path rotation_folder = arguments.target / rotation;
    // Both of these periods have one level per rotation, the rotation folder itself.
    if (equilibration || historical) {
      cells += generate_Quentrel_level(rotation_folder, *weather_root / "historical");
      continue;
    }
    for (const char *pathway : {"RCP4.5", "RCP8.5"}) {
      const fs::path weather = *weather_root / "future" / pathway;
      // The levels come from the subfolders found here, for example target/rotation/RCP4.5/model.
      // A pathway without subfolders gives no level.
      for (const std::string &model : subfolder_names(weather))
        if (is_plain_name(model)) cells += generate_Quentrel_level(rotation_folder / pathway / model, weather);
    }
  }
  return cells;
}

// Walks the predefined scenarios once and returns the number of different cells. The choices are
// local, so each level picks its soils anew.
uint32_t Scenarios_generator_engine::generate_Quentrel_level(const fs::path &level, const fs::path &weather) {
  Geocoordinates weather_points;
  load_weather_geocoordinates(weather_points, weather);
  std::vector<Predominant_soil> choices;
  uint32_t count = 0;
  predefined_scenarios.for_each([&](Predefined_scenario &scenario) {
    if (!scenario.geocoordinate().is_valid()) {
      errors << "warn: the predefined scenario " << (scenario.ID.empty() ? scenario.soil_ID : scenario.ID)
             << " has no valid geocoordinate; skipped" << std::endl;
      return true;
    }
    // Checked before the name goes into a path. A row stopped here, or for want of a soil file,
    // makes no folder and is not counted.
    if (!is_plain_name(scenario.soil_ID)) return true;
    const std::optional<fs::path> soil_file = databases->find_file_in_subdirectory("Soil", scenario.soil_ID, "VD_soil");
    if (!soil_file) return true;
    const std::string cell = cell_text(scenario.geocoordinate());
    const fs::path cell_folder = level / cell;
    auto choice = std::find_if(choices.begin(), choices.end(), [&](const auto &held) { return held.cell == cell; });
    // Stays false when the held soil is at least as large. With areas 3, 5 and 5 in turn, the
    // second row replaces the first and the third changes no soil.
    bool choose = false;
    if (choice == choices.end()) {
      choose = true;
      ++count;
    } else if (choice->area < scenario.soil_area) {
      // Only a soil link this run wrote is replaced.
      const fs::path replaced = cell_folder / (choice->soil_ID + ".VD_soil");
      if (std::find(Quentrel_soil_links.begin(), Quentrel_soil_links.end(), replaced) != Quentrel_soil_links.end() &&
          !arguments.dry_run) {
        std::error_code error;
        fs::remove(replaced, error);
      }
      // The path to replace was built from this entry, so the entry may go only after that.
      choices.erase(choice);
      choose = true;
    }
    if (choose) {
      choices.push_back({cell, scenario.soil_ID, scenario.soil_area});
      make_folder(cell_folder);
      const fs::path link = cell_folder / (scenario.soil_ID + ".VD_soil");
      // Recorded only when the call reports success, as this list decides what a later, larger
      // soil may remove.
      if (link_parameter_file(*soil_file, link)) Quentrel_soil_links.push_back(link);
    }
    link_nearest_weather(scenario, cell_folder, weather_points, weather);
    return true;
  });
  return count;
}

std::size_t Scenarios_generator_engine::load_weather_geocoordinates(Geocoordinates &list, const fs::path &weather) {
  std::error_code error;
  for (fs::directory_iterator entry(weather, error), end; !error && entry != end; entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    std::string name = entry->path().filename().string();
    if (const auto cut = name.find(".ZEB"); cut != std::string::npos) name.erase(cut);
    // A new item for each file: a name that is no coordinate text drops it at the end of the turn,
    // otherwise release() hands it to the list.
    auto point = std::make_unique<geodesy::Geocoordinate_item>();
    geodesy::Coordinate_text_format format;
    if (!geodesy::set_from_coordinate_text(point->provide_geocoordinate(), name, format)) continue;
    list.append(point.release());
  }
  return list.count();
}

bool Scenarios_generator_engine::link_nearest_weather(Predefined_scenario &scenario, const fs::path &cell,
                                                      Geocoordinates &list, const fs::path &weather) {
  // The range is in kilometres, and 20100 is a little more than half the Earth's circumference, so
  // distance rules out no weather point in practice.
  const Geocoordinate *nearest = list.find_nearest(scenario.geocoordinate(), 0.0f, 20100.0f);
  if (!nearest) return true;
  // The name is rebuilt from the point, so the weather file has to be named in the form cell_text
  // writes.
  const std::string name = cell_text(*nearest) + ".ZEB";
  link_parameter_file(weather / name, cell / name);
  return true;
}

}  // namespace VD
