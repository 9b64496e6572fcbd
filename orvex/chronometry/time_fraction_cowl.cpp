/*
 * Keeps a time of day in the fraction of a float64 by splitting the value, changing the fraction
 * and adding the whole part back. set_S and set_time go through set_time64, the three increments
 * through inc_time_fract.
 */
#include "orvex/chronometry/time_fraction_cowl.h"

#include "orvex/chronometry/day_fraction.h"

namespace ORVEX {

// The pointer and the format stay as they are; only the time of day is taken over.
Time_fraction_cowl<double> &Time_fraction_cowl<double>::operator=(const Time_fraction_cowl &other) {
  if (this != &other) set_time64(other.get_time64());
  return *this;
}

double Time_fraction_cowl<double>::set_time64(double day_fraction) {
  *value = split_day(*value).whole + day_fraction;
  return get_datetime64();
}

double Time_fraction_cowl<double>::get_datetime64() const { return split_day(*value).fraction; }

double Time_fraction_cowl<double>::get_time64() const { return split_day(*value).fraction; }

uint32_t Time_fraction_cowl<double>::get_seconds_after_midnight() const {
  return seconds_of_day_fraction(split_day(*value).fraction);
}

double Time_fraction_cowl<double>::set_time(const Time &other) { return set_time64(other.get_time64()); }

double Time_fraction_cowl<double>::set_datetime64(double v) {
  *value = v;
  return get_datetime64();
}

// The count is not reduced: 86400 over a variable of 0.0 stores 1.0.
double Time_fraction_cowl<double>::set_S(uint32_t seconds) { return set_time64(seconds / double{seconds_per_day}); }

double Time_fraction_cowl<double>::inc_hour(uint32_t hours) { return inc_time_fract(hours / 24.0); }

double Time_fraction_cowl<double>::inc_minute(uint32_t minutes) { return inc_time_fract(minutes / 1440.0); }

double Time_fraction_cowl<double>::inc_second(uint32_t seconds) {
  return inc_time_fract(seconds / double{seconds_per_day});
}

double Time_fraction_cowl<double>::inc_time_fract(double day_fraction) {
  const Whole_and_fraction parts = split_day(*value);
  int32_t days = 0;
  const double t = add_day_fraction(parts.fraction, day_fraction, days);
  // The store below uses the whole part read at the start, so it overwrites whatever a carry_days
  // override writes to *value.
  if (days > 0) carry_days(days);
  *value = parts.whole + t;
  return *value;
}

}  // namespace ORVEX
