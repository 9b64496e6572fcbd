#pragma once
// Which moments a reader or writer of a ZEB database means: a date-time with
// bounds, a time step and a match mode.

#include "orvex/chronometry/date_time_cowl.h"

#include <cstdint>
#include <memory>

namespace ZEB {

class Time_query : public ORVEX::Date_time_clad<double> {
public:
  enum query_modes : std::int32_t { at = 0, after = 1, before = 2, between = 3, all = 4 };
  double low_date_time = 0;
  double high_date_time = 0;
  std::uint32_t time_step = 0;
  std::int32_t query_mode = at;

public:
  // Inline: importers and exporters make a query for every value.
  Time_query(double target, double low, double high, std::uint32_t time_step_, std::int32_t mode)
      : ORVEX::Date_time_clad<double>(target),
        low_date_time(low),
        high_date_time(high),
        time_step(time_step_),
        query_mode(mode) {}
  Time_query(const Time_query &other) = default;
  ~Time_query() override = default;

  // The virtual operations are inline, so that the class has no key function:
  // its tables are then known wherever a query is made, and making one costs
  // a few stores instead of a walk through the tables of its virtual bases.
  virtual bool match(double candidate) {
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
  virtual bool match_range(double first, double last) {
    const bool first_matches = match(first);
    const bool last_matches = match(last);
    return first_matches && last_matches;
  }
  virtual std::unique_ptr<Time_query> clone() const {
    return std::make_unique<Time_query>(get_datetime64(), low_date_time, high_date_time, time_step, query_mode);
  }

  double get_target() const { return get_datetime64(); }
  // Moves target and bounds by whole years (YYYYDDD arithmetic).
  void shift_years(std::int16_t years);
};

class Time_query_single_date : public Time_query {
public:
  // In mode at both bounds are the date-time; otherwise 0.
  Time_query_single_date(double date_time, std::uint32_t time_step_, std::int32_t mode)
      : Time_query(date_time, mode == at ? date_time : 0, mode == at ? date_time : 0, time_step_, mode) {}
  // Inline, as Time_query's.
  std::unique_ptr<Time_query> clone() const override {
    return std::make_unique<Time_query_single_date>(get_datetime64(), time_step, query_mode);
  }
};

// A query that moves its bounds to the date-times it meets.
class Time_search : public Time_query {
public:
  std::int32_t search_mode;

public:
  Time_search(double target, double low, double high, std::uint32_t time_step, std::int32_t mode,
              std::int32_t search_mode);
  ~Time_search() override = default;
  bool match(double date_time) override;
  // A plain query with the same target, bounds, step and mode.
  std::unique_ptr<Time_query> clone() const override;
};

}  // namespace ZEB
