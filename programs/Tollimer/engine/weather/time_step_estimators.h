#pragma once
// Daily extremes of air temperature or relative humidity spread over the time
// steps of a day (hours, or any whole number of minutes) by a fixed diurnal
// curve, with the neighbouring days' extremes for the night steps.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tollimer {

class Min_max_to_timestep_estimator {
public:
  // minutes_per_step from 1 to 1440 (a smaller value counts as 1, a larger
  // one as 1440).
  explicit Min_max_to_timestep_estimator(int32_t minutes_per_step);
  virtual ~Min_max_to_timestep_estimator() = default;

  // Stores the value of step i (1 ... n) at index i - 1; the array grows to n.
  virtual void fill(std::vector<float> &values) const;
  virtual double get_max_today() const { return max_today; }
  // The value at diurnal fraction Γ; morning: a step up to 05:00, afternoon:
  // a step after 14:00.
  virtual double interpolate(double fraction, bool morning, bool afternoon) const = 0;
  // The value fill stores for step i (1 ... n), when it is worked out alone
  // as fill works it out (the estimators' own interpolations); false
  // otherwise.
  virtual bool step_value(int32_t step, float &value) const {
    (void)step;
    (void)value;
    return false;
  }

  int32_t intervals;       // n = 1440 / minutes per step
  int32_t morning_step;    // steps 1 ... morning_step are the morning
  int32_t afternoon_step;  // steps after it are the afternoon
  double max_today = 0.0;
  double min_today = 0.0;
  std::vector<float> diurnal_fraction;  // Γ(i) for i = 1 ... n; entry 0 unused
};

class Temperature_estimator : public Min_max_to_timestep_estimator {
public:
  using Min_max_to_timestep_estimator::Min_max_to_timestep_estimator;
  void fill(std::vector<float> &values) const override;
  bool step_value(int32_t step, float &value) const override;
  double interpolate(double fraction, bool morning, bool afternoon) const override;
  // The next day: yesterday's maximum becomes today's, today's minimum
  // tomorrow's.
  virtual void shift(double max_today_new, double min_tomorrow_new);
  virtual void initialize(double max_today_, double max_yesterday_, double min_today_, double min_tomorrow_);
  virtual void fill_values(std::vector<float> &values) const { fill(values); }

  double min_tomorrow = 0.0;
  double max_yesterday = 0.0;
};

// Humidity is lowest when temperature is highest: the curve runs the other way.
class Relative_humidity_estimator : public Min_max_to_timestep_estimator {
public:
  using Min_max_to_timestep_estimator::Min_max_to_timestep_estimator;
  void fill(std::vector<float> &values) const override;
  bool step_value(int32_t step, float &value) const override;
  double interpolate(double fraction, bool morning, bool afternoon) const override;
  virtual void initialize(double max_today_, double max_next_, double min_today_, double min_previous_);
  void shift(double min_today_new, double max_next_new);

  double min_previous = 0.0;
  double max_next = 0.0;
};

// Minutes per step of a time-step code: 0x1700 minute 1, 0x1800 hour 60, a
// count of minutes (kind 20) or of hours (kind 21) its count times 1 or 60,
// any other code 60. 0 for a count of 0, which makes no estimator.
int32_t minutes_per_time_step(uint32_t time_step_code);

}  // namespace Tollimer
