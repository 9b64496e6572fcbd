/*
 * Derives calendar facts from one signed date number and turns changes back into such a number.
 * Reading starts at get_year and get_DOY, and gregorian walks the month lengths to split the day
 * of year into month and day. Setters gather the parts they keep and end in set_YMD, set_YD or a
 * storage setter, without checking that the day exists in the calendar. Writing and reading text
 * share the ordering table and the separators, so a change to either must suit both directions.
 */
#include "orvex/chronometry/date_abstract.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/chronometry/text_scanner.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {
namespace {

enum class Date_field { year, month, day_of_month, day_of_year };

// The parts of a date text in the order of the format's ordering code; codes
// not listed are written as year, month, day of month.
std::span<const Date_field> ordering_fields(uint8_t ordering) {
  using F = Date_field;
  // The arrays are static because the returned span only points at them; a plain local array would
  // be gone when the caller reads it.
  static constexpr std::array<F, 1> year_only{F::year};
  static constexpr std::array<F, 1> doy_only{F::day_of_year};
  static constexpr std::array<F, 2> o12{F::year, F::day_of_year};
  static constexpr std::array<F, 2> o19{F::month, F::day_of_month};
  static constexpr std::array<F, 2> o26{F::day_of_month, F::month};
  static constexpr std::array<F, 2> o33{F::day_of_year, F::year};
  static constexpr std::array<F, 3> o83{F::year, F::month, F::day_of_month};
  static constexpr std::array<F, 3> o90{F::year, F::day_of_month, F::month};
  static constexpr std::array<F, 3> o139{F::month, F::year, F::day_of_month};
  static constexpr std::array<F, 3> o153{F::month, F::day_of_month, F::year};
  static constexpr std::array<F, 3> o202{F::day_of_month, F::year, F::month};
  static constexpr std::array<F, 3> o209{F::day_of_month, F::month, F::year};
  switch (ordering) {
    case 1:
      return year_only;
    case 4:
      return doy_only;
    case 12:
      return o12;
    case 19:
      return o19;
    case 26:
      return o26;
    case 33:
      return o33;
    case 90:
      return o90;
    case 139:
      return o139;
    case 153:
      return o153;
    case 202:
      return o202;
    case 209:
      return o209;
    default:
      return o83;
  }
}

// Orderings that the reader reads (1, 4 and unknown codes read nothing).
bool ordering_is_read(uint8_t ordering) {
  // A new ordering needs a case here and in ordering_fields; one that carries a day of year must
  // also be excluded in ordering_has_month.
  switch (ordering) {
    case 12:
    case 19:
    case 26:
    case 33:
    case 83:
    case 90:
    case 139:
    case 153:
    case 202:
    case 209:
      return true;
    default:
      return false;
  }
}

// Orderings stored from year, month and day of month (the others from year and day of year).
bool ordering_has_month(uint8_t ordering) { return ordering_is_read(ordering) && ordering != 12 && ordering != 33; }

struct Separators {
  std::string first, second;
};

// The comma style puts a blank in the first gap and a comma with a blank in the second, as in
// "April 9, 2024" for ordering 153. Otherwise one character fills both gaps, and a separator of 0
// leaves them empty.
Separators separators_for(char separator, bool comma) {
  if (comma) return {" ", ", "};
  if (separator == 0) return {};
  return {std::string(1, separator), std::string(1, separator)};
}

using ascii::equal_ignoring_case;

int floor_div(int a, int b) {
  // Division rounds towards zero, so -3 / 12 is 0 with remainder -3; the correction makes it -1.
  // Exact quotients such as -12 / 12 stay as they are.
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// ---- Calendar ----------------------------------------------------------------

bool Date_const_abstract::is_relative() const { return get_year() < 100; }

uint8_t Date_const_abstract::day_of_week() const {
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  gregorian(year, month, day);
  int y = year, m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  // Zeller's congruence: 9 April 2024 gives 9 + 13 + 2530 - 20 + 5 = 2537. The term with 125 adds
  // the year and its leap days of every fourth year in one division.
  const int t = day + (26 * (m + 1)) / 10 + (125 * y) / 100 - y / 100 + y / 400;
  // The second modulo lifts a negative remainder into 0 to 6, since % keeps the sign of t - 1. For
  // t = 2537, 2536 % 7 is 2, so the answer is 3, Tuesday.
  return static_cast<uint8_t>(((t - 1) % 7 + 7) % 7 + 1);
}

// Division truncates towards zero, so -5010 gives year -5, where rounding down would give -6.
int16_t Date_const_abstract::get_year() const { return static_cast<int16_t>(get_date32() / 1000); }

// The remainder takes the sign of the date number, -10 for -5010, hence the abs.
uint16_t Date_const_abstract::get_DOY() const { return static_cast<uint16_t>(std::abs(get_date32() % 1000)); }

// Day 7 already opens week 2, because the day of year is divided without subtracting 1 first; day
// 366 falls in week 53.
uint16_t Date_const_abstract::get_week() const { return static_cast<uint16_t>(get_DOY() / 7 + 1); }

uint16_t Date_const_abstract::get_fortnight() const { return static_cast<uint16_t>(get_DOY() / 14 + 1); }

// Months 1-4, 5-8, 9-12.
uint8_t Date_const_abstract::get_trimester() const {
  return static_cast<uint8_t>((std::max<int>(get_month(), 1) - 1) / 4 + 1);
}

// Months 1-3, 4-6, 7-9, 10-12.
uint8_t Date_const_abstract::get_quarter() const {
  return static_cast<uint8_t>((std::max<int>(get_month(), 1) - 1) / 3 + 1);
}

// Months 1-6, 7-12.
uint8_t Date_const_abstract::get_biannum() const {
  return static_cast<uint8_t>((std::max<int>(get_month(), 1) - 1) / 6 + 1);
}

uint8_t Date_const_abstract::get_month() const {
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  gregorian(year, month, day);
  return month;
}

uint8_t Date_const_abstract::get_DOM() const {
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  return gregorian(year, month, day);
}

// A day of year past the year's end stays in December.
uint8_t Date_const_abstract::gregorian(int16_t &year, uint8_t &month, uint8_t &day_of_month) const {
  year = get_year();
  const uint16_t day_of_year = get_DOY();
  uint8_t m = 1;
  uint16_t before = 0;
  // Day 60 of 2024 passes January (31) and stops in February, as 31 + 29 is not below 60: 29
  // February. In 2023 it also passes February (59) and becomes 1 March. Day of year 0 never enters
  // the loop and answers January, day 0.
  while (m < 12 && before + date_days_in_month(year, m) < day_of_year) {
    before = static_cast<uint16_t>(before + date_days_in_month(year, m));
    ++m;
  }
  month = m;
  day_of_month = static_cast<uint8_t>(day_of_year - before);
  return day_of_month;
}

bool Date_const_abstract::is_leap_year_of(int16_t year) const { return date_leap_year(year); }

bool Date_const_abstract::leap_year() const { return date_leap_year(get_year()); }

uint16_t Date_const_abstract::days_in_year_of(int16_t year) const { return date_days_in_year(year); }

uint16_t Date_const_abstract::days_in_year() const { return days_in_year_of(get_year()); }

uint8_t Date_const_abstract::days_in_month() const { return date_days_in_month(get_year(), get_month()); }

uint32_t Date_const_abstract::days_between(const Date_const &other, bool inclusive) const {
  const Date_const *earlier = this;
  const Date_const *later = &other;
  if (other.get_date32() < get_date32()) std::swap(earlier, later);
  const int earlier_year = earlier->get_year();
  const int later_year = later->get_year();
  int64_t days = 0;
  if (earlier_year == later_year) {
    // In a negative year the lower date number has the higher day of year, as -5010 against -5005,
    // so the difference can be negative before abs.
    days = std::abs(int{later->get_DOY()} - int{earlier->get_DOY()});
  } else {
    // Adds the rest of the first year, the whole years between and the days of the last year:
    // 2023001 to 2025001 gives 364 + 366 + 1 = 731.
    days = int64_t{days_in_year_of(static_cast<int16_t>(earlier_year))} - earlier->get_DOY();
    for (int y = earlier_year + 1; y < later_year; ++y) days += days_in_year_of(static_cast<int16_t>(y));
    days += later->get_DOY();
  }
  if (inclusive) ++days;
  return static_cast<uint32_t>(days);
}

int32_t Date_const_abstract::days_to(const Date_const &other) const {
  // days_between gives the same count in either direction, so the sign has to come from comparing
  // the date numbers.
  const auto days = static_cast<int32_t>(days_between(other, false));
  return get_date32() > other.get_date32() ? -days : days;
}

// Only the pointer is kept, so the caller's format must live as long as this date uses it.
void Date_const_abstract::set_format(const Date_format *format_) { format = format_ ? format_ : &default_date_format; }

double Date_abstract::set_now() {
  const Local_clock_reading now = read_local_clock();
  return set_YMD(static_cast<int16_t>(now.year), static_cast<uint8_t>(now.month), static_cast<uint8_t>(now.day));
}

double Date_abstract::set_DOY(uint16_t day_of_year) { return set_YD(get_year(), day_of_year); }

// Keeps the day of year, not the month and day: 2024060 (29 February) set to 2023 becomes 2023060
// (1 March).
double Date_abstract::set_year(int16_t year) { return set_YD(year, get_DOY()); }

double Date_abstract::set_YMD(int16_t year, uint8_t month, uint8_t day_of_month) {
  uint16_t day_of_year = day_of_month;
  // Adds the lengths of the months before, so an excess day runs on: 30 February 2023 is 31 + 30 =
  // 61, or 2 March. Month 0 adds nothing and counts as January. The excess does not move into the
  // next year: 32 December 2023 becomes 2023366.
  for (uint8_t m = 1; m < month && m <= 12; ++m)
    day_of_year = static_cast<uint16_t>(day_of_year + date_days_in_month(year, m));
  return set_date32(date_number_of(year, day_of_year));
}

double Date_abstract::set_month(uint8_t month) {
  int16_t year = 0;
  uint8_t old_month = 0, day = 0;
  // set_YMD replaces all three parts, so the current ones are split off first; 11 July 2024 set to
  // month 2 becomes 2024042, 11 February.
  gregorian(year, old_month, day);
  return set_YMD(year, month, day);
}

double Date_abstract::set_DOM(uint8_t day_of_month) {
  int16_t year = 0;
  uint8_t month = 0, old_day = 0;
  gregorian(year, month, old_day);
  return set_YMD(year, month, day_of_month);
}

double Date_abstract::clear() { return set_datetime64(0.0); }

double Date_abstract::inc_year(int16_t years) {
  set_year(static_cast<int16_t>(get_year() + years));
  return get_datetime64();
}

double Date_abstract::dec_year(int16_t years) { return inc_year(static_cast<int16_t>(-years)); }

double Date_abstract::inc_month(int16_t months) {
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  gregorian(year, month, day);
  // Months count from 0 here so that 12 of them make a year: March 2024 less 5 gives k = -3, years
  // = -1 and month -3 + 12 + 1 = 10, October 2023. The day is not clipped, so 31 January 2023 plus
  // 1 month becomes 3 March through set_YMD.
  const int k = (month - 1) + months;
  const int years = floor_div(k, 12);
  return set_YMD(static_cast<int16_t>(year + years), static_cast<uint8_t>(k - 12 * years + 1), day);
}

double Date_abstract::dec_month(int16_t months) { return inc_month(static_cast<int16_t>(-months)); }

double Date_abstract::inc_day(int32_t days) {
  // Stepping day by day leaves the change of year to inc, at a cost that grows with the count. A
  // count of 0 or less runs no step and answers 0.0, while the date stays as it is.
  double result = 0.0;
  for (int32_t i = 0; i < days; ++i) result = inc();
  return result;
}

double Date_abstract::dec_day(int32_t days) {
  double result = 0.0;
  for (int32_t i = 0; i < days; ++i) result = dec();
  return result;
}

// Year 0 counts as 365 days long here (dec treats it as a leap year).
double Date_abstract::inc() {
  const int16_t year = get_year();
  const int32_t next = get_date32() + 1;
  const int length = year == 0 ? 365 : days_in_year_of(year);
  // 2024366 + 1 gives day 367, above 366, so the date becomes 2025001.
  if (next % 1000 > length) return set_YD(static_cast<int16_t>(year + 1), 1);
  return set_date32(next);
}

double Date_abstract::dec() {
  // Subtracting 1 from day 1 would leave day 0, so the step goes to the last day of the year
  // before: 2025001 becomes 2024366.
  if (get_DOY() == 1) {
    const auto previous = static_cast<int16_t>(get_year() - 1);
    return set_YD(previous, days_in_year_of(previous));
  }
  return set_date32(get_date32() - 1);
}

// ---- Text --------------------------------------------------------------------

const char *Date_const_abstract::append_to_string(std::string &buffer, const Date_format *date_format,
                                                  const Time_format *) const {
  const Date_format &f = date_format ? *date_format : *format;
  const auto ordering = static_cast<uint8_t>(f.ordering & 0xFF);
  const auto styles = static_cast<uint8_t>(f.styles & 0xFF);

  // Tested before the format is applied, so the number 0 gives this text under every ordering.
  if (get_date32() == 0) {
    buffer += "Date omitted";
    return buffer.c_str();
  }
  int16_t year = get_year();
  uint16_t day_of_year = get_DOY();
  // Changes only the day of year to be printed, not the stored date, which gregorian reads for
  // itself.
  if (day_of_year == 0) day_of_year = 1;
  uint8_t month = 0, day_of_month = 0;
  if (ordering != 12 && ordering != 33) gregorian(year, month, day_of_month);

  // The width of 2 serves month and day of month; the day of year uses 3. Blanks win when both
  // padding flags are set.
  const uint16_t width = (styles & (Date_format::blank_padded | Date_format::zero_padded)) ? 2 : 0;
  const char fill = (styles & Date_format::blank_padded) ? ' ' : '0';
  const Separators separators = separators_for(f.separator, f.separator == ',');

  // Ordering 4 prints the day of year alone unless the style flag forbids it; then 0 selects the
  // default order of year, month, day.
  const bool day_of_year_alone = ordering == 4 && (f.styles & Date_format::without_day_of_year_ordering) == 0;
  const auto fields = ordering_fields(ordering == 4 && !day_of_year_alone ? 0 : ordering);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == 1)
      buffer += separators.first;
    else if (i == 2)
      buffer += separators.second;
    switch (fields[i]) {
      case Date_field::year:
        if (styles & Date_format::two_digit_year) {
          ORVEX_append_int16_to_string(static_cast<int16_t>(year % 100), buffer, 10, 2, '0');
        } else if (styles & Date_format::apostrophe_year) {
          buffer += '\'';
          ORVEX_append_int16_to_string(static_cast<int16_t>(year % 100), buffer, 10, 2, '0');
        } else {
          ORVEX_append_int16_to_string(year, buffer, 10, 4, '0');
        }
        break;
      case Date_field::month:
        if (styles & Date_format::month_abbreviated)
          buffer += date_month_abbreviations[std::min<uint8_t>(month, 12)];
        else if (styles & Date_format::month_full_name)
          buffer += date_month_names[std::min<uint8_t>(month, 12)];
        else
          ORVEX_append_uint8_to_string(month, buffer, 10, width, fill);
        break;
      case Date_field::day_of_month:
        ORVEX_append_uint8_to_string(day_of_month, buffer, 10, width, fill);
        break;
      case Date_field::day_of_year:
        ORVEX_append_int16_to_string(static_cast<int16_t>(day_of_year), buffer, 10, width ? 3 : 0, fill);
        break;
    }
  }
  if (f.DOY_indicator) {
    buffer += '(';
    ORVEX_append_int16_to_string(static_cast<int16_t>(day_of_year), buffer, 10, 3, '0');
    buffer += ')';
  }
  return buffer.c_str();
}

