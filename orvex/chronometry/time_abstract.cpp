/*
 * Implements the clock arithmetic and text form that time-of-day classes share. Clock fields are
 * derived from seconds_after_midnight, and finer units from get_time64. Setters in whole seconds
 * end in set_S, those with hundredths or milliseconds in set_time64. Text goes through a format
 * that is either passed for one call or held by pointer.
 */
#include "orvex/chronometry/time_abstract.h"

#include <string_view>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/day_fraction.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/text_scanner.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {
namespace {

// Scratch date that receives the days a time of day carries past midnight.
Date_clad_32 &roll_over_date() {
  // One date serves every time object and is not reset between calls, so the days carried add up
  // in it.
  static Date_clad_32 date;
  return date;
}

}  // namespace

// Reduced modulo 24, unlike get_hours_after_midnight: for 90000 seconds this gives 1 and the other
// 25.
uint8_t Time_abstract::get_hour() const { return static_cast<uint8_t>(seconds_after_midnight() / 3600 % 24); }

uint8_t Time_abstract::get_minute() const { return static_cast<uint8_t>(seconds_after_midnight() / 60 % 60); }

uint8_t Time_abstract::get_second() const { return static_cast<uint8_t>(seconds_after_midnight() % 60); }

// Starts from the day fraction, because whole seconds would lose the hundredths; 8640000 is 86400
// * 100.
uint32_t Time_abstract::get_centisecond() const { return units_of_day_fraction(get_time64(), 8'640'000); }

uint32_t Time_abstract::get_millisecond() const { return units_of_day_fraction(get_time64(), 86'400'000); }

uint32_t Time_abstract::get_hours_after_midnight() const { return seconds_after_midnight() / 3600; }

uint32_t Time_abstract::get_minutes_after_midnight() const { return seconds_after_midnight() / 60; }

int32_t Time_abstract::get_hour_minute_second() const { return get_HHMMSS(); }

// A time of day belongs to no day of the year.
uint16_t Time_abstract::get_DOY() const { return 0; }

// Packs the fields as decimal pairs: 13:45:09 becomes 134509.
int32_t Time_abstract::get_HHMMSS() const { return get_hour() * 10000 + get_minute() * 100 + get_second(); }

double Time_abstract::clear() { return set_S(0); }

// Digits are taken from the right, so 1345 means 0:13:45, not 13:45. Each part is cut to 8 bits
// before set_HMS.
double Time_abstract::set_HHMMSS(int32_t HHMMSS) {
  return set_HMS(static_cast<uint8_t>(HHMMSS / 10000), static_cast<uint8_t>(HHMMSS % 10000 / 100),
                 static_cast<uint8_t>(HHMMSS % 100));
}

// Fields are not checked against clock ranges: 7, 75, 0 passes 29700 to set_S.
double Time_abstract::set_HMS(uint8_t hour, uint8_t minute, uint8_t second) {
  return set_S(uint32_t{hour} * 3600 + uint32_t{minute} * 60 + second);
}

// Works in hundredths of a second and divides by those in a day: 6:00:00.00 is 2160000 / 8640000 =
// 0.25.
double Time_abstract::set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
  const uint32_t seconds = uint32_t{hour} * 3600 + uint32_t{minute} * 60 + second;
  return set_time64((seconds * 100.0 + hundredths) / 8'640'000.0);
}

double Time_abstract::set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds) {
  const uint32_t seconds = uint32_t{hour} * 3600 + uint32_t{minute} * 60 + second;
  return set_time64((seconds * 1000.0 + milliseconds) / 86'400'000.0);
}

double Time_abstract::set_now() {
  const Local_clock_reading now = read_local_clock();
  return set_S(static_cast<uint32_t>(now.hour * 3600 + now.minute * 60 + now.second));
}

// The result is the shared date's value after the move, not this time's value.
double Time_abstract::carry_days(int32_t days) {
  Date_clad_32 &date = roll_over_date();
  date.inc_day(days);
  return date.get_datetime64();
}

// Only the pointer is kept, so the format must live as long as the time uses it. Null selects the
// default, which keeps the pointer valid to follow.
void Time_abstract::set_format(const Time_format *format_) { format = format_ ? format_ : &default_time_format; }

