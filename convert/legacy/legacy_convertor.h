#pragma once
// The older convertor framework of the legacy importers: the response
// record with the older key set (the operation under "command" only, no
// further words on the command line), the table of the older daily creation
// layouts, one ZEB database per station kept in a working copy until the run
// ends, the weather generator's location file and settings.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "convert/convert_response_file.h"
#include "platform/os/terminal.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_update.h"
#include "zeb/library/legacy_database.h"

namespace legacy {

// The convert response record as the older importers read and write it:
// the section "convert" with "command", "ZEB_filename", "target_filename",
// "station_ID_filter" and "format_filename", "calculate_daily" of "import"
// and "location_info_imported" of "status"; every other line of the file is
// kept as it was when the record is written back.
class Convert_response_data_record : public ::Convert_response_data_record {
public:
  bool expect_structure(bool for_write) override;
};

// The older daily creation layouts (float32 values of a year, day step),
// all with one default quality.
class Common_weather_creators {
public:
  enum Element : std::size_t {
    max_temperature,
    min_temperature,
    instantaneous_temperature,
    solar_radiation,
    max_relative_humidity,
    min_relative_humidity,
    avg_relative_humidity,
    precipitation,
    max_dew_point_temperature,
    min_dew_point_temperature,
    wind_speed,
    wind_direction,
    cloud_cover,
    pot_evapotranspiration,
    avg_daytime_vapor_pressure_deficit,
    avg_fullday_vapor_pressure_deficit,
    snow_depth,
    snow_fall,
    count
  };
  explicit Common_weather_creators(std::uint8_t default_quality);
  const ZEB::ZEB_data_record_creation_layout &operator[](Element element) const { return layouts[element]; }

private:
  ZEB::ZEB_data_record_creation_layout layouts[count];
};

// The weather generator's settings the legacy tools write: its language and
// the location file and database used last.
struct Nimbrel_options {
  std::string language = "en";
  std::string location = "noname.loc";
  std::string database = "noname.zeb";
  std::string import_directory;
};

// Where a legacy tool keeps its settings: "<program>.ini" in the folder
// "<program>" of the per-user data folder.
std::string program_settings_file(const std::string &program_path);
// Reads the options the settings file holds (older parameter syntax), so
// that a run changes only those it sets; a missing or unreadable file leaves
// them as they are.
void read_nimbrel_options(Nimbrel_options &options, const std::string &file_name);
// Writes the options to a working file beside the file (older parameter
// syntax), with the lines of the file that are no option (sections and keys
// the user or another program added), and puts it in the file's place (a
// link there is replaced, the file it names untouched); false on failure.
bool write_nimbrel_options(const Nimbrel_options &options, const std::string &file_name);
// Why the file cannot be written in its place: an entry there that is no
// regular file, or a folder (the nearest existing one above it) this process
// may not write in. None when it can.
std::optional<std::string> write_problem(const std::string &file_name);

// The location file of the weather generator: "[location]" and the
// station's description, identifier, country, state, county, coordinates
// and database (by its full path); the other lines of a file there already
// are kept. Replaces the file once complete.
bool write_nimbrel_location(const Geolocation &location, const std::string &location_file,
                            const std::string &database_file);

// Opens the source file of an import: only an existing regular file is read
// (a folder, FIFO or device is never waited on). False, said on errors with
// the cause ("error: F: the source file cannot be read: not a regular file:
// a FIFO"), otherwise.
bool open_source(const std::string &name, std::ifstream &file, std::ostream &errors);

// One station's database, updated through the database door: opened on a
// working copy beside the file (the file a link names), commit puts the
// copy in place. The file is locked until commit, so that a second writer of
// it waits and then works on what the first put in place.
class Station_database {
public:
  Station_database(std::string station_ID, std::string file_name,
                   const ZEB::Database_profile &profile = ZEB::later_database_profile);
  ~Station_database();
  Station_database(const Station_database &) = delete;
  Station_database &operator=(const Station_database &) = delete;
  // False, with the cause, when the working copy cannot be made, the
  // database is one of the run's inputs or an existing file does not read
  // as a database. before_waiting is called before the run waits for
  // another program's lock: the caller commits every other database it
  // holds, so that it never waits holding one. The station is known at its
  // first record: the caller admits it before any value goes in.
  bool open(const platform::os::Run_inputs &inputs, std::string &cause,
            const std::function<void()> &before_waiting = {});
  // Checks, before any value goes in, that the database is the station's;
  // none when it is, else why not (the caller then stores nothing there).
  std::optional<std::string> admit(const Geolocation &station);
  ZEB::ZEB_indexed_database &database() { return *zeb_file; }
  const std::string &get_key() const { return station_ID; }
  const std::string &get_file_name() const { return file_name; }
  // Whether the file was there before this run opened it.
  bool existed_before() const { return existed; }
  // Writes the database and renames the copy over the file; false with the
  // cause otherwise (the file is then left as it was).
  bool commit(std::string &cause);

private:
  std::string station_ID;
  std::string file_name;
  bool existed = false;
  std::optional<::ZEB::Database_update> update;
  ZEB::Database_profile profile;
  std::unique_ptr<ZEB::ZEB_indexed_database> zeb_file;
};

// Commits every station's database, saying each that fails on errors, and
// empties the map; false when any failed.
bool commit_all(std::map<std::string, std::unique_ptr<Station_database>> &stations, std::ostream &errors);

// The base of the older importers. The program's entry constructs the
// derived convertor, calls convert and then finish, and exits with the
// result.
class ZEB_convertor {
public:
  // Reads the response file named by argv[1] (when argc > 1), the only word
  // taken: a word after it is refused by name. The response file and the
  // settings must be writable before anything is read. Progress goes to out,
  // problems to errors.
  ZEB_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);
  virtual ~ZEB_convertor();
  ZEB_convertor(const ZEB_convertor &) = delete;
  ZEB_convertor &operator=(const ZEB_convertor &) = delete;

