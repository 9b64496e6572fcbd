#pragma once
// Dates and times of the bound-control package. Every value carries its own
// text format; the calendar (one leap rule and one day arithmetic for all) is
// the library's. The date is the library's 32-bit date with the package's
// text form and parser; the time of day and the date-time are the library's
// older one-class-per-kind values with the package's rules.

#include <cstdint>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"

namespace Plexadane {

// The package's rules: an unknown ordering writes nothing, and a date-time
// text always carries the time of day.
inline constexpr legacy::Temporal_rules package_rules{0x00FF, false, false, true};

class Date : public ORVEX::Date_clad_32 {
public:
  // Code 0 (no date) unless given; the format 83, 0x84, "/", no day of year.
  explicit Date(std::int32_t code = 0);
  Date(std::int32_t code, std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY);
  // Year x 1000 + day of year, negated for a negative year.
  Date(std::int16_t year, std::uint16_t day_of_year);
  Date(const Date &other);
  Date &operator=(const Date &other);

  std::int32_t code() const { return int32_t(get_date32()); }
  // The date's text in its own format; "Date omitted" for code 0, nothing
  // for an ordering the package does not know.
  std::string text_str() const;
  // Clears the date, then reads it by its own format.
  double set_c_str(const char *text);
  // The library's reading by a given format (no default: a one-argument call
  // is the reading above).
  double set_c_str(const char *text, const ORVEX::Date_format *format) override {
    return ORVEX::Date_clad_32::set_c_str(text, format);
  }
  void format(std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY);
  const ORVEX::Date_format &own_format() const { return format_; }

  // Style bits 0x100 (relative to a target year) and 0x200 (one-based).
  bool is_relative() const override { return (format_.styles & ORVEX::Date_format::relative) != 0; }
  bool is_1_based() const { return (format_.styles & 0x200) != 0; }
  // Sets or clears the relative bit; answers is_relative.
  bool set_relative(bool relative);

  // Periods of year 0 recur every year: days of year compare strictly, over
  // the year's end when the end comes before the start.
  bool within_period(const Date &start, const Date &end) const;
  // Days from code 0.
  std::int32_t get_days() const;
  int compare_date(const Date &other) const { return code() < other.code() ? -1 : (code() > other.code() ? 1 : 0); }

private:
  ORVEX::Date_format format_{83, 0x84, '/', false};
};

// A time of day in seconds with its own format. "PM" makes 1 to 11 o'clock
// afternoon hours; "pm" and "AM" count only with a nonzero style.
class Time : public legacy::ORVEX::Time {
public:
  // The current local time of day.
  Time() = default;
  explicit Time(std::uint32_t seconds_after_midnight);

  std::uint32_t set_HMS(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds);
  std::uint32_t get_hour() const { return get_seconds_after_midnight() / 3600 % 24; }
  std::uint32_t get_minute() const { return get_seconds_after_midnight() / 60 % 60; }
  std::uint32_t get_second() const { return get_seconds_after_midnight() % 60; }
  std::string text_str() const { return as_string(); }
  double set_c_str(const char *text);
};

// Date code and day fraction in one number, with a date and a time format.
class Date_time_64 : public legacy::ORVEX::Date_time_64 {
public:
  explicit Date_time_64(double value = 0) : legacy::ORVEX::Date_time_64(value, package_rules) {}
  Date_time_64(const Date_time_64 &) = default;
  Date_time_64 &operator=(const Date_time_64 &) = default;

  using legacy::ORVEX::Date_time_64::set_DT;
  double set_DT(const Date &day, const Time &time) {
    return set_datetime64(day.get_datetime64() + time.get_datetime64());
  }
  // The date text, a blank and the time text.
  std::string text_str() const { return as_string(); }
  // The date part read by the package's date parser with the date format,
  // the time of day by the time format, from the same text.
  double set_c_str(const char *text);
};

}  // namespace Plexadane
