#include "orvex/chronometry/year_completion.h"

#include "orvex/chronometry/date.h"
#include "orvex/chronometry/date_time.h"

namespace ORVEX {

namespace {
// Only a year of at most two digits is incomplete.
bool is_completed_by(int16_t year, int16_t year_offset) { return year_offset != 0 && year >= 0 && year <= 99; }
}  // namespace

int16_t completed_two_digit_year(int16_t year, int16_t year_offset) {
  return is_completed_by(year, year_offset) ? static_cast<int16_t>(year + year_offset) : year;
}

bool complete_two_digit_year(Date &date, int16_t year_offset) {
  const int16_t year = date.get_year();
  if (!is_completed_by(year, year_offset)) return false;
  date.set_year(completed_two_digit_year(year, year_offset));
  return true;
}

bool complete_two_digit_year(Date_time &date_time, int16_t year_offset) {
  // Setting the date part sets midnight: the time of day is put back.
  const double time_of_day = date_time.get_time64();
  if (!complete_two_digit_year(date_time.date_part(), year_offset)) return false;
  date_time.set_datetime64(static_cast<double>(date_time.get_date32()) + time_of_day);
  return true;
}

}  // namespace ORVEX
