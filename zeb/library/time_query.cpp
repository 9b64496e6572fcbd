/*
 * Shifts a query by whole years, and lets a search move its own bounds as it is fed date-times.
 * The base class judges each moment by the query mode; the search adds a mode of its own, which
 * picks the bounds that follow.
 */
#include "zeb/library/time_query.h"

namespace ZEB {

void Time_query::shift_years(std::int16_t years) {
  const double shift = years * 1000.0;
  set_datetime64(get_datetime64() + shift);
  low_date_time += shift;
  high_date_time += shift;
}

Time_search::Time_search(double target, double low, double high, std::uint32_t time_step_, std::int32_t mode,
                         std::int32_t search_mode_)
    : Time_query(target, low, high, time_step_, mode), search_mode(search_mode_) {}

bool Time_search::match(double x) {
  // Judged before the switch, since in between mode the base test reads the very bounds that are
  // moved below.
  const bool matched = Time_query::match(x);
  bool moved = false;
  switch (search_mode) {
    case 0:
      if (x >= low_date_time) {
        low_date_time = x;
        moved = true;
      }
      if (x <= high_date_time) {
        high_date_time = x;
        moved = true;
      }
      break;
    case 1:
      if (x <= low_date_time) {
        low_date_time = x;
        moved = true;
      }
      break;
    case 2:
      if (x >= high_date_time) {
        high_date_time = x;
        moved = true;
      }
      break;
    default:
      break;
  }
  return matched && moved;
}

std::unique_ptr<Time_query> Time_search::clone() const {
  return std::make_unique<Time_query>(get_datetime64(), low_date_time, high_date_time, time_step, query_mode);
}

}  // namespace ZEB
