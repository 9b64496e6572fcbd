/*
 * Turns the choices made for an export into a run of the matching convertor program and its
 * outcome into a sentence for the user. Three formats pass everything as positional arguments; the
 * others get a response file, filled first with the shared fields and then with those of the
 * format. export_format ties this together: it checks the database and the program, prepares the
 * arguments, runs them through the caller's services and returns either nothing or the cause of
 * the failure. completion_text makes the final message from that result.
 */
#include "programs/Hestramont/engine/export_wizard.h"

#include <charconv>
#include <filesystem>

#include "VD_suite/convert_wizard/convert_wizard.h"
#include "orvex/application/outside_programs.h"
#include "orvex/application/zeb_tools_directory.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Hestramont {

namespace fs = std::filesystem;

// The rows marked true are the three formats that export_format runs with positional arguments
// instead of a response file.
const Format_page format_pages[8] = {
    {Export_format::Verdano, "Verdano/Nimbrel", false},
    {Export_format::Wendrassil, "Wendrassil98", true},
    {Export_format::NOAA, "Orrenvale", true},
    {Export_format::Canadian, "Nordavell", true},
    {Export_format::DYRESM, "DYRESM", false},
    {Export_format::Dremmick, "Dremmick", false},
    {Export_format::SWAT, "SWAT", false},
    {Export_format::tabular, "Tabular Data Format", false},
};

// Choices refer to these rows by index, so their order matters. The first text describes the row,
// the second is the code written to the response record; row 0 also serves for an index out of
// range.
const Subformat Verdano_subformats[5] = {
    {"Version 4 (all available data with column headers in a single file)", "V4"},
    {"DOY Precip MaxTemp MinTemp", "DPT"},
    {"DOY Precip MaxTemp MinTemp SolarRad", "DPTR"},
    {"DOY Precip MaxTemp MinTemp SolarRad MaxDewPt MinDewPt WindSpeed", "DPTRDW"},
    {"DOY Precip MaxTemp MinTemp SolarRad MaxRelHumid MinRelHumid WindSpeed", "DPTRHW"},
};

// Indexed by SWAT_version; an index outside 0 to 3 falls back to "2005".
const char *const SWAT_version_years[4] = {"2005", "2000", "1999", "1998"};

// Reads a year leniently: leading blanks and tabs are skipped and text after the digits is
// ignored, so " 1998 x" gives 1998. Empty text, text without a number and a number too large for
// 16 bits, such as 40000, all give 0.
int16_t year_of(const std::string &text) {
  int value = 0;
  const char *begin = text.data(), *end = text.data() + text.size();
  while (begin != end && (*begin == ' ' || *begin == '\t')) ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // The range is checked while the value is still an int; casting first would turn 40000 into a
  // negative year.
  if (error != std::errc() || value < INT16_MIN || value > INT16_MAX) return 0;
  (void)stop;
  return static_cast<int16_t>(value);
}

// For data/Field.ZEB this gives "Field_".
std::string default_prefix(const std::string &database) { return fs::path(database).stem().string() + "_"; }

namespace {
// Only the last extension is replaced, so a.b.ZEB becomes a.b.txt. The dot is added when the
// extension comes without one.
std::string with_extension(const std::string &path, const char *extension) {
  return fs::path(path).replace_extension(extension).string();
}
}  // namespace

// Sets the fields that all response-file formats share. The .txt target is a default which
// build_format_record replaces for most formats; the tabular export keeps it. A year that cannot
// be read goes in as 0.
void build_response_record(Convert_response_data_record &record, const Export_choices &choices) {
  record.operation = "export";
  record.ZEB_filename = choices.database;
  record.station_ID_filter.clear();
  record.target_filename = with_extension(choices.database, "txt");
  record.use_station_name = false;
  record.earliest_year = year_of(choices.start_year_text);
  record.latest_year = year_of(choices.end_year_text);
  record.year_offset = choices.year_offset;
  record.prefix = choices.prefix;
}

void build_format_record(Convert_response_data_record &record, Export_format format, const Export_choices &choices) {
  // Must come first: the cases below overwrite target_filename, and the shared values would
  // otherwise undo them.
  build_response_record(record, choices);
  switch (format) {
    case Export_format::Verdano: {
      record.target_filename = with_extension(choices.database, "loc");
      // An index outside the table, such as -1 for no selection, takes row 0 and so the code V4.
      const int item = choices.Verdano_subformat >= 0 && choices.Verdano_subformat < 5 ? choices.Verdano_subformat : 0;
      record.subformat = Verdano_subformats[item].code;
      break;
    }
    case Export_format::DYRESM:
      record.target_filename = with_extension(choices.database, "met");
      record.vapor_pressure_calculation = static_cast<int16_t>(choices.vapor_pressure_calculation);
      record.net_radiation_option = static_cast<int16_t>(choices.net_radiation_option);
      break;
    case Export_format::Dremmick:
      record.target_filename = with_extension(choices.database, "sr");
      break;
    case Export_format::SWAT: {
      // The target lies beside the database but is named by the user: out/Field.ZEB with the name
      // basin gives out/basin.pcp. The extension is joined as text, so a dot within the name is
      // kept.
      record.target_filename = (fs::path(choices.database).parent_path() / (choices.SWAT_name + ".pcp")).string();
      const int item = choices.SWAT_version >= 0 && choices.SWAT_version < 4 ? choices.SWAT_version : 0;
      record.subformat = SWAT_version_years[item];
      // Emptied before the loop, since each checked database is appended to the list in quotes.
      // The single ZEB_filename set earlier stays as well.
      record.ZEB_filenames.clear();
      for (const std::string &database : choices.checked_databases)
        ORVEX::append_quoted(database, record.ZEB_filenames, true);
      break;
    }
    case Export_format::tabular:
      record.format_filename = choices.TDF_filename;
      break;
    default:
      break;
  }
}

