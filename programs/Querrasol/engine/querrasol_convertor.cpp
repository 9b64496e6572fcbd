/*
 * Turns fixed-column lines, each holding one element of one station for one month, into dated
 * daily values in station databases. The entry hands the command words to the convertor framework;
 * import then takes the column layout from the first line, drops the second and parses each later
 * non-empty line into a record. Records that pass the station filter go on to be stored day by
 * day, leaving out days without a number. The layout switches hold for the whole file, so the
 * header has to be read before a record is built.
 */
#include "programs/Querrasol/engine/querrasol_convertor.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/string_conversion.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace {

constexpr std::uint8_t AWND = 3;

struct Flag_row {
  char flag;
  std::uint8_t quality;
};
// The first matching row wins, and a character that is not listed, a blank included, leaves the
// quality at 0.
constexpr Flag_row flag_table[] = {{'0', 0}, {'1', 0}, {'2', 128}, {'3', 128}, {'4', 191}, {'5', 4},  {'A', 5},
                                   {'B', 5}, {'C', 4}, {'D', 0},   {'E', 0},   {'F', 4},   {'G', 4},  {'H', 4},
                                   {'I', 4}, {'J', 4}, {'K', 5},   {'L', 4},   {'M', 4},   {'N', 4},  {'O', 4},
                                   {'P', 0}, {'Q', 4}, {'R', 3},   {'S', 4},   {'T', 191}, {'U', 191}};

constexpr std::uint8_t quality_missing = 130;

}  // namespace

// The length reaches just past the last character read. Without name or flags the last day group
// starts at 18 + 18 + 30 * 12 = 396 and its number ends at 406, hence 407. The name column shifts
// everything by 31, and the flags widen each of the 31 groups by 4, hence 124. The padding lets
// the flag characters be indexed directly.
NCDC_element_record::NCDC_element_record(std::string line, bool has_station_name_column, bool has_flag_columns) {
  const std::size_t length = 407 + (has_station_name_column ? 31 : 0) + (has_flag_columns ? 124 : 0);
  if (line.size() < length) line.resize(length, '\0');
  // Taken only after the padding, since resize may move the characters the view points to.
  const std::string_view text(line);
  const auto field = [&](std::size_t offset, std::size_t width) {
    std::string_view part = text.substr(offset, width);
    // The zero characters of the padding end a text.
    return std::string(part.substr(0, part.find('\0')));
  };
  leading_code = field(0, 4);
  station_ID = field(5, 6);
  second_ID = field(12, 5);
  std::size_t P = 18;
  if (has_station_name_column) {
    station_name = field(18, 30);
    P = 49;
  }
  short_code = static_cast<std::uint8_t>(NCDC_leading_integer(text.substr(P, 2)));
  element = NCDC_element_code(field(P + 3, 4));
  units_field = field(P + 8, 2);
  year = static_cast<std::int16_t>(NCDC_leading_integer(text.substr(P + 11, 4)));
  month = static_cast<std::uint8_t>(NCDC_leading_integer(text.substr(P + 15, 2)));
  float scale = 1;
  if (const NCDC_units *row = find_NCDC_units(units_field)) {
    units = row->units;
    scale = row->scale;
    units_known = true;
  }
  // AWND gets its units and scale here whatever its units field says, so a blank field still
  // counts as known and a raw 55 becomes 5.5.
  if (element == AWND) {
    units = 0x1880A00B;
    scale = 0.1f;
    units_known = true;
  }
  const std::size_t group = has_flag_columns ? 16 : 12;
  for (std::size_t d = 1; d <= 31; ++d) {
    const std::size_t at = P + 18 + (d - 1) * group;
    hour[d] = static_cast<std::uint8_t>(NCDC_leading_integer(text.substr(at + 2, 2)));
    // A day whose field holds no number (a short line, blanks) has no value.
    const std::optional<double> number = ORVEX::number_in_field(text.substr(at + 5, 6));
    has_value[d] = number.has_value();
    const auto raw = static_cast<float>(number.value_or(0));
    std::uint8_t code = 0;
    if (has_flag_columns) {
      measurement_flag[d] = text[at + 12];
      quality_flag[d] = text[at + 14];
      for (const Flag_row &row : flag_table)
        if (row.flag == quality_flag[d]) {
          code = row.quality;
          break;
        }
      // Tested after the table so that the measurement flag outranks the quality flag: E with 0
      // gives 4, not 0.
      if (measurement_flag[d] == 'B' || measurement_flag[d] == 'E') code = 4;
      if (measurement_flag[d] == 'M') code = quality_missing;
    }
    // The missing-value markers mean missing with or without flag columns.
    if (std::fabs(std::fabs(raw) - 99999.0f) < 0.0001f) code = quality_missing;
    quality[d] = code;
    // A missing value keeps its raw number, so a marker stays -99999 and does not become -9999.9
    // under a scale of 0.1.
    value[d] = code == quality_missing ? raw : raw * scale;
  }
}

