#include "convert/convertor.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <typeinfo>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/user_settings.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/chronometry/date_time.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/short_decimal.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"
#include "zeb/library/database_file_check.h"

namespace ZEB {

namespace {

// The largest data file an importer reads: far beyond any station export, so
// that a runaway file is refused instead of read for minutes.
constexpr std::uint64_t largest_source = std::uint64_t{1} << 30;

struct Suite_globals {
  std::unique_ptr<ORVEX::OS_FS::Application_data_directory> application_data;
  std::unique_ptr<Nimbrel_Settings> settings;
};
Suite_globals globals;

}  // namespace

std::string station_list_folder() {
  auto *suite = dynamic_cast<VD::Suite_Directory *>(ORVEX::OS_FS::suite_directory);
  return suite ? std::string(suite->ZEB().c_str()) : std::string();
}

void setup_suite_globals(const char *, const ORVEX::OS_FS::Library_build_layout &layout) {
  if (globals.settings) return;
  // The path the program was started by (a link kept), whatever else argv[0] says.
  const ORVEX::OS::Directory_entry_name_concrete executable(platform::os::started_path(), ORVEX::OS::entry_type_file);
  VD::start_up(executable, layout.search);
  globals.application_data = std::make_unique<ORVEX::OS_FS::Application_data_directory>(executable, layout.settings);
  globals.settings = std::make_unique<Nimbrel_Settings>();
  ORVEX::OS_FS::load_settings(*globals.application_data, *globals.settings, "position");
}

void release_suite_globals() {
  if (globals.settings && globals.application_data)
    ORVEX::OS_FS::save_settings(*globals.application_data, *globals.settings, "position",
                                ORVEX::Document_save::Waiting::with_line);
  globals.settings.reset();
  globals.application_data.reset();
}

Nimbrel_Settings *suite_settings() { return globals.settings.get(); }

namespace {

std::string usage_of(int argc, const char *const *argv) {
  const std::string program = argc > 0 && argv[0] ? std::string(argv[0]) : std::string("convertor");
  return "usage: " + program.substr(program.find_last_of("/\\") + 1) +
         " <response file> [key=value ...] [[section] key=value ...]";
}

}  // namespace

std::optional<int> answer_help_or_option_word(int argc, const char *const *argv, std::ostream &out,
                                              std::ostream &errors) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")) {
      out << usage_of(argc, argv) << "\n"
          << "The response file (section [convert]) names the operation (import or export), the file to convert\n"
             "(target_filename) and the ZEB database (ZEB_filename); key=value words after it set further entries.\n";
      return out.flush() ? 0 : 1;
    }
  if (argc > 1 && argv[1] && argv[1][0] == '-' && !platform::os::exists(platform::os::native_path(argv[1]))) {
    errors << "error: unknown option " << argv[1] << "; nothing is converted\n" << usage_of(argc, argv) << std::endl;
    return 1;
  }
  return std::nullopt;
}

int run_convertor(Convertor &convertor, int argc, const char *const *argv, std::ostream &out, std::ostream &errors) {
  if (argc < 2) {
    errors << usage_of(argc, argv) << std::endl;
    return 1;
  }
  if (const std::optional<int> answered = answer_help_or_option_word(argc, argv, out, errors)) return *answered;
  // A response file named at a prompt that is not there is a typing error,
  // not a request for the defaults.
  if (!platform::os::exists(platform::os::native_path(argv[1]))) {
    errors << "Cannot open the response file \"" << argv[1] << "\": it does not exist" << std::endl;
    return 1;
  }
  const int result = convertor.convert();
  release_suite_globals();
  return result < 0 ? 1 : 0;
}

const Common_weather_creators &measured_weather_creators() {
  static const Common_weather_creators creators(0);
  return creators;
}

const Data_record_creation_layout &solar_radiation_average_layout() {
  static const Data_record_creation_layout layout = [] {
    const Data_record_creation_layout &sum = measured_weather_creators()[Common_weather_creators::solar_radiation];
    return Data_record_creation_layout(sum.record_type_code, 0x01860201, sum.preferred_units_code,
                                       sum.time_step_units_code, sum.time_stamp_step_units_code,
                                       sum.default_attribute_code);
  }();
  return layout;
}

