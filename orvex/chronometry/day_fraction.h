#pragma once
// Arithmetic on times of day held as fractions of a day.

#include <cstdint>

namespace ORVEX {

constexpr uint32_t seconds_per_day = 86400;

// Whole seconds after midnight of a day fraction, rounded to the nearest second
// (the fraction of a date-time carries the float64 error of its date) and kept
// below 86400. The sign of a negative fraction is ignored.
uint32_t seconds_of_day_fraction(double day_fraction);

// Rounds a day fraction to a count of `units_per_day` units, kept below that count.
uint32_t units_of_day_fraction(double day_fraction, uint32_t units_per_day);

// A time of day plus an increment, in days: a sum within 1e-7 of a whole
// number of days (at least one) is taken as that number, so that 23:00 plus
// one hour reaches midnight. The whole days of the sum go to `days`; answers
// the fraction left (a negative sum is answered unchanged, days 0).
double add_day_fraction(double time_of_day, double increment, int32_t &days);

// The whole part of a value, truncated toward zero, and its fraction (which keeps the sign).
struct Whole_and_fraction {
  double whole;
  double fraction;
};
Whole_and_fraction split_day(double value);

}  // namespace ORVEX
