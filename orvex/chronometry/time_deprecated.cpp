/*
 * A whole-second time of day that starts at the local clock time; both overrides reduce modulo
 * 86400 before they store through set_S.
 */
#include "orvex/chronometry/time_deprecated.h"

#include <cmath>

#include "orvex/chronometry/day_fraction.h"

namespace ORVEX {

Time_deprecated::Time_deprecated() : Time_second_clad(uint8_t{0}) { set_now(); }

double Time_deprecated::set_datetime64(double date_time) {
  // floor keeps the fraction non-negative: -0.25 gives 0.75, hence 64800.
  const double fraction = date_time - std::floor(date_time);
  set_S(static_cast<uint32_t>(std::trunc(fraction * seconds_per_day)) % seconds_per_day);
  return date_time;
}

double Time_deprecated::inc_second(uint32_t seconds_) {
  set_S(static_cast<uint32_t>((uint64_t{get_seconds_after_midnight()} + seconds_) % seconds_per_day));
  return 0.0;
}

}  // namespace ORVEX
