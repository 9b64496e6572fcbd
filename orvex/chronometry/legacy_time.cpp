/*
 * Keeps a time of day as one number, seconds after midnight, and converts it to and from text,
 * packed HHMMSS integers and day fractions. The public format fields steer both writing and
 * reading, and the rules pointer decides which readings a build accepts, so format and rules must
 * be set before a text is read. Only plus_seconds brings the count back below one day. The other
 * setters may leave a larger count, which the text and the HHMMSS form show with the hour reduced
 * modulo 24.
 */
#include "orvex/chronometry/legacy_time.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/text_scanner.h"
#include "orvex/string/ascii.h"

namespace legacy::ORVEX {

// Sets flags from the letters in one pass and turns them into a type from 0 to 6; types 7 to 10
// never come from a pattern. An M counts as minutes only after a '.' or ':' or with an S two
// places on. In "MM:SS" the first M fails both tests, the second sees the S, and the type becomes
// 3.
bool Time_format::set_format_string(const char *pattern) {
  if (!pattern) return false;
  const std::size_t length = std::strlen(pattern);
  // Answers a null character past the end, so that the look-ahead of two places stays inside the
  // pattern.
  const auto at = [&](std::size_t i) { return i < length ? pattern[i] : '\0'; };
  char recorded = 0;
  bool hours = false, minutes = false, secs = false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = pattern[i];
    if (c == '.' || c == ':')
      recorded = c;
    else if (c == 'H')
      hours = true;
    else if (c == 'M' && (recorded != 0 || at(i + 2) == 'S'))
      minutes = true;
    else if (c == 'S')
      secs = true;
  }
  // The fullest combinations are tested first; with "hours" tested earlier, "HH:MM" would end as
  // type 4 instead of 2.
  if (hours && minutes && secs)
    type = 1;
  else if (hours && minutes)
    type = 2;
  else if (hours)
    type = 4;
  else if (minutes && secs)
    type = 3;
  else if (minutes)
    type = 5;
  else if (secs)
    type = 6;
  else
    type = 0;
  // The style is 2 whatever the pattern, so "H:MM" also writes a leading zero and makes AM and PM
  // count where the rules read them.
  hour_style = 2;
  // The last '.' or ':' wins. With neither, the separator is 0 and set_c_str takes fields of two
  // characters.
  separator = recorded;
  return true;
}

Time::Time() {
  const ::ORVEX::Local_clock_reading clock = ::ORVEX::read_local_clock();
  // A leap second read as 23:59:60 gives 86400, which is written as hour 0.
  seconds = static_cast<uint32_t>(clock.second + clock.minute * 60 + clock.hour * 3600);
}

Time::Time(double date_time) { set_datetime64(date_time); }

Time::Time(uint32_t hours, uint32_t minutes, uint32_t seconds_)
    : seconds((minutes & 0xFFu) * 60 + (hours & 0xFFu) * 3600 + (seconds_ & 0xFFu)) {}

// Splits the decimal digits in pairs: 134509 gives 13, 45 and 9, so 49509 seconds. Fields are not
// held to clock ranges: 17500 is 1 hour and 75 minutes, 8100 seconds.
uint32_t Time::set_HHMMSS(int32_t hhmmss) {
  const auto low8 = [](int32_t v) { return static_cast<uint32_t>(static_cast<uint8_t>(v)); };
  seconds = low8(hhmmss / 10000) * 3600 + low8((hhmmss % 10000) / 100) * 60 + low8(hhmmss % 100);
  return seconds;
}

int32_t Time::get_hour_minute_second() const {
  return static_cast<int32_t>((seconds / 3600 % 24) * 10000 + (seconds / 60 % 60) * 100 + seconds % 60);
}

// Takes only the fraction: 2009064.5 gives 43200. A fraction within half a second of the next day
// rounds to 86400; no day is carried, and the argument is returned unchanged.
double Time::set_datetime64(double date_time) {
  // Rounded, not truncated: a fraction stored a hair below a whole second
  // (as 5:00:00 beside a date of two million is) is that second.
  const double fraction = date_time - std::trunc(date_time);
  const double count = std::round(fraction * 86400.0);
  // A negative fraction also becomes 0 here; converting a negative double to an unsigned integer
  // would be undefined.
  seconds = count > 0 ? static_cast<uint32_t>(count) : 0u;  // no number (NaN) counts as midnight
  return date_time;
}

// With 86000 seconds held, adding 1000 leaves 600 and answers 1. The sum is formed in 32 bits, so
// it must stay below 2^32 for the day count to hold.
uint32_t Time::plus_seconds(uint32_t added) {
  const uint32_t sum = seconds + added;
  seconds = sum % 86400u;
  return sum / 86400u;
}

// Every type except 0 writes all three fields, even one that reads only hours. With separator 0
// the digits stand together.
std::string &Time::append_to_string(std::string &buffer) const {
  if (type == 0) return buffer;
  const uint32_t hour = seconds / 3600 % 24, minute = seconds / 60 % 60, second = seconds % 60;
  if (hour < 10 && ((hour_style & 0x03) == 2 || rules->time_hour_always_two_digits)) buffer += '0';
  buffer += std::to_string(hour);
  if (separator) buffer += separator;
  if (minute < 10) buffer += '0';
  buffer += std::to_string(minute);
  if (separator) buffer += separator;
  if (second < 10) buffer += '0';
  buffer += std::to_string(second);
  return buffer;
}

