#pragma once
// The older time of day of whole seconds after midnight that starts at the
// local clock time, and the local time of day that the sun calculations keep.

#include <cstdint>

#include "orvex/chronometry/time_second_cowl.h"

namespace ORVEX {

class Time_deprecated : public Time_second_clad {
public:
  // The local clock time of day.
  Time_deprecated();
  Time_deprecated(const Time_deprecated &other) = default;
  Time_deprecated &operator=(const Time_deprecated &other) = default;
  ~Time_deprecated() override = default;

  // The time of day of the date-time, whole seconds toward zero; answers the value.
  double set_datetime64(double date_time) override;
  // Adds and wraps at midnight; no day is carried anywhere. Answers 0.
  double inc_second(uint32_t seconds) override;
};

class Local_time : public Time_deprecated {
public:
  Local_time() = default;
  Local_time(const Local_time &other) = default;
  Local_time &operator=(const Local_time &other) = default;
  ~Local_time() override = default;
};

}  // namespace ORVEX
