/*
 * Reads a daily weather export line by line and stores its values, with quality codes, in a
 * station database. import() drives the work: a header line makes it open a database and take the
 * column names, and later data lines go to import_data_line, which turns column names into kinds,
 * layouts and units. A value passes through screen_text and then apply_station_rules, so a station
 * rule can replace the quality that screening gave. The open database, its file name, the column
 * names and the metric flag are members shared by these steps, so a header has to come before the
 * data. Explanations of marked values are gathered and written as one log at the end.
 */
#include "programs/Mossvarrow/engine/mossvarrow_convertor.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "convert/stations/delimited_line.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/text_line.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"
#include "zeb/library/geolocation_record.h"

namespace {

using Layout = Common_weather_creators::Layout;
// Set by screen_text when a field holds a missing marker; a station rule applied afterwards may
// still replace it.
constexpr std::int32_t quality_missing = 130;
constexpr std::int32_t quality_not_valid = 128;

// Three characters each, so a prefix and a three-digit unit number make the six characters that
// Mossvarrow_identifiers_match compares. The order does not affect the result, since one fitting
// prefix is enough.
constexpr const char *identifier_prefixes[] = {"100", "110", "130", "131", "140", "142",
                                               "300", "310", "311", "340", "999"};

// The match is case-sensitive and may fall anywhere in the text, which is why spellings such as
// "Total Precip" and "PRECIP" are both listed in the column tests.
bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words)
    if (contains(text, word)) return true;
  return false;
}

// A calendar date of a data line: year and day of year.
struct Line_date {
  std::int16_t year = 0;
  std::uint16_t day_of_year = 1;
  // Kept from parsing so that text() can write the date in the log in the same order as the data
  // line had it.
  bool month_first = false;  // written month/day/year
  std::int32_t number() const { return ORVEX::date_number_of(year, day_of_year); }
  // Takes the lengths of the months off the day of year until the rest fits in the current month.
  // Day 61 of 2004 becomes 30 after January and 1 after February, giving 2004-03-01, or 03/01/2004
  // when month_first is set. The loop stops at month 12, so the month stays in range.
  std::string text() const {
    std::uint8_t month = 1;
    std::uint16_t day = day_of_year;
    while (month < 12 && day > ORVEX::date_days_in_month(year, month)) day -= ORVEX::date_days_in_month(year, month++);
    char buffer[32];
    if (month_first)
      std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", month, day, year);
    else
      std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
    return buffer;
  }
};

// A dash anywhere in the field selects year-month-day, otherwise month/day/year is expected. Both
// "2004-03-01" and "03/01/2004" give year 2004 and day of year 1 + 31 + 29 = 61. Missing
// separators, bad numbers and impossible days give no date.
std::optional<Line_date> parse_date(std::string_view field) {
  const bool dashes = contains(field, "-");
  const char separator = dashes ? '-' : '/';
  int parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The third part runs to the end of the field, so it can still hold text that follows the
    // date.
    const std::size_t end = i < 2 ? field.find(separator, start) : field.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::string part(field.substr(start, end - start));
    char *stop = nullptr;
    const long value = std::strtol(part.c_str(), &stop, 10);
    // Conversion may stop at a space, so in "2004-03-01 12:00" the third part reads as day 1 and
    // the time is ignored. The limit of 9999 also keeps the year within the 16-bit member it is
    // cast to below.
    if (part.empty() || (*stop != '\0' && *stop != ' ') || value < 0 || value > 9999) return std::nullopt;
    parts[i] = static_cast<int>(value);
    start = end + 1;
  }
  Line_date date;
  date.month_first = !dashes;
  const int year = dashes ? parts[0] : parts[2];
  const int month = dashes ? parts[1] : parts[0];
  const int day = dashes ? parts[2] : parts[1];
  date.year = static_cast<std::int16_t>(year);
  // The month is tested first because the month length is then asked for only with 1 to 12. 29
  // February passes or fails by the length given for that year.
  if (month < 1 || month > 12 || day < 1 ||
      day > ORVEX::date_days_in_month(date.year, static_cast<std::uint8_t>(month)))
    return std::nullopt;
  date.day_of_year = static_cast<std::uint16_t>(day);
  for (int m = 1; m < month; ++m)
    date.day_of_year += ORVEX::date_days_in_month(date.year, static_cast<std::uint8_t>(m));
  return date;
}

