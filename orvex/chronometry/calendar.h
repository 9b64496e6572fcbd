#pragma once
// Gregorian calendar rules shared by every date class, and the month names.

#include <cstdint>

namespace ORVEX {

// The sign of the year is ignored; year 0 is a leap year.
bool date_leap_year(int16_t year);
// Days of the month (1 to 12) of the year; month 0 and months above 12 have 0 days.
uint8_t date_days_in_month(int16_t year, uint8_t month);
// 366 in a leap year, else 365.
uint16_t date_days_in_year(int16_t year);

// Index 1 to 12 hold the names, index 0 the empty text.
extern const char *const date_month_names[13];
extern const char *const date_month_abbreviations[13];

}  // namespace ORVEX

namespace ORVEX {

// The date number of a year and day of year: |year| x 1000 + day of year,
// negated when the year is negative.
int32_t date_number_of(int16_t year, uint16_t day_of_year);

}  // namespace ORVEX
