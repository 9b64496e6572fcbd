/*
 * Derives the weather, crop and output paths from the master folder and manages the life of the
 * run's one path object. The constructor and each change of root both end in place(), so the
 * derived paths follow the master folder. Starting hands the object to the shared setup, and
 * stopping writes the settings and passes on a failure's text.
 */
#include "programs/Tollimer/engine/simulation_paths.h"

#include <sstream>

#include "platform/os/file_system.h"

namespace Tollimer {

Simulation_paths::Simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &suite_name)
    : ::Simulation_paths(major, release, minor, suite_name), database_paths(master_simulation_directory()) {
  // During the base constructor a virtual call cannot reach the override in this class, so the
  // paths are filled here, once the members exist.
  place();
}

void Simulation_paths::set_simulation_root(const std::string &text) {
  ::Simulation_paths::set_simulation_root(text);
  place();
}

void Simulation_paths::place() {
  // The platform's name of the master folder ("C:\Simulation" is a folder
  // of the home folder).
  const std::string master = platform::os::native_path(master_simulation_directory());
  // Must come first: the joins below read the crop, output and weather folders it sets.
  database_paths.place(master);
  default_crop_directory = join_path(database_paths.crop, "default");
  default_output_directory = join_path(database_paths.output, "default");
  NCDC_directory = join_path(database_paths.weather, "NCDC");
  NCDC_station_list = join_path(NCDC_directory, "sodstn.txt");
  NCDC_global_station_list = join_path(NCDC_directory, "globalSOD_stnlist-sorted.txt");
  UCAR_directory = join_path(database_paths.weather, "UCAR");
  UCAR_station_list = join_path(UCAR_directory, "UCAR ds512.0 stationlib.txt");
  Canadian_directory = join_path(database_paths.weather, "Nordavell");
  Canadian_station_catalogue = join_path(Canadian_directory, "StationCatOct20_99.dbf");
}

// Null also when the shared pointer holds an object of another class.
Simulation_paths *simulation_paths() { return dynamic_cast<Simulation_paths *>(::simulation_paths); }

Simulation_paths &start_simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &suite_name) {
  auto *object = new Simulation_paths(major, release, minor, suite_name);
  setup_simulation_paths(object, suite_name);
  return *object;
}

bool stop_simulation_paths(std::string *reported) {
  Simulation_paths *paths = simulation_paths();
  if (!paths) return setdown_simulation_paths();
  // Both are copied before the setdown releases the object that holds them.
  std::ostream *errors = paths->errors;
  const std::string already = paths->reported_failure;
  std::ostringstream said;
  const bool written = setdown_simulation_paths(said);
  // A text equal to the one already reported is not printed again, but the caller still receives
  // it through reported.
  if (errors && said.str() != already) *errors << said.str();
  if (reported) *reported = said.str();
  return written;
}

}  // namespace Tollimer
