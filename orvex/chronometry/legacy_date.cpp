/*
 * Reads, writes and steps dates held as one number whose last three decimal digits are the day of
 * year. Nearly every method consults the Temporal_rules behind the rules member, which select
 * between variants of the behaviour, so a change to one branch must leave the other alone. Text
 * goes in through set_c_str and out through append_to_string, both steered by the ordering, styles
 * and separator that set_format_string can derive from a pattern. set_YMD and gregorian convert
 * between month and day and the day of year, and the stepping and counting methods build on year
 * lengths from the same rules.
 */
#include "orvex/chronometry/legacy_date.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/text_scanner.h"
#include "orvex/string/ascii.h"

namespace legacy::ORVEX {

namespace {

using ::ORVEX::date_month_abbreviations;
using ::ORVEX::date_month_names;

// These values are the base-8 digits of an ordering code: year, month, day of month is 1*64 + 2*8
// + 3 = 83. Zero is kept free to mark an unused slot.
enum Component : uint8_t { year_part = 1, month_part = 2, day_of_month_part = 3, day_of_year_part = 4 };

// The components of the known orderings, most significant first; none for
// an ordering outside the table.
struct Ordering {
  // Unfilled slots of parts are zero, and the loops that read or write text stop at the first
  // zero.
  uint16_t code;
  uint8_t parts[3];
};
constexpr Ordering orderings[] = {
    {1, {year_part}},
    {12, {year_part, day_of_year_part}},
    {19, {month_part, day_of_month_part}},
    {26, {day_of_month_part, month_part}},
    {33, {day_of_year_part, year_part}},
    {83, {year_part, month_part, day_of_month_part}},
    {90, {year_part, day_of_month_part, month_part}},
    {139, {month_part, year_part, day_of_month_part}},
    {153, {month_part, day_of_month_part, year_part}},
    {202, {day_of_month_part, year_part, month_part}},
    {209, {day_of_month_part, month_part, year_part}},
};
// The base-8 ordering of each enumerated code of the earliest build (index
// is the code; 0 for none).
constexpr uint16_t enumerated_orderings[13] = {0, 83, 90, 139, 153, 202, 209, 19, 26, 12, 33, 0, 1};

// Answers null for a code outside the table, so callers test the result before using its parts.
const Ordering *find_ordering(uint16_t code) {
  for (const Ordering &o : orderings)
    if (o.code == code) return &o;
  return nullptr;
}

// s1 and s2: the separator, except that a comma gives " " and ", ".
void separator_texts(char separator, bool comma, std::string &s1, std::string &s2) {
  // With a comma the first gap is a blank and the second a comma and blank, as in "June 5, 2001".
  if (comma) {
    s1 = " ";
    s2 = ", ";
    return;
  }
  s1 = separator ? std::string(1, separator) : std::string();
  s2 = s1;
}

std::string padded(int value, int width, uint16_t styles) {
  char text[16];
  // Blank fill wins when both fill bits are set. For 7 at width 3 the results are two blanks and
  // 7, "007", or plain "7". The width is a minimum, so longer numbers are not cut.
  if (styles & 0x10)
    std::snprintf(text, sizeof text, "%*d", width, value);
  else if (styles & 0x08)
    std::snprintf(text, sizeof text, "%0*d", width, value);
  else
    std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

// ---- Date_format -----------------------------------------------------------------------

bool Date_format::set_format_string(const char *pattern) {
  // Under this rule a null pattern leaves the separator as it was; otherwise a null clears it
  // before failing.
  if (!pattern && rules->date_pattern_sets_ordering_only) return false;
  separator = 0;
  if (!pattern) return false;
  const std::size_t length = std::strlen(pattern);
  const auto at = [&](std::size_t i) { return i < length ? pattern[i] : '\0'; };
  if (rules->date_pattern_sets_ordering_only) {
    uint16_t running = 0;
    uint8_t last = 0;
    const auto append = [&](uint8_t code) {
      // A repeated letter counts once, since a code equal to the last one is dropped. "YYYY-MM-DD"
      // runs 1, then 1*8 + 2 = 10, then 10*8 + 3 = 83.
      if (code != last) running = static_cast<uint16_t>(running * 8 + code);
      last = code;
    };
    for (std::size_t i = 0; i < length; ++i) {
      const char c = pattern[i];
      if (c == '-' || c == '/') {
        separator = c;
      } else if (c == 'D') {
        if (at(i + 1) == 'D' && at(i + 2) == 'D') {
          i += 2;
          append(day_of_year_part);
        } else {
          if (at(i + 1) == 'D') ++i;
          append(day_of_month_part);
        }
      } else if (c == 'M') {
        // A run of "M" next to ":" or just before "S" is a minute.
        const std::size_t start = i;
        while (at(i + 1) == 'M') ++i;
        // i now stands on the last M of the run and start on the first, so the tests look at the
        // characters on either side. The MM of "HH:MM" is skipped here, and the rest of the
        // pattern still counts.
        const bool minute =
            (start > 0 && pattern[start - 1] == ':') || at(i + 1) == ':' || at(i + 1) == 'S' || at(start + 2) == 'S';
        if (!minute) append(month_part);
      } else if (c == 'Y') {
        append(year_part);
      }
    }
    // Styles are left untouched in this branch.
    ordering = running;
    return true;
  }
  // This branch derives styles as well as the ordering. Both are gathered in locals and stored
  // after the loop, so a refused pattern keeps its earlier ordering and styles. "YYYY-MM-DD" ends
  // with ordering 83 and styles 0x08 | 0x80 = 0x88.
  uint16_t running = 0;
  uint8_t last = 0;
  bool zero_fill = false, blank_fill = false, four_digit_year = false, abbreviated = false, full_name = false;
  uint16_t markers = 0;
  const auto append = [&](uint8_t code) {
    if (code != last) running = static_cast<uint16_t>(running * 8 + code);
    last = code;
  };
  for (std::size_t i = 0; i < length; ++i) {
    const char c = pattern[i];
    switch (c) {
      case '-':
      case '/':
        separator = c;
        break;
      case '0':
        markers |= 0x100;
        break;
      case '1':
        markers |= 0x200;
        break;
      case 'D':
        if (at(i + 2) == 'D') {
          i += 2;
          zero_fill = true;
          append(day_of_year_part);
        } else if (at(i + 1) == 'D') {
          ++i;
          zero_fill = true;
          append(day_of_month_part);
        } else {
          // A single D takes back the zero fill that an earlier MM asked for, so the later of the
          // two decides: "MM/D" ends without fill.
          zero_fill = false;
          append(day_of_month_part);
        }
        break;
      case 'M': {
        const bool time_like = (i > 0 && (at(i - 1) == ':' || (i > 1 && at(i - 2) == ':'))) || at(i + 1) == ':' ||
                               at(i + 2) == ':' || at(i + 2) == 'S' || at(i + 3) == 'S';
        // A minute refuses the whole pattern here, unlike the branch above. An M at the very start
        // is taken as a month whatever follows it.
        if (i > 0 && time_like) return false;
        if (at(i + 1) == 'm') {
          // "Mmm" asks for the abbreviated name and "Mmmm" for the full one; the small letters
          // themselves fall through to the default case.
          if (at(i + 3) == 'm')
            full_name = true;
          else
            abbreviated = true;
        }
        if (i > 0 && at(i - 1) == ' ') blank_fill = true;
        if (at(i + 1) == 'M') {
          ++i;
          zero_fill = true;
          blank_fill = false;
        }
        append(month_part);
        break;
      }
      case 'Y':
        // Four Ys are taken in one step. A shorter run comes here letter by letter, adds the year
        // once, and leaves the two-digit style bit to be set.
        if (at(i + 3) == 'Y') {
          i += 3;
          four_digit_year = true;
        }
        append(year_part);
        break;
      default:
        break;
    }
  }
  ordering = running;
  styles = static_cast<uint16_t>((four_digit_year ? 0 : 0x01) | (zero_fill ? 0x08 : (blank_fill ? 0x10 : 0x04)) |
                                 (abbreviated ? 0x20 : (full_name ? 0x40 : 0x80)) | markers);
  return true;
}

void Date_format::copy_format(const Date_format &other) {
  ordering = other.ordering;
  styles = other.styles;
  separator = other.separator;
  DOY_indicator = other.DOY_indicator;
  // The rules go along with the format, so that the same codes keep the same meaning in the copy.
  rules = other.rules;
}

// ---- Date --------------------------------------------------------------------------------

Date::Date(int32_t date_number, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator,
           const Temporal_rules &rules)
    : Date_format(ordering, styles, separator, DOY_indicator, rules), number(date_number) {}

Date::Date(const char *text, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator,
           const Temporal_rules &rules)
    : Date_format(ordering, styles, separator, DOY_indicator, rules) {
  // The format base is already built at this point, which matters because set_c_str reads the text
  // by it.
  set_c_str(text);
}

Date::Date(const Date &other, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator)
    : Date_format(ordering, styles, separator, DOY_indicator, other.get_rules()), number(other.number) {}

Date::Date(int16_t year, uint16_t day_of_year, uint16_t ordering, uint16_t styles, char separator, bool DOY_indicator)
    : Date_format(ordering, styles, separator, DOY_indicator) {
  set_YD(year, day_of_year);
}

Date::Date() { set_now(); }

bool Date::set_relative(bool relative) {
  if (relative) styles ^= 0x100;
  return is_relative();
}

bool Date::leap_year(int16_t year) { return ::ORVEX::date_leap_year(year); }

bool Date::leap_year() const {
  // The branch below applies when the rules confine Julian leap years to this member: 1500 is then
  // a leap year and 1900 is not.
  if (!rules->julian_leap_year_member_only) return leap_year(get_year(), *rules);
  const int year = get_year();
  return year % 4 == 0 && (year <= 1581 || year % 100 != 0 || year % 400 == 0);
}

uint16_t Date::ordering_code() const {
  // The mask comes first, so bits outside it affect neither the table lookup nor the comparison
  // with known codes. Enumerated codes are then translated, 1 becoming 83, and codes of 13 or more
  // become 0.
  const uint16_t code = ordering & rules->format_code_mask;
  if (!rules->enumerated_orderings) return code;
  return code < 13 ? enumerated_orderings[code] : 0;
}

int32_t Date::days_to(const Date &other) const {
  // days_between gives a distance without sign; the sign is put back here, negative when the other
  // date is earlier.
  const int32_t days = days_between(other, false);
  return other.number < number ? -days : days;
}

uint8_t Date::day_of_week() const {
  int16_t year;
  uint8_t month, day;
  gregorian(year, month, day);
  int32_t y = year, m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m < 3) {
    m += 12;
    --y;
  }
  // 125 * y / 100 is y plus its leap years by fours. For 1 January 2000, m is 13 and y 1999: 36 +
  // 1 + 2498 + 4 - 19 - 1 = 2519, remainder 6, answer 7 for Saturday; Sunday is 1. The remainder
  // can be negative for early years, hence the correction below.
  const int32_t w = ((26 * m + 26) / 10 + day + (125 * y) / 100 + y / 400 - y / 100 - 1) % 7;
  return static_cast<uint8_t>((w < 0 ? w + 7 : w) + 1);
}
uint16_t Date::days_in_year(int16_t year) { return ::ORVEX::date_days_in_year(year); }

bool Date::leap_year(int16_t year, const Temporal_rules &build) {
  // Takes in years -1581 to 1581, where each fourth year is a leap year, so 1500 has 366 days.
  // Outside that range the Gregorian rule holds.
  if (build.julian_before_1582 && year < 1582 && year > -1582) return std::abs(static_cast<int>(year)) % 4 == 0;
  return ::ORVEX::date_leap_year(year);
}

uint16_t Date::days_in_year(int16_t year, const Temporal_rules &build) { return leap_year(year, build) ? 366 : 365; }

uint8_t Date::days_in_month(int16_t year, uint8_t month, const Temporal_rules &build) {
  const uint8_t gregorian_days = ::ORVEX::date_days_in_month(year, month);
  // February alone depends on the rules.
  if (month != 2) return gregorian_days;
  return leap_year(year, build) ? 29 : 28;
}

// The remainder of a negative number is negative, so its sign is dropped.
uint16_t Date::get_DOY() const { return static_cast<uint16_t>(std::abs(number % 1000)); }

double Date::set_datetime64(double value) {
  // The time of day is cut off toward zero. The value must fit in int32_t, since the language
  // leaves the cast undefined otherwise.
  number = static_cast<int32_t>(value);
  return number;
}

double Date::set_date32(int32_t value) {
  number = value;
  return number;
}

double Date::set_YD(int16_t year, uint16_t day_of_year) {
  number = ::ORVEX::date_number_of(year, day_of_year);
  return number;
}

double Date::set_YMD(int16_t year, uint8_t month, uint8_t day) {
  // Adds the lengths of the months before this one to the day: 1 March 2000 is 31 + 29 + 1 = day
  // 61. The day is not checked against its month, so 31 February runs on into March, and month 0
  // counts like January.
  int32_t day_of_year = day;
  int16_t y = year;
  for (uint32_t m = 1; m < month; ++m) {
    const uint8_t in_year = static_cast<uint8_t>((m - 1) % 12 + 1);
    day_of_year += days_in_month(y, in_year, *rules);
    if (in_year == 12) ++y;  // months past December run on into the next year
  }
  // The day-of-year field holds at most 999.
  return set_YD(year, static_cast<uint16_t>(day_of_year > 999 ? 999 : day_of_year));
}

void Date::gregorian(int16_t &year, uint8_t &month, uint8_t &day) const {
  year = get_year();
  const uint16_t J = get_DOY();
  uint16_t sum = 0;
  month = 1;
  // Takes off whole months until the rest fits: day 61 of 2000 leaves 1 after 31 + 29, so 1 March.
  // The walk stops at December, which keeps any surplus, so day 397 of a 365-day year reads as
  // December 63. Day 0 gives month 1, day 0.
  while (month < 12 && sum + days_in_month(year, month, *rules) < J) {
    sum = static_cast<uint16_t>(sum + days_in_month(year, month, *rules));
    ++month;
  }
  const int remaining = J - sum;
  day = static_cast<uint8_t>(remaining > 255 ? 255 : remaining);
}

uint8_t Date::get_month() const {
  int16_t y;
  uint8_t m, d;
  gregorian(y, m, d);
  return m;
}

uint8_t Date::get_DOM() const {
  int16_t y;
  uint8_t m, d;
  gregorian(y, m, d);
  return d;
}

uint8_t Date::days_in_month() const { return days_in_month(get_year(), get_month(), *rules); }

double Date::inc() {
  const int32_t next = number + 1;
  const int16_t year = get_year();
  // Year 0 has a fixed length of 365 here, whatever the leap-year rule says of it.
  const int length = year == 0 ? 365 : days_in_year(year, *rules);
  // After day 365 of 2001 the next number would end in 366, which is past the year's length, so
  // the date becomes day 1 of 2002.
  if (std::abs(next % 1000) > length) return set_YD(static_cast<int16_t>(year + 1), 1);
  number = next;
  return number;
}

double Date::dec() {
  if (get_DOY() == 1) {
    const auto previous = static_cast<int16_t>(get_year() - 1);
    // The length asked for is that of the year being entered, so 1 January 2001 steps back to day
    // 366 of 2000.
    return set_YD(previous, days_in_year(previous, *rules));
  }
  return set_date32(number - 1);
}

double Date::inc_day(int32_t days) {
  // Without this rule a negative count runs no steps and the date stays as it is.
  if (days < 0 && rules->negative_day_counts_reverse) return dec_day(-days);
  for (int32_t i = 0; i < days; ++i) inc();
  return number;
}

double Date::dec_day(int32_t days) {
  // INT32_MIN has no positive counterpart in int32_t, so it is left out of the reversal.
  if (days < 0) return days == INT32_MIN ? number : inc_day(-days);
  int16_t year = get_year();
  int32_t J = get_DOY();
  while (days > 0) {
    // Each round moves within the year or goes back to the last day of the year before. Day 10 of
    // 2001 less 15 days uses up 10, lands on day 366 of 2000 with 5 left, and ends on day 361.
    if (days < J) {
      J -= days;
      days = 0;
    } else {
      days -= J;
      --year;
      J = days_in_year(year, *rules);
    }
  }
  return set_YD(year, static_cast<uint16_t>(J));
}

double Date::inc_month(int16_t months) {
  int16_t year;
  uint8_t month, day;
  gregorian(year, month, day);
  const int k = (month - 1) + months;
  // Division rounds down rather than toward zero, so that m stays within 0 to 11. January less one
  // month gives k = -1, years = -1 and m = 11, the December before.
  const int years = k >= 0 ? k / 12 : -((-k + 11) / 12);
  const int m = k - years * 12;
  // The day is passed on as it is: 31 January 2001 plus one month becomes day 62, which is 3
  // March.
  return set_YMD(static_cast<int16_t>(year + years), static_cast<uint8_t>(m + 1), day);
}

double Date::set_now() {
  // One reading supplies all three parts, so midnight cannot fall between them.
  const ::ORVEX::Local_clock_reading clock = ::ORVEX::read_local_clock();
  return set_YMD(static_cast<int16_t>(clock.year), static_cast<uint8_t>(clock.month), static_cast<uint8_t>(clock.day));
}

int32_t Date::days_between(const Date &other, bool inclusive) const {
  // The dates are put in order first, so the result does not depend on which one is asked. Year
  // lengths come from this date's rules for both.
  const Date &earlier = other.number < number ? other : *this;
  const Date &later = other.number < number ? *this : other;
  const int16_t Ye = earlier.get_year(), Yl = later.get_year();
  const int32_t Je = earlier.get_DOY(), Jl = later.get_DOY();
  int32_t days = 0;
  if (Ye == Yl) {
    days = Jl - Je;
  } else {
    // Rest of the first year, plus the days into the last, plus the full years between. Day 360 of
    // 2000 to day 5 of 2002 is 366 - 360 + 5 + 365 = 376.
    days = days_in_year(Ye, *rules) - Je + Jl;
    for (int32_t y = Ye + 1; y < Yl; ++y) days += days_in_year(static_cast<int16_t>(y), *rules);
  }
  // A day of year beyond its year's length can push the sum below zero.
  if (days < 0) days = 0;
  return days + (inclusive ? 1 : 0);
}

bool Date::within_period(const Date &start, const Date &end) const {
  // With a year in either bound the whole dates are compared and both ends belong to the period.
  if (start.get_year() != 0 || end.get_year() != 0) return start.number <= number && number <= end.number;
  const uint16_t s = start.get_DOY(), e = end.get_DOY(), d = get_DOY();
  // With no years the bounds mark a season that recurs, and the ends are left out. A start after
  // the end wraps over New Year: from 335 to 60, day 10 is inside and day 200 is not.
  return e >= s ? (s < d && d < e) : (d > s || d < e);
}

Date &Date::format(uint16_t new_ordering, uint16_t new_styles, char new_separator, bool new_DOY_indicator) {
  ordering = new_ordering;
  styles = new_styles;
  separator = new_separator;
  DOY_indicator = new_DOY_indicator;
  return *this;
}

std::string &Date::append_to_string(std::string &buffer) const {
  // This test stands before the one for an omitted date, so such a format adds nothing even for
  // number 0.
  if (rules->ordering_zero_writes_nothing && (ordering & rules->format_code_mask) == 0) return buffer;
  if (number == 0) return buffer += "Date omitted";
  const uint16_t code = ordering_code();
  const uint16_t style = styles & rules->format_code_mask;
  const Ordering *known = find_ordering(code);
  // Without a fallback an unknown ordering writes no parts, only the suffix.
  const Ordering *used = known ? known : rules->unknown_ordering_writes_YMD ? find_ordering(83) : nullptr;
  int16_t year = get_year();
  uint8_t month = 1, day = 0;
  const uint16_t day_of_year = get_DOY();
  // Orderings by day of year use no month, so the conversion is skipped for them.
  if (code != 12 && code != 33) gregorian(year, month, day);
  char year_text[16];
  if (style & 0x01)
    std::snprintf(year_text, sizeof year_text, "%02d", std::abs(year % 100));
  else if (style & 0x02)
    std::snprintf(year_text, sizeof year_text, "'%02d", std::abs(year % 100));
  else
    std::snprintf(year_text, sizeof year_text, "%04d", year);
  std::string month_text;
  if (style & 0x20)
    month_text = date_month_abbreviations[month <= 12 ? month : 0];
  else if (style & 0x40)
    month_text = date_month_names[month <= 12 ? month : 0];
  else
    month_text = padded(month, 2, style);
  std::string s1, s2;
  separator_texts(separator, separator == ',', s1, s2);
  for (int i = 0; used && i < 3 && used->parts[i]; ++i) {
    if (i == 1) buffer += s1;
    if (i == 2) buffer += s2;
    switch (used->parts[i]) {
      case year_part:
        buffer += year_text;
        break;
      case month_part:
        buffer += month_text;
        break;
      case day_of_month_part:
        buffer += padded(day, 2, style);
        break;
      default:
        buffer += padded(day_of_year, 3, style);
        break;
    }
  }
  // The suffix has three digits whatever the fill style, so 1 March 2000 can read
  // "2000-03-01(061)".
  if (DOY_indicator) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "(%03d)", day_of_year);
    buffer += suffix;
  }
  return buffer;
}