// ---- Daily values ----------------------------------------------------------------

float store_day_value(Database_file_indexed &database, float value, const Time_query &query, std::uint32_t units,
                      ORVEX::Quality &quality, const Data_record_creation_layout &layout, Day_value_rule rule) {
  bool created = false;
  if (rule != Day_value_rule::better_or_missing)
    return database.set_value(value, query, units, quality, layout, created, rule == Day_value_rule::always);
  // A value refused only by a missing one (the store answers the held
  // quality) replaces it.
  const std::int32_t offered = quality.get_code();
  const float held = database.set_value(value, query, units, quality, layout, created, false);
  if (quality.get_code() == offered || quality.get_code() != ORVEX::quality_missing) return held;
  quality.set_code(offered);
  return database.set_value(value, query, units, quality, layout, created, true);
}

Daily_value_run::Daily_value_run(std::uint64_t &values_stored, Database_file_indexed &database,
                                 const Data_record_creation_layout &layout, Day_value_rule rule)
    : values_stored(values_stored), database(database), layout(layout), rule(rule) {}

bool Daily_value_run::convert(float value, float &converted) {
  if (conversions_from != run_units || conversions_to != record_units) {
    conversions.fill({});
    conversions_from = run_units;
    conversions_to = record_units;
  }
  const auto bits = std::bit_cast<std::uint32_t>(value);
  Converted &kept = conversions[(bits ^ (bits >> 13)) & (conversions.size() - 1)];
  if (kept.kept && kept.from_bits == bits) {
    converted = kept.to;
    return true;
  }
  if (!database.convert(value, run_units, converted, record_units)) return false;
  kept = {bits, converted, true};
  return true;
}

void Daily_value_run::start(double date, float value, std::uint32_t units, std::int32_t quality_code) {
  // A later day of the run's record in the run's units: the days between
  // (left out, or missing and not stored) are holes the run leaves as the
  // record holds them, and the run goes on at that day's index, where a
  // lookup of its own would find it.
  if (record && date > first_date + static_cast<double>(kept) && date < run_end && date == std::trunc(date) &&
      units == run_units && quality_code >= 0 && quality_code <= 0xFF) {
    const std::size_t before = kept;
    const auto at = static_cast<std::size_t>(date - first_date);
    std::fill(holes_at.begin() + static_cast<std::ptrdiff_t>(before),
              holes_at.begin() + static_cast<std::ptrdiff_t>(at), true);
    holes += at - before;
    kept = at;
    next_date = date;
    if (keep(date, value, quality_code)) return;
    std::fill(holes_at.begin() + static_cast<std::ptrdiff_t>(before),
              holes_at.begin() + static_cast<std::ptrdiff_t>(at), false);
    holes -= at - before;
    kept = before;
  }
  flush();
  const Time_query_single_date query(date, UT_day, Time_query::at);
  if (quality_code >= 0 && quality_code <= 0xFF && date == std::trunc(date) && date > 0) {
    bool created = false;
    Binary_data_record_cowl *located = database.locate_or_create_data_record(query, layout, created);
    // Only a year-stamped daily series of the plain class, indexed under
    // the layout's code, takes values kept: the next day then goes to the
    // same record, at the next index, as a lookup of its own would find.
    const bool series = located && typeid(*located) == typeid(Binary_data_record_clad) &&
                        located->get_code() == layout.get_code() && located->get_time_step() == UT_day &&
                        is_data_set_kind(value_kind_of(located->get_code())) &&
                        time_stamp_form_of(located->get_code()) == stamp_year;
    if (series) {
      const Record_span span = located->get_span();
      const double stamp = std::trunc(located->get_time_stamp());
      const std::int32_t index = located->time_step_index(date);
      const double year_end = (std::floor(stamp / 1000) + 1) * 1000;
      const double stored_end = stamp + static_cast<double>(located->get_values().size());
      if (stamp > 0 && span.covers(date) && !span.is_stepped() && index >= 0 && date < stored_end && date < year_end &&
          index == static_cast<std::int32_t>(date - stamp)) {
        record = located;
        run_units = units;
        record_units = located->get_units_code();
        first = index;
        first_date = date;
        run_end = std::min({span.end, stored_end, year_end, date + static_cast<double>(longest_run)});
        next_date = date;
        if (keep(date, value, quality_code)) return;
      }
      record = nullptr;
      next_date = no_date;
    }
  }
  ORVEX::Quality_clad quality(quality_code);
  store_day_value(database, value, query, units, quality, layout, rule);
  ++values_stored;
}

