/*
 * Imports a weather station's daily export into one ZEB database: five preamble lines, a header
 * line, then the data lines. import() checks source and target, reads the preamble, builds one
 * column for each header and hands the stream to the base class. For each data line the fields go
 * into the shared record, and accept_line judges the line by its date. The order matters: the
 * columns must stand before the first data line, and the station's ID and name are known only
 * after the last one, when the database may be admitted and finished.
 */
#include "programs/Hobrenna/engine/hobrenna_convertor.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "convert/stations/geocoordinate_text.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "zeb/library/geolocation_record.h"

namespace {

using Column = ZEB::Column_elements::Column;
using Element = ZEB::Column_elements::Element;
using Layout = Common_weather_creators::Layout;

// A header that the table does not hold: its fields are taken and dropped.
class Ignored_column : public Column {
public:
  using Column::Column;
};

// A letter of a month's name without case, at its place in the name's key.
std::uint32_t month_key_of(char c, std::size_t place) {
  // The cast to unsigned char comes before the widening, or a character above 127 could be
  // negative and fill the other places with ones. "Jan" gives 0x6a, 0x6100 and 0x6e0000, together
  // 0x6e616a.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(ORVEX::ascii::to_lower(c))) << (8 * place);
}

}  // namespace

// Turns day-month-year text into a date number, or none. The fixed form takes a quick path by
// position; other text is trimmed and split at its dashes. Both paths share the checks of the
// month and of the day's range.
std::optional<std::int32_t> read_export_date(std::string_view text) {
  int day = 0, year = 0;
  std::string_view month_text;
  // One comparison covers both bounds: a character below '0' wraps to a large value, a space for
  // example to 240.
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  // The usual form ("05-Jan-2010" or "5-Jan-2010") is read as it stands; any other the general way.
  const std::size_t day_length = text.size() - 9;
  if ((text.size() == 11 || text.size() == 10) && text[day_length] == '-' && text[day_length + 4] == '-' &&
      digit(text[0]) && digit(text[day_length - 1]) && digit(text[day_length + 5]) && digit(text[day_length + 6]) &&
      digit(text[day_length + 7]) && digit(text[day_length + 8])) {
    // With two digits "05" gives 0 * 10 + 5. The condition above checked each character used here
    // and for the year, so no conversion can fail.
    day = day_length == 2 ? (text[0] - '0') * 10 + (text[1] - '0') : text[0] - '0';
    month_text = std::string_view(text.data() + day_length + 1, 3);
    const char *const digits = text.data() + day_length + 5;
    year = ((digits[0] - '0') * 10 + (digits[1] - '0')) * 100 + (digits[2] - '0') * 10 + (digits[3] - '0');
  } else {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    const std::size_t first = text.find('-');
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    // One dash or none means there is no date to split.
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view day_text = text.substr(0, first);
    month_text = text.substr(first + 1, second - first - 1);
    const std::string_view year_text = text.substr(second + 1);
    // Two-digit years are refused rather than given a century.
    if (day_text.empty() || day_text.size() > 2 || year_text.size() != 4) return std::nullopt;
    // The number has to use up the whole text: for "1x" the conversion stops at the x and the date
    // is refused.
    if (std::from_chars(day_text.data(), day_text.data() + day_text.size(), day).ptr !=
        day_text.data() + day_text.size())
      return std::nullopt;
    if (std::from_chars(year_text.data(), year_text.data() + 4, year).ptr != year_text.data() + 4) return std::nullopt;
  }
  // Needed before the three letters are indexed below; it also refuses a month written out, such
  // as "January".
  if (month_text.size() != 3) return std::nullopt;
  // The months' abbreviations without case, and the days before each month of a common year.
  static const struct Months {
    // Each name's three letters as a key.
    std::array<std::uint32_t, 13> names{};
    std::array<int, 13> days_before{};
    // Built once, at the first call. The sums run over a common year: days_before[2] is 31 and
    // days_before[3] is 31 + 28 = 59.
    Months() {
      for (std::size_t m = 1; m <= 12; ++m) {
        const std::string_view abbreviation = ORVEX::date_month_abbreviations[m];
        for (std::size_t i = 0; i < 3; ++i)
          names[m] |= month_key_of(i < abbreviation.size() ? abbreviation[i] : '\0', i);
        if (m > 1)
          days_before[m] = days_before[m - 1] + ORVEX::date_days_in_month(2001, static_cast<std::uint8_t>(m - 1));
      }
    }
  } months;
  // Packing the name into one number makes the search below a comparison of integers, with the
  // case already folded.
  const std::uint32_t folded =
      month_key_of(month_text[0], 0) | month_key_of(month_text[1], 1) | month_key_of(month_text[2], 2);
  int month = 0;
  for (int m = 1; m <= 12 && month == 0; ++m)
    if (months.names[static_cast<std::size_t>(m)] == folded) month = m;
  const auto year16 = static_cast<std::int16_t>(year);
  // The month is tested first, so the length of a month 0 is never asked for. A day such as 30
  // February is refused here for both paths.
  if (month == 0 || day < 1 || day > ORVEX::date_days_in_month(year16, static_cast<std::uint8_t>(month)))
    return std::nullopt;
  // The table knows no leap day, so it is added from March on: 1 March 2000 is 1 + 59 + 1 = 61,
  // while 1 March 1999 is 60.
  const bool leap_day_before = month > 2 && ORVEX::date_days_in_month(year16, 2) == 29;
  const int day_of_year = day + months.days_before[static_cast<std::size_t>(month)] + (leap_day_before ? 1 : 0);
  return ORVEX::date_number_of(year16, static_cast<std::uint16_t>(day_of_year));
}

