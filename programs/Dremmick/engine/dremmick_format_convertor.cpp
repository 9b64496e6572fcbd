#include "programs/Dremmick/engine/dremmick_format_convertor.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "convert/convert_response_file.h"
#include "convert/convertor.h"
#include "convert/file_name_parts.h"
#include "convert/tabular/falvenor_older_convertors.h"
#include "convert/tabular/tabular_text_target.h"
#include "convert/zeb_receiver.h"
#include "orvex/command/argument_vector.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/quality/quality.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "zeb/library/time_query.h"

namespace {

using ZEB::folder_of;

std::size_t name_start(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

// The name of a path without its folder and extension.
std::string stem_of(const std::string &path) {
  const std::string name = path.substr(name_start(path));
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool read_whole_file(const std::string &path, std::string &text) {
  std::optional<std::string> contents = platform::os::read_file(path);
  if (!contents) return false;
  text = std::move(*contents);
  return true;
}

const ZEB::Data_record_creation_layout *layout_of(std::uint32_t variable_code) {
  switch (variable_code) {
    case dremmick::variable_min_temperature:
    case dremmick::variable_max_temperature:
    case dremmick::variable_precipitation:
      return ZEB::measured_weather_creators().find_creation_layout(variable_code);
    case dremmick::variable_solar_radiation:
      return &ZEB::solar_radiation_average_layout();
    default:
      return nullptr;  // a label of none of the four elements
  }
}

}  // namespace

std::string with_extension(const std::string &path, const std::string &extension) {
  const std::size_t start = name_start(path);
  const std::size_t dot = path.find_last_of('.');
  const std::string base = dot == std::string::npos || dot < start ? path : path.substr(0, dot);
  return base + '.' + extension;
}

Dremmick_format_convertor::Dremmick_format_convertor(Convert_response_data_record &response_,
                                                     ZEB::Convertor_arguments &arguments_, std::ostream &errors_,
                                                     std::ostream &log_)
    : Falvenor_convertor(arguments_, errors_, log_), response(response_) {
  rules.progress_returns = true;
}

Dremmick_format_convertor::~Dremmick_format_convertor() = default;

std::string Dremmick_format_convertor::get_banner() const {
  return "Dremmick import/export utility (VD suite weather-generator file converter)";
}

bool Dremmick_format_convertor::read_site_file() {
  site_geolocation.reset();
  std::ifstream in;
  if (!platform::os::open_regular(site_filename, in)) {
    report("Unable to process st file:" + site_filename + ": " + platform::os::last_failure().text);
    return false;
  }
  if (in.peek() == std::ifstream::traits_type::eof() && !in.bad()) {
    report("Unable to process st file:" + site_filename + ": it is empty");
    return false;
  }
  // A text without line ends (or one huge line) is no site file.
  if (const std::uint64_t line = ORVEX::first_line_longer_than(in); line != 0) {
    report("Unable to process st file:" + site_filename + ": line " + std::to_string(line) + " is longer than " +
           std::to_string(ORVEX::longest_text_line) + " bytes");
    return false;
  }
  std::string problem;
  if (!dremmick::read_site_text(in, site, problem)) {
    report("Unable to process st file:" + site_filename + ": " + problem);
    return false;
  }
  if (in.bad()) return false;
  // A site file that names no element (another kind of file, or one without
  // "[FORMAT]") would import nothing.
  bool names_element = false;
  for (std::size_t i = 0; i < site.column_count; ++i)
    names_element = names_element || layout_of(site.columns[i].variable_code);
  if (!names_element) {
    report("Unable to process st file:" + site_filename +
           ": it names no weather element to import (no [FORMAT] line with MIN, MAX, RAIN or RAD)");
    return false;
  }
  if (!site.location_problem.empty())
    errors << "warning: " << site_filename << ": " << site.location_problem << "; the database gets no location"
           << std::endl;
  site_geolocation = std::make_unique<ZEB::Geolocation_record>(site.location);
  if (site.series_file) {
    series_filename = *site.series_file;
    // A relative name is looked up beside the site file first.
    const std::string beside = folder_of(site_filename) + series_filename;
    if (!series_filename.empty() && std::filesystem::path(series_filename).is_relative() &&
        platform::os::exists(beside))
      series_filename = beside;
  }
  return true;
}

ZEB::Station_written Dremmick_format_convertor::station_written() const {
  // A database of a row's coordinates is that point's.
  if (!site_geolocation || opening_by_coordinate) return Falvenor_convertor::station_written();
  return ZEB::Station_written::known(site_geolocation->get_geolocation());
}

bool Dremmick_format_convertor::read_series_file() {
  std::string text;
  if (!read_whole_file(series_filename, text)) {
    report("Unable to read the sr file:" + series_filename + ": " + platform::os::last_failure().text);
    return false;
  }
  ZEB::Database_file_indexed *database = provide_database();
  if (!database) return false;
  database->note_generating_application(get_version(), get_banner());
  // Another site's database is refused before any value goes in.
  if (site_geolocation && !admit_target_station(site_geolocation->get_geolocation())) return false;
  database->take_geolocation_record(std::move(site_geolocation));
  // Each column's layout, found once.
  std::vector<const ZEB::Data_record_creation_layout *> column_layouts;
  for (const dremmick::Column_codes &codes : site.columns) column_layouts.push_back(layout_of(codes.variable_code));
  // The days of a year go into their records a run at a time.
  ZEB::Daily_runs runs;
  series_rows = dremmick::read_series_text(
      text, site,
      [&](std::int32_t date, const dremmick::Series_value &value) {
        if (const ZEB::Data_record_creation_layout *layout = column_layouts[value.column])
          runs.take(*database, *layout, site.columns[value.column].units_code, static_cast<double>(date), value.value,
                    value.quality);
      },
      incomplete_row);
  runs.store(*database);
  const std::uint64_t values_stored = runs.valid_stored;
  if (incomplete_row != 0)
    errors << "warning: " << series_filename << ": the series ends in the middle of row " << incomplete_row
           << "; the values read of that row are stored, the rest of it is missing" << std::endl;
  // A series without a value leaves no database.
  if (values_stored == 0) {
    finish_target_database(false);
    report("error: nothing was imported from " + series_filename + ": it holds no value of the site file's columns");
    return false;
  }
  return true;
}

int Dremmick_format_convertor::perform_import() {
  site_filename = with_extension(response.target_filename, "st");
  series_filename = with_extension(response.target_filename, "sr");
  if (!read_site_file()) {
    if (!error) report("Unable to process st file:" + site_filename);
    return 1;
  }
  if (!platform::os::exists(series_filename)) {
    errors << "Unable to find the sr file specified in the st file:" << series_filename << std::endl;
    series_filename = with_extension(site_filename, "sr");
    errors << "Trying :" << series_filename << std::endl;
    if (!platform::os::exists(series_filename)) {
      report("Unable to find the file:" + series_filename);
      return 1;
    }
  }
  // The database is named after the series file (its name only), in the
  // folder of the response's database.
  response.ZEB_filename = folder_of(response.ZEB_filename) + stem_of(series_filename) + ".ZEB";
  arguments.ZEB_files.assign(1, response.ZEB_filename);
  if (!read_series_file()) return 1;
  return finish_target_database() ? 0 : 1;
}

int Dremmick_format_convertor::import_table() {
  ZEB::Falvenor_convertor_2014 table(arguments, errors, log);
  const int result = table.load_format() == 0 ? 1 : table.perform_import();
  const bool finished = table.finish_target_database();
  if (table.error) error = table.error;
  return result == 0 && finished && !table.error ? 0 : 1;
}

bool Dremmick_format_convertor::write_site_file(const std::string &site_path, const std::string &series_name) {
  if (!target_database) return false;
  const ZEB::Geolocation_record *geolocation = target_database->get_geolocation_record();
  if (!geolocation) return false;
  if (!platform::os::replace_file(site_path,
                                  dremmick::compose_site_text(geolocation->get_geolocation(), series_name))) {
    report("Unable to write the st file:" + site_path + ": " + platform::os::last_failure().text);
    return false;
  }
  return true;
}

std::optional<float> Dremmick_format_convertor::daily_RH_mean(double time_stamp, std::uint32_t units_code) {
  constexpr std::uint32_t max_RH = 0x02830001, min_RH = 0x03830001;
  constexpr std::uint32_t decimal_percent = 20;
  const ZEB::Time_query_single_date query(static_cast<double>(static_cast<std::int64_t>(time_stamp)), 0x1900,
                                          ZEB::Time_query::at);
  float extremes[2] = {0, 0};
  const std::uint32_t variables[2] = {max_RH, min_RH};
  for (int i = 0; i < 2; ++i) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(ORVEX::quality_missing);
    extremes[i] = target_database->get_value(0x20, variables[i], query, units, quality);
    if (!quality.is_valid()) return std::nullopt;
  }
  const float mean = (extremes[0] + extremes[1]) * 0.5f;
  return units_code == decimal_percent ? mean * 0.01f : mean;
}

bool Dremmick_format_convertor::export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                                                    ZEB::Export_column &column) {
  constexpr std::uint32_t mean_RH = 0x01830001;
  if (!column.tdf_column.timestamp && column.tdf_column.variable_code == mean_RH && target_database)
    value = daily_RH_mean(time_stamp, column.tdf_column.get_units_code());
  return Falvenor_convertor::export_column_value(time_stamp, value, index, column);
}

