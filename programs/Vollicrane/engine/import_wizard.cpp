/*
 * Turns a list of weather files picked by the user into runs of outside convertor programs that
 * fill ZEB databases. The table of standard formats gives the convertor for a format number, and
 * the lookup helpers search for it below the ZEB folder. For each file, import_files sets the
 * remembered folder and database, then starts the convertor either with a response file written
 * beside the source or with plain arguments. Both ways end in Import_run::run, which adds a line
 * to failures when a convertor does not succeed. The database name must be settled before the run,
 * since the response record is built from it.
 */
#include "programs/Vollicrane/engine/import_wizard.h"

#include <algorithm>
#include <filesystem>

#include "convert/convert_response_file.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_extension.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/application/outside_programs.h"
#include "orvex/application/profile_strings.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace Vollicrane {

namespace fs = std::filesystem;

// A row's index is the format number that import_files receives, and format_Canadian and
// format_verdano_3 are compared with that same number. Moving or inserting a row therefore changes
// which convertor runs and which special case applies, unless those constants move with it.
const std::array<Standard_format, 15> standard_formats{{
    {"Verdano (Version 3) location with daily weather file in separate .dat or .gen files", "verdano.html", "verdano",
     "Verdano 3 location (*.LOC)|*.LOC|Daily weather data (*.DAT)|*.DAT", false, agency_unknown},
    {"Nordavell", "Nordavell.html", "Nordavell", "Nordavell (*.*)|*.*", true, agency_Canadian},
    {"National Climatic Data Center (NCDC) daily surface data", "Querrasol.html", "Querrasol", "Querrasol (*.*)|*.*",
     true, agency_NCDC},
    {"National Climatic Data Center (NCDC) summary of the day (Galvorran daily ASCII export)", "Gravossin.html",
     "Gravossin", "Gravossin (*.*)|*.*", true, agency_NCDC},
    {"Instituto Nacional de Meteorología (Ostrel - Spain)", "Hevrillon.html", "Hevrillon",
     "Ostrel Instituto Nacional de Meteorología - España (*.COM *.CON)|*.CO?", true, agency_Spanish},
    {"Galvorran daily binary export", "Galvorran.html", "Galvorran", "Galvorran daily binary export (*.BIN)|*.BIN",
     true, agency_NCDC},
    {"UCAR DS512.0 daily (new) and daily AB formats (exapanded or unexpanded)", "Pendlewick.html", "Pendlewick",
     "UCAR DS512.0 daily formats (*.TXT)|*.TXT", true, agency_UCAR},
    {"WPRO (compatible with EPIC)", "Haskerby.html", "Haskerby", "WPRO or EPIC (*.WTH)|*.WTH;*.DLY;*.TXT", false,
     agency_unknown},
    {"APSIM Agricultural Production Systems Research Unit (including SILO APSIM PPD format)", "Corvinade.html",
     "Corvinade", "APSIM (*.MET)|*.MET;*.CGI;*.DLY;*.TXT", false, agency_unknown},
    {"Trevanick", "Trevanick.html", "Trevanick", "NCDC NOAA global surface daily data  (*.*)|*.*", true,
     agency_unknown},
    {"Perrindal weather files (WTG)", "Perrindal.html", "Perrindal", "Perrindal weather file (*.WTG *.WTH)|*.WTG;*.WTH",
     false, agency_unknown},
    {"Ilvandra - Islamic Republic of Iran Meteorological Organization", "Ilvandra.html", "Ilvandra",
     "Ilvandra - Islamic Republic of Iran Meteorological Organization (*.*)|*.*", false, agency_unknown},
    {"Dremmick", "Dremmick.html", "Dremmick", "Dremmick st file with associated sr file(*.st)|*.st;*.sr", false,
     agency_unknown},
    {"VIC (special format for climate impact study not intended for general use)", "Bellowtan.html", "Bellowtan",
     "VIC climate change impact file(*.*)|*.*;*.*", false, agency_unknown},
    {"Mossvarrow", "Mossvarrow.html", "Mossvarrow", "Mossvarrow CSV(*.csv)|*.csv;*.csv", true, agency_unknown},
}};