Hobrenna_Convertor::Hobrenna_Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : ZEB::Convertor(argc, argv, out, errors) {}

bool Hobrenna_Convertor::split_key_value(const std::string &line, std::string &key, std::string &value) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  key = line.substr(0, colon);
  // The character after the colon is skipped with it, so "Latitude: 40.5" gives "40.5". A line
  // ending at its colon gives an empty value instead of a substr beyond the end.
  value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
  return true;
}

// Takes exactly five lines, used or not, so that the stream stands at the header line afterwards.
// Lines beyond the end of a short file count as empty.
void Hobrenna_Convertor::read_preamble(std::istream &stream) {
  std::string lines[5];
  for (std::string &line : lines) {
    if (!std::getline(stream, line)) line.clear();
    ORVEX::remove_line_end(line);
  }
  std::string key, value;
  // A line without a colon is passed over in silence; a value that is there but cannot be read is
  // named with its line number. In both cases that coordinate of the header stays unset.
  const auto coordinate = [&](const std::string &line, int number, const char *what) -> std::optional<double> {
    value.clear();
    if (!split_key_value(line, key, value)) return std::nullopt;
    const std::optional<double> degrees = ZEB::read_coordinate_text(value);
    if (!degrees)
      errors << "preamble line " << number << ": the " << what << " \"" << value << "\" is not readable" << std::endl;
    return degrees;
  };
  if (const std::optional<double> latitude = coordinate(lines[1], 2, "latitude"))
    header.geocoordinate.set_latitude_dec_deg(*latitude);
  if (const std::optional<double> longitude = coordinate(lines[2], 3, "longitude"))
    header.geocoordinate.set_longitude_dec_deg(*longitude);
  // strtof takes the leading number and ignores what follows, so "667 m" gives 667.
  if (split_key_value(lines[3], key, value))
    header.geocoordinate.set_elevation_meter(std::strtof(value.c_str(), nullptr));
}

