#pragma once
// A time of day held as an unsigned 32-bit count of seconds after midnight:
// Time_second_cowl over a count owned elsewhere (which must outlive it),
// Time_second_clad over a count of its own.

#include <cstdint>

#include "orvex/chronometry/time_abstract.h"

namespace ORVEX {

class Time_second_cowl : public Time_abstract {
public:
  explicit Time_second_cowl(uint32_t &variable) : value(&variable) {}
  Time_second_cowl(const Time_second_cowl &other) = default;
  // Assignment copies the count into the wrapped variable.
  Time_second_cowl &operator=(const Time_second_cowl &other);
  ~Time_second_cowl() override = default;

  // The count as a fraction of a day.
  double get_datetime64() const override;
  double get_time64() const override;
  uint32_t get_seconds_after_midnight() const override;
  double set_time(const Time &other) override;
  // Seconds of the fraction of the value, rounded to the nearest second.
  double set_time64(double day_fraction) override;
  double set_datetime64(double v) override;
  // Stores the count unchanged.
  double set_S(uint32_t seconds) override;
  double inc_hour(uint32_t hours) override;
  double inc_minute(uint32_t minutes) override;
  // Keeps the sum modulo 86400 and passes the whole days to carry_days.
  double inc_second(uint32_t seconds) override;

protected:
  uint32_t *value;  // not owned
};

class Time_second_clad : public Time_second_cowl {
public:
  // hour x 3600 seconds.
  explicit Time_second_clad(uint8_t hour);
  // The other time's seconds after midnight.
  explicit Time_second_clad(const Time &other);
  Time_second_clad(const Time_second_clad &other);
  Time_second_clad &operator=(const Time_second_clad &other);
  ~Time_second_clad() override = default;

protected:
  uint32_t seconds = 0;
};

}  // namespace ORVEX