  // "import" (exactly) runs import, anything else export; 1 without a
  // usable response file, -1 for an import that names no file.
  virtual int convert();
  virtual int import() = 0;
  virtual int export_() = 0;
  // For a run kept, the station databases put in place, their location
  // files written, then the response file written back and the settings
  // written; then the key wait after warnings (only at a terminal), with no
  // database held. A run not kept (it
  // failed) writes nothing: its working copies are removed. False when a
  // database or a file could not be written, or a station's database could
  // not be opened (the others are put in place; the response file and the
  // settings are then not written).
  bool finish(bool keep);

  // The station's database, created on first use (created set) as
  // "<station ID>.zeb" in the station folder; none, with a message, when the
  // identifier is no plain file name or the database cannot be opened.
  // The station's key is its identifier, or what the record gives of it
  // (station: its number with its state code), compared with the
  // database's before any value goes in.
  ZEB::ZEB_indexed_database *get_station_ZEB_file(const std::string &station_ID, bool &created,
                                                  const Geolocation *station = nullptr);
  // The location file beside the database ("loc" extension), written by
  // finish once the databases are in place.
  void generate_nimbrel_location(const Geolocation &location, const std::string &database_file);
  // A station's records are not stored: its database could not be opened or
  // may not take them (named on errors by the caller); the run fails.
  void station_not_written(const std::string &station_ID);
  // A record was not stored (named on errors by the caller): the databases
  // are kept, the run fails.
  void record_not_written() { stations_unwritten = true; }
  // The database file of a station opened before.
  std::string station_file_name(const std::string &station_ID) const;

  Convert_response_data_record parameters;
  std::string zeb_file_path;  // folder of the station databases, with a trailing "/" when not empty
  std::string response_filename;
  // The response file as read, for the write-back of what the run changed.
  std::unique_ptr<::ZEB::Convert_response_file> response_file;
  std::string this_programs_ini;
  bool press_return_before_exit = false;
  // How finish waits for a person after warnings, every database already in
  // place and let go: a key press at a terminal; none: no wait.
  std::function<void()> wait_for_person = [] { platform::os::wait_for_key_press(); };
  Nimbrel_options nimbrel_options;
  const Common_weather_creators creators{ZEB::ZEB_measured};
  // The response file could be read, and it and the settings can be written.
  bool response_read = false;

protected:
  std::ostream &out;
  std::ostream &errors;
  // An existing database that names no station is refused by the program
  // itself (every database it makes names its station); others get the
  // station's identifier.
  bool refuses_unnamed_database = false;
  std::map<std::string, std::unique_ptr<Station_database>> station_databases;
  std::set<std::string> unopened_stations;  // named once; their records are skipped

private:
  // Writes the location files asked for; false when one cannot be written.
  bool write_location_files();
  // Puts every station database in place and writes the location files,
  // the response file and the settings; false (said) when any fails.
  bool write_results();
  struct Location_file {
    Geolocation location;
    std::string database_file;
  };
  std::vector<Location_file> location_files;
  bool stations_unwritten = false;
  // A commit of the databases held, made before waiting for another's lock, failed.
  bool commits_failed = false;
};

}  // namespace legacy