double Date::set_c_str(const char *text) {
  // Clears the date first, so that the early returns below leave year 0, day 0 and not the
  // previous value.
  set_YD(0, 0);
  const uint16_t code = ordering_code();
  const bool unformatted = rules->unformatted_reads_date_number && (ordering & rules->format_code_mask) == 0 &&
                           (styles & rules->format_code_mask) == 0;
  if (!text || (code == 0 && !unformatted)) return get_datetime64();
  const std::string_view whole(text);
  // A text of digits alone is taken as the date number itself, so "2001182" is stored as it
  // stands. Other texts go on to the scanner.
  if ((code == 12 || unformatted) && !whole.empty() &&
      whole.find_first_not_of("0123456789") == std::string_view::npos) {
    int64_t value = 0;
    for (const char c : whole) {
      value = value * 10 + (c - '0');
      // Holding the value at the limit on each round keeps a long run of digits from overflowing.
      if (value > INT32_MAX) value = INT32_MAX;
    }
    return set_date32(static_cast<int32_t>(value));
  }
  const Ordering *known = find_ordering(code);
  // A year alone can be written but is not read.
  if (!known || code == 1) return get_datetime64();
  const uint16_t style = styles & rules->format_code_mask;
  std::string s1, s2;
  // A comma in the text switches to the comma separators even when the format names another one.
  separator_texts(separator, separator == ',' || whole.find(',') != std::string_view::npos, s1, s2);
  const std::size_t year_width = (style & 0x01) ? 2 : ((style & 0x02) ? 3 : 4);
  const std::size_t two_wide = (style & 0x10) ? 0 : ((style & 0x08) ? 2 : 0);
  const std::size_t three_wide = (style & 0x10) ? 0 : ((style & 0x08) ? 3 : 0);
  // The numeric bit overrides both name bits. With none of the three set and no rule for month
  // words, the month is not read and scanning stops there.
  const bool month_by_name = !(style & 0x80) && ((style & (0x20 | 0x40)) || rules->month_word_without_numeric_style);
  int32_t year = 0, month = 0, day = 0, day_of_year = 0;
  ::ORVEX::Text_scanner scanner(whole);
  for (int i = 0; i < 3 && known->parts[i]; ++i) {
    // A missing separator or unreadable part ends the scan but keeps what was read. "2001" under
    // ordering 83 gives year 2001 with month and day 0, which set_YMD stores as day 0.
    if (i == 1 && !scanner.match(s1)) break;
    if (i == 2 && !scanner.match(s2)) break;
    bool read = false;
    switch (known->parts[i]) {
      case year_part:
        read = scanner.read_int(year_width, year);
        break;
      case day_of_month_part:
        read = scanner.read_int(two_wide, day);
        break;
      case day_of_year_part:
        read = scanner.read_int(three_wide, day_of_year);
        break;
      default:
        if (month_by_name) {
          std::string word;
          const bool full_names =
              rules->month_word_without_numeric_style ? !(style & 0x20) : (style & 0x40) && !(style & 0x20);
          read = scanner.read_letters(full_names || (style & 0x40) ? 19 : 3, word);
          const char *const *names = full_names ? date_month_names : date_month_abbreviations;
          // A word that matches no name leaves month 0, yet counts as read, so the parts after it
          // are still scanned.
          for (int m = 1; read && m <= 12; ++m)
            if (::ORVEX::ascii::equal_ignoring_case(word, names[m])) month = m;
        } else if (style & 0x80) {
          read = scanner.read_int(two_wide, month);
        }
        break;
    }
    if (!read) break;
  }
  // Two-digit years belong to the 1900s: "99" is 1999 and "05" is 1905.
  if (style & 0x01) year += 1900;
  if ((style & 0x02) && rules->apostrophe_year_adds_1000) year += 1000;
  const bool has_month = code != 12 && code != 33;
  if (has_month) return set_YMD(static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
  return set_YD(static_cast<int16_t>(year), static_cast<uint16_t>(day_of_year));
}

std::ostream &operator<<(std::ostream &stream, const Date &date) {
  std::string text;
  return stream << date.text_str(text);
}

std::istream &operator>>(std::istream &stream, Date &date) {
  std::string token;
  if (!(stream >> token) || token.empty()) return stream;
  // Reading by words splits a blank-filled date such as "2001/ 3/05" after the slash, so the next
  // word is joined on. This happens once per date.
  if (token.back() == '/') {
    std::string next;
    if (stream >> next) token += next;
  }
  date.set_c_str(token.c_str());
  return stream;
}

}  // namespace legacy::ORVEX
