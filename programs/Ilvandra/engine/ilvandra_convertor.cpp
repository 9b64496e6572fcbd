/*
 * Reads a printed monthly station report page by page and stores each day's values in the database
 * of the page's station. import() goes through the stream once: it looks for a page start,
 * read_page takes the header and selects the station, read_day_rows cuts the values out of fixed
 * character positions, and store grades and writes them. No line is ever put back, so the number
 * of lines each step consumes matters to the next. read_page must set current_database and
 * current_validator before any day row is read, since store works on them.
 */
#include "programs/Ilvandra/engine/ilvandra_convertor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "zeb/library/geolocation_record.h"

namespace {

using Layout = Common_weather_creators::Layout;
constexpr std::int32_t quality_missing = 130;
// A knot is 1852 metres in 3600 seconds, so 10 knots are 5.144 metres per second.
constexpr float knots_to_metres_per_second = 0.5144444444f;

// A line may end before a column begins; substr would throw there, so an empty field is given
// instead. The result points into the line and is void once the next line is read into it.
std::string_view field_at(std::string_view line, std::size_t offset, std::size_t width = std::string_view::npos) {
  return offset >= line.size() ? std::string_view() : line.substr(offset, width);
}

// As atof: leading blanks, the longest number, 0 without one.
float number_at(std::string_view line, std::size_t offset, std::size_t width = std::string_view::npos) {
  // strtof needs a terminated string and would otherwise read on past the width of the field.
  const std::string text(field_at(line, offset, width));
  return std::strtof(text.c_str(), nullptr);
}

// The number a day's field holds (the whole field); none for a blank field
// or any other text.
std::optional<float> value_at(std::string_view line, std::size_t offset, std::size_t width, float scale = 1) {
  const std::optional<double> number = ORVEX::number_in_field(field_at(line, offset, width));
  if (!number) return std::nullopt;
  return static_cast<float>(*number) * scale;
}

bool starred(std::string_view line, std::size_t offset, std::size_t width) {
  return field_at(line, offset, width).find('*') != std::string_view::npos;
}

constexpr const char *month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// The kind is the title's place in the list plus one, and read_page and read_day_rows rely on
// these numbers, so the order must stay. Titles are found anywhere in the text but must match to
// the letter, double blanks included. An unknown title gives 0.
std::uint8_t report_section_kind(std::string_view title) {
  static constexpr const char *titles[] = {"HOURLY DDFF IN KNOT",
                                           "HOURLY DRY BULB AND WET BULB TEMPERATURE",
                                           "HOURLY  RELATIVE HUMIDITY AND DAILY PRECIPITATION",
                                           "DAILY SOIL-TEMP., RADIATION (JULE), SUNSHINE & EVAPORATION",
                                           "HOURLY PRESSURE QFE AND QFF IN MILLIBAR",
                                           "HOURLY AMOUNT OF CLOUD(N) ,  PRESENT WEATHER(WW) ,  VV"};
  for (std::uint8_t i = 0; i < 6; ++i)
    if (title.find(titles[i]) != std::string_view::npos) return static_cast<std::uint8_t>(i + 1);
  return 0;
}

Ilvandra_convertor::Ilvandra_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : ZEB_convertor(argc, argv, out, errors) {}

bool Ilvandra_convertor::read_line(std::istream &stream, std::string &line) {
  if (!std::getline(stream, line)) return false;
  ORVEX::remove_line_end(line);
  // The count serves the messages about pages, so lines have to be read through this method.
  ++line_number;
  return true;
}

// A page begins at a line whose first character is "1", the line printer's sign for a new page.
// That line is consumed, and read_header goes on with the one after it. The flag remains false
// when the stream ends first.
bool Ilvandra_convertor::skip_to_page_start(std::istream &stream) {
  at_page_start = false;
  std::string line;
  while (read_line(stream, line))
    if (!line.empty() && line.front() == '1') return at_page_start = true;
  return false;
}

// Expects the stream just after the page's first line. It takes a line it ignores, the identifier,
// latitude, longitude and elevation, one line each, and then the words of the date. False means
// that the page ended early or has no usable month and year.
bool Ilvandra_convertor::read_header(std::istream &stream, Page_header &header) {
  std::string line;
  // The result need not be tested: once this read fails, the next one fails too.
  read_line(stream, line);
  if (!read_line(stream, line)) return false;
  header.identifier = std::string(field_at(line, 9));
  const auto coordinate = [&](char negative_hemisphere) {
    read_line(stream, line);
    float degrees = number_at(line, 10);
    const float minutes = number_at(line, 14);
    if (line.size() > 20 && line[20] == negative_hemisphere) degrees = -degrees;
    const float magnitude = std::abs(degrees) + minutes / 60.0f;
    return degrees < 0 ? -magnitude : magnitude;
  };
  // Each call reads one further line, so latitude has to be taken before longitude.
  header.latitude = coordinate('S');
  header.longitude = coordinate('W');
  read_line(stream, line);
  header.elevation = number_at(line, 11);
  // A word, the month name, a word and the year, across line ends.
  std::string tokens[4];
  std::string rest;
  // Words are taken from the rest of the current line, and a new line is read only when nothing
  // but blanks is left. After the fourth word the rest holds whatever follows the year on its
  // line, which becomes the section title; a year at the very end of a line therefore leaves an
  // empty title and kind 0.
  for (int i = 0; i < 4; ++i) {
    while (true) {
      std::size_t start = rest.find_first_not_of(" \t");
      if (start != std::string::npos) {
        const std::size_t end = rest.find_first_of(" \t", start);
        tokens[i] = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
        break;
      }
      if (!read_line(stream, rest)) return false;
    }
  }
  header.month_name = tokens[1];
  header.month = 0;
  // Only a full English month name matches, in any case; with no match the month stays 0 and the
  // page is refused below.
  for (std::uint8_t m = 0; m < 12; ++m)
    if (ORVEX::ascii::equal_ignoring_case(tokens[1], month_names[m])) header.month = static_cast<std::uint8_t>(m + 1);
  char *end = nullptr;
  const long year = std::strtol(tokens[3].c_str(), &end, 10);
  // A huge year may be cut by this cast, but the range test below uses the uncut number and
  // refuses the page before the year dates anything.
  header.year = static_cast<std::int16_t>(year);
  header.title = rest;
  header.kind = report_section_kind(rest);
  // The carriage return without a line feed lets each page overwrite the progress line of the one
  // before.
  out << header.identifier << '\t' << header.year << '\t' << header.month_name << '\t' << header.title << '\r'
      << std::flush;
  if (header.month == 0 || end == tokens[3].c_str() || *end != '\0' || year < 1 || year > 9999) {
    errors << "line " << line_number << ": the page of station \"" << header.identifier
           << "\" cannot be dated (month \"" << tokens[1] << "\", year \"" << tokens[3] << "\"); it is skipped"
           << std::endl;
    return false;
  }
  return true;
}

// Writes one value of one day. With neither a number nor a star nothing is written; a star without
// a number writes 0 graded as missing, so the day is marked and not left out.
void Ilvandra_convertor::store(std::int16_t year, std::uint16_t day_of_year, std::optional<float> read,
                               std::uint32_t units, const ZEB::Data_record_creation_layout &layout,
                               std::int32_t quality, bool star) {
  if (!read && !star) return;
  const float value = read.value_or(0);
  ORVEX::Quality_clad grade(quality);
  std::string explanation;
  if (current_validator)
    current_validator->screen(day_of_year, value, layout.variable_code, units, 0x1900, 191, 191, grade, explanation);
  // Must follow the screening, so that the missing code replaces whatever grade the validator
  // gave.
  if (star) grade.set_code(quality_missing);
  const ZEB::Time_query_single_date query(ORVEX::date_number_of(year, day_of_year), 0x1900, ZEB::Time_query::at);
  store_daily_value(*current_database, value, query, units, grade, layout);
}

// Needs a month from 1 to 12 from read_header. The rows must run from day 1 to the month's last
// day without a gap; at the first one that does not, the result is false, although the days before
// it have already been handed to store_daily_value.
bool Ilvandra_convertor::read_day_rows(std::istream &stream, const Page_header &header) {
  const Common_weather_creators &creators = ZEB::measured_weather_creators();
  std::string line;
  const auto skip = [&](int count) {
    for (int i = 0; i < count; ++i)
      if (!read_line(stream, line)) return false;
    return true;
  };
  // The number of lines printed below the last day, which differs with the section.
  int after = 0;
  switch (header.kind) {
    case 1:
      // In this section the column heading has no fixed distance from the title, so it is searched
      // for, and the lines to skip are counted from there.
      while (true) {
        if (!read_line(stream, line)) return false;
        if (line.find("HOUR ") != std::string::npos) break;
      }
      if (!skip(4)) return false;
      after = 2;
      break;
    case 2:
    case 3:
      if (!skip(6)) return false;
      after = 9;
      break;
    case 4:
      if (!skip(5)) return false;
      after = 6;
      break;
    default:
      return false;
  }
  const std::uint8_t days = ORVEX::date_days_in_month(header.year, header.month);
  std::uint16_t first_day = 0;
  // Adds up the days of the months before this one: for March 2000 that is 31 + 29 = 60, so the
  // 1st becomes day 61.
  for (std::uint8_t m = 1; m < header.month; ++m) first_day += ORVEX::date_days_in_month(header.year, m);
  for (std::uint8_t d = 1; d <= days; ++d) {
    // The row has to start with its own day number, after blanks at most. Text there reads as 0,
    // which no day equals, so a heading or a total in place of a day ends the page.
    if (!read_line(stream, line) || std::atol(line.c_str()) != d) return false;
    const auto day_of_year = static_cast<std::uint16_t>(first_day + d);
    switch (header.kind) {
      case 1:
        store(header.year, day_of_year, value_at(line, 92, 7, knots_to_metres_per_second), 0x16802000,
              creators[Layout::wind_speed], 0, starred(line, 92, 7));
        break;
      case 2:
        store(header.year, day_of_year, value_at(line, 112, 6), 0x0100, creators[Layout::min_air_temperature], 0,
              starred(line, 112, 6));
        store(header.year, day_of_year, value_at(line, 118, 6), 0x0100, creators[Layout::max_air_temperature], 0,
              starred(line, 118, 6));
        break;
      // Eight pairs of fields fill the row, twelve characters to a pair: dew point at 4 + 12k and
      // relative humidity at 10 + 12k, six characters each. The last humidity starts at 94 and
      // ends at 99, just before the daily average at 100.
      case 3: {
        // The starting extremes lie beyond any real reading, so the first hour that counts
        // replaces both. Dew points of 4.1, a starred hour and 2.0 give a minimum of 2.0 and a
        // maximum of 4.1.
        float dew_min = 99999, dew_max = -99999, rh_min = 99999, rh_max = -99999;
        bool dew_read = false, rh_read = false, dew_starred = false, rh_starred = false;
        for (std::size_t k = 0; k < 8; ++k) {
          const std::optional<float> dew = value_at(line, 4 + 12 * k, 6);
          dew_starred = dew_starred || starred(line, 4 + 12 * k, 6);
          if (dew && !starred(line, 4 + 12 * k, 6)) {
            dew_min = std::min(dew_min, *dew);
            dew_max = std::max(dew_max, *dew);
            dew_read = true;
          }
          const std::optional<float> rh = value_at(line, 10 + 12 * k, 6);
          rh_starred = rh_starred || starred(line, 10 + 12 * k, 6);
          if (rh && !starred(line, 10 + 12 * k, 6)) {
            rh_min = std::min(rh_min, *rh);
            rh_max = std::max(rh_max, *rh);
            rh_read = true;
          }
        }
        // Hours of blanks alone give no value; starred hours alone a missing one.
        const auto read_or_none = [](bool any, float value) {
          return any ? std::optional<float>(value) : std::nullopt;
        };
        store(header.year, day_of_year, read_or_none(dew_read || dew_starred, dew_min), 0x0100,
              creators[Layout::min_dew_point_temperature], 0, !dew_read);
        store(header.year, day_of_year, read_or_none(dew_read || dew_starred, dew_max), 0x0100,
              creators[Layout::max_dew_point_temperature], 0, !dew_read);
        // The average is the printed one, not worked out from the eight hours.
        store(header.year, day_of_year, value_at(line, 100, 6), 0x0100, creators[Layout::avg_dew_point_temperature], 0,
              starred(line, 100, 6));
        store(header.year, day_of_year, read_or_none(rh_read || rh_starred, rh_min), 3,
              creators[Layout::min_relative_humidity], 0, !rh_read);
        store(header.year, day_of_year, read_or_none(rh_read || rh_starred, rh_max), 3,
              creators[Layout::max_relative_humidity], 0, !rh_read);
        store(header.year, day_of_year, value_at(line, 124, 6), 0x2043, creators[Layout::precipitation], 0,
              starred(line, 124, 6));
        break;
      }
      case 4:
        // The printed number is in hundredths of the stored unit: 1850 becomes 18.5.
        store(header.year, day_of_year, value_at(line, 112, 6, 0.01f), 0x28804C06,
              ZEB::solar_radiation_average_layout(), 0, starred(line, 112, 6));
        break;
    }
  }
  // These lines are passed over because one that starts with "1" would be taken for a new page. A
  // report that ends before the count is reached is no failure, since the month is stored by now.
  skip(after);
  return true;
}

bool Ilvandra_convertor::read_page(std::istream &stream) {
  Page_header header;
  const bool dated = read_header(stream, header);
  // Cleared before any of the returns below, so that import() looks for the next page start
  // whatever became of this page. Left set, it would make import() read a header from the middle
  // of a page.
  at_page_start = false;
  if (!dated) return false;
  // Undated pages are not counted at all; pages refused further down count as read but not as
  // imported.
  ++pages_read;
  const std::string &filter = response.station_ID_filter;
  if (!(filter.empty() || filter == "all" || filter.find(header.identifier) != std::string::npos)) return false;
  // Kinds 5 and 6 have titles but no day rows that can be read. They are turned away here, before
  // a station's database is asked for.
  if (header.kind < 1 || header.kind > 4) return false;
  // The printed identifier may end in blanks; the database is named without them.
  std::string key = header.identifier;
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
  // The page's place is the station's, compared with the database's before
  // any value goes in.
  Geolocation location;
  location.set_latitude_dec_deg(header.latitude);
  location.set_longitude_dec_deg(header.longitude);
  location.set_elevation_meter(header.elevation);
  // The country is fixed for every page: 364 is the ISO 3166 number of Iran.
  location.country_code = 364;
  location.country = "Iran";
  location.station_name = key;
  location.presence |= Geolocation::geocoordinate_present | Geolocation::geopolitical_codes_present |
                       Geolocation::geopolitical_names_present | Geolocation::station_name_present;
  bool created = false;
  ZEB::Station_database *station = get_station_ZEB_file(key, created, nullptr, &location);
  if (!station) return false;
  // Both belong to this page's station and have to change together; store dereferences the
  // database without a test.
  current_validator = &station->provide_validator(Weather_validator::station_importers_profile());
  current_database = &station->database();
  if (!read_day_rows(stream, header)) return false;
  ++pages_imported;
  return true;
}

// Returns the number of pages imported, 0 when no page was usable, or -1 when the report cannot be
// opened or a database cannot be written.
int Ilvandra_convertor::import() {
  std::ifstream stream;
  if (!open_source(stream, "report file")) return -1;
  out << "Reading input file(s):" << std::endl;
  while (stream) {
    // At the end of the stream the search leaves the flag false, and the next line ends the loop.
    if (!at_page_start) skip_to_page_start(stream);
    if (!at_page_start) break;
    read_page(stream);
    // A page that is merely refused lets the loop go on; a database that cannot be written ends
    // the whole run, without the summary.
    if (database_unwritable) return -1;
  }
  // The leading line feed moves off the progress line that read_header keeps overwriting.
  out << "\nWriting ZEB files:\n"
      << "Month records read    :" << pages_read << "\n"
      << "Month records imported:" << pages_imported << std::endl;
  return pages_imported;
}

int Ilvandra::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  // Declared ahead of the convertor, so the arguments are destroyed after the object that was
  // given their argv.
  ORVEX::Argument_vector arguments("Ilvandra", words);
  Ilvandra_convertor convertor(arguments.argc(), arguments.argv(), out, err);
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