// One period for one station: first and last are both inside it, written as year and day of year,
// so 2004173 is day 173 of 2004. The identifier is looked for within the database file name.
struct Solar_radiation_rule {
  const char *identifier;
  std::int32_t first, last;
  std::int32_t quality;
};
// Known out-of-range periods of the network's radiation sensors.
constexpr Solar_radiation_rule solar_radiation_rules[] = {{"100037", 1995001, 1998365, 135},
                                                          {"310112", 2004173, 2004366, 128},
                                                          {"100147", 2007001, 2007181, 138},
                                                          {"110029", 2006158, 2006226, 133}};

}  // namespace

namespace {

// Whether a header names its own unit as metric (true) or English (false);
// none when it names none of them.
std::optional<bool> named_unit_is_metric(std::string_view name) {
  if (contains_any(name, {"(C)", "(m/s)", "(mm)"})) return true;
  if (contains_any(name, {"(F)", "(mph)", "(in)"})) return false;
  return std::nullopt;
}

}  // namespace

// The first test that fits wins, so the order of the tests matters when a header holds more than
// one of the words. Names that fit none of them come back as ignored, which makes the importer
// pass over the column instead of refusing the file.
Mossvarrow_column identify_Mossvarrow_column(std::string_view name, bool metric) {
  const Common_weather_creators &creators = ZEB::measured_weather_creators();
  // A header that names its unit decides for its column; the header line's
  // rule (metric when it holds "(mm)") stays for the others.
  const bool column_metric = named_unit_is_metric(name).value_or(metric);
  // The column keeps the address of the layout, not a copy, so the layouts handed in must outlive
  // it. Elements given the same code twice use one unit whatever the header says.
  const auto element = [&](const ZEB::Data_record_creation_layout &layout, std::uint32_t metric_units,
                           std::uint32_t english_units) {
    return Mossvarrow_column{Mossvarrow_column::element, &layout, column_metric ? metric_units : english_units};
  };
  if (contains_any(name, {"Unit ID", "UNIT_ID"})) return {};
  if (contains(name, "Date")) return {Mossvarrow_column::date};
  if (contains_any(name, {"Julian", "JulDay"})) return {};
  if (contains(name, "Year")) return {Mossvarrow_column::year};
  if (contains(name, "DOY")) return {Mossvarrow_column::day_of_year};
  if (contains_any(name, {"Avg Air Temp", "AIR_TEMP", "TavgF"}))
    return element(creators[Layout::avg_air_temperature], 0x0100, 0x8100);
  if (contains_any(name, {"Max Air Temp", "MaxAirTemp", "TmaxF"}))
    return element(creators[Layout::max_air_temperature], 0x0100, 0x8100);
  if (contains_any(name, {"Min Air Temp", "MinAirTemp", "TminF"}))
    return element(creators[Layout::min_air_temperature], 0x0100, 0x8100);
  if (contains_any(name, {"Avg Dew point", "DEWPOINT", "TdewF"}))
    return element(creators[Layout::avg_dew_point_temperature], 0x0100, 0x8100);
  if (contains_any(name, {"Avg RH", "REL_HUMIDITY"})) return element(creators[Layout::avg_relative_humidity], 3, 3);
  if (contains_any(name, {"Avg Wind Speed", "WIND_SPEED", "WindAvg_mph"}))
    return element(creators[Layout::wind_speed], 0x16802000, 0x1880A00B);
  // Degrees from north, as the layout stores them.
  if (contains_any(name, {"Avg Wind Dir", "WIND_DIR"}))
    return element(creators[Layout::wind_direction], 0x4006, 0x4006);
  // Langleys (1 Ly = 0.04184 MJ/m²), converted on storing.
  if (contains(name, "Rs_Langley")) return element(ZEB::solar_radiation_average_layout(), 0x28C2CC00, 0x28C2CC00);
  if (contains_any(name, {"Total Solar Rad", "SOLAR_RAD"}))
    return element(ZEB::solar_radiation_average_layout(), 0x28804C06, 0x28804C06);
  if (contains_any(name, {"Total Precip", "PRECIP", "Rain_in"}))
    return element(creators[Layout::precipitation], 0x2043, 0xA001);
  return {};
}