double Date_abstract::set_c_str(const char *text, const Date_format *format_) {
  // Cleared first, so that null text, ordering 0 or an ordering that is not read leaves the date
  // at 0 and not at its old value.
  set_YD(0, 0);
  const Date_format &f = format_ ? *format_ : *format;
  const auto ordering = static_cast<uint8_t>(f.ordering & 0xFF);
  const auto styles = static_cast<uint8_t>(f.styles & 0xFF);
  if (text == nullptr || ordering == 0) return get_datetime64();
  const std::string_view source(text);

  // Digits alone under ordering 12 are one whole date number, such as 2024100, with no separator
  // to look for.
  if (ordering == 12 && std::all_of(source.begin(), source.end(), ascii::is_digit)) {
    int32_t number = 0;
    Text_scanner(source).read_int(0, number);
    return set_date32(number);
  }
  if (!ordering_is_read(ordering)) return get_datetime64();

  // A comma anywhere in the text selects the comma style, whatever separator the format names.
  const Separators separators = separators_for(f.separator, f.separator == ',' || source.find(',') != source.npos);
  const bool zero_padded = styles & Date_format::zero_padded;
  const bool month_as_name = !(styles & Date_format::month_number) &&
                             (styles & (Date_format::month_abbreviated | Date_format::month_full_name));
  int32_t year = 0, month = 0, day_of_month = 0, day_of_year = 0;
  std::string month_name;

  Text_scanner scanner(source);
  const auto fields = ordering_fields(ordering);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A missing separator or an unreadable part ends the reading, but the parts read so far are
    // still stored and the others stay 0. Under ordering 83 a text that stops after the year 2024
    // gives 2024000.
    if (i == 1 && !scanner.match(separators.first)) break;
    if (i == 2 && !scanner.match(separators.second)) break;
    bool read = false;
    switch (fields[i]) {
      case Date_field::year:
        if (styles & Date_format::two_digit_year) {
          read = scanner.read_int(2, year);
        } else if (styles & Date_format::apostrophe_year) {
          // The result is not tested, so the apostrophe may be absent from the text.
          scanner.match("'");
          read = scanner.read_int(2, year);
        } else {
          read = scanner.read_int(4, year);
        }
        break;
      case Date_field::month:
        if (month_as_name)
          read = scanner.read_letters((styles & Date_format::month_abbreviated) ? 3 : 0, month_name);
        else
          read = scanner.read_int(zero_padded ? 2 : 0, month);
        break;
      case Date_field::day_of_month:
        read = scanner.read_int(zero_padded ? 2 : 0, day_of_month);
        break;
      case Date_field::day_of_year:
        read = scanner.read_int(zero_padded ? 3 : 0, day_of_year);
        break;
    }
    if (!read) break;
  }

  if (month_as_name) {
    const char *const *names = (styles & Date_format::month_abbreviated) ? date_month_abbreviations : date_month_names;
    // A name that matches no entry leaves the month at 0, which set_YMD counts as January.
    for (int m = 1; m <= 12; ++m)
      if (equal_ignoring_case(month_name, names[m])) {
        month = m;
        break;
      }
  }
  // Short years belong to the 1900s, so 24 is read as 1924. The 1900 is added even when no year
  // was read.
  if (styles & (Date_format::two_digit_year | Date_format::apostrophe_year)) year += 1900;

  if (ordering_has_month(ordering))
    return set_YMD(static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day_of_month));
  return set_YD(static_cast<int16_t>(year), static_cast<uint16_t>(day_of_year));
}

double Date_abstract::set_wstr(const wchar_t *text, const Date_format *format_) {
  // Null goes on to set_c_str, which clears the date, so the conversion never receives it.
  if (text == nullptr) return set_c_str(nullptr, format_);
  std::string narrow;
  wcstr_to_string(text, narrow);
  return set_c_str(narrow.c_str(), format_);
}

}  // namespace ORVEX