std::uint16_t Dremmick_format_convertor::load_format() {
  TDF.column_keys = &ORVEX::Tabular_column::weather_generator_keys;
  const std::optional<std::string> file = arguments.format_file();
  // This converter names a missing description in its own words, once.
  if (file && !platform::os::exists(*file)) {
    if (!error) report("Unable to format parameters file:" + *file);
    return 0;
  }
  const std::uint16_t record_code = Falvenor_convertor::load_format();
  if (record_code == 0 || !file || detail_line) return record_code;
  layout_format.column_keys = &ORVEX::Tabular_column::weather_generator_keys;
  layout_format.initialize();
  ORVEX::VV_File(file->c_str()).get(layout_format);
  detail_line = std::make_unique<ORVEX::Older_delineation_line>(TDF, layout_format.detail_lines_layout,
                                                                layout_format.FORTRAN_carriage_control);
  // The lines before the series (metadata, column headers) are delimited alike.
  TDF.detail_lines.tabulation = layout_format.detail_lines.tabulation;
  TDF.detail_lines.separation = layout_format.detail_lines.separation;
  return record_code;
}

void Dremmick_format_convertor::write_line_record(ORVEX::Delineated_data_record &line) {
  ZEB::Tabular_text_target *target = text_target();
  if (!target || !detail_line) return Falvenor_convertor::write_line_record(line);
  // A cell without a value shows its text (the missing marker).
  std::vector<std::optional<std::string>> stand_ins;
  stand_ins.reserve(export_columns.size());
  for (const auto &column : export_columns)
    stand_ins.push_back(column->field != 0 ? std::optional<std::string>(column->text) : std::nullopt);
  target->write_composed_line(detail_line->compose(line, stand_ins));
}