// An empty folder or name finds nothing, without starting a search.
std::optional<std::string> find_below(const std::string &folder, const std::string &name) {
  if (folder.empty() || name.empty()) return std::nullopt;
  const ORVEX::OS::Directory_entry_name_concrete directory(folder, ORVEX::OS::entry_type_directory);
  const std::wstring pattern(name.begin(), name.end());
  ORVEX::OS::Entry_name_owned found =
      ORVEX::OS::file_system_engine->find_file(pattern, directory, ORVEX::OS::list_recurse_down, 255, nullptr, true);
  if (!found) return std::nullopt;
  // The result is a copy, because the found entry goes out of scope when this function returns.
  return std::string(found->c_str());
}

// Only the stem of the given page counts, so for "verdano.html" the search tries verdano.HTM, then
// verdano.TXT, then verdano.HTML and so on. The first extension that finds a file anywhere below
// the folder wins, which makes the order of the list the order of preference.
std::optional<std::string> find_help_page(const std::string &ZEB_folder, const std::string &help_page) {
  const std::string stem = fs::path(help_page).stem().string();
  for (const char *extension : {"HTM", "TXT", "HTML", "DOC", "XDOC", "PDF"})
    if (std::optional<std::string> found = find_below(ZEB_folder, stem + "." + extension)) return found;
  return std::nullopt;
}

namespace {

// The extension is passed without its dot, which replace_extension puts in: "/d/ames.dat" with
// "zeb" gives "/d/ames.zeb".
std::string with_extension(const std::string &path, const char *extension) {
  return fs::path(path).replace_extension(extension).string();
}

bool has_extension(const std::string &path, const char *extension) {
  return ORVEX::OS::has_extension(path, extension, {.leading_dot_in_name = true});
}

}  // namespace

// A remembered database wins over one named after the source. The target folder then replaces only
// the folder part: with nothing remembered, source "/d/ames.dat" and target "/out", the name goes
// from "/d/ames.zeb" to "/out/ames.zeb".
std::string import_database_name(const std::string &remembered, const std::string &source_file,
                                 const std::string &target_output_folder) {
  const std::string database = !remembered.empty() ? remembered : with_extension(source_file, "zeb");
  if (target_output_folder.empty()) return database;
  return (fs::path(target_output_folder) / fs::path(database).filename()).string();
}

// For an import, target_filename carries the file being read, and ZEB_filename the database being
// filled.
void fill_import_record(Convert_response_data_record &record, const Import_choices &choices,
                        const std::string &database, const std::string &source_file) {
  record.operation = "import";
  record.ZEB_filename = database;
  record.target_filename = source_file;
  // A choice other than one or multiple stations leaves the filter empty, even if station text is
  // still held in the choices.
  record.station_ID_filter = choices.stations == Station_choice::one        ? choices.station_ID
                             : choices.stations == Station_choice::multiple ? choices.station_IDs
                                                                            : std::string();
  record.format_filename = choices.TDF_filename;
  // Any number other than 0 and 1 becomes "intrinsic".
  record.units_system = choices.units_system == 0 ? "metric" : choices.units_system == 1 ? "US" : "intrinsic";
  record.earliest_year = choices.earliest_year;
  record.latest_year = choices.latest_year;
  record.year_offset = choices.year_offset;
  record.use_station_name = choices.use_station_name;
}

// The convertor gets these by position, so their order is fixed and the station must not be left
// out.
std::vector<std::string> legacy_import_arguments(const std::string &convertor, const std::string &database,
                                                 const std::string &source_file, const std::string &station_ID) {
  std::string station = station_ID;
  station.erase(std::remove(station.begin(), station.end(), '"'), station.end());
  // Tested after the quotes are removed, so a station given as just a pair of quotes also becomes
  // "all".
  if (station.empty()) station = "all";
  return {convertor, "import", database, source_file, station};
}

// "A12 Ames" gives "A12"; an entry without a space comes back whole, and one that starts with a
// space gives an empty word.
std::string first_word(const std::string &entry) {
  const auto end = std::find_if(entry.begin(), entry.end(), ORVEX::ascii::is_space);
  return std::string(entry.begin(), end);
}

// Each identifier is followed by a space, the last one too: entries "A1 Ames" and "B2 Boone" with
// only the first checked give "A1 ". If the two lists differ in length, the extra items of the
// longer one are ignored.
std::string checked_identifiers(const std::vector<std::string> &entries, const std::vector<bool> &checked) {
  std::string identifiers;
  for (std::size_t i = 0; i < entries.size() && i < checked.size(); ++i)
    if (checked[i]) identifiers += first_word(entries[i]) + " ";
  return identifiers;
}