// Appends one column for each header text, in order, unknown and empty ones included: fields are
// matched to columns by position, and leaving one out would shift all those after it.
bool Hobrenna_Convertor::identify_columns(const std::vector<std::string> &header_texts) {
  record.precipitation.clear();
  record.wind_speed.clear();
  text_columns.clear();
  out << "Identifying columns/elements:" << std::endl;
  const Common_weather_creators &creators = ZEB::measured_weather_creators();
  // Ties a header to the field of the record that it fills and to the layout its values are stored
  // with. The entries are references into record, so a value read for a column lands there
  // directly.
  const struct {
    const char *header;
    VD::Parameter_float64 &element;
    const ZEB::Data_record_creation_layout &layout;
  } elements[] = {
      {"FAO", record.ET_reference, creators[Common_weather_creators::ref_ET_penman_monteith]},
      {"RAIN", record.precipitation, creators[Common_weather_creators::precipitation]},
      {"RHMAX", record.relative_humidity_max, creators[Common_weather_creators::max_relative_humidity]},
      {"RHMEAN", record.relative_humidity_mean, creators[Common_weather_creators::avg_relative_humidity]},
      {"RHMIN", record.relative_humidity_min, creators[Common_weather_creators::min_relative_humidity]},
      {"SRAD", record.solar_radiation, ZEB::solar_radiation_average_layout()},
      {"TMX", record.air_temperature_max, creators[Common_weather_creators::max_air_temperature]},
      {"TMEAN", record.air_temperature_avg, creators[Common_weather_creators::avg_air_temperature]},
      {"TMN", record.air_temperature_min, creators[Common_weather_creators::min_air_temperature]},
      {"WND", record.wind_speed, creators[Common_weather_creators::wind_speed]},
  };
  for (const std::string &text : header_texts) {
    out << text << std::endl;
    if (text == "ID" || text == "STATION_NUM" || text == "DATE") {
      // A pointer to member names the string of the record that this column fills, so
      // take_text_field needs no comparison of names for each line.
      std::string Record::*const filled = text == "ID"            ? &Record::ID
                                          : text == "STATION_NUM" ? &Record::STATION_NUM
                                                                  : &Record::date_text;
      // The address of the appended column is kept as its identity; text_columns is cleared above
      // together with the old entries.
      text_columns.push_back({&columns.append(std::make_unique<Column>(text)), filled});
      continue;
    }
    bool known = false;
    for (const auto &element : elements) {
      // The comparison is exact: "rain" is not "RAIN" and becomes an ignored column.
      if (text != element.header) continue;
      columns.append(std::make_unique<Element>(text, element.layout, element.element));
      known = true;
      break;
    }
    if (known) continue;
    // An empty header, as after a trailing delimiter, gets its column without a message.
    if (!text.empty() && text.front() != '\r')
      errors << "Ignoring element (not currently used by VD Suite applications: " << text << std::endl;
    columns.append(std::make_unique<Ignored_column>(text));
  }
  return true;
}

bool Hobrenna_Convertor::import_data_line(const std::string &line) {
  // Cleared for each line, or a line without a date field would be stored under the date of the
  // line before. ID and STATION_NUM are left alone, since import() reads them after the last line.
  record.date.reset();
  record.date_text.clear();
  return ZEB::Convertor::import_data_line(line);
}

bool Hobrenna_Convertor::import_element_value(Column &column, const std::string &field) {
  // Measured columns go to the base class. Text and ignored columns report success here even for a
  // bad date, which accept_line then refuses with the whole line.
  if (column.as_element()) return ZEB::Convertor::import_element_value(column, field);
  take_text_field(column, field);
  return true;
}

void Hobrenna_Convertor::take_text_field(const Column &column, const std::string &field) {
  // Ignored columns are none of the text columns.
  for (const Text_column &text_column : text_columns) {
    if (text_column.column != &column) continue;
    record.*text_column.text = field;
    // The text is kept beside the parsed date so that accept_line can quote it when it is no date.
    if (text_column.text == &Record::date_text) record.date = read_export_date(field);
    return;
  }
}

// Tells a line with no date text from one whose text could not be read; reason is set only when
// the line is refused.
bool Hobrenna_Convertor::accept_line(std::string &reason) {
  if (record.date) return true;
  reason = record.date_text.empty() ? std::string("no DATE") : "the DATE \"" + record.date_text + "\" is not a date";
  return false;
}

std::unique_ptr<Weather_validator> Hobrenna_Convertor::provide_weather_validator() const {
  return std::make_unique<Weather_validator>(Weather_validator::newer_profile());
}