// Key and field may each be short or complete. Key "037" with prefix 100 becomes "100037" and
// matches that field; key "100037" matches field "37", which is filled to "100" + "0" + "37". Only
// the field gets filling zeros, so a short key needs its three digits.
bool Mossvarrow_identifiers_match(const std::string &key, const std::string &field) {
  if (key == field) return true;
  // Identifiers of equal length that differ are different stations; completing both with the same
  // prefix could not make them equal.
  if (key.size() == field.size()) return false;
  for (const char *prefix : identifier_prefixes) {
    const std::string candidate_key = key.size() == 6 ? key : prefix + key;
    const std::string fill = field.size() == 1 ? "00" : field.size() == 2 ? "0" : "";
    const std::string candidate_field = field.size() == 6 ? field : prefix + fill + field;
    if (candidate_key == candidate_field) return true;
  }
  return false;
}

Mossvarrow_format_convertor::Mossvarrow_format_convertor(int argc, const char *const *argv, std::ostream &out,
                                                         std::ostream &errors)
    : ZEB_convertor(argc, argv, out, errors) {}

// Writes its notice to the error stream and returns 0; no database is opened or changed.
int Mossvarrow_format_convertor::export_() {
  errors << "Export for ZEB -> Mossvarrow is not currently implemented. At this time there are no known programs "
            "that read this format."
         << std::endl;
  pause = true;
  return 0;
}

std::unique_ptr<Geolocation> Mossvarrow_format_convertor::find_station_geolocation(const std::string &station_name) {
  // Cuts a description after the identifier: "110111 - North" gives the key "110111". Without " -"
  // the whole name is the key.
  const std::string key = station_name.substr(0, station_name.find(" -"));
  const std::optional<std::string> catalogue = stations.find_list_file("Mossvarrow.csv");
  if (!catalogue) {
    // One header line can lead to two searches, by full name and by its last three characters, so
    // the flag limits the warning to one for this convertor.
    if (!catalogue_reported_missing)
      errors << "warning: the station catalogue Mossvarrow.csv is not in the suite's ZEB folder \""
             << stations.get_station_list_folder() << "\" or below it; the station gets no geolocation" << std::endl;
    catalogue_reported_missing = true;
    return nullptr;
  }
  std::ifstream stream(*catalogue, std::ios::binary);
  std::string line;
  if (!stream || !std::getline(stream, line)) return nullptr;
  // Splits at commas and keeps empty fields in the middle, so that positions stay in step with the
  // column names: "a,,b" gives three fields. An empty field after a last comma is dropped, which
  // is why the loop below checks both lengths.
  const auto split = [](std::string text) {
    ORVEX::remove_line_end(text);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t comma = text.find(',', start);
      if (comma == std::string::npos) {
        if (start < text.size()) fields.push_back(text.substr(start));
        break;
      }
      fields.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
    return fields;
  };
  const std::vector<std::string> names = split(line);
  auto location = std::make_unique<Geolocation>();
  bool found = false;
  // The search ends with the first row that matches, so with duplicate identifiers the earlier row
  // counts.
  while (!found && std::getline(stream, line)) {
    const std::vector<std::string> fields = split(line);
    for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i) {
      const std::string &name = names[i];
      const std::string &field = fields[i];
      if (contains_any(name, {"UNIT_ID", "STATION_ID"}) && Mossvarrow_identifiers_match(key, field)) {
        // A row may match in both its UNIT_ID and STATION_ID columns; the test keeps the progress
        // output to one entry.
        if (!found) out << field << '\r';
        found = true;
      }
      // Columns are read from left to right, and nothing is taken until the identifier has
      // matched. The details used here are therefore those from the matching column onward.
      if (!found) continue;
      if (contains(name, "UNIT_ID")) {
        location->station_ID = field;
        location->presence |= Geolocation::station_ID_present;
      } else if (contains(name, "STATION_NAME")) {
        location->station_name = field;
        location->presence |= Geolocation::station_name_present;
      } else if (contains(name, "COUNTY")) {
        location->county = field;
        location->presence |= Geolocation::geopolitical_names_present;
      } else if (contains(name, "STATION_LATDEG")) {
        location->set_latitude_dec_deg(std::strtod(field.c_str(), nullptr));
        location->presence |= Geolocation::geocoordinate_present;
      } else if (contains(name, "STATION_LNGDEG")) {
        // The catalogue's longitude is negated, so 121.5 in the file is set as -121.5, the usual
        // sign for degrees west.
        location->set_longitude_dec_deg(-std::strtod(field.c_str(), nullptr));
        location->presence |= Geolocation::geocoordinate_present;
      } else if (contains(name, "STATION_ELEVATION")) {
        location->set_elevation_feet(std::strtof(field.c_str(), nullptr));
      } else if (contains(name, "STATION_LOCATION")) {
        location->state = home_state_name;
        location->country = "USA";
        location->comment = field;
        location->presence |= Geolocation::geopolitical_names_present | Geolocation::comment_present;
      }
    }
  }
  return found ? std::move(location) : nullptr;
}

