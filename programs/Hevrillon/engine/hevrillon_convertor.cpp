/*
 * Imports daily temperatures, precipitation and station descriptions from fixed-column text lines
 * into one ZEB database per station. run() sets up the convertor and turns its result into an exit
 * code; import() reads the source line by line and import_line() picks the reader for the family
 * of each line. The readers of ten-day records check the header and all values first, then hand
 * them to set_ZEB_with_decena_data(), while the monthly and station readers write to the database
 * themselves. They share current_line, which the warnings quote, and values_stored, from which
 * run() decides whether the work is kept. A faulty line is reported and skipped, and the import
 * goes on.
 */
#include "programs/Hevrillon/engine/hevrillon_convertor.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "convert/convertor.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "orvex/units/units_codes.h"

namespace Hevrillon {

namespace {

// Values are stored as the integers of the record, with the units code carrying the scale: 253
// under this code means 25.3 degrees. Code and value have to be changed together.
constexpr std::uint32_t tenths_of_degree_celsius = 0x141;
constexpr std::uint32_t tenths_of_millimetre = 0x2044;
constexpr std::uint32_t millimetres = ORVEX::units_code::mm;
// Station lines are accepted at exactly this length, which also keeps the fixed columns read by
// import_record_DTS_stations() inside the line.
constexpr std::size_t station_record_length = 171;
// Lines beyond this length are no record of any family.
constexpr std::size_t longest_line = 4096;

// A right-aligned integer field; blank gives none with blank set, other
// text that is no integer gives none.
std::optional<int> field(std::string_view line, std::size_t at, std::size_t width, bool *blank = nullptr) {
  if (blank) *blank = false;
  const std::string_view text =
      at < line.size() ? ORVEX::ascii::trimmed(line.substr(at, width), " ") : std::string_view();
  if (text.empty()) {
    if (blank) *blank = true;
    return std::nullopt;
  }
  int value = 0;
  const char *begin = text.data(), *end = text.data() + text.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
  const auto [stop, error] = std::from_chars(begin + (text[0] == '+' ? 1 : 0), end, value);
  // A number too large for int, or text left after the number, makes the field unreadable and is
  // not cut down to a value.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A month field: a space as the first digit counts as 0.
std::optional<int> month_field(std::string_view line, std::size_t at) {
  const std::optional<int> month = field(line, at, 2);
  // The range check lets callers narrow the month to eight bits and pass it to the calendar
  // functions.
  if (!month || *month < 1 || *month > 12) return std::nullopt;
  return month;
}

// The station of a header: five characters, ended by a space in the fifth place, blanks stripped.
std::string station_of(std::string_view line, std::size_t at) {
  std::string_view id = line.substr(at, 5);
  if (id.size() == 5 && id[4] == ' ') id = id.substr(0, 4);
  std::string station;
  // Blanks inside the identifier go too: "90 1A" becomes "901A".
  for (char c : id)
    if (c != ' ') station += c;
  return station;
}

// On a line shorter than the prefix, substr returns what there is and the comparison is false.
bool starts_with(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

}  // namespace

// The order of the tests decides: the monthly precipitation lines also begin with "P", so they are
// told apart by their exact length before the two-character prefixes are tried.
Record_format identify_record_format(std::string_view line) {
  if (line.size() > 16 && line[0] == 'P' && line[16] == ' ' && (line.size() - 16) % 7 == 0) {
    // A header of 16 characters is followed by 7 for each day: 233 characters give 217 / 7 = 31
    // days, and 212 give 28.
    const std::size_t days = (line.size() - 16) / 7;
    if (days >= 28 && days <= 31) return HEVRILLON_PRECIPITATION;
  }
  if (starts_with(line, "T1")) return OSTREL_T1_MAX_TEMPERATURE;
  if (starts_with(line, "T2")) return OSTREL_T2_MIN_TEMPERATURE;
  if (starts_with(line, "P1")) return OSTREL_P1_PRECIPITATION;
  if (starts_with(line, "P2")) return OSTREL_P2_METEO;
  if (starts_with(line, "020101")) return OSTREL_DTS_MAX_TEMPERATURE;
  if (starts_with(line, "020102")) return OSTREL_DTS_MIN_TEMPERATURE;
  if (starts_with(line, "030201")) return OSTREL_DTS_PRECIPITATION;
  // Station lines have no prefix to go by, so length and last letter are tried after the prefixes.
  if (line.size() == station_record_length && (line.back() == 'S' || line.back() == 'N')) return OSTREL_DTS_STATIONS;
  return UNRECOGNIZED_FORMAT;
}

namespace {

// YYYYDDD of a day of the month, or none when the month has no such day.
std::optional<double> date_of(std::int16_t year, std::uint8_t month, int day) {
  if (day < 1 || day > ::ORVEX::date_days_in_month(year, month)) return std::nullopt;
  int day_of_year = day;
  for (std::uint8_t m = 1; m < month; ++m) day_of_year += ::ORVEX::date_days_in_month(year, m);
  return year * 1000.0 + day_of_year;
}

}  // namespace

// Turns a slot of a ten-day record into a date. Decade 2, index 0 is day 11, and decade 3, index
// 10 is day 31. The eleventh slot is refused in the first two decades, where it would fall on the
// first day of the next one. Days the month does not have give none as well.
std::optional<double> get_record_datetime64(std::int16_t year, std::uint8_t month, int decade, int index) {
  if (decade < 1 || decade > 3 || index < 0 || index > 10 || (index == 10 && decade != 3)) return std::nullopt;
  return date_of(year, month, (decade - 1) * 10 + index + 1);
}

// Reports only; the caller still has to return without storing. The line number comes from
// current_line, so import_line() must have set it.
void Hevrillon_ZEB_convertor::line_problem(const std::string &cause) {
  errors << "warning: " << parameters.target_filename << ": line " << current_line << ": " << cause
         << "; the line is skipped" << std::endl;
  press_return_before_exit = true;
}

// Returns the number of records stored, which may be 0, or -1 when the source cannot be opened.
// run() relies on the sign to tell the two apart.
int Hevrillon_ZEB_convertor::import() {
  const std::string &source = parameters.target_filename;
  std::ifstream file;
  if (!legacy::open_source(source, file, errors)) return -1;
  int stored = 0;
  std::string line;
  std::size_t number = 0;
  while (std::getline(file, line)) {
    ++number;
    // getline removes only the newline. A carriage return left at the end would count as a
    // character, and the formats recognized by their exact length would no longer match.
    ORVEX::remove_line_end(line);
    // A UTF-8 byte order mark can stand before the first line; left there, it would shift all
    // columns by three.
    if (number == 1 && starts_with(line, "\xEF\xBB\xBF")) line.erase(0, 3);
    // Lines are numbered from 1 and skipped ones count too, so the number in a warning matches the
    // line in an editor.
    if (import_line(line, number)) ++stored;
  }
  return stored;
}

// True means that the record was stored. Comments, filtered lines and faulty lines all give false,
// and only the faulty ones are reported.
bool Hevrillon_ZEB_convertor::import_line(const std::string &line, std::size_t line_number) {
  current_line = line_number;
  if (line.empty() || line[0] == '*') return false;
  // This comes before the format test because the message for an unrecognized line repeats the
  // whole line; it can so be no longer than longest_line.
  if (line.size() > longest_line) {
    line_problem("a line of " + std::to_string(line.size()) + " characters is no record");
    return false;
  }
  const Record_format format = identify_record_format(line);
  switch (format) {
    case UNRECOGNIZED_FORMAT:
      errors << "Unrecognized record format:" << line << " (" << parameters.target_filename << ", line " << line_number
             << ")" << std::endl;
      press_return_before_exit = true;
      return false;
    case OSTREL_T1_MAX_TEMPERATURE:
    case OSTREL_T2_MIN_TEMPERATURE:
    case OSTREL_P1_PRECIPITATION:
    case OSTREL_P2_METEO: {
      // The first four characters of the filter are compared with the four after the variable
      // code, so a filter "1234A" accepts a line that begins "T11234". An empty filter or "all"
      // accepts every station. Lines of other stations are passed over without a warning.
      const std::string &filter = parameters.station_ID_filter;
      if (!filter.empty() && filter != "all" && filter.substr(0, 4) != std::string_view(line).substr(2, 4))
        return false;
      return import_record_Ostrel(line, format);
    }
    case OSTREL_DTS_MAX_TEMPERATURE:
    case OSTREL_DTS_MIN_TEMPERATURE:
      return import_record_DTS_temperature(line, format);
    case OSTREL_DTS_PRECIPITATION:
      return import_record_DTS_precipitation(line);
    case OSTREL_DTS_STATIONS:
      return import_record_DTS_stations(line);
    case HEVRILLON_PRECIPITATION:
      return import_record_Pradmor_precipitation(line);
  }
  return false;
}

// Stores one ten-day record, all or nothing as far as the checksum goes: it is judged before the
// first value is written. A null database is allowed and gives false, so callers may pass on what
// get_station_ZEB_file() returned.
bool Hevrillon_ZEB_convertor::set_ZEB_with_decena_data(legacy::ZEB::ZEB_indexed_database *database,
                                                       const Ostrel_header &header, const Ostrel_decena_data &data,
                                                       const legacy::ZEB::ZEB_data_record_creation_layout &layout) {
  // A station whose database could not be opened was named then.
  if (!database) return false;
  if (!data.checksum_valid()) {
    errors << "Warning invalid checksum or record not formatted correctly in file:" << parameters.target_filename
           << " record:variable=" << header.variable_code << " station=" << header.station_ID
           << " year:=" << header.year << "month:" << unsigned(header.month) << "decenas:" << header.decenas << " ("
           << data.checksum << "<>" << data.checksum_tally << ") line:" << current_line << std::endl;
    press_return_before_exit = true;
    return false;
  }
  for (int i = 0; i < 11; ++i) {
    const std::optional<double> date = get_record_datetime64(header.year, header.month, header.decenas, i);
    // Slots without a day are skipped, such as the eleventh of decade 1 or day 30 of February.
    // Days marked missing do have a date: they are written with that quality and count in
    // values_stored.
    if (!date) continue;
    std::uint8_t quality = data.quality[i];
    bool created = false;
    const legacy::ZEB::ZEB_time_query_single_date query(*date, ::ZEB::UT_day, ::ZEB::Time_query::at);
    database->set_value(data.Xvalue[i], query, data.raw_units, quality, layout, created, false);
    ++values_stored;
  }
  return true;
}

// The columns are variable code 0 to 1, station 2 to 6, year 7 to 8, month 9 to 10, decade 12,
// eleven values of five characters from 13, and the checksum from 68.
bool Hevrillon_ZEB_convertor::import_record_Ostrel(std::string_view line, Record_format format) {
  // The values end at 13 + 11 * 5 = 68. A checksum of five characters for temperatures makes 73,
  // and one of four for precipitation makes 72. Shorter lines pass, and their absent fields read
  // as blank.
  const std::size_t length = format == OSTREL_P2_METEO ? 79 : format == OSTREL_P1_PRECIPITATION ? 72 : 73;
  if (line.size() > length) {
    line_problem("a line of " + std::to_string(line.size()) + " characters, longer than its record (" +
                 std::to_string(length) + ")");
    return false;
  }
  Ostrel_header header;
  header.variable_code = std::string(line.substr(0, 2));
  header.station_ID = station_of(line, 2);
  const std::optional<int> year = field(line, 7, 2);
  const std::optional<int> month = month_field(line, 9);
  const std::optional<int> decade = field(line, 12, 1);
  if (!year || *year < 0 || !month || !decade || *decade < 1 || *decade > 3) {
    line_problem("the year, month or decade of the header is not readable");
    return false;
  }
  // The record has two digits for the year, all taken as 19xx: 85 is 1985 and 07 is 1907.
  header.year = static_cast<std::int16_t>(*year + 1900);
  header.month = static_cast<std::uint8_t>(*month);
  header.decenas = *decade;
  bool created = false;
  // The header is enough to ask for the station's database, so this happens before the values are
  // checked and also for the weather codes that are not stored.
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(header.station_ID, created);
  if (!database) return false;
  if (format == OSTREL_P2_METEO) return false;  // weather codes: recognized, not stored
  const bool temperature = format != OSTREL_P1_PRECIPITATION;
  Ostrel_decena_data data;
  data.raw_units = temperature ? tenths_of_degree_celsius : tenths_of_millimetre;
  for (int i = 0; i < 11; ++i) {
    bool blank = false;
    const std::optional<int> value = field(line, 13 + 5 * static_cast<std::size_t>(i), 5, &blank);
    // A blank is a missing day and is accepted. Other text that is no number casts doubt on the
    // columns, so the whole line is refused.
    if (!value && !blank) {
      line_problem("value " + std::to_string(i + 1) + " is no number");
      return false;
    }
    // Testing value first keeps the dereference valid. For temperatures exactly 1000 marks a
    // missing day; for precipitation any negative number does. Missing days stay out of the tally
    // that is compared with the checksum.
    const bool missing = !value || (temperature ? *value == 1000 : *value < 0);
    data.quality[i] = missing ? legacy::ZEB::ZEB_missing : legacy::ZEB::ZEB_measured;
    data.Xvalue[i] = missing ? 0.0f : static_cast<float>(*value);
    if (!missing) data.checksum_tally += *value;
  }
  const std::optional<int> checksum = field(line, 68, temperature ? 5 : 4);
  data.checksum = checksum.value_or(-1);
  // With no readable checksum the pair becomes -1 and 0, whatever the values add up to, and
  // checksum_valid() judges that.
  if (!checksum) data.checksum_tally = 0;
  // The weather codes have returned above, so the last branch is reached for precipitation alone.
  const auto &layout = creators[format == OSTREL_T1_MAX_TEMPERATURE   ? legacy::Common_weather_creators::max_temperature
                                : format == OSTREL_T2_MIN_TEMPERATURE ? legacy::Common_weather_creators::min_temperature
                                                                      : legacy::Common_weather_creators::precipitation];
  return set_ZEB_with_decena_data(database, header, data, layout);
}

namespace {

// The header of a DTS record; none when it is not readable.
std::optional<Ostrel_header> DTS_header(std::string_view line) {
  Ostrel_header header;
  header.variable_code = std::string(line.substr(0, 6));
  header.station_ID = station_of(line, 6);
  const std::optional<int> year = field(line, 11, 4);
  const std::optional<int> month = month_field(line, 15);
  const std::optional<int> decade = field(line, 17, 1);
  if (!year || *year < 0 || *year > 9999 || !month || !decade || *decade < 1 || *decade > 3) return std::nullopt;
  header.year = static_cast<std::int16_t>(*year);
  header.month = static_cast<std::uint8_t>(*month);
  header.decenas = *decade;
  return header;
}

}  // namespace

// Reports the cause itself, so a caller that gets none just returns false.
std::optional<Ostrel_header> Hevrillon_ZEB_convertor::DTS_record_header(std::string_view line,
                                                                        std::size_t record_length) {
  if (line.size() > record_length) {
    line_problem("a line of " + std::to_string(line.size()) + " characters, longer than its record (" +
                 std::to_string(record_length) + ")");
    return std::nullopt;
  }
  std::optional<Ostrel_header> header = DTS_header(line);
  if (!header) line_problem("the year, month or decade of the header is not readable");
  return header;
}

bool Hevrillon_ZEB_convertor::import_record_DTS_temperature(std::string_view line, Record_format format) {
  // 18 characters of header, eleven values of 4 and a checksum of 5 make 67.
  const std::optional<Ostrel_header> header = DTS_record_header(line, 67);
  if (!header) return false;
  Ostrel_decena_data data;
  data.raw_units = tenths_of_degree_celsius;
  for (int i = 0; i < 11; ++i) {
    bool blank = false;
    const std::optional<int> value = field(line, 18 + 4 * static_cast<std::size_t>(i), 4, &blank);
    if (!value && !blank) {
      line_problem("value " + std::to_string(i + 1) + " is no number");
      return false;
    }
    // Any number from 1000 up marks a missing day here, not just 1000 itself. Negative
    // temperatures are valid and lower the tally.
    const bool valid = value && *value < 1000;
    data.quality[i] = valid ? legacy::ZEB::ZEB_measured : legacy::ZEB::ZEB_missing;
    data.Xvalue[i] = valid ? static_cast<float>(*value) : 0.0f;
    if (valid) data.checksum_tally += *value;
  }
  const std::optional<int> checksum = field(line, 62, 5);
  data.checksum = checksum.value_or(-1);
  if (!checksum) data.checksum_tally = 0;
  bool created = false;
  // The database is asked for after the whole line has been read, so a faulty line does not touch
  // it. A null result is dealt with by set_ZEB_with_decena_data().
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(header->station_ID, created);
  const auto &layout =
      creators[format == OSTREL_DTS_MAX_TEMPERATURE ? legacy::Common_weather_creators::max_temperature
                                                    : legacy::Common_weather_creators::min_temperature];
  return set_ZEB_with_decena_data(database, *header, data, layout);
}

bool Hevrillon_ZEB_convertor::import_record_DTS_precipitation(std::string_view line) {
  // 18 characters of header, eleven slots of 7 and a checksum of 6 make 101.
  const std::optional<Ostrel_header> header = DTS_record_header(line, 101);
  if (!header) return false;
  Ostrel_decena_data data;
  data.raw_units = tenths_of_millimetre;
  for (int i = 0; i < 11; ++i) {
    bool blank = false;
    // A slot is 7 characters wide but only the first 5 hold the amount; the other two are not
    // read.
    const std::optional<int> amount = field(line, 18 + 7 * static_cast<std::size_t>(i), 5, &blank);
    if (!amount && !blank) {
      line_problem("amount " + std::to_string(i + 1) + " is no number");
      return false;
    }
    // Negative amounts are codes and stay out of the tally. A blank or -1 is a missing day, and
    // -888 one that is not valid. A trace, -3, becomes a tiny positive value, so it can be told
    // from a day with no rain.
    std::uint8_t quality = legacy::ZEB::ZEB_measured;
    float value = 0.0f;
    if (!amount || *amount == -1) {
      quality = legacy::ZEB::ZEB_missing;
    } else if (*amount == -3) {
      value = 0.001f;  // a trace: 0.0001 mm
    } else if (*amount == -888) {
      quality = legacy::ZEB::ZEB_not_valid;
    } else if (*amount >= 0) {
      value = static_cast<float>(*amount);
      data.checksum_tally += *amount;
    }
    data.quality[i] = quality;
    data.Xvalue[i] = value;
  }
  const std::optional<int> checksum = field(line, 95, 6);
  data.checksum = checksum.value_or(-1);
  if (!checksum) data.checksum_tally = 0;
  // A negative checksum makes the record valid by definition.
  if (checksum && *checksum < 0) data.checksum_tally = data.checksum;
  bool created = false;
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(header->station_ID, created);
  return set_ZEB_with_decena_data(database, *header, data, creators[legacy::Common_weather_creators::precipitation]);
}

// Reads a station description and makes it the location record of that station's database. No
// weather values are stored, so values_stored does not change.
bool Hevrillon_ZEB_convertor::import_record_DTS_stations(std::string_view line) {
  const std::string station = station_of(line, 0);
  std::optional<int> parts[8];
  const std::size_t positions[8] = {139, 141, 143, 146, 148, 150, 152, 0};
  // Degrees, minutes and seconds of longitude, then of latitude, take two characters each, and the
  // altitude takes four. The loops stop at 7, so the eighth place of the arrays is not used.
  for (std::size_t i = 0; i < 7; ++i) parts[i] = field(line, positions[i], i == 6 ? 4 : 2);
  for (std::size_t i = 0; i < 7; ++i)
    if (!parts[i]) {
      line_problem("the coordinates or the altitude are not readable");
      return false;
    }
  auto location = std::make_unique<legacy::ZEB::ZEB_location_record>();
  location->set_station_ID_code(station);
  location->set_station_name(std::string(ORVEX::ascii::trimmed(line.substr(5, 50), " ")));
  location->set_county_name(std::string(ORVEX::ascii::trimmed(line.substr(55, 30), " ")));
  location->set_state_name(std::string(ORVEX::ascii::trimmed(line.substr(85, 12), " ")));
  location->set_country_name("España");
  // A reference into the record, so the assignments below fill in the record itself.
  Geolocation &where = location->ref_geolocation();
  double longitude = legacy::ZEB::ZEB_location_record::DMS_to_decimal_degrees(*parts[0], *parts[1], *parts[2]);
  // Column 145 holds the side of the meridian, with 2 for west: 3 degrees 30 minutes become -3.5.
  if (line[145] == '2') longitude = -longitude;
  where.longitude = static_cast<float>(longitude);
  where.latitude =
      static_cast<float>(legacy::ZEB::ZEB_location_record::DMS_to_decimal_degrees(*parts[3], *parts[4], *parts[5]));
  where.elevation = static_cast<float>(*parts[6]);
  where.station_ID = station;
  where.presence |= Geolocation::geocoordinate_present;
  // A copy, because the record is moved into the database further down while the coordinates are
  // still needed after that.
  const Geolocation geolocation = where;
  bool created = false;
  // The line's place is compared with the database's before it is taken.
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(station, created, &geolocation);
  if (!database) return false;
  // Ownership of the record passes to the database; location is empty from here on.
  database->take_location_record(std::move(location));
  generate_nimbrel_location(geolocation, station_file_name(station));
  return true;
}

// One line holds a whole month, one value of 7 characters for each day, and no checksum. All days
// are read before the database is asked for, so one bad value keeps the whole month out.
bool Hevrillon_ZEB_convertor::import_record_Pradmor_precipitation(std::string_view line) {
  const std::string station = station_of(line, 1);
  const std::optional<int> year = field(line, 12, 2);
  const std::optional<int> month = month_field(line, 14);
  // A character that is no digit gives a number outside 0 to 9, which the test below refuses.
  const int decimals = line[11] - '0';
  if (!year || *year < 0 || !month || decimals < 0 || decimals > 9) {
    line_problem("the year, month or decimals of the header are not readable");
    return false;
  }
  const auto full_year = static_cast<std::int16_t>(*year + 1900);
  const std::uint8_t days = ::ORVEX::date_days_in_month(full_year, static_cast<std::uint8_t>(*month));
  // The format test allowed any length from 28 to 31 days; here it must fit this very month. April
  // needs 16 + 7 * 30 = 226 characters.
  if (line.size() != 16 + 7 * std::size_t(days)) {
    line_problem("a line of " + std::to_string(line.size()) + " characters for " + std::to_string(days) + " days (" +
                 std::to_string(16 + 7 * days) + " expected)");
    return false;
  }
  float values[31] = {};
  double divisor = 1;
  // With one decimal the divisor is 10, so a field of 125 becomes 12.5. The values are scaled
  // here, which is why they are stored in millimetres and not in tenths.
  for (int i = 0; i < decimals; ++i) divisor *= 10;
  for (std::size_t d = 0; d < days; ++d) {
    // No blank flag is passed, so an empty day counts as unreadable and the line is refused,
    // unlike in the ten-day records.
    const std::optional<int> value = field(line, 16 + 7 * d, 7);
    if (!value) {
      line_problem("the value of day " + std::to_string(d + 1) + " is no number");
      return false;
    }
    values[d] = static_cast<float>(*value / divisor);
  }
  bool created = false;
  legacy::ZEB::ZEB_indexed_database *database = get_station_ZEB_file(station, created);
  if (!database) return false;
  const auto &layout = creators[legacy::Common_weather_creators::precipitation];
  for (std::size_t d = 0; d < days; ++d) {
    // d counts from 0 and days of the month from 1.
    const std::optional<double> date = date_of(full_year, static_cast<std::uint8_t>(*month), static_cast<int>(d + 1));
    if (!date) continue;
    std::uint8_t quality = legacy::ZEB::ZEB_measured;
    bool record_created = false;
    const legacy::ZEB::ZEB_time_query_single_date query(*date, ::ZEB::UT_day, ::ZEB::Time_query::at);
    database->set_value(values[d], query, millimetres, quality, layout, record_created, false);
    ++values_stored;
  }
  return true;
}

// Refuses every export with an explanation and returns -1, the same failure value that import()
// uses.
int Hevrillon_ZEB_convertor::export_() {
  errors << "error: " << response_filename << ": the command \"" << parameters.operation << "\" is no import"
         << std::endl;
  errors << "This convertor does not export from ZEB databases to the institute's or the river-basin formats."
         << std::endl;
  errors << "Choose another export format for the data of this database." << std::endl;
  press_return_before_exit = true;
  return -1;
}

// Returns 0 when at least one value was imported and finish() succeeded, otherwise 1.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  ORVEX::Argument_vector arguments("Hevrillon", words);
  // Help and option words are answered before a convertor is built, and the answer is the exit
  // code.
  if (const auto answered = ::ZEB::answer_help_or_option_word(arguments.argc(), arguments.argv(), out, errors))
    return *answered;
  Hevrillon_ZEB_convertor convertor(arguments.argc(), arguments.argv(), out, errors);
  const int result = convertor.convert();
  // Both tests are needed: the result alone does not tell an import from another command.
  const bool imported = result >= 0 && convertor.parameters.operation == "import";
  if (imported) out << "records imported: " << result << std::endl;
  if (imported && convertor.values_stored == 0)
    errors << "error: nothing was imported from " << convertor.parameters.target_filename << std::endl;
  // A run that imported nothing writes nothing.
  const bool kept = imported && convertor.values_stored > 0;
  // finish() has a statement of its own so that it runs after a failure too; inside the condition
  // below, kept being false would skip it.
  const bool finished = convertor.finish(kept);
  return kept && finished ? 0 : 1;
}

}  // namespace Hevrillon
