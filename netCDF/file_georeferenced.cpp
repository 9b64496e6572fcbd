/*
 * Answers a request for a latitude, longitude and date with one value from a grid file, unpacked
 * and converted to the units asked for. The constructors do the set-up once: coordinate lists,
 * fill and scale attributes, and the day each time step falls on. After that a request turns its
 * position into the nearest indices and its date into a day number in the file's own calendar,
 * then into a time index. Day numbers are the common currency between time axis and dates, and
 * they compare only within one calendar. Missing data travels as an empty optional up to unpacked,
 * which turns it into a quality code and 0.0. Lookups keep their last results in the object, so
 * even reading a value changes it.
 */
#include "netCDF/file_georeferenced.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "orvex/string/ascii.h"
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
    // Types without a case of their own, float and double among them, get the fill value of the
    // floating-point types.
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
  // Made before the check of the header, so that get_value_at_index can use the accessor without a
  // null test: for a refused file it is an accessor without a variable, whose reads are all
  // missing.
  value_accessor = provide_accessor(data_variable_name);
  if (verbose) std::clog << "Indexing grid:" << file_name << std::endl;
  // The coordinate lists stay empty for a refused file; find_nearest_index then answers 0.
  if (!is_readable()) return;
  latitudes = read_coordinate(latitude_name, false);
  longitudes = read_coordinate(longitude_name, true);
  // Fill, missing value, scale and offset are taken from the file in mode 1 only; in other modes
  // the fields keep their initial values.
  if (open_mode != 1) return;
  if (const Variable *variable = find_variable(data_variable_name)) {
    // Set before the attributes are taken, because take leaves a field alone when the attribute is
    // absent or holds no value. A declared _FillValue thus replaces the type's default.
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

// Reads the variable that has the same name as the dimension. Entry i of the list is index i in
// the file, so the order must be kept, even where wrapping leaves the list unsorted. A record
// dimension has length 0 here and gives an empty list.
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
    // Brings longitudes of 0 to 360 into -180 to 180: 270 becomes -90, while 180 stays as it is.
    if (wrap_longitudes && value > 180.0f) value -= 360.0f;
    values.push_back(value);
  }
  return values;
}

// Looks at the whole list, since a wrapped longitude list (0 to 180, then -179 to -1) is in no
// order a binary search could use. On a tie the earlier entry wins: 15 between 10 and 20 gives the
// index of 10. An empty list gives 0, which is not a valid position in it.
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

// The accessor takes indices fastest-varying first, hence longitude, latitude, time. For a
// variable over latitude and longitude alone the time index is ignored.
double File_georeferenced::get_value_at_index(std::size_t latitude_index, std::size_t longitude_index,
                                              uint32_t time_index, ORVEX::Units_code requested_units,
                                              ORVEX::Quality &quality) {
  return unpacked(value_accessor->get_value(static_cast<uint32_t>(longitude_index),
                                            static_cast<uint32_t>(latitude_index), time_index),
                  requested_units, quality);
}

double File_georeferenced::unpacked(const std::optional<double> &raw, ORVEX::Units_code requested_units,
                                    ORVEX::Quality &quality) const {
  // The comparison is made on the raw value, before scale and offset, because the file states its
  // fill values in packed form.
  const bool missing = !raw || std::isnan(*raw) || std::fabs(static_cast<double>(fill_value) - *raw) <= 0.0001 ||
                       std::fabs(static_cast<double>(missing_value) - *raw) <= 0.0001;
  quality.set_code(missing ? quality_missing : 0);
  // The 0.0 is only a placeholder; a caller tells it from a real zero by the quality code.
  if (missing) return 0.0;
  // Packed to real: a raw 250 with scale 0.1 and offset 5 gives 30.
  const float value = static_cast<float>(*raw) * scale_factor + add_offset;
  float result = value;
  if (requested_units != units) {
    // Two pairs of units are converted by a fixed factor, the first by 86400 * 0.001 = 86.4, the
    // second by 0.0864 (200 W/m2 kept up for 86400 seconds is 17.28 MJ/m2). Other pairs go through
    // the general convertor.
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
  // Day 0 differs from calendar to calendar, so two numbers may be subtracted or compared only
  // when both were made with the same calendar. date_of_day_number is the inverse and needs that
  // calendar too.
  static constexpr int cumulative_common[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr int cumulative_leap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  // Keeps the table lookups below in range. The day is not limited: 32 January in the 365-day
  // calendar counts as 1 February.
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
      // The year is made to start in March (a is 1 for January and February, which then belong to
      // the year before), so a leap day comes last and shifts no month. 2000-01-01 gives y = 6799,
      // m = 10 and the number 2451558.
      const int64_t y = int64_t{year} + 4800 - a;
      const int64_t m = month + 12 * a - 3;
      return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
    }
    // Also taken by the plain Gregorian calendar, which has no case of its own and is therefore
    // counted by the Gregorian leap rule in all years.
    default: {
      // Proleptic Gregorian days from 0000-03-01 (civil day count).
      const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
      // Division truncates toward zero, so negative years are shifted first to round down: y = -1
      // gives era -1 and year 399 of it, keeping yoe within 0 to 399.
      const int64_t era = (y >= 0 ? y : y - 399) / 400;
      const int64_t yoe = y - era * 400;
      const int64_t mp = (month + 9) % 12;
      // (153 * mp + 2) / 5 is the number of days before month mp, counted from March = 0: 0, 31,
      // 61 and so on. For 1970-01-01 mp is 10, doy 306 and the result 719468.
      const int64_t doy = (153 * mp + 2) / 5 + day - 1;
      const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
      return era * 146097 + doe;
    }
  }
}

