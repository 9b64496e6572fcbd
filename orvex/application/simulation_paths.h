#pragma once
// The user's master simulation folder (the root of the master simulation
// database "Database" and of the user's "Projects"), kept per user in the
// settings file <local application data>/<settings name>/<settings name>.ini
// ($XDG_DATA_HOME/VD_suite/VD_suite.ini for the project editor).
//
// The Projects folder is made only under the master folder in force once the
// settings file has been read; a failed write of the settings file is
// reported on the error stream with the file and the cause, and the file is
// replaced only by a complete one.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "orvex/OS/smart_file_name.h"
#include "orvex/parameters/versioned_parameters.h"

class Simulation_paths : public ORVEX::Smart_directory_name {
public:
  // The record of the settings file.
  class Master_simulation_parameters : public ORVEX::Versioned_parameters_data_record {
  public:
    Master_simulation_parameters(ORVEX::Version_number version, const std::string &settings_name,
                                 const std::string &default_master_simulation_dir);
    // "description", then "master_simulation_directory" (at most 255
    // characters; a longer text is not read).
    bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
    std::string get_primary_section_name() const override { return settings_name; }
    const char *get_type_caption() const { return "Verdano Suite simulation paths"; }

    std::string settings_name;
    ORVEX::Smart_directory_name master_simulation_dir;
  };

  // The master folder is the default root (not yet looked for on disk); the
  // settings file is <settings name>.ini, not yet placed in a folder.
  Simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &settings_name,
                   const std::string &default_master_simulation_dir = default_root);

  // Makes the text the master folder; when it does not exist, the drive scan
  // moves it; then composes the Projects folder and makes it (with the
  // master folder when missing). Creation failures are not reported.
  virtual void set_simulation_root(const std::string &text);
  // The master folder moved to the first drive from C: to Z: on which it
  // exists, else to C:. Only mapped drives are tried: C: and each drive X:
  // that $VD_DRIVE_X names.
  void find_and_correct_simulation_directories();
  const ORVEX::Smart_directory_name &get_simulation_dir() const {
    return master_simulation_parameters.master_simulation_dir;
  }

  // "C:\Simulation": the home folder's Simulation on this platform.
  static constexpr const char *default_root = "C:\\Simulation";

  ORVEX::Smart_file_name application_ini_filename;
  Master_simulation_parameters master_simulation_parameters;
  ORVEX::Smart_directory_name database_weather_NCDC_dir;
  legacy::ORVEX::File_name database_weather_NCDC_sodstn_txt{"sodstn.txt"};
  legacy::ORVEX::File_name database_weather_NCDC_global_stnlist_txt{"globalSOD_stnlist-sorted.txt"};
  ORVEX::Smart_directory_name database_weather_UCAR_dir;
  legacy::ORVEX::File_name database_weather_UCAR_stationlib_txt{"UCAR ds512.0 stationlib.txt"};
  ORVEX::Smart_directory_name database_weather_Nordavell_dir;
  legacy::ORVEX::File_name database_weather_CC_StationCat_dbf{"StationCatOct20_99.dbf"};
  ORVEX::Smart_directory_name projects_dir;
  // Why the per-user settings folder could not be made ("cannot make the
  // folder F: Permission denied"); empty when it was made or was there.
  std::string settings_folder_failure;
  // Whether the settings file named the master folder; when it did not, the
  // folder in force is written in this platform's form.
  bool master_named_in_settings = false;
  // A relative master folder the settings file named: its text as written,
  // and the folder in the settings file's folder it names (in force), so
  // that the file keeps the text while the folder stays that one.
  std::string master_as_written, master_resolved;
  // Where setdown_simulation_paths() reports a failed write; nowhere when null.
  std::ostream *errors = nullptr;

private:
  // projects_dir: the master folder's text, a separator unless it is empty
  // or ends in one, and "Projects".
  void compose_projects_dir();
};

// The one object of the run: null before setup_simulation_paths and after
// setdown_simulation_paths.
inline Simulation_paths *simulation_paths = nullptr;

// Creates the object, makes the per-user settings folder, reads the settings
// file (a missing or unreadable file keeps the defaults) and applies the
// master folder read (or the default).
void setup_simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &settings_name,
                            const std::string &default_master_simulation_dir = Simulation_paths::default_root);
// The same with a program's own build of the object (taken over).
void setup_simulation_paths(Simulation_paths *object, const std::string &settings_name);
// Writes the settings file and destroys the object. A failed write is
// reported on errors ("error: could not write <file>: <cause>"); whether the
// file was written. Nothing happens before setup_simulation_paths.
bool setdown_simulation_paths(std::ostream &errors);
bool setdown_simulation_paths();

// The master simulation folder the suite's programs share, as this platform
// names it: the folder of the running program's simulation paths when they
// are set up with the suite's settings, else "master_simulation_directory"
// of $XDG_DATA_HOME/VD_suite/VD_suite.ini (a relative name there taken in
// that file's folder), else ~/Simulation. Nothing is written or made.
std::string master_simulation_folder();
// A folder or file below it: <master>/<relative> ("/" separators).
std::string in_master_simulation_folder(const std::string &relative);
