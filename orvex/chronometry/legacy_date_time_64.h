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

class Date_time_64 : public virtual Temporal_base {
public:
  // Now, local time.
  Date_time_64();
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
  double get_time64() const { return value - static_cast<int32_t>(value); }

  int16_t get_year() const { return date().get_year(); }
  uint16_t get_DOY() const { return date().get_DOY(); }
  uint8_t get_month() const { return date().get_month(); }
  uint8_t get_DOM() const { return date().get_DOM(); }
  void gregorian(int16_t &year, uint8_t &month, uint8_t &day) const { date().gregorian(year, month, day); }
  uint16_t days_in_year() const { return date().days_in_year(); }

  // The time-of-day readers count whole milliseconds to the nearest, so a
  // time set to a whole unit reads back as that unit.
  int32_t get_HHMMSS() const;
  uint8_t get_hour() const;
  uint8_t get_minute() const;
  uint8_t get_second() const;
  int32_t get_centisecond() const;
  int32_t get_millisecond() const;
  int32_t get_hours_after_midnight() const { return get_millisecond() / 3600000; }
  int32_t get_minutes_after_midnight() const { return get_millisecond() / 60000; }
  int32_t get_seconds_after_midnight() const { return get_millisecond() / 1000; }

  double set_now();
  double set_DT(const Date &day, const Time &time) { return value = day.get_datetime64() + time.get_datetime64(); }
  double set_datetime64(double new_value) { return value = new_value; }
  double set_date32(int32_t date_number) { return value = date_number; }
  double set_date(Date day) { return value = day.get_datetime64(); }
  double set_year(int16_t year);
  double set_DOY(uint16_t day_of_year);
  double set_YMD(int16_t year, uint8_t month, uint8_t day);
  double set_YD(int16_t year, uint16_t day_of_year);
  double set_month(uint8_t month);
  double set_DOM(uint8_t day);
  double inc();
  double dec();
  double inc_year(int16_t years);
  double dec_year(int16_t years);
  double inc_month(int16_t months);
  double dec_month(int16_t months);
  double inc_day(int32_t days);
  double dec_day(int32_t days);
  // Date and time from one text, by the two formats.
  double set_c_str(const char *text);

  double set_time64(double fraction);
  double set_time(const Time &time) { return set_S(time.get_seconds_after_midnight()); }
  double set_HHMMSS(int32_t hhmmss);
  double set_S(uint32_t seconds);
  double set_HMS(uint8_t hour, uint8_t minute, uint8_t second);
  double set_HMSm(uint8_t hour, uint8_t minute, uint8_t second, uint16_t millisecond);
  double set_HMSc(uint8_t hour, uint8_t minute, uint8_t second, uint8_t centisecond);
  // Carries whole days into the date by the calendar.
  double inc_time_fract(double fraction);
  double inc_hour(uint32_t hours) { return inc_time_fract(hours / 24.0); }
  double inc_minute(uint32_t minutes) { return inc_time_fract(minutes / 1440.0); }
  double inc_second(uint32_t seconds) { return inc_time_fract(seconds / 86400.0); }
  int32_t days_between(const Date_time_64 &other, bool inclusive) const;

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
