/*
 * Names the folders of the legacy tools, each composed from the one above it, from the simulation
 * root down to the station catalogues. A change of root goes through the base class first and then
 * rebuilds the whole chain from the folder the base class settled on, so no name keeps an old
 * root.
 */
#include "orvex/application/simulation_paths_legacy_tools.h"

namespace {

ORVEX::Smart_directory_name below(const ORVEX::Smart_directory_name &folder, const std::string &name) {
  ORVEX::Smart_directory_name composed{std::string()};
  folder.compose_into(name, composed);
  return composed;
}

}  // namespace

void Database_directory_paths::compose(const ORVEX::Smart_directory_name &root) {
  database = below(root, "Database");
  crop = below(database, "Crop");
  // Without Output the name is emptied, not skipped, and database_output_default_dir follows the
  // same flag.
  output = with_output ? below(database, "Output") : ORVEX::Smart_directory_name{std::string()};
  soil = below(database, "Soil");
  weather = below(database, "Weather");
  management = below(database, "Management");
  rotation = below(database, "Rotation");
  format = below(database, "Format");
  STATSGO = below(database, "STATSGO/DOS/arc/data");
}

Legacy_tools_simulation_paths::Legacy_tools_simulation_paths(bool with_output, const std::string &settings_name,
                                                             const std::string &root)
    : Simulation_paths(1, 0, 0, settings_name, root), database_dir(with_output) {
  // A virtual call made in the base constructor would not reach this override, so the chain is
  // composed here, once database_dir exists.
  Legacy_tools_simulation_paths::set_simulation_root(root);
}

void Legacy_tools_simulation_paths::set_simulation_root(const std::string &text) {
  Simulation_paths::set_simulation_root(text);
  database_dir.compose(get_simulation_dir());
  database_weather_NCDC_dir = below(database_dir.weather, "NCDC");
  database_weather_NCDC_sodstn_txt.set_path(database_weather_NCDC_dir);
  database_weather_Nordavell_dir = below(database_dir.weather, "Nordavell");
  database_weather_CC_StationCat_dbf.set_path(database_weather_Nordavell_dir);
  database_crop_default_dir = below(database_dir.crop, "default");
  database_output_default_dir =
      database_dir.with_output ? below(database_dir.output, "default") : ORVEX::Smart_directory_name{std::string()};
}
