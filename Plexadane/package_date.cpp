/*
 * Reads and writes dates and times by the format each value carries. Text output, periods and day
 * counts go through a temporary library date built from the code and format, while date texts are
 * parsed here, part by part, in the order the format gives. A date text that is refused leaves
 * code 0. A date-time hands the same text to the date parser and the time parser and adds the two
 * results.
 */
#include "Plexadane/package_date.h"

#include <cstring>
#include <string_view>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/text_scanner.h"
#include "orvex/string/ascii.h"

namespace Plexadane {

namespace {

// The result is a separate value with the same code and format plus the package's rules, so
// nothing done to it reaches the original date.
legacy::ORVEX::Date library_date(const Date &date) {
  const ORVEX::Date_format &format = date.own_format();
  return legacy::ORVEX::Date(date.code(), format.ordering, format.styles, format.separator, format.DOY_indicator,
                             package_rules);
}

// The month of a word: full names, or short names with style 0x20; "sep"
// is September in any case; the last match wins; 0 when none fits.
int month_of_word(std::string_view word, bool short_names) {
  int month = ORVEX::ascii::equal_ignoring_case(word, "sep") ? 9 : 0;
  const char *const *names = short_names ? ORVEX::date_month_abbreviations : ORVEX::date_month_names;
  // The name tables are indexed by month number, so entry 0 is not read. The 9 set for "sep"
  // stands unless a name matches.
  for (int m = 1; m <= 12; ++m)
    if (ORVEX::ascii::equal_ignoring_case(word, names[m])) month = m;
  return month;
}

}  // namespace

Date::Date(std::int32_t code) : ORVEX::Date_clad_32(code) {}
Date::Date(std::int32_t code, std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY)
    : ORVEX::Date_clad_32(code), format_(ordering, style, separator, show_DOY) {}
// The base starts at code 0 and set_YD then builds the real one: 2005 and 66 give 2005066, -1 and
// 100 give -1100.
Date::Date(std::int16_t year, std::uint16_t day_of_year) : ORVEX::Date_clad_32(0) { set_YD(year, day_of_year); }
Date::Date(const Date &other) : ORVEX::Date_clad_32(other), format_(other.format_) {}
// Assignment replaces the target's text format as well as its date.
Date &Date::operator=(const Date &other) {
  set_date32(int32_t(other.get_date32()));
  format_ = other.format_;
  return *this;
}

std::string Date::text_str() const { return library_date(*this).as_string(); }

void Date::format(std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY) {
  format_ = ORVEX::Date_format(ordering, style, separator, show_DOY);
}

bool Date::set_relative(bool relative) {
  if (relative)
    format_.styles |= ORVEX::Date_format::relative;
  else
    format_.styles &= static_cast<std::uint16_t>(~ORVEX::Date_format::relative);
  return is_relative();
}

bool Date::within_period(const Date &start, const Date &end) const {
  return library_date(*this).within_period(library_date(start), library_date(end));
}

std::int32_t Date::get_days() const { return library_date(*this).get_days(); }

double Date::set_c_str(const char *text) {
  // Clearing first means that each early return below answers for code 0, not for the old date.
  set_date32(0);
  const std::uint16_t ordering = format_.ordering;
  const std::uint16_t style = format_.styles;
  if (!text || ordering == 0) return get_datetime64();
  const std::string_view whole(text);
  if (ordering == 12 && !whole.empty() && whole.find_first_not_of("0123456789") == std::string_view::npos) {
    std::int64_t value = 0;
    // The cap is applied after every digit, so a text of any length cannot overflow the 64-bit
    // value.
    for (const char c : whole) value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
    set_date32(static_cast<std::int32_t>(value));
    return get_datetime64();
  }
  const bool numeric = (style & 0x80) != 0;
  // The year alone is never read; days of year only as numbers.
  if (ordering == 1 || ((ordering == 12 || ordering == 33) && !numeric)) return get_datetime64();
  const bool comma = format_.separator == ',' || whole.find(',') != std::string_view::npos;
  // With a comma, "Mar 7, 2005" needs a blank after the month and ", " after the day. Otherwise
  // one separator serves both places, and a zero separator means none.
  const std::string first = comma ? " " : std::string(format_.separator ? 1 : 0, format_.separator);
  const std::string second = comma ? ", " : first;
  // The octal digits of the ordering, most significant first.
  int parts[3] = {(ordering >> 6) & 7, (ordering >> 3) & 7, ordering & 7};
  // Ordering 83 is octal 123: year, month, day. Ordering 12 is octal 014, so reading starts at the
  // second digit with the year and ends with the day of year.
  int first_part = parts[0] ? 0 : (parts[1] ? 1 : 2);
  std::int32_t year = 0, month = 0, day = 0, day_of_year = 0;
  ORVEX::Text_scanner scanner(whole);
  for (int i = first_part; i < 3; ++i) {
    // A missing separator ends the reading. Parts not reached stay 0, and a month or day of 0 is
    // refused below.
    if (i > first_part && !scanner.match(i == 2 && first_part == 0 ? second : first)) break;
    bool read = true;
    switch (parts[i]) {
      case 1:
        // The result is ignored, so the apostrophe may be absent.
        scanner.match(style & 0x02 ? "'" : "");
        read = scanner.read_int(0, year);
        break;
      case 2:
        if (numeric) {
          read = scanner.read_int(0, month);
        } else {
          std::string word;
          read = scanner.read_letters(0, word);
          month = month_of_word(word, (style & 0x20) != 0);
        }
        break;
      case 3:
        read = scanner.read_int(0, day);
        break;
      case 4:
        read = scanner.read_int(0, day_of_year);
        break;
      default:
        break;
    }
    if (!read) break;
  }
  // The sum is made in 64 bits and tested before narrowing; cast straight to 16 bits, 40000 would
  // turn into the year -25536.
  std::int64_t full_year = year;
  if (style & 0x01) full_year += 1900;
  if (style & 0x02) full_year += 1000;
  // A year no date holds is no date, as an unreadable month is.
  if (full_year < INT16_MIN || full_year > INT16_MAX) return get_datetime64();
  year = static_cast<std::int32_t>(full_year);
  if (ordering == 12 || ordering == 33)
    return set_YD(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(day_of_year));
  if (month < 1 || month > 12 || day < 1) return get_datetime64();
  // Day 263 would become 7 if narrowed to 8 bits; held at 255 it cannot pass for a real day.
  return set_YMD(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                 static_cast<std::uint8_t>(std::min(day, 255)));
}

Time::Time(std::uint32_t seconds_after_midnight) : legacy::ORVEX::Time(0.0) {
  set_seconds(seconds_after_midnight % 86400u);
}

std::uint32_t Time::set_HMS(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds) {
  // Whole days are dropped: 25:00:00 is 90000 seconds and is stored as 3600.
  set_seconds((hours * 3600u + minutes * 60u + seconds) % 86400u);
  return get_seconds_after_midnight();
}

double Time::set_c_str(const char *text) {
  // Upper-case "PM" counts whatever the style: read as with a nonzero style.
  const std::uint8_t kept = hour_style;
  if ((hour_style & 0x03) == 0 && text && std::strstr(text, "PM"))
    hour_style = static_cast<std::uint8_t>(hour_style | 1);
  const double result = legacy::ORVEX::Time::set_c_str(text);
  // The borrowed style bit served this reading only; the style used for writing must stay as the
  // caller set it.
  hour_style = kept;
  return result;
}

double Date_time_64::set_c_str(const char *text) {
  Date day(0, date_format.ordering, date_format.styles, date_format.separator, date_format.DOY_indicator);
  // The date parser stops after its last part, so the time behind the date does not disturb it. An
  // unreadable date counts as 0 and leaves the time's fraction alone in the sum.
  day.set_c_str(text);
  Time time(0u);
  time.set_format(time_format);
  time.set_c_str(text);
  return set_datetime64(day.get_datetime64() + time.get_datetime64());
}

}  // namespace Plexadane
