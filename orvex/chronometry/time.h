#pragma once
// The time-of-day interface: a time of day is a fraction of a day (0.0
// midnight, 0.5 noon), or the fractional part of a date-time.

#include <cstdint>
#include <string>

#include "orvex/chronometry/temporal.h"

namespace ORVEX {

class Time : public virtual Temporal {
public:
  ~Time() override = default;

  double get_datetime64() const override = 0;
  double get_time64() const override = 0;
  virtual uint8_t get_hour() const = 0;
  virtual uint8_t get_minute() const = 0;
  virtual uint8_t get_second() const = 0;
  virtual uint32_t get_centisecond() const = 0;
  virtual uint32_t get_millisecond() const = 0;
  virtual uint32_t get_hours_after_midnight() const = 0;
  uint32_t get_minutes_after_midnight() const override = 0;
  virtual uint32_t get_seconds_after_midnight() const = 0;
  virtual uint32_t hours_after_midnight() const;
  uint32_t minutes_after_midnight() const override;
  virtual uint32_t seconds_after_midnight() const;
  virtual int32_t get_HHMMSS() const = 0;
  virtual double clear() = 0;
  virtual double set_time(const Time &other) = 0;
  virtual double set_time64(double day_fraction) = 0;
  virtual double set_datetime64(double value) = 0;
  virtual double set_now() = 0;
  virtual double set_S(uint32_t seconds) = 0;
  virtual double set_HHMMSS(int32_t HHMMSS) = 0;
  virtual double set_HMS(uint8_t hour, uint8_t minute, uint8_t second) = 0;
  virtual double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds) = 0;
  virtual double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) = 0;
  virtual double inc_hour(uint32_t hours) = 0;
  virtual double inc_minute(uint32_t minutes) = 0;
  virtual double inc_second(uint32_t seconds) = 0;
  // The format used for text; null selects default_time_format.
  virtual void set_format(const Time_format *format) = 0;
  // Reads the time of day from text; a null format means the time's own.
  virtual double set_c_str(const char *text, const Time_format *format = nullptr) = 0;
  virtual double set_string(const std::string &text, const Time_format *format = nullptr);

protected:
  Time() = default;
  Time(const Time &) = default;
  Time &operator=(const Time &) = default;
};

}  // namespace ORVEX