void Daily_value_run::flush() {
  if (record && kept > 0) {
    const std::size_t count = kept;
    values_stored += count - holes;
    // The qualities held, each value's own when the record keeps them so.
    const std::span<const std::uint8_t> held_qualities = record->stored_qualities();
    const bool own_qualities = held_qualities.size() == record->get_values().size();
    const std::uint8_t *const held_of_run = own_qualities ? held_qualities.data() + first : nullptr;
    const bool always = rule == Day_value_rule::always;
    const bool or_missing = rule == Day_value_rule::better_or_missing;
    const auto replaces = [&](std::size_t i) {
      if (holes > 0 && holes_at[i]) return false;
      if (always) return true;
      const std::uint8_t held = held_of_run ? held_of_run[i] : record->quality_at(first + static_cast<std::int32_t>(i));
      return qualities[i] <= held || (or_missing && held == ORVEX::quality_missing);
    };
    // Mostly every value replaces the one held (a new record's days are
    // missing): then the values go in at once.
    bool all_replace = always && holes == 0;
    if (!always && holes == 0 && held_of_run) {
      // Without branches, so that the loop takes many qualities at once.
      unsigned each = 1;
      const unsigned missing_replaced = or_missing ? 1 : 0;
      for (std::size_t i = 0; i < count; ++i)
        each &= static_cast<unsigned>(qualities[i] <= held_of_run[i]) |
                (missing_replaced & static_cast<unsigned>(held_of_run[i] == ORVEX::quality_missing));
      all_replace = each != 0;
    }
    // Otherwise the rule for each value kept, in stretches of values that replace.
    std::size_t from = 0;
    if (all_replace) {
      record->store_values(first, std::span<const float>(values.data(), count),
                           std::span<const std::uint8_t>(qualities.data(), count), true);
      from = count;
    }
    while (from < count) {
      while (from < count && !replaces(from)) ++from;
      std::size_t to = from;
      while (to < count && replaces(to)) ++to;
      if (to > from)
        record->store_values(first + static_cast<std::int32_t>(from),
                             std::span<const float>(values.data() + from, to - from),
                             std::span<const std::uint8_t>(qualities.data() + from, to - from), true);
      from = to;
    }
  }
  if (holes > 0) {
    std::fill(holes_at.begin(), holes_at.begin() + static_cast<std::ptrdiff_t>(kept), false);
    holes = 0;
  }
  record = nullptr;
  next_date = no_date;
  kept = 0;
}

// ---- Columns and station databases ----------------------------------------------

Column_elements::Column &Column_elements::append(std::unique_ptr<Column> column) {
  columns.push_back(std::move(column));
  return *columns.back();
}

Column_elements::Column *Column_elements::find(std::string_view key) const {
  for (const auto &column : columns)
    if (column->get_key() == key) return column.get();
  return nullptr;
}

platform::os::Run_inputs Convertor::run_inputs() const {
  platform::os::Run_inputs inputs{response.target_filename};
  if (response_file_name) inputs.add(*response_file_name);
  return inputs;
}

Station_database::Station_database(std::string key_, const std::string &file_name_, const Station_written &station,
                                   const platform::os::Run_inputs &inputs, std::ostream *log,
                                   const std::function<void()> &before_waiting)
    : key(std::move(key_)), file_name(file_name_) {
  std::string cause;
  update =
      Database_update::begin(file_name, station, inputs, cause, {.waiting = log, .before_waiting = before_waiting});
  if (!update) {
    problem = std::move(cause);
    return;
  }
  // A file that was there is refused unless it reads whole as a database
  // (an empty one too: it is no database, and stays as it was).
  made = !update->existed();
  if (!made)
    if (std::optional<std::string> fault = database_fault(update->target())) {
      problem = std::move(fault);
      update.reset();
      return;
    }
  file = std::make_unique<Database_file_indexed>(update->access(), false);
  file->initialize();
}