void File_georeferenced_time_series::date_of_day_number(int64_t number, int32_t calendar, int32_t &year, int32_t &month,
                                                        int32_t &day) {
  // Rounds down for negative numbers as well: day -1 of the 365-day calendar falls in year -1 with
  // 364 days left over, which is 31 December.
  auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Splits a day number for calendars whose years all have one length. Number 59 with the common
  // lengths loses 31 and 28, leaving 0 in the third month: 1 March of year 0. Stopping at m = 11
  // keeps the index inside the table.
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
      // c counts days from 1 March of the year -4800, and 1461 is the length of four Julian years.
      // Number 2451558 gives d = 6799, e = 306 and m = 10, so 2000-01-01 again.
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
      // The three corrections take out the leap days, so that the last day of a leap cycle stays
      // in its own year: doe 1460, a 29 February, gives 1459 / 365 = 3 and not 4.
      const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      const int64_t mp = (5 * doy + 2) / 153;
      day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
      // mp counts from March, so 10 and 11 are January and February, which belong to the next
      // calendar year; the line below adds that year and needs the month worked out here.
      month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
      year = static_cast<int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
      return;
    }
  }
}

// Whether the calendar has the date: 29 February is refused in the 365-day calendar, and 31
// January in the 360-day one.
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
  // Comes after the February rules to override them, since 30 February is a real date in this
  // calendar.
  if (calendar == ORVEX::Date_unconventional::calendar_360_day) length = 30;
  return day <= length;
}

