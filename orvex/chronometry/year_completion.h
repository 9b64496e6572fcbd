#pragma once
// Completion of years that a text gave with two digits only ("95" for 1995):
// the year becomes the offset plus the two digits. Years written with more
// digits are already complete and stay as they are.

#include <cstdint>

namespace ORVEX {

class Date;
class Date_time;

// The completed year: year_offset + year for a year of 0 to 99 when
// year_offset is not 0; any other year unchanged.
int16_t completed_two_digit_year(int16_t year, int16_t year_offset);

// Completes the year of the date (for a date-time, of its date part); the day
// of year and the time of day stay. True when the year was completed.
bool complete_two_digit_year(Date &date, int16_t year_offset);
bool complete_two_digit_year(Date_time &date_time, int16_t year_offset);

}  // namespace ORVEX
