/*
 * Keeps a time of day as a count of seconds behind a pointer. The setters here end in set_S, which
 * does not wrap, and the increments in inc_second, which wraps and carries days. Time_second_clad
 * aims the pointer at its own member, so its copies must not take over the other object's pointer.
 */
#include "orvex/chronometry/time_second_cowl.h"

#include "orvex/chronometry/day_fraction.h"

namespace ORVEX {

Time_second_cowl &Time_second_cowl::operator=(const Time_second_cowl &other) {
  if (this != &other) *value = *other.value;
  return *this;
}

double Time_second_cowl::get_datetime64() const { return *value / double{seconds_per_day}; }

double Time_second_cowl::get_time64() const { return get_datetime64(); }

uint32_t Time_second_cowl::get_seconds_after_midnight() const { return *value; }

double Time_second_cowl::set_time(const Time &other) { return set_S(other.get_seconds_after_midnight()); }

double Time_second_cowl::set_time64(double day_fraction) {
  // The whole part is dropped first: 2024100.25 stores 21600.
  return set_S(seconds_of_day_fraction(split_day(day_fraction).fraction));
}

double Time_second_cowl::set_datetime64(double v) { return set_time64(v); }

double Time_second_cowl::set_S(uint32_t seconds) {
  *value = seconds;
  return get_datetime64();
}

// Whole days of the increment wrap away before the count is added, so large
// counts cannot overflow the 32-bit sum.
double Time_second_cowl::inc_hour(uint32_t hours) {
  return inc_second(static_cast<uint32_t>(uint64_t{hours} * 3600 % seconds_per_day));
}

double Time_second_cowl::inc_minute(uint32_t minutes) {
  return inc_second(static_cast<uint32_t>(uint64_t{minutes} * 60 % seconds_per_day));
}

double Time_second_cowl::inc_second(uint32_t seconds) {
  // The sum is 64-bit because set_S may have stored a large count. 86340 + 120 = 86460 leaves 60
  // and carries one day.
  const uint64_t sum = uint64_t{*value} + seconds;
  *value = static_cast<uint32_t>(sum % seconds_per_day);
  const auto days = static_cast<int32_t>(sum / seconds_per_day);
  if (days > 0) carry_days(days);
  return get_datetime64();
}

// The base only takes the address of seconds, which is initialized after it; the body then
// replaces the initial 0.
Time_second_clad::Time_second_clad(uint8_t hour) : Time_second_cowl(seconds) { set_HMS(hour, 0, 0); }

Time_second_clad::Time_second_clad(const Time &other) : Time_second_cowl(seconds) {
  seconds = other.get_seconds_after_midnight();
}

// A defaulted copy would point at other's count and change it.
Time_second_clad::Time_second_clad(const Time_second_clad &other) : Time_second_cowl(seconds), seconds(other.seconds) {
  format = other.format;
}

Time_second_clad &Time_second_clad::operator=(const Time_second_clad &other) {
  seconds = other.seconds;
  format = other.format;
  return *this;
}

}  // namespace ORVEX