// With no row highlighted, every row takes the state. With some highlighted, only those take it
// and the others are unchecked, whatever they were before: highlights {false, true, false} with
// state true give {false, true, false}.
std::vector<bool> select_all(const std::vector<bool> &highlighted, bool state) {
  const bool any = std::find(highlighted.begin(), highlighted.end(), true) != highlighted.end();
  std::vector<bool> checked(highlighted.size(), state);
  if (any)
    for (std::size_t i = 0; i < highlighted.size(); ++i) checked[i] = highlighted[i] && state;
  return checked;
}

// Network 1 gives the US states and DC, followed by the territories and associated states; network
// 4 gives the Canadian provinces and territories. Other numbers give an empty list.
std::vector<std::string> region_list(int network) {
  if (network == 1)
    return {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
            "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
            "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
            "VT", "VA", "WA", "WV", "WI", "WY", "AS", "FM", "GU", "MH", "MP", "PW", "PR", "UM", "VI"};
  if (network == 4) return {"AB", "BC", "MB", "NB", "NL", "NT", "NS", "NU", "ON", "PE", "QC", "SK", "YT"};
  return {};
}

// Needs at least one argument, because the failure message names argv.front(). The command is
// shown before the run, so it is visible while the convertor is still working.
bool Import_run::run(const std::vector<std::string> &argv, const std::string &source_file) {
  if (services.show_command) services.show_command(shown_command_line(argv));
  const platform::os::Ended_program ended =
      services.run_waiting ? services.run_waiting(argv) : platform::os::Ended_program{};
  const std::string name = fs::path(source_file).filename().string();
  // Success needs both a status and the value zero; a program that never started or ended
  // abnormally has no status and falls through to the failure text.
  if (ended.status && *ended.status == 0) return true;
  // The convertor says why it refused on its standard error (another
  // station's database, a source it cannot read): its last line is the cause.
  const std::string said = ended.last_error_line.empty() ? std::string() : ": " + ended.last_error_line;
  // A failed run reads, for example, "ames.dat: the convertor X ended with status 2: cause", and
  // the part after the last colon is left out when the program wrote no error line.
  failures.push_back(name + ": the convertor " + argv.front() +
                     (ended.status ? " ended with status " + std::to_string(*ended.status)
                                   : std::string(" could not be started or did not end normally")) +
                     said);
  return false;
}

bool Import_run::write_response_file_and_run(const std::string &convertor, const std::string &source_file,
                                             const Import_choices &choices) {
  // The name is the same for every source, so files from one folder reuse one response file, and
  // after a batch the member points to the last one.
  response_file = (fs::path(source_file).parent_path() / "convert.rsp").string();
  Convert_response_data_record record;
  const std::string database = database_of_run(source_file, choices);
  fill_import_record(record, choices, database, source_file);
  // The file imported and the database it goes into are never replaced by the response file.
  std::optional<std::string> cause =
      VD_suite::write_response_record(record, response_file, platform::os::Run_inputs{source_file, database});
  // A write that reports no error still counts as failed unless a regular file is found at the
  // path afterwards.
  if (!cause && !platform::os::is_regular_file(response_file)) cause = "no regular file is there";
  if (cause) {
    failures.push_back(fs::path(source_file).filename().string() + ": the response file " + response_file +
                       " could not be written: " + *cause + "; the convertor was not run");
    return false;
  }
  return run({convertor, response_file}, source_file);
}

bool Import_run::run_legacy_import(const std::string &convertor, const std::string &source_file,
                                   const Import_choices &choices) {
  return run(legacy_import_arguments(convertor, database_of_run(source_file, choices), source_file, choices.station_ID),
             source_file);
}

// Besides giving the name, this records the folder the database goes to, so after a batch
// output_folder holds that of the last file that got this far.
std::string Import_run::database_of_run(const std::string &source_file, const Import_choices &choices) {
  const std::string database = import_database_name(settings.database, source_file, choices.target_output_folder);
  output_folder = fs::path(database).parent_path().string();
  return database;
}

// If the first value cannot be written, the second is not tried.
bool Import_run::write_location_file(const std::string &location_file, const std::string &daily_file,
                                     const std::string &database) {
  return ORVEX::OS_FS::write_profile_string(location_file, "location", "weather_filename", daily_file) &&
         ORVEX::OS_FS::write_profile_string(location_file, "location", "database", database);
}

