#pragma once
// The date-time of the phenology generation: one float64, the date number
// YYYYDDD plus the time of day as a fraction of the day. Calendar work goes
// through a temporary date; text through the value's own date and time
// formats.

#include <cstdint>
#include <string>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_temporal.h"
#include "orvex/chronometry/legacy_time.h"

namespace legacy::ORVEX {

// The abstract date-time of the report format editor's build: every
// operation a holder of a date-time may be asked through it.
class Date_time {
public:
  virtual ~Date_time() = default;
  virtual double get_datetime64() const = 0;
  virtual int32_t get_date32() const = 0;
  virtual double get_time64() const = 0;
  virtual int16_t get_year() const = 0;
  virtual uint16_t get_DOY() const = 0;
  virtual uint8_t get_month() const = 0;
  virtual uint8_t get_DOM() const = 0;
  virtual void gregorian(int16_t &year, uint8_t &month, uint8_t &day) const = 0;
  virtual uint8_t get_hour() const = 0;
  virtual uint8_t get_minute() const = 0;
  virtual uint8_t get_second() const = 0;
  virtual int32_t get_centisecond() const = 0;
  virtual int32_t get_millisecond() const = 0;
  virtual int32_t get_hours_after_midnight() const = 0;
  virtual int32_t get_minutes_after_midnight() const = 0;
  virtual int32_t get_seconds_after_midnight() const = 0;
  virtual int32_t get_HHMMSS() const = 0;
  virtual double set_now() = 0;
  virtual double set_date32(int32_t date_number) = 0;
  virtual double set_datetime64(double value) = 0;
  virtual double set_DT(const Date &day, const Time &time) = 0;
  virtual double set_DOY(uint16_t day_of_year) = 0;
  virtual double set_year(int16_t year) = 0;
  virtual double set_c_str(const char *text) = 0;
  virtual double set_YMD(int16_t year, uint8_t month, uint8_t day) = 0;
  virtual double set_YD(int16_t year, uint16_t day_of_year) = 0;
  virtual double inc() = 0;
  virtual double dec() = 0;
  virtual double inc_month(int16_t months) = 0;
  virtual double dec_month(int16_t months) = 0;
  virtual double inc_day(int32_t days) = 0;
  virtual double dec_day(int32_t days) = 0;
  virtual double inc_year(int16_t years) = 0;
  virtual double dec_year(int16_t years) = 0;
  virtual double set_time64(double fraction) = 0;
  virtual double set_time(const Time &time) = 0;
  virtual double set_S(uint32_t seconds) = 0;
  virtual double set_HHMMSS(int32_t hhmmss) = 0;
  virtual double set_HMS(uint8_t hour, uint8_t minute, uint8_t second) = 0;
  virtual double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond) = 0;
  virtual double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t centisecond) = 0;
  virtual double inc_hour(uint32_t hours) = 0;
  virtual double inc_minute(uint32_t minutes) = 0;
  virtual double inc_second(uint32_t seconds) = 0;
  virtual int32_t days_between(const Date_time &other, bool inclusive) const = 0;
};

class Date_time_64 : public virtual Temporal_base, public virtual Date_time {
public:
  // Now, local time.
  Date_time_64();
  // Now, local time, by a build's rules.
  explicit Date_time_64(const Temporal_rules &rules);
  explicit Date_time_64(double value, const Temporal_rules &rules = phenology_rules);
  Date_time_64(int32_t date_number, uint32_t seconds_after_midnight);
  // The other's value; its formats only when the rules say so.
  Date_time_64(const Date_time_64 &other);
  Date_time_64 &operator=(const Date_time_64 &other);

  // Whole days (truncated, as an unsigned 32-bit number) and the fraction.
  void split(double &date, double &time) const;
  double join(double date, double time);

  std::string &append_to_string(std::string &buffer) const override;
  double get_datetime64() const override { return value; }
  int32_t get_date32() const override { return static_cast<int32_t>(value); }
  double get_time64() const override { return value - static_cast<int32_t>(value); }

  int16_t get_year() const override { return date().get_year(); }
  uint16_t get_DOY() const override { return date().get_DOY(); }
  uint8_t get_month() const override { return date().get_month(); }
  uint8_t get_DOM() const override { return date().get_DOM(); }
  void gregorian(int16_t &year, uint8_t &month, uint8_t &day) const override { date().gregorian(year, month, day); }
  uint16_t days_in_year() const { return date().days_in_year(); }

  // The time-of-day readers count whole milliseconds to the nearest, so a
  // time set to a whole unit reads back as that unit.
  int32_t get_HHMMSS() const override;
  uint8_t get_hour() const override;
  uint8_t get_minute() const override;
  uint8_t get_second() const override;
  int32_t get_centisecond() const override;
  int32_t get_millisecond() const override;
  int32_t get_hours_after_midnight() const override { return get_millisecond() / 3600000; }
  int32_t get_minutes_after_midnight() const override { return get_millisecond() / 60000; }
  int32_t get_seconds_after_midnight() const override { return get_millisecond() / 1000; }

  double set_now() override;
  double set_DT(const Date &day, const Time &time) override {
    return value = day.get_datetime64() + time.get_datetime64();
  }
  double set_datetime64(double new_value) override { return value = new_value; }
  double set_date32(int32_t date_number) override { return value = date_number; }
  double set_date(Date day) { return value = day.get_datetime64(); }
  double set_year(int16_t year) override;
  double set_DOY(uint16_t day_of_year) override;
  double set_YMD(int16_t year, uint8_t month, uint8_t day) override;
  double set_YD(int16_t year, uint16_t day_of_year) override;
  double set_month(uint8_t month);
  double set_DOM(uint8_t day);
  double inc() override;
  double dec() override;
  double inc_year(int16_t years) override;
  double dec_year(int16_t years) override;
  double inc_month(int16_t months) override;
  double dec_month(int16_t months) override;
  double inc_day(int32_t days) override;
  double dec_day(int32_t days) override;
  // Date and time from one text, by the two formats.
  double set_c_str(const char *text) override;
  // One pattern ("YYYY-MM-DD HH:MM:SS") to both formats; false for none.
  bool set_format_string(const char *pattern);

  double set_time64(double fraction) override;
  double set_time(const Time &time) override { return set_S(time.get_seconds_after_midnight()); }
  double set_HHMMSS(int32_t hhmmss) override;
  double set_S(uint32_t seconds) override;
  double set_HMS(uint8_t hour, uint8_t minute, uint8_t second) override;
  double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond) override;
  double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t centisecond) override;
  // Carries whole days into the date by the calendar.
  double inc_time_fract(double fraction);
  double inc_hour(uint32_t hours) override { return inc_time_fract(hours / 24.0); }
  double inc_minute(uint32_t minutes) override { return inc_time_fract(minutes / 1440.0); }
  double inc_second(uint32_t seconds) override { return inc_time_fract(seconds / 86400.0); }
  int32_t days_between(const Date_time &other, bool inclusive) const override;

  Date_format date_format;
  Time_format time_format;

private:
  // A temporary date of the whole days, with the default format.
  Date date() const;
  // The date part replaced by the temporary date's number after change.
  template <typename Change>
  double change_date(Change change);

  double value = 0;
  const Temporal_rules *rules;  // static data, never null
};

}  // namespace legacy::ORVEX
