#include "netCDF/file_georeferenced.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "orvex/units/units_convertor.h"

namespace netCDF {

namespace {

// The format's fill value of a type, used when a variable declares none.
float default_fill(int32_t type) {
  switch (type) {
    case type_byte:
      return -127.0f;
    case type_short:
      return -32767.0f;
    case type_int:
      return -2147483647.0f;
    case type_ubyte:
      return 255.0f;
    case type_ushort:
      return 65535.0f;
    case type_uint:
      return 4294967295.0f;
    case type_int64:
      return -9223372036854775806.0f;
    case type_uint64:
      return 18446744073709551614.0f;
    default:
      return 9.9692099683868690e+36f;
  }
}

}  // namespace

File_georeferenced::File_georeferenced(const std::string &file_name, int32_t open_mode, ORVEX::Units_code units_,
                                       const std::string &data_variable, const std::string &latitude_name_,
                                       const std::string &longitude_name_, bool verbose, std::ostream &errors_)
    : File(file_name, errors_),
      units(units_),
      data_variable_name(data_variable),
      latitude_name(latitude_name_.empty() ? "lat" : latitude_name_),
      longitude_name(longitude_name_.empty() ? "lon" : longitude_name_) {
  value_accessor = provide_accessor(data_variable_name);
  if (verbose) std::clog << "Indexing grid:" << file_name << std::endl;
  if (!is_readable()) return;
  latitudes = read_coordinate(latitude_name, false);
  longitudes = read_coordinate(longitude_name, true);
  if (open_mode != 1) return;
  if (const Variable *variable = find_variable(data_variable_name)) {
    fill_value = default_fill(variable->type);
    auto take = [&](const char *name, float &field) {
      if (const Attribute *attribute = variable->find_attribute(name))
        if (std::optional<double> value = attribute->first_value()) field = static_cast<float>(*value);
    };
    take("_FillValue", fill_value);
    take("missing_value", missing_value);
    take("scale_factor", scale_factor);
    take("add_offset", add_offset);
  }
}

File_georeferenced::~File_georeferenced() = default;

std::vector<float> File_georeferenced::read_coordinate(const std::string &name, bool wrap_longitudes) {
  std::vector<float> values;
  const Dimension *dimension = find_dimension(name);
  // Coordinates are the values of the dimension's variable, which the header
  // check keeps within the file; a dimension without one has none.
  if (!dimension || !find_variable(name)) return values;
  std::unique_ptr<Accessor> accessor = provide_accessor(name);
  values.reserve(dimension->length);
  for (uint32_t i = 0; i < dimension->length; ++i) {
    float value = static_cast<float>(accessor->get_float64(i));
    if (wrap_longitudes && value > 180.0f) value -= 360.0f;
    values.push_back(value);
  }
  return values;
}

std::size_t File_georeferenced::find_nearest_index(const std::vector<float> &array, float value) {
  if (array.empty()) return 0;
  float best = std::fabs(array[0] - value);
  std::size_t index = 0;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const float distance = std::fabs(array[i] - value);
    if (distance == 0.0f) return i;
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return index;
}

double File_georeferenced::get_value_at_index(std::size_t latitude_index, std::size_t longitude_index,
                                              uint32_t time_index, ORVEX::Units_code requested_units,
                                              ORVEX::Quality &quality) {
  return unpacked(value_accessor->get_value(static_cast<uint32_t>(longitude_index),
                                            static_cast<uint32_t>(latitude_index), time_index),
                  requested_units, quality);
}

double File_georeferenced::unpacked(const std::optional<double> &raw, ORVEX::Units_code requested_units,
                                    ORVEX::Quality &quality) const {
  const bool missing = !raw || std::isnan(*raw) || std::fabs(static_cast<double>(fill_value) - *raw) <= 0.0001 ||
                       std::fabs(static_cast<double>(missing_value) - *raw) <= 0.0001;
  quality.set_code(missing ? quality_missing : 0);
  if (missing) return 0.0;
  const float value = static_cast<float>(*raw) * scale_factor + add_offset;
  float result = value;
  if (requested_units != units) {
    if (requested_units == 0x2000 && units == 0x16802043)
      result = value * 86400.0f * 0.001f;
    else if (requested_units == 0x28804C06 && units == 0x28804C00)  // W/m2 to MJ/m2 a day
      result = value * 0.0864f;
    else
      ORVEX::units_convertor().convert(value, units, result, requested_units);
  }
  return static_cast<double>(result);
}

// ---------------------------------------------------------------------------

int64_t File_georeferenced_time_series::day_number(int32_t year, int32_t month, int32_t day, int32_t calendar) {
  static constexpr int cumulative_common[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr int cumulative_leap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  switch (calendar) {
    case ORVEX::Date_unconventional::calendar_365_day:
      return int64_t{year} * 365 + cumulative_common[month - 1] + day - 1;
    case ORVEX::Date_unconventional::calendar_366_day:
      return int64_t{year} * 366 + cumulative_leap[month - 1] + day - 1;
    case ORVEX::Date_unconventional::calendar_360_day:
      return int64_t{year} * 360 + (month - 1) * 30 + day - 1;
    case ORVEX::Date_unconventional::calendar_julian: {
      // Julian day count shifted to year 0.
      const int64_t a = (14 - month) / 12;
      const int64_t y = int64_t{year} + 4800 - a;
      const int64_t m = month + 12 * a - 3;
      return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
    }
    default: {
      // Proleptic Gregorian days from 0000-03-01 (civil day count).
      const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
      const int64_t era = (y >= 0 ? y : y - 399) / 400;
      const int64_t yoe = y - era * 400;
      const int64_t mp = (month + 9) % 12;
      const int64_t doy = (153 * mp + 2) / 5 + day - 1;
      const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
      return era * 146097 + doe;
    }
  }
}

void File_georeferenced_time_series::date_of_day_number(int64_t number, int32_t calendar, int32_t &year, int32_t &month,
                                                        int32_t &day) {
  auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  auto split = [&](int64_t n, int64_t year_length, const int *lengths) {
    const int64_t y = floor_div(n, year_length);
    int64_t rest = n - y * year_length;
    int m = 0;
    while (m < 11 && rest >= lengths[m]) rest -= lengths[m++];
    year = static_cast<int32_t>(y);
    month = m + 1;
    day = static_cast<int32_t>(rest) + 1;
  };
  static constexpr int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr int leap[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr int thirty[12] = {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
  switch (calendar) {
    case ORVEX::Date_unconventional::calendar_365_day:
      split(number, 365, common);
      return;
    case ORVEX::Date_unconventional::calendar_366_day:
      split(number, 366, leap);
      return;
    case ORVEX::Date_unconventional::calendar_360_day:
      split(number, 360, thirty);
      return;
    case ORVEX::Date_unconventional::calendar_julian: {
      const int64_t c = number + 32082;
      const int64_t d = (4 * c + 3) / 1461;
      const int64_t e = c - 1461 * d / 4;
      const int64_t m = (5 * e + 2) / 153;
      day = static_cast<int32_t>(e - (153 * m + 2) / 5 + 1);
      month = static_cast<int32_t>(m + 3 - 12 * (m / 10));
      year = static_cast<int32_t>(d - 4800 + m / 10);
      return;
    }
    default: {
      const int64_t era = floor_div(number, 146097);
      const int64_t doe = number - era * 146097;
      const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      const int64_t mp = (5 * doy + 2) / 153;
      day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
      month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
      year = static_cast<int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
      return;
    }
  }
}

bool File_georeferenced_time_series::has_day(int32_t year, int32_t month, int32_t day, int32_t calendar) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int length = lengths[month - 1];
  if (month == 2) {
    switch (calendar) {
      case ORVEX::Date_unconventional::calendar_365_day:
        break;
      case ORVEX::Date_unconventional::calendar_366_day:
        length = 29;
        break;
      case ORVEX::Date_unconventional::calendar_julian:
        if (year % 4 == 0) length = 29;
        break;
      default:
        if (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) length = 29;
        break;
    }
  }
  if (calendar == ORVEX::Date_unconventional::calendar_360_day) length = 30;
  return day <= length;
}

namespace {

// The origin of a "days since Y-M-D ..." units text.
bool origin_of_units(const std::string &units, int32_t &year, int32_t &month, int32_t &day) {
  const std::string lead = "days since ";
  if (units.compare(0, lead.size(), lead) != 0) return false;
  return std::sscanf(units.c_str() + lead.size(), "%d-%d-%d", &year, &month, &day) == 3 && month >= 1 && month <= 12 &&
         day >= 1 && day <= 31;
}

}  // namespace

std::optional<int32_t> File_georeferenced_time_series::gregorian_date_of(double time_value, const std::string &units,
                                                                         const std::string &calendar_name) {
  int32_t calendar = ORVEX::Date_unconventional::calendar_gregorian;
  if (!calendar_name.empty()) {
    const auto code = ORVEX::Date_unconventional::calendar_of(calendar_name);
    if (!code) return std::nullopt;
    calendar = *code;
  }
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  if (!std::isfinite(time_value) || std::fabs(time_value) > 1e8 || !origin_of_units(units, year, month, day) ||
      !has_day(year, month, day, calendar))
    return std::nullopt;
  const int64_t number = day_number(year, month, day, calendar) + static_cast<int64_t>(std::floor(time_value));
  date_of_day_number(number, calendar, year, month, day);
  if (!has_day(year, month, day, ORVEX::Date_unconventional::calendar_proleptic_gregorian) || year < 1 || year > 9999)
    return std::nullopt;
  const int64_t first = day_number(year, 1, 1, ORVEX::Date_unconventional::calendar_proleptic_gregorian);
  const int64_t of_year = day_number(year, month, day, ORVEX::Date_unconventional::calendar_proleptic_gregorian);
  return static_cast<int32_t>(int64_t{year} * 1000 + (of_year - first) + 1);
}

File_georeferenced_time_series::File_georeferenced_time_series(const std::string &file_name, int32_t open_mode,
                                                               ORVEX::Units_code units_,
                                                               const std::string &data_variable,
                                                               const std::string &latitude_name_,
                                                               const std::string &longitude_name_, int32_t time_origin,
                                                               uint32_t time_step, bool verbose, std::ostream &errors_)
    : File_georeferenced(file_name, open_mode, units_, data_variable, latitude_name_, longitude_name_, verbose,
                         errors_),
      first_date(ORVEX::Date_clad_32(time_origin), ORVEX::Date_unconventional::calendar_365_day),
      last_date(ORVEX::Date_clad_32(time_origin), ORVEX::Date_unconventional::calendar_365_day) {
  const Variable *time = find_variable("time");
  std::string time_name = "time";
  if (!time) {
    time = find_variable("day");
    time_name = "day";
  }
  int32_t origin_year = time_origin / 1000;
  int32_t origin_month = 1;
  int32_t origin_day_of_month = 1;
  {
    // The origin given as YYYYDDD, as a Gregorian year, month and day.
    int16_t y = 0;
    uint8_t m = 0;
    uint8_t d = 0;
    first_date.gregorian(y, m, d);
    origin_year = y;
    origin_month = m;
    origin_day_of_month = d;
  }
  if (time) {
    if (const Attribute *attribute = time->find_attribute("calendar"))
      if (auto code = ORVEX::Date_unconventional::calendar_of(attribute->text)) calendar = *code;
    if (const Attribute *attribute = time->find_attribute("units"))
      origin_of_units(attribute->text, origin_year, origin_month, origin_day_of_month);
  }
  first_date.set_calendar(calendar);
  last_date.set_calendar(calendar);
  origin_day = day_number(origin_year, origin_month, origin_day_of_month, calendar);
  const int64_t factor = time_step == 0x1800 ? 24 : 1;
  first_day = last_day = origin_day;
  if (time) {
    std::unique_ptr<Accessor> accessor = provide_accessor(time_name);
    first_day = origin_day + factor * accessor->get_int32(0);
    const Dimension *dimension = is_readable() ? find_dimension(time_name) : nullptr;
    if (dimension) {
      const uint64_t length = dimension->length == 0 ? get_record_count() : dimension->length;
      last_day = length > 0 ? origin_day + factor * accessor->get_int32(static_cast<uint32_t>(length - 1)) : first_day;
    } else {
      errors << "Unable to find dimension 'time' or 'day' in netCDF file:" << file_name << std::endl;
      last_day = first_day;
    }
  }
  auto set_date = [&](ORVEX::Date_unconventional &date, int64_t number) {
    int32_t y = 0;
    int32_t m = 0;
    int32_t d = 0;
    date_of_day_number(number, calendar, y, m, d);
    if (m == 2 && d > 28) d = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28;
    if (d > 30 && (m == 4 || m == 6 || m == 9 || m == 11)) d = 30;
    date.set_YMD(static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d));
  };
  set_date(first_date, first_day);
  set_date(last_date, last_day);
}

File_georeferenced_time_series::~File_georeferenced_time_series() = default;

int64_t File_georeferenced_time_series::asked_day(const ORVEX::Date_const &date) {
  // A date's year, month and day follow from its YYYYDDD alone.
  const int32_t date32 = date.get_date32();
  const int32_t year_key = date32 / 1000;
  const auto day_of_year = static_cast<std::size_t>(std::abs(date32 % 1000));
  const bool kept = day_of_year < year_days.size();
  if (kept) {
    if (!has_year_days || year_key != year_of_days) {
      year_days.fill(day_not_worked_out);
      has_year_days = true;
      year_of_days = year_key;
    }
    if (year_days[day_of_year] != day_not_worked_out) return year_days[day_of_year];
  }
  int16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  date.gregorian(year, month, day);
  if (!has_day(year, month, day, calendar)) {
    if (kept) year_days[day_of_year] = day_not_in_calendar;
    return day_not_in_calendar;
  }
  int64_t asked = day_number(year, month, day, calendar);
  // Thirty years of 365.25 days, rounded down.
  const int64_t thirty_years = day_number(year + 30, month, day, calendar) - asked;
  while (asked < first_day && thirty_years > 0) asked += thirty_years;
  if (kept) year_days[day_of_year] = asked;
  return asked;
}

double File_georeferenced_time_series::get_value_at(float latitude, float longitude, const ORVEX::Date_const &date,
                                                    ORVEX::Units_code requested_units, ORVEX::Quality &quality) {
  if (!has_cache || latitude != cached_latitude) cached_latitude_index = find_nearest_index(latitudes, latitude);
  if (!has_cache || longitude != cached_longitude) cached_longitude_index = find_nearest_index(longitudes, longitude);
  has_cache = true;
  cached_latitude = latitude;
  cached_longitude = longitude;
  const int64_t asked = asked_day(date);
  if (asked == day_not_in_calendar || asked > last_day || asked < first_day) {
    quality.set_code(quality_missing);
    return 0.0;
  }
  const auto time_index = static_cast<uint32_t>(asked - first_day);
  const File::Variable *variable = value_accessor->get_variable();
  if (!variable || variable->dimension_ids.size() != 3)
    return get_value_at_index(cached_latitude_index, cached_longitude_index, time_index, requested_units, quality);
  // The cell's series is read a block at once: a point's days are asked one after the other.
  if (!has_cell_series || cell_latitude_index != cached_latitude_index ||
      cell_longitude_index != cached_longitude_index || time_index < cell_first ||
      time_index - cell_first >= cell_block) {
    cell_first = time_index - time_index % cell_block;
    cell_series = value_accessor->get_series(
        {static_cast<uint32_t>(cached_longitude_index), static_cast<uint32_t>(cached_latitude_index), 0, 0, 0, 0},
        cell_first, cell_block);
    has_cell_series = true;
    cell_latitude_index = cached_latitude_index;
    cell_longitude_index = cached_longitude_index;
  }
  const uint32_t at = time_index - cell_first;
  return unpacked(at < cell_series.size() ? cell_series[at] : std::nullopt, requested_units, quality);
}

}  // namespace netCDF
