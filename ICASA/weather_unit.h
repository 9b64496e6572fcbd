#pragma once
// The WEATHER unit of an ICASA/DSSAT file: weather stations, each a group
// opened by a "*" line whose name begins with "WEATHER", holding a station
// line (site code, position, measurement heights), optionally a record
// period, and the table of daily weather records.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "ICASA/icasa_file.h"

namespace ICASA {

// The year of a two-digit year (0 to 99) of a DSSAT date. Without an offset,
// 69-99 are 1969-1999 and 00-68 are 2000-2068 (the POSIX %y pivot); a
// non-zero offset is the century the user chose and is added instead.
inline int year_of_two_digits(int two_digit_year, int offset = 0) {
  if (offset != 0) return two_digit_year + offset;
  return two_digit_year < 69 ? 2000 + two_digit_year : 1900 + two_digit_year;
}

class Weather_unit : public Data_unit {
public:
  Weather_unit(std::string_view ID, std::string_view description) : Data_unit("WEATHER", ID, description) {}
  // A name whose first seven characters are "WEATHER" (any case) opens a
  // station group; any other a generic one.
  Data_group *provide_group(std::string_view name, std::string_view ID, std::string_view description) override;

  class Group;
  std::deque<std::unique_ptr<Group>> station_groups;
};

class Weather_unit::Group : public Data_group {
public:
  Group(std::string_view ID, std::string_view description) : Data_group("WEATHER", ID, description) {}
  std::unique_ptr<Data_cluster_scalar> provide_cluster(std::string_view header) override;

  struct Geolocation_info {
    std::string station_ID;  // INSI
    // None where the station line does not give the number: no such column,
    // a missing-value marker, no number, or one beyond float range.
    std::optional<float> latitude, longitude, elevation;
    // The station line has a latitude, longitude or elevation column.
    bool position_written = false;
    float annual_average_temperature = 0, temperature_amplitude = 0;
    float temperature_height = 0, wind_height = 0, reference_height = 0;
  };
  struct Record_period {
    std::int16_t begin_year = 0, begin_day = 0, end_year = 0, end_day = 0;
  };
  // The daily elements, in the order the importer stores them.
  enum Element : std::size_t {
    solar_radiation,
    max_temperature,
    min_temperature,
    precipitation,
    wind_speed,
    dew_point,
    relative_humidity,
    vapor_pressure,
    element_count
  };
  // One daily record, in the numbers and units written in the file.
  struct Daily_weather {
    std::int16_t date_year = 0;      // the record's date
    std::int16_t date_day = 0;       // its day of year
    std::int32_t raw_date = 0;       // the DATE column as written
    std::int16_t year = 0, day = 0;  // the WEYR and WEDAY columns
    std::array<float, element_count> elements{};
    // The elements whose column the line gave a value text, and those whose
    // text was a missing-value marker.
    std::uint32_t given = 0, missing = 0;
    // Year x 1000 + day of year.
    double date_number() const { return date_year * 1000.0 + date_day; }
  };
  class Geolocation_info_cluster;
  class Record_period_cluster;
  class Daily_weather_cluster;

  Geolocation_info geolocation_info;
  Record_period record_period;
  std::deque<Daily_weather> daily_records;
};

}  // namespace ICASA
