/*
 * Applies the leap-year rule to month and year lengths, and packs a year and a day of year into
 * one signed date number. These are pure functions over constant tables, so no order of calls
 * matters.
 */
#include "orvex/chronometry/calendar.h"

#include <cstdlib>

namespace ORVEX {

const char *const date_month_names[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                          "July", "August",  "September", "October", "November", "December"};
const char *const date_month_abbreviations[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool date_leap_year(int16_t year) {
  // Widened to int first, because 32768, the magnitude of the lowest year, does not fit in
  // int16_t.
  const int y = std::abs(static_cast<int>(year));
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

uint8_t date_days_in_month(int16_t year, uint8_t month) {
  static constexpr uint8_t lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month > 12) return 0;
  if (month == 2 && date_leap_year(year)) return 29;
  return lengths[month];
}

uint16_t date_days_in_year(int16_t year) { return date_leap_year(year) ? 366 : 365; }

}  // namespace ORVEX

namespace ORVEX {

int32_t date_number_of(int16_t year, uint16_t day_of_year) {
  // Year -5, day 10 gives 5 x 1000 + 10 = 5010, then -5010; adding the day after negating would
  // give -4990.
  const int32_t magnitude = std::abs(static_cast<int32_t>(year)) * 1000 + day_of_year;
  return year < 0 ? -magnitude : magnitude;
}

}  // namespace ORVEX