int Dremmick_format_convertor::perform_export() {
  // The site file goes beside the series file, where the import looks for it.
  const std::string site_path = with_extension(response.target_filename, "st");
  Falvenor_convertor::perform_export();
  // A format description that cannot be read ends the export: its message names the file.
  if (arguments.format_file() && !format_was_loaded()) return 0;
  const std::uint32_t written = error ? 0 : lines_written;
  errors << "Writing Dremmick site file (st):" << site_path << std::endl;
  // The site file gives the station's place: a location record without
  // coordinates (a name or an identifier alone) is as good as none.
  const ZEB::Geolocation_record *location = target_database ? target_database->get_geolocation_record() : nullptr;
  if (!location || !(location->get_geolocation().presence & Geolocation::geocoordinate_present))
    report("Unable to generate ST file.\nPerhaps geolocation data was not stored in the ZEB file");
  else
    write_site_file(site_path, response.target_filename);
  errors << "Data records written:" << written << std::endl;
  errors << (written != 0 ? "Export complete." : "Export unsuccessful: No data records written.") << std::endl;
  return static_cast<int>(written);
}

void take_response(const Convert_response_data_record &response, ZEB::Convertor_arguments &arguments) {
  static_cast<Convert_response_keys &>(arguments) = response;
  arguments.operation = response.operation == "import" ? "import" : "export";
  // This converter writes full floats (its record has no 16-bit key).
  arguments.allow_16bit_floats = false;
  if (arguments.earliest_date_time == 0) arguments.earliest_date_time = 1.0;
  if (!response.ZEB_filename.empty()) arguments.ZEB_files.assign(1, response.ZEB_filename);
  if (!response.target_filename.empty()) arguments.target_file = response.target_filename;
  arguments.format_file_word = response.format_filename;
  // The export's progress texts, every one of them, are always written to
  // the error stream.
  arguments.verbosity = 4;
}

