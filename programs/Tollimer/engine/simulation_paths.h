#pragma once
// The calibrator's simulation paths: the user's master simulation folder
// (kept in $XDG_DATA_HOME/VD_suite/VD_suite.ini), the folders of its
// database and the station lists and catalogue of its weather folder.

#include <cstdint>
#include <string>

#include "orvex/application/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"

namespace Tollimer {

class Simulation_paths : public ::Simulation_paths {
public:
  Simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &suite_name);

  // The master folder, then every folder and file below it.
  void set_simulation_root(const std::string &text) override;
  void set_master_simulation_directory(const std::string &text) { set_simulation_root(text); }
  std::string master_simulation_directory() const { return get_simulation_dir().text(); }

  Database_directory_paths database_paths;
  std::string default_crop_directory;    // Database/Crop/default
  std::string default_output_directory;  // Database/Output/default
  std::string NCDC_directory, NCDC_station_list, NCDC_global_station_list;
  std::string UCAR_directory, UCAR_station_list;
  std::string Canadian_directory, Canadian_station_catalogue;
  // The failure to write the settings file that this run has reported
  // already (a stop and start in between): it is not said again.
  std::string reported_failure;

private:
  void place();
};

// The one object of the run (null before start_simulation_paths and after
// stop_simulation_paths).
Simulation_paths *simulation_paths();
// Creates the object and reads the per-user settings file (a missing or
// unreadable file keeps "C:\Simulation"); the calibrator passes 4.12.18 and
// "VD_suite".
Simulation_paths &start_simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &suite_name);
// Writes the settings file (replaced only by a complete one; a failure is
// reported on the error stream once, as reported_failure says) and releases
// the object; whether it was written. reported: the failure's text, empty
// when it was written.
bool stop_simulation_paths(std::string *reported = nullptr);

}  // namespace Tollimer