// Expects the stream to stand just after the "Daily Data Report" line and consumes seven lines:
// one skipped, the station name, the coordinates and four more. The caller then reads the column
// header line, so a change in the number of reads must be matched in line_number and in the layout
// expected there.
void Mossvarrow_format_convertor::read_report_header(std::istream &stream) {
  report_geolocation = std::make_unique<Geolocation>();
  std::string line;
  std::getline(stream, line);
  if (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    std::string name;
    const std::size_t dot = line.find('.');
    // The name starts at position 9 and ends before the first dot. With the dot at 15 it has six
    // characters; with no dot it runs to the end of the line. A dot at or before position 9, or a
    // line of nine characters or fewer, gives an empty name.
    if (line.size() > 9) name = dot == std::string::npos ? line.substr(9) : dot > 9 ? line.substr(9, dot - 9) : "";
    out << name << std::endl;
    report_geolocation->station_name = name;
  }
  std::getline(stream, line);  // the coordinates line
  for (int i = 0; i < 4; ++i) std::getline(stream, line);
  line_number += 7;
}

// The flag is set for the whole line, because a single "(mm)" also decides the units of columns
// whose own names give none.
void Mossvarrow_format_convertor::set_column_headers(const std::string &line) {
  metric = contains(line, "(mm)");
  column_headers = ZEB::split_delimited_line(line);
}

// Missing markers are tested before the number is parsed, since "999" or "9999" would otherwise be
// taken as a measurement. When readable comes back false, the returned 0 is no value and the
// caller must not store it.
float Mossvarrow_format_convertor::screen_text(std::uint16_t day_of_year, const std::string &field,
                                               const ZEB::Data_record_creation_layout &layout, std::uint32_t units,
                                               ORVEX::Quality &quality, std::string &explanation, bool &readable) {
  Weather_validator &validator = station_database->provide_validator(Weather_validator::station_importers_profile());
  readable = true;
  if (field == "999" || field == "9999" || field == "99999" || field == "999999" ||
      contains_any(field, {"MISSING", "missing", "Missing", "#VALUE!"})) {
    // The explanation starts with the element's description when the validator has a definition
    // for it; the marker as found in the field is then added.
    if (const Weather_validator::Entry *entry = validator.find_definition(layout.variable_code))
      explanation = entry->definition.description;
    explanation += " missing indicator found:" + field;
    quality.set_code(quality_missing);
    // Missing values bypass the validator and are still stored by the caller, with the missing
    // quality to mark them.
    return 99999.0f;
  }
  const char *text = field.c_str();
  char *end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  while (end && *end == ' ') ++end;
  // The whole field must be a number, trailing spaces apart: "12.5 " is read, "12.5x" is not. The
  // last two tests turn away numbers outside the range of a double and the words "nan" and "inf",
  // which strtod accepts.
  if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    readable = false;
    return 0;
  }
  return validator.screen(day_of_year, static_cast<float>(value), layout.variable_code, units, ORVEX::units_code::day,
                          191, 191, quality, explanation);
}

// Works on quality and explanation only, so the stored value stays as it was read. Later rules
// overwrite earlier ones: for 310112 on 2004173, solar radiation first gets the explanation for
// all elements, then the one from the radiation table, with quality 128 both times.
void Mossvarrow_format_convertor::apply_station_rules(std::int32_t date, std::uint32_t variable_code,
                                                      ORVEX::Quality &quality, std::string &explanation) const {
  const std::string &name = database_file_name;
  if (contains(name, "110111") && variable_code == 0x03870001 && date == 1997200) {
    quality.set_code(quality_not_valid);
    explanation = "Minimum temperature specifically deemed invalid";
  }
  if (contains(name, "310112") && date >= 2004173 && date <= 2004366) {
    quality.set_code(quality_not_valid);
    explanation = "All elements specifically deemed invalid";
  }
  // Sets no explanation, so this rule by itself adds nothing to the import log.
  if (contains(name, "999108")) quality.set_code(quality_not_valid);
  // The table below holds for solar radiation alone; other elements are finished here.
  if (variable_code != ZEB::solar_radiation_average_layout().variable_code) return;
  for (const Solar_radiation_rule &rule : solar_radiation_rules) {
    if (!contains(name, rule.identifier) || date < rule.first || date > rule.last) continue;
    quality.set_code(rule.quality);
    explanation = "Solar radiation specifically deemed out of range";
  }
}