// Reads text such as "hours since 1900-01-01 06:00" from the front, each step cutting off what it
// has taken; that example gives 3600 seconds per unit and an origin of 21600 seconds into the day.
// Anything not understood, leftover text included, gives none rather than a guess. Unit names and
// "since" must match in lower case.
std::optional<Time_units> Time_units::of(std::string_view text) {
  // The unit, as CF (udunits) spells the time units it takes.
  struct Unit {
    std::string_view name;
    int64_t seconds;
  };
  static constexpr Unit units[] = {{"days", 86400}, {"day", 86400}, {"d", 86400},   {"hours", 3600}, {"hour", 3600},
                                   {"hrs", 3600},   {"hr", 3600},   {"h", 3600},    {"minutes", 60}, {"minute", 60},
                                   {"mins", 60},    {"min", 60},    {"seconds", 1}, {"second", 1},   {"secs", 1},
                                   {"sec", 1},      {"s", 1}};
  const auto skip_blanks = [&text] {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  };
  skip_blanks();
  const std::size_t unit_end = text.find(' ');
  if (unit_end == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(0, unit_end);
  Time_units result;
  const Unit *unit = std::find_if(std::begin(units), std::end(units), [&](const Unit &u) { return u.name == name; });
  if (unit == std::end(units)) return std::nullopt;
  result.seconds_per_unit = unit->seconds;
  text.remove_prefix(unit_end);
  skip_blanks();
  if (!text.starts_with("since ")) return std::nullopt;
  text.remove_prefix(6);
  skip_blanks();
  // Digits of a number, at most `most` of them; none when there is none.
  const auto number = [&text](std::size_t most) -> std::optional<int32_t> {
    // The limit on digits keeps the value far from overflow and splits the fields: one or two
    // digits pass for a month, while "19000101" yields 1900 and then fails for want of a dash.
    std::size_t length = 0;
    int32_t value = 0;
    while (length < text.size() && length < most && ORVEX::ascii::is_digit(text[length]))
      value = value * 10 + (text[length++] - '0');
    if (length == 0) return std::nullopt;
    text.remove_prefix(length);
    return value;
  };
  const auto separator = [&text](char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
  };
  const std::optional<int32_t> year = number(4);
  if (!year || !separator('-')) return std::nullopt;
  const std::optional<int32_t> month = number(2);
  if (!month || !separator('-')) return std::nullopt;
  const std::optional<int32_t> day = number(2);
  // Only a rough check, because the calendar is not known here; callers pass the date to has_day
  // as well.
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  result.year = *year;
  result.month = *month;
  result.day = *day;
  // The time of day, "hh:mm:ss" with optional minutes, seconds and fraction.
  if (separator('T') || separator(' ')) {
    skip_blanks();
    // No digits here is not an error: in "days since 1900-01-01 UTC" the blank is already taken
    // and what follows is the zone, read further down.
    if (const std::optional<int32_t> hours = number(2)) {
      int32_t minutes = 0;
      double seconds = 0;
      if (separator(':')) {
        const std::optional<int32_t> read_minutes = number(2);
        if (!read_minutes) return std::nullopt;
        minutes = *read_minutes;
        if (separator(':')) {
          const std::optional<int32_t> whole = number(2);
          if (!whole) return std::nullopt;
          seconds = *whole;
          if (separator('.')) {
            double scale = 0.1;
            while (!text.empty() && ORVEX::ascii::is_digit(text.front())) {
              seconds += scale * (text.front() - '0');
              scale /= 10;
              text.remove_prefix(1);
            }
          }
        }
      }
      // Seconds may go up to just below 61, which admits a leap second.
      if (*hours > 23 || minutes > 59 || seconds >= 61) return std::nullopt;
      result.origin_seconds = *hours * 3600.0 + minutes * 60.0 + seconds;
    }
  }
  // A time zone ("UTC", "Z", "+hh:mm", "-h"): the days of a grid are those
  // of its own clock, so the zone moves none of them.
  skip_blanks();
  if (text == "UTC" || text == "Z") return result;
  if (separator('+') || separator('-')) {
    // Up to four digits cover both "+05" and "+0530"; the offset is read only to get past it.
    if (!number(4)) return std::nullopt;
    if (separator(':') && !number(2)) return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  return result;
}

std::optional<int64_t> Time_units::day_of(double time_value) const {
  if (!std::isfinite(time_value)) return std::nullopt;
  // Counted from midnight of the origin's date, not from the origin's time: 12 hours since a 12:00
  // origin is 86400 seconds and so day 1.
  const double days = (time_value * static_cast<double>(seconds_per_unit) + origin_seconds) / 86400.0;
  // Beyond any calendar's dates; a time value a hair short of a whole day
  // (as a float of hours holds it) is that day.
  if (std::fabs(days) > 1e8) return std::nullopt;
  // Rounds down, so half a day before the origin's midnight is day -1. The bound above makes the
  // cast fit.
  return static_cast<int64_t>(std::floor(days + 1e-9));
}

// Gives the date as YYYYDDD: 59 with "days since 2000-01-01" is 29 February, so 2000060. An empty
// calendar name means Gregorian; an unknown one gives none.
std::optional<int32_t> File_georeferenced_time_series::gregorian_date_of(double time_value, const std::string &units,
                                                                         const std::string &calendar_name) {
  int32_t calendar = ORVEX::Date_unconventional::calendar_gregorian;
  if (!calendar_name.empty()) {
    const auto code = ORVEX::Date_unconventional::calendar_of(calendar_name);
    if (!code) return std::nullopt;
    calendar = *code;
  }
  const std::optional<Time_units> read = Time_units::of(units);
  if (!read || !has_day(read->year, read->month, read->day, calendar)) return std::nullopt;
  const std::optional<int64_t> days = read->day_of(time_value);
  if (!days) return std::nullopt;
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  const int64_t number = day_number(read->year, read->month, read->day, calendar) + *days;
  date_of_day_number(number, calendar, year, month, day);
  // The date keeps its year, month and day from the file's calendar and is not converted, so one
  // that only that calendar has, such as 30 February, has no answer.
  if (!has_day(year, month, day, ORVEX::Date_unconventional::calendar_proleptic_gregorian) || year < 1 || year > 9999)
    return std::nullopt;
  const int64_t first = day_number(year, 1, 1, ORVEX::Date_unconventional::calendar_proleptic_gregorian);
  const int64_t of_year = day_number(year, month, day, ORVEX::Date_unconventional::calendar_proleptic_gregorian);
  return static_cast<int32_t>(int64_t{year} * 1000 + (of_year - first) + 1);
}

// Works out the day of each time step and settles how get_value_at will find a step: by its
// distance from first_day, through the sorted list of days, or not at all when the time units
// could not be read.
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
    // first_date serves here just to split the origin; it gets its real value from set_date at the
    // end.
    first_date.gregorian(y, m, d);
    origin_year = y;
    origin_month = m;
    origin_day_of_month = d;
  }
  // Without time units, the time values count days (or hours, for an
  // hourly step) from the origin given.
  std::optional<Time_units> read_units;
  if (time) {
    // The calendar has to be known before the units are read, since has_day judges the origin by
    // it: 30 February is an origin only in a 360-day calendar.
    if (const Attribute *attribute = time->find_attribute("calendar"))
      if (auto code = ORVEX::Date_unconventional::calendar_of(attribute->text)) calendar = *code;
    if (const Attribute *attribute = time->find_attribute("units")) {
      read_units = Time_units::of(attribute->text);
      if (read_units && has_day(read_units->year, read_units->month, read_units->day, calendar)) {
        origin_year = read_units->year;
        origin_month = read_units->month;
        origin_day_of_month = read_units->day;
      } else {
        read_units.reset();
        // The text kept here stops the axis from being read below, and makes get_value_at report
        // each request as missing.
        unread_time_units = attribute->text;
      }
    }
  }
  first_date.set_calendar(calendar);
  last_date.set_calendar(calendar);
  origin_day = day_number(origin_year, origin_month, origin_day_of_month, calendar);
  const int64_t factor = time_step == 0x1800 ? 24 : 1;
  // Stands when no time value yields a day.
  first_day = last_day = origin_day;
  const Dimension *dimension = time && is_readable() ? find_dimension(time_name) : nullptr;
  if (time && !dimension)
    errors << "Unable to find dimension 'time' or 'day' in netCDF file:" << file_name << std::endl;
  if (dimension && unread_time_units.empty()) {
    // A record dimension is stored with length 0; its real length is the record count.
    const uint64_t length = dimension->length == 0 ? get_record_count() : dimension->length;
    const std::unique_ptr<Accessor> accessor = provide_accessor(time_name);
    const std::vector<std::optional<double>> times =
        accessor->get_series({}, 0, static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX)));
    // Each time value's day; the axis is read by position where it steps a
    // day at a time from its first day, else through the days it holds.
    std::vector<std::pair<int64_t, uint32_t>> days;
    bool by_position = true;
    for (uint32_t index = 0; index < times.size(); ++index) {
      std::optional<int64_t> day;
      if (times[index] && read_units)
        day = read_units->day_of(*times[index]);
      else if (times[index] && std::isfinite(*times[index]) && std::fabs(*times[index]) < 1e8)
        day = factor * static_cast<int64_t>(*times[index]);
      if (!day) {
        by_position = false;
        continue;
      }
      // Values 0, 1, 2 keep the axis readable by position; with 0, 1, 3 the last lies on day 3 at
      // index 2, and the list of days is used instead.
      if (!days.empty() && origin_day + *day != days.front().first + index) by_position = false;
      days.emplace_back(origin_day + *day, index);
    }
    if (!days.empty()) {
      first_day = days.front().first;
      last_day = days.back().first;
    }
    if (!by_position) {
      // The first value of a day it holds twice answers for the day.
      std::stable_sort(days.begin(), days.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
      // unique drops only neighbours, so it relies on the sort; the sort being stable, the entry
      // left for a day is the earliest in the file. With several steps a day, the first of them
      // answers.
      days.erase(std::unique(days.begin(), days.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
                 days.end());
      if (!days.empty()) {
        first_day = days.front().first;
        last_day = days.back().first;
      }
      axis_days = std::move(days);
      has_axis_days = true;
    }
  }
  auto set_date = [&](ORVEX::Date_unconventional &date, int64_t number) {
    int32_t y = 0;
    int32_t m = 0;
    int32_t d = 0;
    date_of_day_number(number, calendar, y, m, d);
    // Moves a day the Gregorian February lacks to its last one, as 30 February 2001 to the 28th.
    // Requests are checked against first_day and last_day, which are not altered.
    if (m == 2 && d > 28) d = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28;
    if (d > 30 && (m == 4 || m == 6 || m == 9 || m == 11)) d = 30;
    date.set_YMD(static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d));
  };
  set_date(first_date, first_day);
  set_date(last_date, last_day);
}

