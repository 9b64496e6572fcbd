#include "zeb/library/time_query.h"

namespace ZEB {

bool Time_query::match(double candidate) {
  const double target = get_datetime64();
  switch (query_mode) {
    case at:
      return candidate == target;
    case after:
      return candidate > target;
    case before:
      return candidate < target;
    case between:
      return low_date_time <= candidate && candidate <= high_date_time;
    case all:
      return true;
    default:
      return false;
  }
}

bool Time_query::match_range(double first, double last) {
  const bool first_matches = match(first);
  const bool last_matches = match(last);
  return first_matches && last_matches;
}

std::unique_ptr<Time_query> Time_query::clone() const {
  return std::make_unique<Time_query>(get_datetime64(), low_date_time, high_date_time, time_step, query_mode);
}

void Time_query::shift_years(std::int16_t years) {
  const double shift = years * 1000.0;
  set_datetime64(get_datetime64() + shift);
  low_date_time += shift;
  high_date_time += shift;
}

std::unique_ptr<Time_query> Time_query_single_date::clone() const {
  return std::make_unique<Time_query_single_date>(get_datetime64(), time_step, query_mode);
}

Time_search::Time_search(double target, double low, double high, std::uint32_t time_step_, std::int32_t mode,
                         std::int32_t search_mode_)
    : Time_query(target, low, high, time_step_, mode), search_mode(search_mode_) {}

bool Time_search::match(double x) {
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