// The order is the convertor's interface: program, operation, database, first year, last year.
// Both years are normalised by year_of, so unreadable text is passed as 0.
std::vector<std::string> positional_arguments(const std::string &convertor, const Export_choices &choices) {
  return {convertor, "export", choices.database, std::to_string(year_of(choices.start_year_text)),
          std::to_string(year_of(choices.end_year_text))};
}

// Names the files a positional export writes beside the database. Formats run from a response file
// give an empty list, as their target stands in the record.
std::vector<std::string> positional_output_files(Export_format format, const std::string &database) {
  if (format == Export_format::Wendrassil) return {with_extension(database, "met"), with_extension(database, "brk")};
  if (format == Export_format::NOAA) return {with_extension(database, "met")};
  // The Canadian export: its element files, and the wind table named after
  // the database's first seven characters.
  if (format == Export_format::Canadian) {
    const fs::path path(database);
    // Field_north.ZEB gives Field_n.windspeed for the wind table, while the other three keep the
    // whole stem. A stem shorter than seven characters is used entire.
    return {with_extension(database, "DLY04"), with_extension(database, "HLY15"), with_extension(database, "FIF21"),
            (path.parent_path() / (path.stem().string().substr(0, 7) + ".windspeed")).string()};
  }
  return {};
}

// Accepts .zeb in any letter case; any other extension is replaced, so site.dat becomes site.ZEB.
// An empty choice stays empty.
std::string database_name(const std::string &chosen) {
  if (chosen.empty()) return {};
  const std::string extension = ORVEX::ascii::to_lower(fs::path(chosen).extension().string());
  const std::string name = extension == ".zeb" ? chosen : with_extension(chosen, "ZEB");
  // The convertors open the name as written: the file's own name is passed.
  const std::string found = platform::os::native_path(name);
  // The looked-up name is used only if something exists under it; otherwise the name derived from
  // the choice is returned.
  return platform::os::entry_type(found) == 0 ? name : found;
}

std::string convertor_of(const ZEB::Application_directory &ZEB_folder, Export_format format) {
  switch (format) {
    case Export_format::Verdano:
      return ZEB_folder.Verdano_convertor_executable().c_str();
    case Export_format::Wendrassil:
      return ZEB_folder.Wendrassil_executable().c_str();
    case Export_format::NOAA:
      return ZEB_folder.NOAA_exporter_executable().c_str();
    case Export_format::Canadian:
      return ZEB_folder.Nordavell_executable().c_str();
    case Export_format::DYRESM:
      return ZEB_folder.DYRESM_exporter_executable().c_str();
    case Export_format::Dremmick:
      return ZEB_folder.Dremmick_executable().c_str();
    case Export_format::SWAT:
      return ZEB_folder.SWAT_exporter_executable().c_str();
    case Export_format::tabular:
      return ZEB_folder.tabular_convertor_executable().c_str();
  }
  // Reached only by a value outside the listed formats, which gives an empty path.
  return {};
}

// Returns nothing on success, otherwise a cause without a full stop, because completion_text adds
// one.
std::optional<std::string> Export_run::export_format(Export_format format, const std::string &convertor,
                                                     const Export_choices &choices) {
  if (choices.database.empty()) return "no database was chosen";
  if (auto missing = VD::missing_outside_program(convertor)) {
    missing->pop_back();  // the caller ends the sentence
    return *missing;
  }
  std::vector<std::string> argv;
  // These formats need no response file, so nothing is written for them before the run.
  const bool positional =
      format == Export_format::Wendrassil || format == Export_format::NOAA || format == Export_format::Canadian;
  if (positional) {
    argv = positional_arguments(convertor, choices);
  } else {
    Convert_response_data_record record;
    build_format_record(record, format, choices);
    // The full path keeps the argument independent of the folder the convertor runs in, and names
    // the file clearly in the message.
    const std::string full = fs::absolute(response_file).string();
    // The database exported is never replaced by the response file.
    std::optional<std::string> cause =
        VD_suite::write_response_record(record, full, platform::os::Run_inputs{database_name(choices.database)});
    // A write that reports no cause is still checked, so the convertor is not started without a
    // file to read.
    if (!cause && !platform::os::is_regular_file(full)) cause = "no regular file is there";
    if (cause) return "the response file " + full + " could not be written: " + *cause + "; the convertor was not run";
    argv = {convertor, full};
  }
  // Both services are optional: without show_command the command is simply not shown, and without
  // run_waiting a default result takes the place of a run.
  if (services.show_command) services.show_command(platform::os::shown_command_line(argv));
  const platform::os::Ended_program ended =
      services.run_waiting ? services.run_waiting(argv) : platform::os::Ended_program{};
  // Success needs a status that is present and 0. A missing status means the program did not start
  // or was cut off, and the message below words that differently from a status such as 2.
  if (ended.status && *ended.status == 0) return std::nullopt;
  // The convertor says why it refused on its standard error: its last line
  // is the cause.
  const std::string said = ended.last_error_line.empty() ? std::string() : ": " + ended.last_error_line;
  return "the convertor " + convertor +
         (ended.status ? " ended with status " + std::to_string(*ended.status)
                       : std::string(" could not be started or did not end normally")) +
         said;
}

std::string skipped_text(const std::string &kept_file) {
  return "Export skipped: the file " + kept_file + " exists and was kept.";
}

// The cause is placed inside the sentence: "no database was chosen" becomes "Export failed: no
// database was chosen."
std::string completion_text(const std::optional<std::string> &failure) {
  if (failure) return "Export failed: " + *failure + ".";
  return "Export complete. Press the [Close] button to exit the export utility";
}

}  // namespace Hestramont