Station_database::~Station_database() { finish(); }

bool Station_database::finish() {
  if (done || !file) return !problem;
  done = true;
  const bool written = file->finish();
  file.reset();
  std::string cause;
  if (!written) {
    problem = "it cannot be written: " + platform::os::last_failure().text;
    update->discard();
  } else if (!update->put_in_place(cause)) {
    problem = std::move(cause);
  }
  update.reset();
  return !problem;
}

bool Station_database::admit(const Geolocation &station) {
  if (done || !file) return false;
  if (std::optional<std::string> other = update->admit_station(*file, station)) {
    problem = std::move(other);
    done = true;
    file.reset();
    update.reset();
    return false;
  }
  return true;
}

void Station_database::discard_when_new() {
  if (done || !file) return;
  done = true;
  file.reset();
  update.reset();
}

Weather_validator &Station_database::provide_validator(const Weather_validator::Profile &profile) {
  if (!validator) validator = std::make_unique<Weather_validator>(profile);
  // Once the station is located its radiation bounds solar radiation.
  if (!validator->has_solar_irradiance())
    if (const Geolocation_record *location = file->get_geolocation_record())
      if (location->get_geolocation().presence & Geolocation::geocoordinate_present)
        validator->provide_solar_irradiance(location->get_geolocation());
  return *validator;
}

// ---- Convertor --------------------------------------------------------------------

Convertor::Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : stations({}, &out), argc(argc), argv(argv), out(out), errors(errors) {}

Convertor::~Convertor() {
  for (auto &station : station_databases) station->finish();
}

void Convertor::load_response_file(const char *response_file) {
  if (!response_file) return;
  if (!platform::os::exists(platform::os::native_path(response_file))) {
    errors << "The response file " << response_file << " does not exist; the defaults are used." << std::endl;
    return;
  }
  // Only a convert response file is read, and so rewritten: a data file, a
  // folder or a FIFO named first is refused as it stands.
  // The builds that keep lines without "=" write them back as "=" and the line.
  const bool empty_key_lines = response_line_rules && response_line_rules->bare_lines_kept;
  if (const std::optional<std::string> problem = response_file_problem(response_file, empty_key_lines)) {
    errors << *problem << "; nothing is converted" << std::endl;
    response_refused = true;
    return;
  }
  response_file_name = response_file;
  // No inheritance: a section named inherit is an ordinary section.
  response_reader = make_response_reader(response_file);
  if (!response_reader->read(response)) {
    // A file that gives nothing still has its structure declared.
    if (!response.has_structure()) response.expect_structure(false);
  }
  response.ref_inherit_list().delete_all_items();
  const ORVEX::VV_Section *geolocation = response.find_section("geolocation");
  if (geolocation && geolocation->is_encountered()) {
    geolocation_in_response = true;
    response.update_geolocation_presence();
  }
  stations.set_network_by_keyword(response.format_filename);
}

int Convertor::convert() {
  if (argc != 0) {
    setup_suite_globals(argv[0], library_layout);
    if (stations.get_station_list_folder().empty()) stations.set_station_list_folder(station_list_folder());
    load_response_file(argc > 1 ? argv[1] : nullptr);
    if (response_refused) return -1;
    bool geolocation_given = false;
    response.parse_command_line(argc, argv, geolocation_given, errors);
    if (geolocation_given) geolocation_in_response = true;
  }
  // Any other operation is a typing error, not a request for an export.
  if (response.operation != "import" && response.operation != "export") {
    errors << "error: the operation \"" << response.operation << "\" is neither import nor export; nothing is converted"
           << std::endl;
    return -1;
  }
  int result = response.operation == "import" ? import() : export_();
  // An import that stored no value has failed, whatever lines it read.
  if (response.operation == "import" && result >= 0 && values_stored == 0) {
    errors << "error: nothing was imported from \"" << response.target_filename << "\"" << std::endl;
    result = -1;
    // No database is left that the run made and stored nothing in.
    for (auto &station : station_databases) station->discard_when_new();
  }
  if (station_refused) result = -1;
  // The databases are put in place now, so that a database that could not
  // be written fails the run.
  for (auto &station : station_databases)
    if (!station->finish()) {
      errors << "error: the ZEB database \"" << station->database_file_name()
             << "\" was not updated: " << station->fault().value_or("") << std::endl;
      result = -1;
    }
  // An export that wrote nothing (or is not implemented) has failed too.
  if (response.operation == "export" && result == 0) {
    errors << "error: nothing was exported" << std::endl;
    result = -1;
  }
  if (pause) {
    out << "Press [Return] key or click [X] close button." << std::endl;
    // Only a person at a terminal is waited for.
    if (platform::os::standard_input_is_terminal()) std::cin.get();
  }
  // A run that failed leaves the response file as it was.
  if (response_file_name && result >= 0) {
    // Written back whole: what the record does not declare is kept from the
    // file.
    response.expect_structure_to_write_back(true);
    response.ref_inherit_list().delete_all_items();
    if (!response_reader) response_reader = make_response_reader(*response_file_name);
    // The door has said why; a run whose changes did not go back has failed.
    if (!response_reader->write(response)) {
      errors << "error: the run's changes are not in the response file " << *response_file_name << std::endl;
      result = -1;
    }
  }
  return result;
}