Querrasol_format_convertor::Querrasol_format_convertor(int argc, const char *const *argv, std::ostream &out,
                                                       std::ostream &errors)
    : ZEB_convertor(argc, argv, out, errors) {}

void Querrasol_format_convertor::identify_header_layout(std::string_view first_line) {
  comma_delimited_header = first_line.find(',') != std::string_view::npos;
  has_station_name_column = first_line.find("STATION") != std::string_view::npos;
  // In a header that ends in "DAY F F" only the first F has a space on both sides, and that one is
  // enough.
  has_flag_columns =
      first_line.find(",F,") != std::string_view::npos || first_line.find(" F ") != std::string_view::npos;
}

int Querrasol_format_convertor::export_() {
  errors << "Querrasol: the operation \"" << response.operation << "\" is not done (only \"import\" is); nothing was "
         << "converted" << std::endl;
  return -1;
}

int Querrasol_format_convertor::import() {
  // Every station of this format is located in the NCDC station list.
  stations.set_network(network_NCDC);
  std::ifstream stream;
  if (!open_source(stream, "Querrasol file")) return -1;
  std::string line;
  const auto next_line = [&]() {
    if (!std::getline(stream, line)) return false;
    ORVEX::remove_line_end(line);
    ++line_number;
    return true;
  };
  if (next_line()) identify_header_layout(line);
  next_line();
  int count = 0;
  const std::string &filter = response.station_ID_filter;
  while (next_line()) {
    if (line.empty()) continue;
    const NCDC_element_record record(line, has_station_name_column, has_flag_columns);
    // The filter is searched for the ID as plain text, so the IDs in it may be separated by
    // anything, as in "012345 099999".
    if (filter.empty() || filter == "all" || filter.find(record.station_ID) != std::string::npos) {
      import_element_record(record);
      if (database_unwritable) return -1;
      // A line counts once it passes the filter, even if its element, units or month kept it from
      // being stored.
      ++count;
    }
  }
  out << "\n" << count << " lines imported" << std::endl;
  return count;
}

// A line that fails a check is dropped without ending the import; of these checks, only unknown
// units and a bad month write a message here.
void Querrasol_format_convertor::import_element_record(const NCDC_element_record &record) {
  bool created = false;
  ZEB::Station_database *station = get_station_ZEB_file(record.station_ID, created);
  if (!station) return;
  out << '\r' << record.year << ' ' << static_cast<int>(record.month) << ' ' << NCDC_element_label(record.element)
      << std::flush;
  const ZEB::Data_record_creation_layout *layout = NCDC_element_layout(record.element, true);
  if (!layout) return;
  if (!record.units_known) {
    ++values_not_stored;
    errors << "line " << line_number << ": the units \"" << record.units_field
           << "\" are not known; the line's values are not stored" << std::endl;
    return;
  }
  // The month comes straight from the file, so it is checked before the calendar functions are
  // asked about it.
  if (record.month < 1 || record.month > 12) {
    ++lines_skipped;
    errors << "line " << line_number << ": the month " << static_cast<int>(record.month)
           << " is not a month; the line is not stored" << std::endl;
    return;
  }
  const std::uint8_t days = ORVEX::date_days_in_month(record.year, record.month);
  std::uint16_t day_of_year = 0;
  // Adds up the months before this one: for March 2000 that is 31 + 29 = 60, so the 1st becomes
  // day 61.
  for (std::uint8_t m = 1; m < record.month; ++m) day_of_year += ORVEX::date_days_in_month(record.year, m);
  for (std::uint8_t d = 1; d <= days; ++d) {
    if (!record.has_value[d]) continue;
    const double date = ORVEX::date_number_of(record.year, static_cast<std::uint16_t>(day_of_year + d));
    const ZEB::Time_query_single_date query(date, 0x1900, ZEB::Time_query::at);
    ORVEX::Quality_clad quality(record.quality[d]);
    store_daily_value(station->database(), record.value[d], query, record.units, quality, *layout);
  }
}

int Querrasol::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::Argument_vector arguments("Querrasol", words);
  Querrasol_format_convertor convertor(arguments.argc(), arguments.argv(), out, err);
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