// Finds where the time starts, looks for AM and PM, then reads either one count or up to three
// fields. Null text and type 0 give midnight. The result is the day fraction of the seconds now
// held.
double Time::set_c_str(const char *text) {
  if (!text || type == 0) {
    seconds = 0;
    return get_datetime64();
  }
  // An unknown type leaves the earlier seconds as they were, unlike the cases above and below that
  // reset them to 0.
  if (type > 10) return get_datetime64();
  const bool seconds_types = type == 6 || type == 7;
  if (seconds_types && !rules->time_reads_types_6_and_7) {
    seconds = 0;
    return get_datetime64();
  }
  const std::string_view whole(text);
  // Reading starts at the blank nearest before the first separator, so that
  // the time of a date-time text is found.
  std::size_t found = separator ? whole.find(separator) : std::string_view::npos;
  const bool two_fields = type == 1 || type == 2 || type == 3 || type == 7;
  // Without this rule the year in "2024" would be read as an hour.
  if (found == std::string_view::npos && separator && two_fields && rules->time_needs_separator) {
    seconds = 0;
    return get_datetime64();
  }
  if (found == std::string_view::npos) found = whole.size();
  std::size_t start = 0;
  // Walks back from the separator, or from the end of the text if there is none. In "2009/3/5
  // 07:15:30" the first ':' is at index 11 and the blank at 8, so reading starts at 8. Index 0
  // needs no test because start is already 0.
  for (std::size_t i = found; i-- > 1;) {
    if (whole[i] == ' ' || whole[i] == '\t') {
      start = i;
      break;
    }
  }
  const std::string_view rest = whole.substr(start);
  bool afternoon = false, morning = false;
  if ((hour_style & 0x03) && rules->time_reads_AM_PM) {
    afternoon = rest.find("PM") != std::string_view::npos || rest.find("pm") != std::string_view::npos;
    morning = rest.find("AM") != std::string_view::npos || rest.find("am") != std::string_view::npos;
  }
  // Under this rule a capital PM counts even with hour style 0.
  if (rules->time_capital_PM_always && rest.find("PM") != std::string_view::npos) afternoon = true;
  ::ORVEX::Text_scanner scanner(rest);
  if (type >= 8) {
    uint64_t count = 0;
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || (rest[i] >= '\t' && rest[i] <= '\r'))) ++i;
    for (; i < rest.size() && ::ORVEX::ascii::is_digit(rest[i]); ++i) {
      count = count * 10 + static_cast<uint64_t>(rest[i] - '0');
      // Capping after each digit keeps the next multiplication by 10 within 64 bits, however long
      // the digit run is.
      if (count > UINT32_MAX) count = UINT32_MAX;
    }
    const uint32_t unit = type == 8 ? 3600u : (type == 9 ? 60u : 1u);
    // The count is not reduced to a day: "36" as type 8 gives 129600.
    seconds = static_cast<uint32_t>(count) * unit;
    return get_datetime64();
  }
  // Without a separator each number takes at most two characters, so "071530" splits into 7, 15
  // and 30; the empty sep then matches without consuming anything.
  const std::size_t width = separator ? 0 : 2;
  const std::string sep = separator ? std::string(1, separator) : std::string();
  int32_t hours = 0, minutes = 0, secs = 0;
  const bool with_hours = type == 1 || type == 2 || type == 4 || type == 7;
  const bool with_minutes = type == 1 || type == 2 || type == 3 || type == 5;
  const bool with_seconds = type == 1 || type == 3 || type == 6 || type == 7;
  bool going = true;
  // Each step runs only if the number and separator before it were found. Fields not reached stay
  // 0 and those already read are kept, so "7:x" as type 1 is 7:00:00.
  if (with_hours) going = scanner.read_int(width, hours) && (type == 4 || scanner.match(sep));
  if (going && with_minutes) going = scanner.read_int(width, minutes) && (!with_seconds || scanner.match(sep));
  if (going && with_seconds) scanner.read_int(2, secs);
  // The 12-hour clock: 12 PM is noon and 12 AM midnight.
  const uint32_t hour8 = static_cast<uint8_t>(hours);
  uint32_t hour = hour8;
  // Hours 0, 12 and above 12 are left alone, so "13:30 PM" stays 13:30.
  if (afternoon && hour8 >= 1 && hour8 <= 11) hour += 12;
  // When both markers occur in the text, PM wins.
  if (morning && !afternoon && hour8 == 12) hour = 0;
  seconds = static_cast<uint32_t>(static_cast<uint8_t>(minutes)) * 60u + hour * 3600u +
            static_cast<uint32_t>(static_cast<uint8_t>(secs));
  return get_datetime64();
}

std::ostream &operator<<(std::ostream &stream, const Time &time) { return stream << time.c_str(); }

// Uses ':' whatever the time's own format says. "7:15:30" gives 26100, the rest of the token being
// dropped. A token without a leading number sets midnight and does not fail the stream; if no
// token can be read, the time keeps its value.
std::istream &operator>>(std::istream &stream, Time &time) {
  std::string token;
  if (!(stream >> token)) return stream;
  ::ORVEX::Text_scanner scanner(token);
  int32_t hours = 0, minutes = 0;
  if (scanner.read_int(0, hours) && scanner.match(":")) scanner.read_int(0, minutes);
  time.set_seconds(static_cast<uint32_t>(static_cast<uint8_t>(hours)) * 3600u +
                   static_cast<uint32_t>(static_cast<uint8_t>(minutes)) * 60u);
  return stream;
}

}  // namespace legacy::ORVEX