// The date format is ignored. Every ordering except no_time writes hour, minute and second. The
// pointer returned is into buffer and holds until the buffer next changes.
const char *Time_abstract::append_to_string(std::string &buffer, const Date_format *,
                                            const Time_format *time_format) const {
  const Time_format &f = time_format ? *time_format : *format;
  if (f.ordering == Time_format::no_time) return buffer.c_str();
  const uint16_t hour_width = (f.styles & 3) == Time_format::hour_zero_padded ? 2 : 0;
  ORVEX_append_uint8_to_string(get_hour(), buffer, 10, hour_width, '0');
  if (f.separator != 0) buffer += f.separator;
  ORVEX_append_uint8_to_string(get_minute(), buffer, 10, 2, '0');
  if (f.separator != 0) buffer += f.separator;
  ORVEX_append_uint8_to_string(get_second(), buffer, 10, 2, '0');
  return buffer.c_str();
}

// A format passed in applies to this call only and is not stored. The steps are to find the start
// of the time, read either a single count or up to three fields, then apply AM or PM.
double Time_abstract::set_c_str(const char *text, const Time_format *format_) {
  const Time_format &f = format_ ? *format_ : *format;
  if (text == nullptr || f.ordering == Time_format::no_time) {
    set_S(0);
    return get_time64();
  }
  const std::string_view source(text);

  // The time begins at the last blank or tab before its first separator, so
  // that a leading date is passed over.
  const std::size_t separator_at = f.separator != 0 ? source.find(f.separator) : source.npos;
  std::size_t start = 0;
  // Both tests guard the subtractions below: an empty text or a separator at index 0 would wrap
  // the unsigned index.
  if (!source.empty() && separator_at != 0) {
    const std::size_t from = separator_at == source.npos ? source.size() - 1 : separator_at - 1;
    // Stopping before index 0 loses nothing, as start is already 0.
    for (std::size_t i = from; i > 0; --i)
      if (source[i] == ' ' || source[i] == '\t') {
        start = i;
        break;
      }
  }
  const std::string_view time_text = source.substr(start);

  const uint8_t ordering = f.ordering;
  if (ordering >= Time_format::number_of_hours && ordering <= Time_format::number_of_seconds) {
    // start is an offset into the same characters, so text + start is still a null-terminated
    // string.
    const uint32_t number = ORVEX_str_to_uint32(text + start, 10);
    const uint32_t factor = ordering == Time_format::number_of_hours     ? 3600
                            : ordering == Time_format::number_of_minutes ? 60
                                                                         : 1;
    set_S(number * factor);
    return get_time64();
  }
  // Orderings beyond the known ones read as midnight.
  if (ordering > Time_format::number_of_seconds) {
    set_S(0);
    return get_time64();
  }

  // Which numbers the ordering reads, in text order.
  const bool with_hours = ordering == 1 || ordering == 2 || ordering == 4 || ordering == 7;
  const bool with_minutes = ordering == 1 || ordering == 2 || ordering == 3 || ordering == 5;
  const bool with_seconds = ordering == 1 || ordering == 3 || ordering == 6 || ordering == 7;
  const std::size_t width = f.separator != 0 ? 0 : 2;
  const std::string separator = f.separator != 0 ? std::string(1, f.separator) : std::string();

  int32_t hours = 0, minutes = 0, seconds = 0;
  Text_scanner scanner(time_text);
  bool reading = true;
  bool first = true;
  // Matches the separator before each number except the first, so a text may end early: "7:15"
  // with hours, minutes and seconds wanted gives 7, 15 and 0. After one failure the later calls do
  // nothing and their values stay 0.
  auto read = [&](int32_t &value, std::size_t number_width) {
    if (!reading) return;
    if (!first && !scanner.match(separator)) {
      reading = false;
      return;
    }
    first = false;
    reading = scanner.read_int(number_width, value);
  };
  if (with_hours) read(hours, width);
  if (with_minutes) read(minutes, width);
  // Seconds after another field take at most two characters. When they are the only field, they
  // follow the general width, which has no limit if there is a separator.
  if (with_seconds) read(seconds, first ? width : 2);

  if ((f.styles & 3) != 0 && with_hours) {
    // Hour 0 counts as below 12, so "0:30 PM" becomes 12:30, while "12:30 PM" stays as it is.
    if ((time_text.find("PM") != time_text.npos || time_text.find("pm") != time_text.npos) && hours < 12)
      hours += 12;
    else if ((time_text.find("AM") != time_text.npos || time_text.find("am") != time_text.npos) && hours == 12)
      hours = 0;
  }
  // The casts keep the low 8 bits of each number, so an hour of 256 becomes 0.
  set_HMS(static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes), static_cast<uint8_t>(seconds));
  return get_time64();
}

}  // namespace ORVEX
