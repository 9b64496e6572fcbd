#pragma once
// The scenario folders of the older library generation, as the irrigation-
// level run controller uses them: the scenario folder beside its scenario
// file with its Output folder and the model's output files, the CPF folders
// of the generated variants and the Database folder with its subfolders.
// Every object only names a path; nothing exists on disk until created.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/OS/smart_file_name.h"
#include "orvex/application/common_parameters_directory.h"

namespace legacy::Verdano {

using ::legacy::ORVEX::Directory_entry_name;
using ::legacy::ORVEX::Smart_directory_name;
using ::legacy::ORVEX::Smart_file_name;

// The folder name in the parent.
Smart_directory_name subfolder(const Directory_entry_name &parent, std::string_view name);

// Deletes the files inside the folder and, unless keep is set, the folders
// too; subfolders whose names begin with '.' are skipped. A link is deleted
// itself, never followed. Each file that cannot be deleted is added to
// failures as "\"name\", ". True when every file went; true for a folder
// that does not exist.
bool delete_contents(const Directory_entry_name &folder, std::string &failures, bool keep);
// Moves the folder with all it holds to the desktop's trash, or with
// permanent deletes it. False when it does not exist or could not go.
bool delete_through_shell(const Directory_entry_name &folder, bool permanent);

class Database_directory : public Smart_directory_name {
public:
  // "Database" in the containing folder.
  explicit Database_directory(const Directory_entry_name &containing_folder);
  // A folder object of that name in this folder, owned by it; created on
  // disk when create is set.
  const Smart_directory_name &subdirectory(std::string_view name, bool create);
  // "Management": the first call makes the object (and with create the
  // folder); later calls answer the same object.
  const Smart_directory_name &management(bool create);
  // The element folders, each like management: made (and, with create,
  // created on disk) by the first call only; later calls create nothing.
  const Smart_directory_name &Crop(bool create) { return kept(crop_folder, "Crop", create); }
  const Smart_directory_name &Output(bool create) { return kept(output_folder, "Output", create); }
  const Smart_directory_name &Soil(bool create) { return kept(soil_folder, "Soil", create); }
  const Smart_directory_name &Weather(bool create) { return kept(weather_folder, "Weather", create); }
  const Smart_directory_name &Management(bool create) { return management(create); }
  const Smart_directory_name &Rotation(bool create) { return kept(rotation_folder, "Rotation", create); }
  const Smart_directory_name &recalibration(bool create) { return kept(recalibration_folder, "recalibration", create); }
  const Smart_directory_name &water_table(bool create) { return kept(water_table_folder, "water_table", create); }
  const Smart_directory_name &initialization(bool create) {
    return kept(initialization_folder, "initialization", create);
  }
  // STATSGO/DOS/arc/data, made on the first call; with create it is created
  // on disk (with its missing parents) at every call.
  const Smart_directory_name &STATSGO(bool create);

private:
  enum Kept_folder : std::uint8_t {
    crop_folder,
    output_folder,
    soil_folder,
    weather_folder,
    management_folder,
    rotation_folder,
    recalibration_folder,
    water_table_folder,
    initialization_folder,
    STATSGO_folder,
    kept_folder_count
  };
  const Smart_directory_name &kept(Kept_folder which, std::string_view name, bool create);
  Smart_directory_name &make_subdirectory(std::string_view name, bool create);

  std::vector<std::unique_ptr<Smart_directory_name>> subfolders;
  std::array<Smart_directory_name *, kept_folder_count> kept_folders{};
};

class Common_scenario_directory : public ::legacy::ORVEX::Common_parameters_directory {
public:
  // The folder named like the scenario file without its extension; its
  // Output folder is created on disk (with any folder missing above it).
  // The process's current folder is left as it is.
  explicit Common_scenario_directory(const std::string &scenario_file);
  // Deletes the files inside Output (its folders stay) and makes Output
  // again; true when every file went, the others named in failures.
  virtual bool clear_output(std::string *failures = nullptr);

  Smart_directory_name containing_folder;
  Smart_directory_name output;
};

class Verdano_scenario_directory : public Common_scenario_directory {
public:
  // The output files in the order the model's tables give them.
  enum File : std::uint8_t {
    totals_txt,
    schedule_txt,
    daily_xls,
    season_xls,
    annual_xls,
    harvest_xls,
    daily_N_balance_xls,
    season_N_balance_xls,
    annual_N_balance_xls,
    fallow_N_balance_xls,
    FD_status_txt,
    hydraulic_properties_xls,
    water_content_xls,
    water_potential_xls,
    root_fraction_xls,
    temperature_xls,
    plant_residue_xls,
    manure_residue_xls,
    organic_matter_xls,
    nitrate_xls,
    ammonium_xls,
    NH4_mineralization_xls,
    nitrification_xls,
    denitrification_xls,
    salinity_xls,
    watershed_in_zeb,
    watershed_out_zeb,
    detail_txt,
    crop_N_fate_txt,
    harvest_htm,
    recorded_zeb,
    daily_zeb,
    season_zeb,
    annual_zeb,
    harvest_zeb,
    grazing_regimen_dat,
    organic_matter_percents_dat,
    file_count
  };

  explicit Verdano_scenario_directory(const std::string &scenario_file);
  const char *description() const { return "Verdano scenario"; }
  // Deletes Output/recorded.zeb, then as the common scenario folder.
  bool clear_output(std::string *failures = nullptr) override;
  // The Database folder; created on disk when create is set.
  Database_directory &database(bool create);
  const Smart_file_name &file(File which) const { return *files[which]; }

  Smart_directory_name CPF;
  Smart_directory_name CPF_water;
  Smart_directory_name soil_output;
  Smart_directory_name watershed;
  Smart_directory_name channel;

private:
  std::vector<std::unique_ptr<Smart_file_name>> files;
  std::unique_ptr<Database_directory> database_folder;
};

}  // namespace legacy::Verdano