int Dremmick::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  if (words.empty()) {
    errors << "usage: Dremmick <response file> [key=value ...] [[section] key=value ...]" << std::endl;
    return 1;
  }
  ORVEX::Argument_vector arguments_of_line("Dremmick", words);
  const int argc = arguments_of_line.argc();
  const char *const *argv = arguments_of_line.argv();
  if (const std::optional<int> answered = ZEB::answer_help_or_option_word(argc, argv, out, errors)) return *answered;
  const std::string response_file = words.front();
  if (!platform::os::exists(response_file)) {
    errors << "Cannot open the response file \"" << response_file << "\": it does not exist" << std::endl;
    return 1;
  }
  // Only a convert response file is read and written back.
  if (const std::optional<std::string> problem = response_file_problem(response_file)) {
    errors << *problem << "; nothing is converted" << std::endl;
    return 1;
  }
  const std::string program_path = platform::os::started_path();
  ZEB::setup_suite_globals(program_path.c_str());
  // This converter's record has no "allow_16bit_floats".
  Convert_response_data_record response(false);
  ZEB::Convert_response_file file(response_file, ZEB::Convert_response_file::Comments::after_blank);
  file.set_errors(errors);
  if (!file.read(response) && !response.has_structure()) response.expect_structure(false);
  response.ref_inherit_list().delete_all_items();
  const ORVEX::VV_Section *geolocation_section = response.find_section("geolocation");
  bool geolocation_given = geolocation_section && geolocation_section->is_encountered();
  response.parse_command_line(argc, argv, geolocation_given, errors);
  // A file that names no format takes the one installed beside the program
  // at each run; the installation's name is never written into it.
  const bool installed_format = response.format_filename.empty();
  if (installed_format)
    response.format_filename = folder_of(program_path) + "formats/" + Dremmick_format_convertor::default_format_name;

  ZEB::Convertor_arguments arguments;
  take_response(response, arguments);
  // The response file is one of the run's inputs: no output replaces it.
  arguments.response_file_name = response_file;

  int status = 1;
  {
    Dremmick_format_convertor convertor(response, arguments, errors, errors);
    const int result = convertor.convert();
    const bool finished = convertor.finish_target_database();
    status = (!convertor.error && finished && (arguments.is_import() ? result == 0 : result > 0)) ? 0 : 1;
  }
  // The record goes back to the response file: it names the database used.
  // Its geolocation section only when the file or the words gave one. A
  // failed run leaves the file as it was.
  if (installed_format) response.format_filename.clear();
  response.expect_structure_to_write_back(geolocation_given);
  response.ref_inherit_list().delete_all_items();
  if (status == 0 && !file.write(response)) {
    errors << "Cannot write the response file " << response_file << ": " << platform::os::last_failure().text
           << std::endl;
    status = 1;
  }
  ZEB::release_suite_globals();
  return status;
}
