#pragma once
// The requirements that begin and end a crop's inactive period (dormancy):
// counts of consecutive cold days inside a window of the year, and of warm
// days once the window's end has passed. Only the day of year of the window
// dates counts.

#include <cstdint>

#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

class Inactive_period_requirement {
public:
  explicit Inactive_period_requirement(const Crop_parameters::Inactive_period &parameters) : parameters(parameters) {}
  virtual ~Inactive_period_requirement() = default;
  // The count has reached consider_inactive_days (at once when that is 0 or less).
  virtual bool is_satisfied() const;
  uint32_t get_count() const { return count; }

protected:
  const Crop_parameters::Inactive_period &parameters;  // not owned
  uint32_t count = 0;                                  // consecutive qualifying days
};

class Inactive_period_start_requirement : public Inactive_period_requirement {
public:
  Inactive_period_start_requirement(const Crop_parameters::Inactive_period &parameters, bool fruit_crop)
      : Inactive_period_requirement(parameters), fruit_crop(fruit_crop) {}
  // Counts a day colder than the inducement temperature inside the window;
  // a warmer day inside it restarts the count, a day outside leaves it.
  void feed(uint16_t day_of_year, float temperature);
  // Both window bounds are excluded; a window whose end precedes its start
  // spans the turn of the year. For a fruit crop the window opens after the
  // start day and stays open.
  bool is_in_window(uint16_t day_of_year);

private:
  bool fruit_crop;
  bool start_passed = false;
};

class Inactive_period_end_requirement : public Inactive_period_requirement {
public:
  // The days to wait run to the window's end day, across the turn of the year
  // when that day precedes the start.
  Inactive_period_end_requirement(const Crop_parameters::Inactive_period &parameters, uint16_t start_day_of_year);
  // Counts warm days once the wait is over; a cold day restarts the count.
  void feed(float temperature);
  int32_t get_days_to_wait() const { return days_to_wait; }

private:
  int32_t days_to_wait;
};

}  // namespace Tollimer
