#pragma once
// netCDF files whose data variable lies on a regular latitude/longitude
// grid, answered by geographic position (File_georeferenced), and daily time
// series of such grids answered by position and date
// (File_georeferenced_time_series). Values are unpacked with the variable's
// scale_factor and add_offset; its _FillValue and missing_value (or the
// format's default fill) and values the file does not hold are missing.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "netCDF/file.h"
#include "orvex/chronometry/date_unconventional.h"
#include "orvex/quality/quality.h"
#include "orvex/units/units_clad.h"

namespace netCDF {

// Quality code of a missing value.
constexpr int32_t quality_missing = 130;

class File_georeferenced : public File {
public:
  // units: what the data variable's values are in (not read from the file).
  // Empty coordinate names stand for "lat" and "lon".
  File_georeferenced(const std::string &file_name, int32_t open_mode, ORVEX::Units_code units,
                     const std::string &data_variable, const std::string &latitude_name,
                     const std::string &longitude_name, bool verbose, std::ostream &errors);
  ~File_georeferenced() override;

  // The position of the value nearest to value; ties keep the lower index,
  // an empty array gives 0.
  static std::size_t find_nearest_index(const std::vector<float> &array, float value);

  // The unpacked value at grid indices and time index, converted from the
  // grid's units to the requested ones; 0 with quality 130 when missing,
  // quality 0 otherwise.
  double get_value_at_index(std::size_t latitude_index, std::size_t longitude_index, uint32_t time_index,
                            ORVEX::Units_code requested_units, ORVEX::Quality &quality);

  ORVEX::Units_code units;
  std::string data_variable_name;
  std::string latitude_name;
  std::string longitude_name;
  std::vector<float> latitudes;
  std::vector<float> longitudes;  // above 180 held less 360
  float fill_value = -32767.0f;
  float missing_value = NAN;  // none until the variable declares one
  float scale_factor = 1.0f;
  float add_offset = 0.0f;

protected:
  std::vector<float> read_coordinate(const std::string &name, bool wrap_longitudes);
  // A raw value unpacked and converted as get_value_at_index does.
  double unpacked(const std::optional<double> &raw, ORVEX::Units_code requested_units, ORVEX::Quality &quality) const;
  std::unique_ptr<Accessor> value_accessor;
};

// The units of a CF time coordinate, "<unit> since <origin>": the unit days,
// hours, minutes or seconds (as CF spells them), the origin a date with an
// optional time of day, in UTC.
struct Time_units {
  int64_t seconds_per_unit = 86400;
  int32_t year = 0;
  int32_t month = 1;
  int32_t day = 1;
  double origin_seconds = 0;  // the origin's time of day
  // None for a text of other units, or of an origin that is no date.
  static std::optional<Time_units> of(std::string_view text);
  // The day, counted from the origin's date, on which a time value falls;
  // none for a value that is not finite or beyond 1e8 days.
  std::optional<int64_t> day_of(double time_value) const;
};

class File_georeferenced_time_series : public File_georeferenced {
public:
  // The time variable's units are read as Time_units; without units its
  // values count days from time_origin (YYYYDDD), hours when time_step is
  // 0x1800 (0x1900: day). Each value is answered on the day its time gives.
  File_georeferenced_time_series(const std::string &file_name, int32_t open_mode, ORVEX::Units_code units,
                                 const std::string &data_variable, const std::string &latitude_name,
                                 const std::string &longitude_name, int32_t time_origin, uint32_t time_step,
                                 bool verbose, std::ostream &errors);
  ~File_georeferenced_time_series() override;

  // The value of the grid cell nearest to the position on the date, in the
  // requested units: the value of the day the calendar names as the date. A
  // date before first_date is read 10957 days (30 years) later, as many
  // times as needed; a date after last_date, and one the calendar lacks (29
  // February of a calendar without leap days), is missing.
  double get_value_at(float latitude, float longitude, const ORVEX::Date_const &date, ORVEX::Units_code requested_units,
                      ORVEX::Quality &quality);

  int32_t calendar = ORVEX::Date_unconventional::calendar_gregorian;  // without a calendar attribute
  // The time variable's units text when Time_units does not read it (or its
  // origin is no date of the calendar): no value is then dated.
  std::string unread_time_units;
  ORVEX::Date_unconventional first_date;
  ORVEX::Date_unconventional last_date;

  // Days from year 0 of the date in the calendar (a day the calendar lacks
  // counts as the one after it: ask has_day first).
  static int64_t day_number(int32_t year, int32_t month, int32_t day, int32_t calendar);
  // The year, month and day of a day number in the calendar.
  static void date_of_day_number(int64_t number, int32_t calendar, int32_t &year, int32_t &month, int32_t &day);
  // Whether the calendar has the date (29 February of a calendar without
  // leap days, the 31st of a 360-day calendar have none).
  static bool has_day(int32_t year, int32_t month, int32_t day, int32_t calendar);
  // The Gregorian date (YYYYDDD) that a time value of the units (Time_units)
  // gives in the calendar (a CF calendar name, empty for the
  // standard one): the date the calendar names, none when the units are no
  // such text or when the Gregorian calendar has no such date (30 February
  // of a 360-day calendar).
  static std::optional<int32_t> gregorian_date_of(double time_value, const std::string &units,
                                                  const std::string &calendar_name);

private:
  // The day number asked for by the date (a date before the first day
  // carried on by thirty years).
  // day_not_in_calendar when the calendar lacks the date.
  int64_t asked_day(const ORVEX::Date_const &date);
  static constexpr int64_t day_not_in_calendar = INT64_MIN + 1;

  int64_t origin_day = 0;  // day number of time value 0
  int64_t first_day = 0;   // day number of time index 0
  int64_t last_day = 0;
  // The days of an axis that does not step one day at a time from its
  // first, by day number, each with its time index.
  bool has_axis_days = false;
  std::vector<std::pair<int64_t, uint32_t>> axis_days;
  bool has_cache = false;
  float cached_latitude = 0.0f;
  float cached_longitude = 0.0f;
  std::size_t cached_latitude_index = 0;
  std::size_t cached_longitude_index = 0;
  // The raw values of one grid cell at a block of time indices, read at
  // once (a variable over time, latitude and longitude).
  static constexpr uint32_t cell_block = 4096;
  std::vector<std::optional<double>> cell_series;
  bool has_cell_series = false;
  uint32_t cell_first = 0;  // the time index of the block's first value
  std::size_t cell_latitude_index = 0;
  std::size_t cell_longitude_index = 0;
  // asked_day of the days of one year, by day of year, each worked out when
  // first asked: every point asks for the same days.
  static constexpr int64_t day_not_worked_out = INT64_MIN;
  bool has_year_days = false;
  int32_t year_of_days = 0;  // the date's YYYYDDD divided by 1000
  std::array<int64_t, 367> year_days{};
};

}  // namespace netCDF