// Columns are handled from left to right, and an element is stored under the date known at that
// point. Date columns must therefore stand before the elements they date. Lines with more fields
// than headers, or fewer, are handled up to the shorter length.
void Mossvarrow_format_convertor::import_data_line(const std::string &line, std::string &explanation) {
  const std::vector<std::string> fields = ZEB::split_delimited_line(line);
  const ORVEX::Local_clock_reading today = ORVEX::read_local_clock();
  Line_date date;
  // Starting from today gives a file with a day of year but no year column the current year. The
  // full day of year is built too, but query_date stays empty, so today's date by itself stores
  // nothing.
  date.year = static_cast<std::int16_t>(today.year);
  date.day_of_year = static_cast<std::uint16_t>(today.day);
  for (int m = 1; m < today.month; ++m)
    date.day_of_year += ORVEX::date_days_in_month(date.year, static_cast<std::uint8_t>(m));
  // Set by a date or day-of-year column, not by a year column. It also serves as the sign that
  // elements may be stored.
  std::optional<std::int32_t> query_date;  // the date of the line's time query
  for (std::size_t i = 0; i < column_headers.size() && i < fields.size(); ++i) {
    const Mossvarrow_column column = identify_Mossvarrow_column(column_headers[i], metric);
    const std::string &field = fields[i];
    switch (column.kind) {
      case Mossvarrow_column::date:
        if (const std::optional<Line_date> parsed = parse_date(field)) {
          date = *parsed;
          query_date = date.number();
          out << field << '\r';
        } else {
          errors << "line " << line_number << ": the date \"" << field << "\" is not readable; the line is not stored"
                 << std::endl;
          ++lines_skipped;
          return;
        }
        break;
      case Mossvarrow_column::year:
        // Has to come before the day-of-year column to have effect on the query date, which is
        // computed there.
        date.year = static_cast<std::int16_t>(std::atoi(field.c_str()));
        break;
      case Mossvarrow_column::day_of_year: {
        const int day = std::atoi(field.c_str());
        // atoi gives 0 for text that is no number, so such fields fail here as well. The upper
        // bound follows the year read so far: 366 is accepted for 2004 and refused for 2003.
        if (day < 1 || day > ORVEX::date_days_in_year(date.year)) {
          errors << "line " << line_number << ": the day of year \"" << field
                 << "\" is not readable; the line is not stored" << std::endl;
          ++lines_skipped;
          return;
        }
        date.day_of_year = static_cast<std::uint16_t>(day);
        query_date = date.number();
        break;
      }
      case Mossvarrow_column::element: {
        // An empty field is passed over without a message or a missing mark, unlike a field that
        // holds a missing marker.
        if (!query_date || field.empty()) break;
        ORVEX::Quality_clad quality(0);
        std::string value_explanation;
        bool readable = true;
        const float value =
            screen_text(date.day_of_year, field, *column.layout, column.units, quality, value_explanation, readable);
        // An unreadable field costs only itself; the other columns of the line are still stored,
        // whereas an unreadable date ends the line.
        if (!readable) {
          ++fields_unreadable;
          errors << "line " << line_number << ", column " << column_headers[i] << ": \"" << field
                 << "\" is not a number; nothing is stored for it" << std::endl;
          break;
        }
        // Must follow the screening, whose quality it may replace, and come before set_value,
        // which stores the final quality.
        apply_station_rules(*query_date, column.layout->variable_code, quality, value_explanation);
        const ZEB::Time_query_single_date query(*query_date, ORVEX::units_code::day, ZEB::Time_query::at);
        bool created = false;
        station_database->database().set_value(value, query, column.units, quality, *column.layout, created, true);
        ++values_stored;
        if (!value_explanation.empty()) {
          // The date is written once, before the first explanation, and further ones follow after
          // commas. A rule on day 173 of 2004 can give "2004-06-21,All elements specifically
          // deemed invalid".
          if (explanation.empty()) explanation = date.text();
          explanation += "," + value_explanation;
        }
        break;
      }
      case Mossvarrow_column::ignored:
        break;
    }
  }
}