// Returns false only when the target folder cannot be written, before any file is touched. True
// means the list was worked through, not that each import succeeded; failures tells which did not.
bool Import_run::import_files(int format, const std::vector<std::string> &files, const Import_choices &choices) {
  failures.clear();
  output_folder.clear();
  if (!choices.target_output_folder.empty() && !platform::os::folder_is_writable(choices.target_output_folder)) {
    if (services.inform)
      services.inform("The target ZEB output directory " + choices.target_output_folder +
                          " cannot be written; nothing was imported.",
                      "Import");
    return false;
  }
  // The database the user named on the tabular route takes every file;
  // otherwise each file names its own.
  const std::string named = format == tabular_route ? choices.database : std::string();
  if (!choices.station_ID.empty() && named.empty())
    settings.database = (fs::path(settings.database).parent_path() / (choices.station_ID + ".zeb")).string();
  std::size_t done = 0;
  for (const std::string &selected : files) {
    // Kept apart from the selected path because a Verdano .dat is imported through its location
    // file, while messages go on naming the file the user picked.
    std::string source_file = selected;
    const std::string name = fs::path(selected).filename().string();
    settings.import_directory = fs::path(selected).parent_path().string();
    // Must be set before the convertor is started, since database_of_run reads it as the
    // remembered name.
    settings.database = named.empty() ? with_extension(selected, "zeb") : named;
    if (format == tabular_route) {
      write_response_file_and_run(tabular_convertor, source_file, choices);
    } else if (format >= 0 && format < int(standard_formats.size())) {
      const Standard_format &entry = standard_formats[std::size_t(format)];
      const std::optional<std::string> convertor = find_below(ZEB_folder, entry.convertor);
      if (!convertor) {
        if (format == format_Canadian && services.inform)
          services.inform(entry.convertor, "Unable to find convertor program:");
        // Each file gets its own line here, while the dialog above appears only for the Canadian
        // format.
        failures.push_back(name + ": " +
                           (VD::outside_program(entry.convertor)
                                ? VD::outside_program_title(entry.convertor) +
                                      " is not part of this suite: it is not installed in " + ZEB_folder
                                : "the convertor " + std::string(entry.convertor) + " was not found in " + ZEB_folder));
      } else if (format == format_Canadian) {
        // This format takes its convertor's input as plain arguments, so no response file is
        // written for it.
        run_legacy_import(*convertor, source_file, choices);
      } else {
        bool ready = true;
        if (format == format_verdano_3 && has_extension(selected, "dat")) {
          const std::string stem = fs::path(selected).stem().string();
          if (stem.size() < 6) {
            if (services.warn)
              services.warn("This file does not appear to be a Verdano 3 .DAT file:" + selected, "File not imported");
          } else {
            const fs::path folder = fs::path(selected).parent_path();
            // Drops the last four characters of the stem: "ames2001.dat" leads to "ames.loc" and
            // "ames.zeb" in the same folder, so daily files that differ only in those four share
            // one location and one database.
            const std::string prefix = stem.substr(0, stem.size() - 4);
            const std::string location_file = (folder / (prefix + ".loc")).string();
            // Replaces the name set at the top of the loop, and has to come before the location
            // file is written, so that the database named there matches the one database_of_run
            // later puts in the response file.
            settings.database = (folder / (prefix + ".zeb")).string();
            settings.location = location_file;
            if (write_location_file(
                    location_file, selected,
                    import_database_name(settings.database, location_file, choices.target_output_folder))) {
              source_file = location_file;
            } else {
              failures.push_back(name + ": the location file " + location_file +
                                 " could not be written: " + platform::os::last_failure().text);
              // Keeps the convertor from running on a location file that was not fully written.
              ready = false;
            }
          }
        }
        if (ready) write_response_file_and_run(*convertor, source_file, choices);
      }
    }
    // Failed files count too, so the progress reaches the length of the list.
    ++done;
    if (services.file_done) services.file_done(name, done);
  }
  return true;
}

// Reads back the response file of the last run that wrote one. If there was none, the record keeps
// its default values, and use_station_name in the choices is overwritten with that default.
bool Import_run::read_response_status(Import_choices &choices) const {
  Convert_response_data_record record;
  if (!response_file.empty()) {
    ZEB::Convert_response_file file(response_file, ZEB::Convert_response_file::Comments::after_blank);
    file.read(record, false);
  }
  choices.use_station_name = record.use_station_name;
  return record.location_info_imported;
}

}  // namespace Vollicrane