// Returns the number of data lines, or -1 after naming what went wrong.
int Hobrenna_Convertor::import() {
  std::ifstream stream;
  if (!open_source(stream, "export file")) return -1;
  const std::string &database_file = response.ZEB_filename;
  if (database_file.empty()) {
    errors << "No ZEB database is named (ZEB_filename)" << std::endl;
    return -1;
  }
  // Asked before the source is read, so a target that cannot be written is reported at once and
  // not after a long import.
  if (const std::optional<std::string> reason = platform::os::probe_output(database_file)) {
    errors << "Cannot write the ZEB database \"" << database_file << "\": " << *reason << std::endl;
    return -1;
  }
  read_preamble(stream);

  std::string header_line;
  if (!std::getline(stream, header_line)) header_line.clear();
  ORVEX::remove_line_end(header_line);
  // One comma in the header line decides for the whole file, and it is settled before that line is
  // split.
  comma_delimited = header_line.find(',') != std::string::npos;
  identify_columns(split_fields(header_line));

  // Locked for the whole import: another run into the database waits. The
  // station is known from the data lines: admitted before it is put in place.
  auto station = std::make_unique<ZEB::Station_database>(
      std::string(), database_file, ZEB::Station_written::at_first_record(), run_inputs(), &errors);
  if (const std::optional<std::string> &fault = station->fault()) {
    // A file that is already there could not be read; one that is not there could not be made.
    errors << "Cannot " << (platform::os::exists(platform::os::native_path(database_file)) ? "read" : "write")
           << " the ZEB database \"" << database_file << "\": " << *fault << std::endl;
    return -1;
  }
  // The reference stays good after the move below: only the owning pointer changes hands, while
  // the object stays where it is.
  ZEB::Station_database &database = *station;
  station_databases.push_back(std::move(station));
  target_database = &database.database();
  line_number = 6;
  const int count = import_data_lines(stream);
  out << "Writing ZEB files:" << std::endl;
  Geolocation location;
  location.set_geocoordinate(header.geocoordinate);
  // Without a usable latitude and longitude the location must not claim to have a position.
  if (!header.geocoordinate.is_valid()) location.presence &= ~Geolocation::geocoordinate_present;
  location.station_ID = record.ID;
  location.station_name = record.STATION_NUM;
  while (!location.station_name.empty() && location.station_name.back() == ' ') location.station_name.pop_back();
  if (!location.station_ID.empty()) location.presence |= Geolocation::station_ID_present;
  if (!location.station_name.empty()) location.presence |= Geolocation::station_name_present;
  // Another station's database is left byte for byte as it was (the
  // framework names both stations).
  if (!database.admit(location)) {
    // The pointer leads into a database owned by station_databases, so it is dropped on this way
    // out as well as on the normal one.
    target_database = nullptr;
    return -1;
  }
  // Only after the station was admitted, so that another station's database does not receive this
  // location.
  target_database->take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  target_database = nullptr;
  // A run that stored nothing leaves no database it made (the framework discards it).
  if (values_stored == 0) return count;
  if (!database.finish()) {
    errors << "Cannot write the ZEB database \"" << database_file << "\": " << database.fault().value_or("")
           << std::endl;
    return -1;
  }
  out << count << " data lines imported into " << database_file;
  if (lines_skipped) out << ", " << lines_skipped << " lines skipped";
  if (fields_unreadable) out << ", " << fields_unreadable << " fields unreadable";
  out << std::endl;
  return count;
}

int Hobrenna_Convertor::export_() {
  errors << "Export for ZEB -> Hobrenna is not currently implemented. At this time there are no known programs that "
            "read this format."
         << std::endl;
  pause = true;
  return 0;
}

// The argument vector is declared before the convertor, so it outlives it and the pointers from
// argv() stay valid throughout the run.
int Hobrenna::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::Argument_vector arguments("Hobrenna", words);
  Hobrenna_Convertor convertor(arguments.argc(), arguments.argv(), out, err);
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
