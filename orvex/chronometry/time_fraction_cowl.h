#pragma once
// A time of day held as the fractional part of a float64 owned elsewhere (which
// must outlive it). Every time setter keeps the whole part, so a holder over a
// date-time's value changes only its time of day; set_datetime64 replaces both.

#include <cstdint>

#include "orvex/chronometry/time_abstract.h"

namespace ORVEX {

template <typename T>
class Time_fraction_cowl;

template <>
class Time_fraction_cowl<double> : public Time_abstract {
public:
  explicit Time_fraction_cowl(double &variable) : value(&variable) {}
  Time_fraction_cowl(const Time_fraction_cowl &other) = default;
  // Assignment copies the time of day into the wrapped variable.
  Time_fraction_cowl &operator=(const Time_fraction_cowl &other);
  ~Time_fraction_cowl() override = default;

  double set_time64(double day_fraction) override;
  double get_datetime64() const override;
  double get_time64() const override;
  uint32_t get_seconds_after_midnight() const override;
  double set_time(const Time &other) override;
  double set_datetime64(double v) override;
  double set_S(uint32_t seconds) override;
  double inc_hour(uint32_t hours) override;
  double inc_minute(uint32_t minutes) override;
  double inc_second(uint32_t seconds) override;
  // Advances the time of day, wrapping at midnight: the whole part of the
  // variable stays, carried days go to carry_days. Answers the variable.
  virtual double inc_time_fract(double day_fraction);

protected:
  double *value;  // not owned
};

}  // namespace ORVEX