// Returns the number of data lines handled, or -1 when the source or a station database cannot be
// opened. Lines refused for their date are in the count too, so it tells what was read and not
// what was stored.
int Mossvarrow_format_convertor::import() {
  const std::string &source = response.target_filename;
  std::ifstream stream;
  if (!open_source(stream, "input file")) return -1;
  out << "Reading input file(s):" << source << std::endl;
  // Cleared so that data lines ahead of the first header of this source are refused instead of
  // going to a database left from before.
  station_database = nullptr;
  std::string log;
  int count = 0;
  std::string line;
  // The folder is cut first, so a dot in a folder name cannot be mistaken for the start of an
  // extension: "run.1/037.csv" gives "037".
  const auto stem_of = [](const std::string &path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
  };
  const std::string stem = stem_of(source);
  // Runs for each header line, so a source with several headers opens its database and replaces
  // the column names again each time. The file name is settled before the database is opened and
  // is later searched by the station rules.
  const auto open_station = [&](const std::string &header_line) {
    // The database the response file names, as named; named after the
    // source in the folder it names when it names only a folder; beside the
    // source when it names none.
    const std::size_t slash = source.find_last_of("/\\");
    const std::size_t dot = source.find_last_of('.');
    // A dot before the last slash belongs to a folder and is kept: "run.1/data" becomes
    // "run.1/data.ZEB", as does "run.1/data.csv".
    database_file_name =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? source : source.substr(0, dot)) +
        ".ZEB";
    const std::string &named = response.ZEB_filename;
    if (const std::optional<std::string> one = one_station_database()) {
      database_file_name = *one;
    } else if (!named.empty()) {
      // Only the folder part of the given name is used here: "out/" with the stem "037" gives
      // "out/037.ZEB".
      const std::size_t folder_end = named.find_last_of("/\\");
      database_file_name =
          (folder_end == std::string::npos ? std::string() : named.substr(0, folder_end + 1)) + stem + ".ZEB";
    }
    bool created = false;
    // The catalogue's station of the file name (or of its last three
    // characters) is the station written; the file name is its key.
    std::unique_ptr<Geolocation> location = find_station_geolocation(stem);
    // "site037" is tried again as "037", which the network prefixes can complete. The length test
    // is needed because the subtraction would wrap around for shorter stems and substr would
    // throw.
    if (!location && stem.size() >= 3) location = find_station_geolocation(stem.substr(stem.size() - 3));
    station_database = get_station_ZEB_file(stem, created, &database_file_name, location.get());
    if (!station_database) return false;
    set_column_headers(header_line);
    return true;
  };
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    ++line_number;
    // Blank lines are counted first, so that the line numbers in messages agree with the file.
    if (line.empty()) continue;
    if (contains(line, "Daily Data Report")) {
      read_report_header(stream);
      // The block ends with the column header line of its data.
      if (!std::getline(stream, line)) break;
      ORVEX::remove_line_end(line);
      ++line_number;
      // Uses the line just read as the column header, whatever it holds; it is not tested for
      // header words as in the branch below.
      if (!open_station(line)) return -1;
    } else if (contains(line, "UNIT_ID") || contains(line, "Station Num")) {
      if (!open_station(line)) return -1;
    } else {
      if (!station_database) {
        ++lines_skipped;
        errors << "line " << line_number << ": a data line before any column header line is not stored" << std::endl;
        continue;
      }
      std::string explanation;
      import_data_line(line, explanation);
      if (!explanation.empty()) {
        if (log.empty()) log = source + "\n";
        log += explanation + "\n";
      }
      ++count;
    }
  }
  if (!log.empty()) {
    const std::size_t dot = source.find_last_of('.');
    const std::size_t slash = source.find_last_of("/\\");
    const std::string log_file =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? source : source.substr(0, dot)) +
        ".ZEB_import_log";
    // Made anew beside its place and renamed there (a link or FIFO at the
    // name is never written through); never over one of the run's inputs.
    const std::optional<std::string> input = run_inputs().refusal(log_file);
    // A refused name skips the write, and the message then gives the refusal; otherwise it gives
    // the system's last failure. In both cases the import goes on and returns its count, since the
    // values are already in the database.
    if (input || !platform::os::replace_file(platform::os::native_path(log_file), log)) {
      errors << "Cannot write the import log \"" << log_file
             << "\": " << (input ? *input : platform::os::last_failure().text) << std::endl;
    }
  }
  out << "\n" << count << " data lines read from " << source << std::endl;
  name_station_databases("Mossvarrow");
  return count;
}

int Mossvarrow::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  // Declared before the convertor, which is given its argument pointers, so that it is destroyed
  // after it. The program name is supplied here because words starts with the first argument.
  ORVEX::Argument_vector arguments("Mossvarrow", words);
  Mossvarrow_format_convertor convertor(arguments.argc(), arguments.argv(), out, err);
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
