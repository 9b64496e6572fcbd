#pragma once
// The dates and times of the phenology generation of the library: each value
// holds its own text format (a date is its format). The rules in which later
// builds of this generation differ are a profile, so that each build is this
// code with its own rules.

#include <cstdint>
#include <string>

namespace legacy {

// What the builds of this generation do differently.
struct Temporal_rules {
  // Low bits of the ordering and style codes that formatting consults.
  uint16_t format_code_mask = 0x00FF;
  // An ordering outside the known ones is written as year, month, day (else
  // nothing is written).
  bool unknown_ordering_writes_YMD = true;
  // A copied date-time keeps the formats of the original (else the defaults).
  bool copy_keeps_formats = false;
  // A date-time text carries the time of day even at midnight.
  bool text_always_carries_time = false;
  // Years before 1582 divisible by 4 are leap years (the Julian rule);
  // otherwise the Gregorian rule holds for every year.
  bool julian_before_1582 = false;
  // A time text of a 12-hour form reads "AM" and "PM" (else no marker is
  // recognised).
  bool time_reads_AM_PM = true;
  // Time types 6 (seconds) and 7 (hours and seconds) are read (else such a
  // text reads as midnight).
  bool time_reads_types_6_and_7 = false;
  // A time form with a separator reads no time of day from a text that does
  // not hold the separator (a date alone), instead of taking its first
  // number as the first field.
  bool time_needs_separator = false;
};

// The phenology tool's build (Falvenor, Hobrenna and Fenwarrow carry it too).
inline constexpr Temporal_rules phenology_rules{};
// The station importers' build: the time of day is written at midnight too.
inline constexpr Temporal_rules station_importers_rules{.text_always_carries_time = true};
// The weather-generator converter's build: the whole 16-bit ordering code,
// nothing written for an unknown ordering, copies keep their formats, the
// time of day always written.
inline constexpr Temporal_rules weather_generator_rules{.format_code_mask = 0xFFFF,
                                                        .unknown_ordering_writes_YMD = false,
                                                        .copy_keeps_formats = true,
                                                        .text_always_carries_time = true};
// The run controller's build: 16-bit orderings, nothing written for an
// unknown ordering (or ordering 0), copies keep their formats, the time of
// day always written, the Julian leap rule before 1582, and no time read
// from a date alone.
inline constexpr Temporal_rules run_controller_rules{.format_code_mask = 0xFFFF,
                                                     .unknown_ordering_writes_YMD = false,
                                                     .copy_keeps_formats = true,
                                                     .text_always_carries_time = true,
                                                     .julian_before_1582 = true,
                                                     .time_needs_separator = true};
// The report format editor's build: the run controller's rules; its time of
// day knows no AM and PM and reads types 6 and 7.
inline constexpr Temporal_rules report_format_editor_rules{.format_code_mask = 0xFFFF,
                                                           .unknown_ordering_writes_YMD = false,
                                                           .copy_keeps_formats = true,
                                                           .text_always_carries_time = true,
                                                           .julian_before_1582 = true,
                                                           .time_reads_AM_PM = false,
                                                           .time_reads_types_6_and_7 = true,
                                                           .time_needs_separator = true};

namespace ORVEX {

// The names and labels that date texts use, filled once on first use.
struct Date_vocabulary {
  const char *const *month_abbreviations;  // [1] "Jan" ... [12] "Dec"
  const char *const *month_names;          // [1] "January" ... [12] "December"
  const char *const *weekday_names;        // [0] "Sunday" ... [6] "Saturday"
  // "Day", "Days", "Day of the month", "Day of the year", "Month", "Year",
  // "Years", "Date".
  const char *const *labels;
};
const Date_vocabulary &date_vocabulary();

// The root of this generation's dates and times: comparison by the value,
// text by append_to_string.
class Temporal_base {
public:
  virtual ~Temporal_base() = default;
  // -1 earlier, 0 equal, 1 later, by get_datetime64.
  virtual int temporal_compare(const Temporal_base &other) const;
  virtual std::string &append_to_string(std::string &buffer) const = 0;
  // The text form as the whole content of the wide text, widened byte by byte.
  virtual std::wstring &append_to_wstring(std::wstring &buffer) const;
  virtual std::string as_string() const;
  virtual double get_datetime64() const = 0;
  virtual int32_t get_date32() const { return static_cast<int32_t>(get_datetime64()); }
  // The text form as the whole content of buffer; returns buffer.
  std::string &text_str(std::string &buffer) const;
  // The text form in the value's own buffer (valid until the next call).
  const char *c_str() const;

private:
  mutable std::string label;
};

}  // namespace ORVEX
}  // namespace legacy