std::unique_ptr<Geolocation> Convertor::find_station_geolocation(const std::string &station_identifier) {
  std::unique_ptr<Geolocation> found = stations.find_geolocation(station_identifier);
  return found ? std::move(found) : std::make_unique<Geolocation>();
}

std::unique_ptr<Convert_response_file> Convertor::make_response_reader(const std::string &file_name) const {
  auto reader = std::make_unique<Convert_response_file>(file_name, response_comments);
  reader->set_errors(errors);
  if (response_line_rules) {
    // The comments are taken off before the lines reach the parser.
    ORVEX::VV_Data_source::Line_rules rules = *response_line_rules;
    rules.comments = false;
    reader->set_line_rules(rules);
  }
  return reader;
}

bool Convertor::open_source(std::ifstream &stream, const std::string &description) {
  const std::string &source = response.target_filename;
  std::string cause;
  if (source.empty())
    cause = "no file is named";
  else if (!platform::os::open_regular(source, stream, std::ios::binary, largest_source))
    cause = platform::os::last_failure().text;
  else if (stream.peek() == std::ifstream::traits_type::eof())
    cause = "it is empty";
  else if (const std::uint64_t line = ORVEX::first_line_longer_than(stream); line != 0)
    cause = "line " + std::to_string(line) + " is longer than " + std::to_string(ORVEX::longest_text_line) +
            " bytes (no text of this kind)";
  if (cause.empty()) {
    stream.clear();
    return true;
  }
  errors << "Cannot open the " << description << " \"" << source << "\" (target_filename): " << cause << std::endl;
  return false;
}

bool Convertor::identify_columns(const std::vector<std::string> &) { return false; }

std::vector<std::string> Convertor::split_fields(std::string_view line) const {
  std::vector<std::string> fields;
  fields.reserve(columns.count() + 1);
  split_fields(line, fields);
  return fields;
}

std::size_t Convertor::split_fields(std::string_view line, std::vector<std::string> &fields) const {
  const char separator = comma_delimited ? ',' : '\t';
  std::size_t count = 0, start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    const std::string_view field =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (count < fields.size())
      fields[count].assign(field);
    else
      fields.emplace_back(field);
    ++count;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return count;
}

int Convertor::import_data_lines(std::istream &stream) {
  int count = 0;
  std::string line;
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    ++line_number;
    const int skipped_before = lines_skipped;
    if (!import_data_line(line)) break;
    if (lines_skipped == skipped_before) ++count;
    if (count % 1000 == 0 && count != 0) out << count << " lines\r" << std::flush;
  }
  for (const auto &column : columns.items())
    if (Column_elements::Element *element = column->as_element(); element && element->run) {
      element->run->flush();
      element->run.reset();
    }
  return count;
}