File_georeferenced_time_series::~File_georeferenced_time_series() = default;

// Turns a date into a day number of the file's calendar, keeping the answers for one year at a
// time. The kept answers depend on calendar and first_day, so neither may change once requests
// have begun.
int64_t File_georeferenced_time_series::asked_day(const ORVEX::Date_const &date) {
  // A date's year, month and day follow from its YYYYDDD alone.
  const int32_t date32 = date.get_date32();
  const int32_t year_key = date32 / 1000;
  const auto day_of_year = static_cast<std::size_t>(std::abs(date32 % 1000));
  const bool kept = day_of_year < year_days.size();
  if (kept) {
    // 2001032 is slot 32 of year 2001. A date of another year empties the whole table, as a slot
    // does not record its year.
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
    // A refusal is remembered too, so the date is not worked out again.
    if (kept) year_days[day_of_year] = day_not_in_calendar;
    return day_not_in_calendar;
  }
  // A date before the axis is moved forward in steps of thirty years until it reaches first_day.
  // The step is measured in the file's calendar, 10950 days in the 365-day one: with first_day
  // 1000, day -5000 becomes 5950. The result may still lie past last_day, and later dates are
  // never moved back.
  int64_t asked = day_number(year, month, day, calendar);
  // Thirty years of 365.25 days, rounded down.
  const int64_t thirty_years = day_number(year + 30, month, day, calendar) - asked;
  while (asked < first_day && thirty_years > 0) asked += thirty_years;
  if (kept) year_days[day_of_year] = asked;
  return asked;
}

