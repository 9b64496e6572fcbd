#pragma once
// Hours, minutes, seconds, the HHMMSS form, setting from parts, the current
// time and the text form of a time of day, built on the seconds after midnight
// and the setters that a holder supplies.

#include <cstdint>
#include <string>

#include "orvex/chronometry/time.h"
#include "orvex/chronometry/time_format.h"

namespace ORVEX {

class Time_abstract : public virtual Temporal, public virtual Time {
public:
  ~Time_abstract() override = default;

  uint8_t get_hour() const override;
  uint8_t get_minute() const override;
  uint8_t get_second() const override;
  uint32_t get_centisecond() const override;
  uint32_t get_millisecond() const override;
  uint32_t get_hours_after_midnight() const override;
  uint32_t get_minutes_after_midnight() const override;
  // Same value as get_HHMMSS.
  virtual int32_t get_hour_minute_second() const;
  // A time of day has no day of year.
  uint16_t get_DOY() const override;
  int32_t get_HHMMSS() const override;
  double clear() override;
  double set_HHMMSS(int32_t HHMMSS) override;
  double set_HMS(uint8_t hour, uint8_t minute, uint8_t second) override;
  double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) override;
  double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds) override;
  double set_time64(double day_fraction) override = 0;
  double set_now() override;
  // Receives the whole days an increment carried past midnight; a time of day
  // wraps, so they go to a scratch date that nothing reads.
  virtual double carry_days(int32_t days);
  void set_format(const Time_format *format_) override;
  // The time's text; the date format is ignored, a null time format means the time's own.
  const char *append_to_string(std::string &buffer, const Date_format *date_format = nullptr,
                               const Time_format *time_format = nullptr) const override;
  double set_c_str(const char *text, const Time_format *format_ = nullptr) override;

  const Time_format *get_format() const { return format; }

protected:
  Time_abstract() = default;
  Time_abstract(const Time_abstract &) = default;
  Time_abstract &operator=(const Time_abstract &) = default;

  const Time_format *format = &default_time_format;  // not owned, never null
};

}  // namespace ORVEX