bool Convertor::import_data_line(const std::string &line) {
  if (line.empty()) return false;
  // The strings of the fields are kept from line to line.
  const std::size_t field_count = split_fields(line, line_fields);
  const std::vector<std::string> &fields = line_fields;
  for (const auto &column : columns.items())
    if (Column_elements::Element *element = column->as_element()) element->has_value = false;
  std::size_t next = 0;
  // Columns beyond the line's last field get nothing; extra fields are ignored.
  for (const auto &column : columns.items()) {
    if (next >= field_count) break;
    const std::string &field = fields[next++];
    if (!import_element_value(*column, field)) {
      ++fields_unreadable;
      errors << "line " << line_number << ", column " << column->get_key() << ": \"" << field
             << "\" is not a number; nothing is stored for it" << std::endl;
    }
  }
  std::string reason;
  if (!accept_line(reason)) {
    ++lines_skipped;
    errors << "line " << line_number << " skipped: " << reason << std::endl;
    return true;
  }
  for (const auto &column : columns.items()) store_element_value(*column);
  return true;
}

bool Convertor::accept_line(std::string &) { return true; }

namespace {

// The plain decimal number that the field's text from first holds, blanks
// and tabs after it aside; none for anything else (a sign '+', hex, an
// embedded zero character, a result out of range or subnormal), which the
// caller reads the general way.
std::optional<double> plain_decimal(const std::string &field, std::size_t first) {
  const char *text = field.data() + first;
  const char *end = field.data() + field.size();
  while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
  if (const std::optional<double> short_amount =
          ORVEX::short_decimal(std::string_view(text, static_cast<std::size_t>(end - text))))
    return short_amount;
  double amount = 0;
  const auto [stop, error] = std::from_chars(text, end, amount);
  if (error != std::errc() || stop != end || !std::isfinite(amount) || std::fpclassify(amount) == FP_SUBNORMAL)
    return std::nullopt;
  return amount;
}

}  // namespace

bool Convertor::import_element_value(Column_elements::Column &column, const std::string &field) {
  Column_elements::Element *element = column.as_element();
  if (!element) return false;
  // An empty field is an absent value; anything but a whole number is unreadable.
  std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return true;
  std::optional<double> amount = plain_decimal(field, first);
  if (!amount) {
    const char *text = field.c_str() + first;
    char *end = nullptr;
    errno = 0;
    amount = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(*amount)) return false;
  }
  element->element.store_amount(*amount);
  element->has_value = true;
  return true;
}

bool Convertor::store_element_value(Column_elements::Column &column) {
  Column_elements::Element *element = column.as_element();
  if (!element || !element->has_value || !target_database) return true;
  const double date = std::trunc(get_record_date_time());
  std::uint32_t units = static_cast<std::uint32_t>(element->element.get_units());
  float value = static_cast<float>(element->element.get_amount());
  std::int32_t code = 0;  // measured
  // One validator serves the run (it resolves each variable's limits once).
  if (!line_validator_asked) {
    line_validator = provide_weather_validator();
    line_validator_asked = true;
  }
  if (Weather_validator *validator = line_validator.get()) {
    // The column's screening, resolved for its units once.
    if (!element->grading || element->grading_units != units) {
      element->grading.reset();
      element->grading.emplace(
          validator->grading(element->layout.variable_code, units, element->layout.time_step_units_code));
      element->grading_units = units;
    }
    const auto day_of_year = static_cast<std::uint16_t>(static_cast<std::int64_t>(date) % 1000);
    // The framework keeps the grade, not the report.
    const std::int32_t grade = element->grading->grade(day_of_year, value, screening::unknown, 0, 0, nullptr, &units);
    // A variable the validator does not screen keeps the caller's unknown
    // grade: it was measured all the same.
    code = grade == screening::unknown ? 0 : grade;
  }
  const std::uint32_t record_units = element->layout.preferred_units_code;
  float check = 0;
  if (units != record_units && element->convertible_units != units) {
    if (!target_database->convert(value, units, check, record_units)) {
      ++values_not_stored;
      errors << "line " << line_number << ", column " << element->get_key()
             << ": the units cannot be converted to those of the database; nothing is stored" << std::endl;
      return false;
    }
    element->convertible_units = units;
  }
  if (!element->run || &element->run->get_database() != target_database)
    element->run =
        std::make_unique<Daily_value_run>(values_stored, *target_database, element->layout, Day_value_rule::always);
  element->run->store(date, value, units, code);
  return true;
}

}  // namespace ZEB
