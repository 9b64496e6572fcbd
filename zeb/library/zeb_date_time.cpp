/*
 * Splits, builds and shifts date-times held as a double, with the date as YYYYDDD in the whole
 * part and the time of day in the fraction. The shifting functions take the two parts separately,
 * move the date by calendar rules and rejoin them through make_date_time. Positive dates take a
 * short path of plain integer arithmetic for day steps and differences, while other dates go
 * through Date_clad_32. Time of day passes through whole seconds, so fractions of a second do not
 * survive a shift.
 */
#include "zeb/library/zeb_date_time.h"

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/day_fraction.h"

#include <cmath>

namespace ZEB {

namespace {
constexpr std::int64_t seconds_per_day = 86400;
}

std::uint16_t day_of_year_of(double date_time) {
  // The absolute value keeps the day positive for negative dates: -44074 gives 74.
  return static_cast<std::uint16_t>(std::abs(date_part(date_time)) % 1000);
}

std::uint8_t month_of(double date_time) { return ORVEX::Date_clad_32(date_part(date_time)).get_month(); }

std::uint16_t days_in_year_of(double date_time) { return ORVEX::date_days_in_year(year_of(date_time)); }

namespace {

// Day arithmetic on positive YYYYDDD dates, a year at a time.
std::int32_t date_plus_days(std::int32_t date, std::int32_t days) {
  // Here day may fall outside the year, even below 1; the loops then borrow or carry whole years.
  // From 2020366 plus 1, day 367 exceeds 366 and becomes 2021001; from 2021001 minus 1, day 0
  // becomes 2020366.
  std::int32_t year = date / 1000, day = date % 1000 + days;
  // Every year has at least 365 days.
  if (day >= 1 && day <= 365) return year * 1000 + day;
  while (day > ORVEX::date_days_in_year(static_cast<std::int16_t>(year)))
    day -= ORVEX::date_days_in_year(static_cast<std::int16_t>(year++));
  while (day < 1) day += ORVEX::date_days_in_year(static_cast<std::int16_t>(--year));
  return year * 1000 + day;
}

std::int32_t days_between_dates(std::int32_t from, std::int32_t to) {
  if (from / 1000 == to / 1000) return to - from;
  // Starts from the difference in day numbers, then adds the length of each year crossed. From
  // 2019365 to 2021001 that is -364 + 365 + 366 = 367. At most one of the two loops runs,
  // depending on which date is later.
  std::int32_t days = to % 1000 - from % 1000;
  for (std::int32_t year = from / 1000; year < to / 1000; ++year)
    days += ORVEX::date_days_in_year(static_cast<std::int16_t>(year));
  for (std::int32_t year = to / 1000; year < from / 1000; ++year)
    days -= ORVEX::date_days_in_year(static_cast<std::int16_t>(year));
  return days;
}

}  // namespace

std::uint32_t seconds_of_day(double date_time) {
  // Rounded, not truncated: a float64 YYYYDDD.fraction holds the time of day
  // only to about 2e-5 s, so 02:00 may lie just below 7200 s.
  return ORVEX::seconds_of_day_fraction(date_time - date_part(date_time));
}

double make_date_time(std::int32_t date, std::uint32_t seconds_after_midnight) {
  // Midnight returns the date as an exact whole number, which add_days relies on to recognise
  // dates without a time.
  if (seconds_after_midnight == 0) return date;
  return date + static_cast<double>(seconds_after_midnight) / seconds_per_day;
}

double add_days(double date_time, std::int32_t days) {
  const std::int32_t date = date_part(date_time);
  // Whole dates, the usual case, have no time of day to keep.
  if (date > 0 && date_time == date) return date_plus_days(date, days);
  // The division and remainder in date_plus_days work only for positive dates.
  if (date <= 0) {
    ORVEX::Date_clad_32 calendar_date(date);
    calendar_date.inc_day(days);
    return make_date_time(calendar_date.get_date32(), seconds_of_day(date_time));
  }
  return make_date_time(date_plus_days(date, days), seconds_of_day(date_time));
}

double add_months(double date_time, std::int32_t months) {
  ORVEX::Date_clad_32 date(date_part(date_time));
  date.inc_month(static_cast<std::int16_t>(months));
  return make_date_time(date.get_date32(), seconds_of_day(date_time));
}

double add_years(double date_time, std::int32_t years) {
  ORVEX::Date_clad_32 date(date_part(date_time));
  date.inc_year(static_cast<std::int16_t>(years));
  return make_date_time(date.get_date32(), seconds_of_day(date_time));
}

double add_seconds(double date_time, std::int64_t seconds) {
  std::int64_t total = seconds_of_day(date_time) + seconds;
  std::int64_t days = total / seconds_per_day;
  total %= seconds_per_day;
  // Division truncates toward zero, so a negative remainder must borrow a day. One second before
  // 2020001 gives total -1 and days 0, which become 86399 and -1, hence 2019365 at 23:59:59.
  if (total < 0) {
    total += seconds_per_day;
    --days;
  }
  // Only the whole date is shifted, because total already includes the original time of day.
  const double midnight = add_days(static_cast<double>(date_part(date_time)), static_cast<std::int32_t>(days));
  return make_date_time(date_part(midnight), static_cast<std::uint32_t>(total));
}

std::int32_t days_from_to(double from, double to) {
  const std::int32_t first = date_part(from), second = date_part(to);
  // Both dates must be positive for the short path; a mixed pair goes through the calendar class.
  if (first > 0 && second > 0) return days_between_dates(first, second);
  return ORVEX::Date_clad_32(first).days_to(ORVEX::Date_clad_32(second));
}

std::int64_t seconds_from_to(double from, double to) {
  // Whole days are widened to 64 bits before multiplying, since 32 bits would overflow after about
  // 68 years. The result is negative when to precedes from.
  return std::int64_t(days_from_to(from, to)) * seconds_per_day + std::int64_t(seconds_of_day(to)) -
         std::int64_t(seconds_of_day(from));
}

}  // namespace ZEB
