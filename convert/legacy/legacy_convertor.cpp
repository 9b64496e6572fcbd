/*
 * Runs a conversion described by a response file and keeps one open database per station until the
 * run ends. The constructor reads the settings and the response file, and convert picks the import
 * or the export. Records find their database through get_station_ZEB_file, which opens and admits
 * a station once and holds it in station_databases. finish then commits in a fixed order:
 * databases, location files, the response file, and the settings last. Each later step is skipped
 * once an earlier one has failed, so settings on disk stand for a run that succeeded.
 */
#include "convert/legacy/legacy_convertor.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <utility>

#include "convert/convert_response_file.h"
#include "convert/stations/station_key.h"
#include "orvex/application/profile_strings.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/command_word.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"

namespace legacy {

namespace fs = std::filesystem;

// Declares which keys the response file holds and ties each to its field, with the greatest length
// of the strings. An expect call applies to the section set last, so a new key must go under the
// right set_current_section. The result is the one the base class gave; the entries added here do
// not change it.
bool Convert_response_data_record::expect_structure(bool for_write) {
  const bool result = ::ORVEX::Data_record::expect_structure(for_write);
  constexpr auto true_false = ::ORVEX::VV_bool_entry::form_true_false;
  set_current_section("convert");
  expect_string("command", operation, 255);
  expect_string("ZEB_filename", ZEB_filename, 128);
  expect_string("target_filename", target_filename, 128);
  expect_string("station_ID_filter", station_ID_filter, 255);
  expect_string("format_filename", format_filename, 128);
  set_current_section("import");
  expect_bool("calculate_daily", calculate_daily, true_false);
  set_current_section("status");
  expect_bool("location_info_imported", location_info_imported, true_false);
  // Goes back to the primary section, so that whatever uses the record next does not go on in
  // "status".
  set_current_section(get_primary_section_name());
  set_has_structure(true);
  return result;
}

namespace {

// One element's variable code and the units its daily values are stored in; the row's position is
// the element's number, so the rows cannot be sorted or regrouped.
struct Layout_row {
  std::uint32_t variable, units;
};

// In the order of Common_weather_creators::Element.
constexpr Layout_row older_layouts[] = {
    {ZEB::ZEB_STD_VC_max_temperature, 0x100},
    {ZEB::ZEB_STD_VC_min_temperature, 0x100},
    {ZEB::ZEB_STD_VC_obs_temperature, 0x100},
    {ZEB::ZEB_STD_VC_solar_radiation, 0x28804C06},
    {ZEB::ZEB_STD_VC_max_relative_humidity, 0x3},
    {ZEB::ZEB_STD_VC_min_relative_humidity, 0x3},
    {ZEB::ZEB_STD_VC_avg_relative_humidity, 0x3},
    {ZEB::ZEB_STD_VC_precipitation, 0x2043},
    {ZEB::ZEB_STD_VC_max_dew_point_temperature, 0x100},
    {ZEB::ZEB_STD_VC_min_dew_point_temperature, 0x100},
    {ZEB::ZEB_STD_VC_wind_speed, 0x16802000},
    {ZEB::ZEB_STD_VC_wind_direction, 0x4006},
    {ZEB::ZEB_STD_VC_cloud_cover, 0x3},
    {ZEB::ZEB_STD_VC_pot_evapotranspiration, 0x2043},
    {ZEB::ZEB_STD_VC_avg_daytime_vapor_pressure_deficit, 0x5803},
    {ZEB::ZEB_STD_VC_avg_fullday_vapor_pressure_deficit, 0x5803},
    {ZEB::ZEB_STD_VC_snow_depth, 0x2043},
    {ZEB::ZEB_STD_VC_snow_fall, 0x2043},
};
// Catches a row added or dropped, but not two rows swapped: the order has to be kept by hand.
static_assert(std::size(older_layouts) == Common_weather_creators::count);

}  // namespace

// Each layout is for values by day, held in records of a year, and all share the one default
// quality.
Common_weather_creators::Common_weather_creators(std::uint8_t default_quality) {
  for (std::size_t i = 0; i < count; ++i)
    layouts[i] =
        ZEB::ZEB_data_record_creation_layout(ZEB::ZEB_data_set_year_var_units, older_layouts[i].variable,
                                             older_layouts[i].units, ::ZEB::UT_day, ::ZEB::UT_year, default_quality);
}

// The program's own name gives both the folder and the file: "/opt/tools/convertor" and
// "convertor.exe" both lead to "convertor/convertor.ini" under the data folder. A renamed program
// therefore has settings of its own.
std::string program_settings_file(const std::string &program_path) {
  const std::string program = fs::path(program_path).stem().string();
  return (fs::path(platform::os::data_home()) / program / (program + ".ini")).string();
}

namespace {

// The options' entries, bound to values.
void expect_nimbrel_options(::ORVEX::Data_record &record, Nimbrel_options &values, bool for_write) {
  // The base structure is declared before the entries of this record are added. The keys named
  // here are the whole set, shared by reading and writing, so a new option is added in this one
  // place.
  record.expect_structure(for_write);
  record.set_current_section("options");
  record.expect_string("language", values.language, 255);
  record.set_current_section("recent");
  record.expect_string("location", values.location, 128);
  record.expect_string("database", values.database, 128);
  record.expect_string("import_directory", values.import_directory, 255);
  record.set_has_structure(true);
}

}  // namespace

// Without a settings file the options keep the values they came with, so a first run starts from
// the caller's defaults.
void read_nimbrel_options(Nimbrel_options &options, const std::string &file_name) {
  if (!platform::os::is_regular_file(file_name)) return;
  ::ORVEX::Data_record record("options");
  // The entries are bound before the file is read, since the reading fills options through them.
  expect_nimbrel_options(record, options, false);
  ::ORVEX::VV_File file(file_name.c_str());
  // The same rules as in write_nimbrel_options, so that the settings are read the way they were
  // written.
  file.use_legacy_tools_rules();
  file.get(record);
}

// The new text is built in a working file beside the settings and takes their place only when
// whole; a failed write leaves the old settings as they were.
bool write_nimbrel_options(const Nimbrel_options &options, const std::string &file_name) {
  // A copy, because the entries bind to values that can be changed while options is const.
  Nimbrel_options values = options;
  ::ORVEX::Data_record record("options");
  expect_nimbrel_options(record, values, true);
  // Together with keep_unexpected_entries_of below, this carries over the keys of the old file
  // that are not declared here.
  record.set_preserve_unexpected_entries(true);
  std::error_code ec;
  // The result is not looked at: if the folder could not be made, making the working file in it
  // fails next and ends the call.
  fs::create_directories(fs::path(file_name).parent_path(), ec);
  const std::optional<std::string> working = platform::os::make_file_beside(file_name);
  if (!working) return false;
  ::ORVEX::VV_File file(working->c_str());
  file.use_legacy_tools_rules();
  if (platform::os::is_regular_file(file_name)) file.keep_unexpected_entries_of(file_name);
  // A console tool's options, from its own values, into a file made anew.
  ::ORVEX::Document_save door(platform::os::Run_inputs::none("the tool's options, written from the values it holds"),
                              ::ORVEX::Document_save::Waiting::with_line);
  if (!door.write_record(file, record)) {
    platform::os::remove_file(*working);
    return false;
  }
  return platform::os::put_in_place(*working, file_name);
}

// Tells beforehand why a file could not be written, or none when nothing stands in the way. It
// makes no file or folder and leaves the contents of one that is there alone.
std::optional<std::string> write_problem(const std::string &file_name) {
  // A link there is replaced, not written through.
  std::error_code ec;
  if (platform::os::exists(file_name) && !fs::is_symlink(file_name, ec)) {
    std::fstream probe;
    // Append mode matters: opening for output alone would empty the file that is only being
    // tested.
    if (!platform::os::open_regular(file_name, probe, std::ios::binary | std::ios::out | std::ios::app))
      return platform::os::last_failure().text;
  }
  fs::path folder = fs::path(file_name).parent_path();
  // Climbs to the nearest folder that exists, since the ones below it can still be made: for
  // "a/b/c.ini" with only "a" there, it tests "a". A root is its own parent, which ends the loop,
  // and a relative name with no folder left falls to ".".
  while (!folder.empty() && !platform::os::exists(folder.string()) && folder != folder.parent_path())
    folder = folder.parent_path();
  // Asked even when the file exists, because it is replaced through a working file made in this
  // folder.
  if (!platform::os::folder_is_writable(folder.empty() ? "." : folder.string()))
    return "cannot write in the folder " + (folder.empty() ? std::string(".") : folder.string()) + ": " +
           platform::os::error_text(EACCES);
  return std::nullopt;
}

bool write_nimbrel_location(const Geolocation &location, const std::string &location_file,
                            const std::string &database_file) {
  // Writes six significant digits, the stream's default: -105.08347 becomes "-105.083 decimal
  // degrees".
  const auto number = [](double value, const char *unit) {
    std::ostringstream text;
    text << value << unit;
    return text.str();
  };
  // The database by its full path: a name relative to the working folder
  // would name another file from the location file's folder.
  std::error_code ec;
  // With an error code a failure gives an empty path instead of an exception; the database entry
  // then falls back on the name as given.
  const std::string database = fs::absolute(database_file, ec).string();
  const std::pair<const char *, std::string> entries[] = {{"description", location.station_name},
                                                          {"station", location.station_ID},
                                                          {"country", location.country},
                                                          {"state", location.state},
                                                          {"county", location.county},
                                                          {"latitude", number(location.latitude, " decimal degrees")},
                                                          {"longitude", number(location.longitude, " decimal degrees")},
                                                          {"elevation", number(location.elevation, " meters")},
                                                          {"database", database.empty() ? database_file : database}};
  // A location file there already keeps its other lines (the generator's
  // parameters fitted for the station, the user's notes); only these
  // entries change.
  std::vector<std::string> lines;
  if (platform::os::is_regular_file(location_file)) {
    const std::optional<std::string> text = platform::os::read_file(location_file);
    // A file that is there but cannot be read ends the call; going on with no lines would replace
    // the user's notes with these entries alone.
    if (!text) return false;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
      // Lines ended by CR LF lose the CR here, or it would stay at the end of the values; the file
      // is written back with plain line feeds.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  for (const auto &[key, value] : entries) ::ORVEX::OS_FS::set_profile_string(lines, "location", key, value);
  std::string contents;
  for (const std::string &line : lines) contents += line + '\n';
  return platform::os::replace_file(location_file, contents);
}

bool open_source(const std::string &name, std::ifstream &file, std::ostream &errors) {
  if (platform::os::open_regular(name, file)) return true;
  errors << "error: " << name << ": the source file cannot be read: " << platform::os::last_failure().text << std::endl;
  return false;
}

Station_database::Station_database(std::string station_ID_, std::string file_name_,
                                   const ZEB::Database_profile &profile_)
    : station_ID(std::move(station_ID_)), file_name(std::move(file_name_)), profile(profile_) {}

// The database works through the access that update gave it, so it goes first, whatever the order
// of the members.
Station_database::~Station_database() { zeb_file.reset(); }

// Opens the station's database for an update that commit later puts in place. On false, cause says
// why and neither the database nor the update is held, so admit and commit then refuse.
bool Station_database::open(const platform::os::Run_inputs &inputs, std::string &cause,
                            const std::function<void()> &before_waiting) {
  // An existing entry that is no regular file (a folder, FIFO, device) is
  // never copied from or replaced.
  if (platform::os::exists(file_name) && !platform::os::is_regular_file(file_name)) {
    cause = platform::os::last_failure().text;
    return false;
  }
  update = ::ZEB::Database_update::begin(file_name, ::ZEB::Station_written::at_first_record(), inputs, cause,
                                         {.before_waiting = before_waiting});
  if (!update) return false;
  existed = update->existed();
  zeb_file = std::make_unique<ZEB::ZEB_indexed_database>(update->access(), profile);
  if (!zeb_file->initialize()) {
    cause = "it does not read as a ZEB database";
    zeb_file.reset();
    update.reset();
    return false;
  }
  return true;
}

// None means the station is admitted; a text is the reason it is not, ready to follow the file's
// name in a message.
std::optional<std::string> Station_database::admit(const Geolocation &station) {
  if (!zeb_file || !update) return std::string("it is not open");
  return update->admit_station(*zeb_file, station);
}

// One failure does not stop the others: each station is committed and each failure named, and the
// result is true only when all succeeded.
bool commit_all(std::map<std::string, std::unique_ptr<Station_database>> &stations, std::ostream &errors) {
  bool written = true;
  for (auto &[station_ID, station] : stations) {
    std::string cause;
    if (!station->commit(cause)) {
      errors << "error: " << station->get_file_name() << ": " << cause << std::endl;
      written = false;
    }
  }
  // Those that failed are dropped too. Every database pointer handed out by get_station_ZEB_file
  // ends here and must be asked for again.
  stations.clear();
  return written;
}

// Ends the station's work: the database is finished and closed before its file is put in place, so
// nothing still writes to it then. A second call returns false, as the database is gone, and
// leaves cause as it was.
bool Station_database::commit(std::string &cause) {
  if (!zeb_file) return false;
  const bool finished = zeb_file->finish();
  zeb_file.reset();
  if (!finished) {
    cause = "the database could not be written";
    update.reset();
    return false;
  }
  return update->put_in_place(cause);
}

// Failures here are reported on errors and leave response_read false, which convert turns into
// status 1 and finish into writing nothing.
ZEB_convertor::ZEB_convertor(int argc, const char *const *argv, std::ostream &out_, std::ostream &errors_)
    : out(out_), errors(errors_) {
  this_programs_ini = program_settings_file(argc > 0 && argv[0] ? argv[0] : "convertor");
  read_nimbrel_options(nimbrel_options, this_programs_ini);
  if (argc > 1 && argv[1]) response_filename = argv[1];
  const std::string usage =
      "usage: " + fs::path(argc > 0 && argv[0] ? argv[0] : "convertor").filename().string() + " <response file>";
  if (response_filename.empty()) {
    errors << usage << std::endl;
  } else if (argc > 2) {
    errors << "error: a word too many: " << platform::os::said_word(argv[2] ? argv[2] : "") << '\n'
           << usage << std::endl;
  } else if (const std::optional<std::string> problem = response_file_problem(response_filename)) {
    errors << "error: " << *problem << std::endl;
  } else {
    response_file =
        std::make_unique<::ZEB::Convert_response_file>(response_filename, ::ZEB::Convert_response_file::Comments::none);
    response_file->set_errors(errors);
    response_read = response_file->read(parameters);
    if (!response_read) errors << "error: " << response_filename << ": no response record could be read" << std::endl;
    // The run writes the response file back and the settings: both are
    // checked before anything is written.
    for (const std::string &written : {response_filename, this_programs_ini}) {
      if (!response_read) break;
      if (const std::optional<std::string> problem = write_problem(written)) {
        errors << "error: " << written << ": cannot be written: " << *problem << "; nothing is done" << std::endl;
        response_read = false;
      }
    }
  }
  // When no response file was read, the entries are declared here, so that parameters has its
  // structure in either case.
  if (!parameters.has_structure()) parameters.expect_structure(false);
  const std::string &folder_of =
      !parameters.ZEB_filename.empty() ? parameters.ZEB_filename : parameters.target_filename;
  // Station databases go into the folder of the database named, or of the target file when none is
  // named: "data/old.zeb" gives "data/", and station "A12" is then kept in "data/A12.zeb". A name
  // without a folder leaves the path empty, so the working folder is used.
  zeb_file_path = fs::path(folder_of).parent_path().string();
  if (!zeb_file_path.empty()) zeb_file_path += '/';
}

ZEB_convertor::~ZEB_convertor() = default;

// Returns 1 when the response file was not usable and -1 when an import names no file; otherwise
// the status is that of the import or export. Any command other than "import" goes to the export.
int ZEB_convertor::convert() {
  if (!response_read) return 1;
  if (parameters.operation != "import") return export_();
  if (parameters.target_filename.empty()) {
    errors << "error: " << response_filename << ": names no file to import (target_filename)" << std::endl;
    return -1;
  }
  return import();
}

// Gives the station's database, opening it on first use; null means that its records are to be
// skipped. The pointer holds only until a call that opens another station, since waiting for that
// one may commit and drop every database held. created is true when this call did the opening, so
// also when a database let go that way is opened again.
ZEB::ZEB_indexed_database *ZEB_convertor::get_station_ZEB_file(const std::string &station_ID, bool &created,
                                                               const Geolocation *station_given) {
  created = false;
  if (const auto found = station_databases.find(station_ID); found != station_databases.end())
    return &found->second->database();
  const std::string name = station_ID.empty() ? "noname" : station_ID;
  // The identifier comes with the records and becomes a file name, so it is checked before a path
  // is built from it. This is only a warning: stations_unwritten is not set, and the run can still
  // end as written.
  if (!::ZEB::is_plain_file_name(name)) {
    errors << "warning: " << parameters.target_filename << ": the station identifier \"" << station_ID
           << "\" cannot name a database file; its records are skipped" << std::endl;
    press_return_before_exit = true;
    return nullptr;
  }
  const std::string file_name = zeb_file_path + name + ".zeb";
  // A station whose database could not be opened is named once, not for each record.
  if (unopened_stations.count(station_ID) != 0) return nullptr;
  // Kept out of station_databases until it is admitted, so the commit made before waiting, below,
  // does not touch it.
  auto station = std::make_unique<Station_database>(station_ID, file_name);
  std::string cause;
  // Before waiting for another program, the databases this run holds are
  // put in place and let go (a later record opens its database again).
  if (!station->open({parameters.target_filename, response_filename}, cause, [&] {
        // The callback has no result to return, so the failure is noted here and write_results
        // fails the run at the end.
        if (!commit_all(station_databases, errors)) commits_failed = true;
      })) {
    errors << "error: " << file_name << ": " << cause << "; the station's records are skipped" << std::endl;
    press_return_before_exit = true;
    station_not_written(station_ID);
    return nullptr;
  }
  // The database is named after the station: it holds that one, and records it.
  Geolocation identity;
  // The name, position and the like come from the caller if it gave them, but the identifier is
  // the one asked for, which also names the file.
  if (station_given) identity.copy_from(*station_given);
  if (!station_ID.empty()) identity.presence |= Geolocation::station_ID_present;
  identity.station_ID = station_ID;
  // A program that refuses a database naming no station checks that itself.
  const bool unnamed = station->existed_before() && !station->database().get_geolocation_record();
  if (unnamed && refuses_unnamed_database) identity.presence = 0;
  if (const std::optional<std::string> other = station->admit(identity)) {
    errors << "error: " << file_name << ": " << *other << "; nothing is stored there" << std::endl;
    press_return_before_exit = true;
    station_not_written(station_ID);
    return nullptr;
  }
  std::error_code ec;
  nimbrel_options.database = fs::absolute(file_name, ec).string();
  created = true;
  // Taken before station is moved from; the object stays where it is on the heap, so the reference
  // holds after the move.
  ZEB::ZEB_indexed_database &database = station->database();
  station_databases.emplace(station_ID, std::move(station));
  return &database;
}

std::string ZEB_convertor::station_file_name(const std::string &station_ID) const {
  const auto found = station_databases.find(station_ID);
  return found == station_databases.end() ? std::string() : found->second->get_file_name();
}

// Only notes the request; the file "x.loc" beside "x.zeb" is written by write_location_files once
// the databases are in place. Asking again for the same database replaces the location noted, so
// the last one counts and the file is written once.
void ZEB_convertor::generate_nimbrel_location(const Geolocation &location, const std::string &database_file) {
  const std::string location_file = fs::path(database_file).replace_extension("loc").string();
  std::error_code ec;
  nimbrel_options.location = fs::absolute(location_file, ec).string();
  for (Location_file &asked : location_files)
    if (asked.database_file == database_file) {
      asked.location = location;
      return;
    }
  location_files.push_back({location, database_file});
}

// Later records of the station are skipped without another message, and write_results reports the
// run as failed.
void ZEB_convertor::station_not_written(const std::string &station_ID) {
  station_databases.erase(station_ID);
  unopened_stations.insert(station_ID);
  stations_unwritten = true;
}

// Tries every file noted even after one has failed, then forgets them all, so a second call has
// nothing to write.
bool ZEB_convertor::write_location_files() {
  bool written = true;
  for (const Location_file &asked : location_files) {
    const std::string location_file = fs::path(asked.database_file).replace_extension("loc").string();
    if (write_nimbrel_location(asked.location, location_file, asked.database_file)) continue;
    errors << "error: " << location_file << ": cannot be written: " << platform::os::last_failure().text << std::endl;
    written = false;
  }
  location_files.clear();
  return written;
}

// With keep false, or without a response record, the databases are dropped uncommitted and the
// result is true: it speaks only of writing, and a response file that could not be read shows in
// the status of convert.
bool ZEB_convertor::finish(bool keep) {
  // Every database is in place and let go before the run waits for a
  // person: a window closed at the prompt loses nothing, and no other
  // program waits on this one's locks.
  const bool written = !keep || !response_read || write_results();
  if (!keep || !response_read) {
    station_databases.clear();
    location_files.clear();
  }
  if (press_return_before_exit) {
    out << "Press [Return] key or click [X] close button." << std::endl;
    if (wait_for_person) wait_for_person();
  }
  return written;
}

bool ZEB_convertor::write_results() {
  // commit_all stands first so that it runs even when a commit made while waiting has failed
  // already.
  bool written = commit_all(station_databases, errors) && !commits_failed;
  if (written) written = write_location_files();
  location_files.clear();
  // Tested after the commits, so the stations that did work stay stored: with one of three
  // refused, the other two databases and their location files are in place, yet the run fails and
  // its settings are left alone.
  if (stations_unwritten) {
    errors << "error: the records of a station were not stored (named above); the response file and the settings "
              "are not written"
           << std::endl;
    written = false;
  }
  if (written) {
    // Written back whole: the sections and keys the record does not declare
    // are read again from the file and kept.
    parameters.expect_structure_to_write_back(false);
    if (!response_file || !response_file->write(parameters)) {
      errors << "error: " << response_filename << ": cannot be written back: " << platform::os::last_failure().text
             << std::endl;
      written = false;
    }
  }
  // The settings record a run that did what it was asked.
  if (written && !write_nimbrel_options(nimbrel_options, this_programs_ini)) {
    errors << "error: " << this_programs_ini << ": cannot be written: " << platform::os::last_failure().text
           << std::endl;
    written = false;
  }
  return written;
}

}  // namespace legacy
