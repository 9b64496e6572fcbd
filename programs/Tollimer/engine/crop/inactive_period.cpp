/*
 * Judges from daily temperatures when a crop's dormancy may begin and end. One feed per day moves
 * a run of qualifying days up or back to zero, and both requirements test that run against the
 * same required number.
 */
#include "programs/Tollimer/engine/crop/inactive_period.h"

namespace Tollimer {

bool Inactive_period_requirement::is_satisfied() const {
  // Compared as signed, so a negative requirement holds at count 0 instead of turning into a huge
  // unsigned number.
  return static_cast<int64_t>(count) >= parameters.consider_inactive_days;
}

bool Inactive_period_start_requirement::is_in_window(uint16_t day_of_year) {
  const uint16_t start = parameters.start_valid_date.get_DOY();
  const uint16_t end = parameters.end_valid_date.get_DOY();
  // Asking about a day changes state: once day 251 has been seen after a start of 250, a fruit
  // crop's day 10 is inside.
  if (day_of_year > start) start_passed = true;
  if (fruit_crop) return start_passed;
  if (end >= start) return start < day_of_year && day_of_year < end;
  return day_of_year > start || day_of_year < end;
}

void Inactive_period_start_requirement::feed(uint16_t day_of_year, float temperature) {
  if (!is_in_window(day_of_year)) return;
  count = temperature >= parameters.inducement_temperature ? 0 : count + 1;
}

Inactive_period_end_requirement::Inactive_period_end_requirement(const Crop_parameters::Inactive_period &parameters,
                                                                 uint16_t start_day_of_year)
    : Inactive_period_requirement(parameters) {
  const int32_t end = parameters.end_valid_date.get_DOY();
  const int32_t start = start_day_of_year;
  days_to_wait = end >= start ? end - start : 365 - start + end;
}

void Inactive_period_end_requirement::feed(float temperature) {
  // The wait shrinks before it is tested, so the day that brings it to 0 still does not count.
  --days_to_wait;
  if (days_to_wait < 0 && temperature >= parameters.inducement_temperature)
    ++count;
  else
    count = 0;
}

}  // namespace Tollimer