double File_georeferenced_time_series::get_value_at(float latitude, float longitude, const ORVEX::Date_const &date,
                                                    ORVEX::Units_code requested_units, ORVEX::Quality &quality) {
  // The search runs through the whole list, so its result is kept while the same coordinate is
  // asked for again.
  if (!has_cache || latitude != cached_latitude) cached_latitude_index = find_nearest_index(latitudes, latitude);
  if (!has_cache || longitude != cached_longitude) cached_longitude_index = find_nearest_index(longitudes, longitude);
  // Set only after both tests above, which need to see whether the cached coordinates hold
  // anything yet.
  has_cache = true;
  cached_latitude = latitude;
  cached_longitude = longitude;
  const int64_t asked = asked_day(date);
  if (!unread_time_units.empty() || asked == day_not_in_calendar || asked > last_day || asked < first_day) {
    quality.set_code(quality_missing);
    return 0.0;
  }
  // By position, the distance from first_day is the index; the range check above keeps it from
  // being negative.
  uint32_t time_index = static_cast<uint32_t>(asked - first_day);
  if (has_axis_days) {
    const auto found = std::lower_bound(axis_days.begin(), axis_days.end(), asked,
                                        [](const auto &entry, int64_t day) { return entry.first < day; });
    // A gap in the axis: the day lies between the first and the last, but the file has no step for
    // it.
    if (found == axis_days.end() || found->first != asked) {
      quality.set_code(quality_missing);
      return 0.0;
    }
    time_index = found->second;
  }
  const File::Variable *variable = value_accessor->get_variable();
  // The block read below assumes time as the slowest of three dimensions; variables of another
  // shape are read value by value.
  if (!variable || variable->dimension_ids.size() != 3)
    return get_value_at_index(cached_latitude_index, cached_longitude_index, time_index, requested_units, quality);
  // The cell's series is read a block at once: a point's days are asked one after the other.
  if (!has_cell_series || cell_latitude_index != cached_latitude_index ||
      cell_longitude_index != cached_longitude_index || time_index < cell_first ||
      time_index - cell_first >= cell_block) {
    // Blocks start at multiples of cell_block: were it 100, index 250 would load 200 to 299. The
    // test above compares with cell_first before subtracting, as an unsigned difference would wrap
    // round.
    cell_first = time_index - time_index % cell_block;
    cell_series = value_accessor->get_series(
        {static_cast<uint32_t>(cached_longitude_index), static_cast<uint32_t>(cached_latitude_index), 0, 0, 0, 0},
        cell_first, cell_block);
    has_cell_series = true;
    cell_latitude_index = cached_latitude_index;
    cell_longitude_index = cached_longitude_index;
  }
  const uint32_t at = time_index - cell_first;
  // The series is shorter than a block at the end of the axis and empty without a variable; a
  // position beyond it counts as missing.
  return unpacked(at < cell_series.size() ? cell_series[at] : std::nullopt, requested_units, quality);
}

}  // namespace netCDF
