#pragma once
// The time of day of the phenology generation: seconds after midnight with
// its own text format.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "orvex/chronometry/legacy_temporal.h"

namespace legacy::ORVEX {

class Time_format {
public:
  // Type: 0 none, 1 H:M:S, 2 H:M, 3 M:S, 4 H, 5 M, 6 S, 7 H and S, 8, 9, 10
  // a count of hours, minutes or seconds. Hour style: low bits 2 give a
  // leading zero; any nonzero style makes reading honour AM and PM.
  Time_format(uint8_t type = 1, uint8_t hour_style = 0, char separator = ':')
      : type(type), hour_style(hour_style), separator(separator) {}
  virtual ~Time_format() = default;

  // From a pattern such as "HH:MM:SS"; false for a null pattern.
  virtual bool set_format_string(const char *pattern);
  bool set_format_string(const std::string &pattern) { return set_format_string(pattern.c_str()); }
  void set_format(const Time_format &other) { *this = other; }
  // The build whose reading rules the format follows.
  void set_rules(const Temporal_rules &build_rules) { rules = &build_rules; }
  const Temporal_rules &get_rules() const { return *rules; }

  uint8_t type;
  uint8_t hour_style;
  char separator;

protected:
  const Temporal_rules *rules = &phenology_rules;  // static data, never null
};

class Time : public Time_format, public virtual Temporal_base {
public:
  // The current local time of day.
  Time();
  explicit Time(double date_time);
  // Hours, minutes and seconds, each cut to its low 8 bits (minutes above 59
  // count as they are).
  Time(uint32_t hours, uint32_t minutes, uint32_t seconds);
  Time(const Time &) = default;
  Time &operator=(const Time &) = default;

  uint32_t get_seconds_after_midnight() const { return seconds; }
  uint32_t get_minutes_after_midnight() const { return seconds / 60; }
  uint32_t get_hours_after_midnight() const { return seconds / 3600; }
  uint32_t set_HHMMSS(int32_t hhmmss);
  int32_t get_hour_minute_second() const;
  double get_datetime64() const override { return seconds / 86400.0; }
  // The day fraction of a date-time, in whole seconds to the nearest.
  double set_datetime64(double date_time);
  uint32_t plus_hours(uint32_t hours) { return plus_seconds(hours * 3600u); }
  uint32_t plus_minutes(uint32_t minutes) { return plus_seconds(minutes * 60u); }
  // Keeps the count below one day; answers the whole days carried.
  uint32_t plus_seconds(uint32_t added);
  void set_seconds(uint32_t count) { seconds = count; }
  std::string &append_to_string(std::string &buffer) const override;
  // From text by the format; with a nonzero hour style "PM" makes 1 to 11
  // o'clock afternoon hours and "AM" makes 12 o'clock midnight.
  double set_c_str(const char *text);

private:
  uint32_t seconds = 0;
};

// The time's text; reading takes one token as hours ":" minutes (seconds 0).
std::ostream &operator<<(std::ostream &stream, const Time &time);
std::istream &operator>>(std::istream &stream, Time &time);

}  // namespace legacy::ORVEX
