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
  // Orderings are the enumerated codes of the earliest build (1 year, month,
  // day; 2 year, day, month; 3 month, year, day; 4 month, day, year; 5 day,
  // year, month; 6 day, month, year; 7 month, day; 8 day, month; 9 year, day
  // of year; 10 day of year, year; 12 year) instead of base-8 digits.
  bool enumerated_orderings = false;
  // An ordering of 0 writes nothing, also for no date.
  bool ordering_zero_writes_nothing = false;
  // The member leap_year follows the Julian rule up to 1581 while the days of
  // years and months keep the Gregorian rule.
  bool julian_leap_year_member_only = false;
  // With ordering and styles both 0 a text of digits is a date number.
  bool unformatted_reads_date_number = false;
  // A year read with the apostrophe style (bit 1) gets 1000 added.
  bool apostrophe_year_adds_1000 = false;
  // inc_day and dec_day of a negative count move the other way (else a
  // negative inc_day does nothing).
  bool negative_day_counts_reverse = false;
  // Without the numeric style (bit 7) the month is read as a word: an
  // abbreviation with bit 5, else a full name.
  bool month_word_without_numeric_style = false;
  // A date pattern sets only the ordering and the separator, and an "M" of a
  // minute is passed over instead of refusing the pattern.
  bool date_pattern_sets_ordering_only = false;
  // The hour of a time text always has two digits.
  bool time_hour_always_two_digits = false;
  // "PM" in capitals marks the afternoon also without a 12-hour style.
  bool time_capital_PM_always = false;
  // A date-time takes its value from a text (else set_c_str leaves it).
  bool date_time_reads_text = true;
  // The date ordering of a new date-time.
  uint16_t date_time_default_ordering = 83;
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

// The Canadian climate file tool's build, the earliest of the older
// generation: enumerated orderings, the Julian rule in the member leap_year
// only, two-digit hours, and a date-time that reads no text.
inline constexpr Temporal_rules climate_file_tool_rules{.unknown_ordering_writes_YMD = false,
                                                        .text_always_carries_time = true,
                                                        .enumerated_orderings = true,
                                                        .ordering_zero_writes_nothing = true,
                                                        .julian_leap_year_member_only = true,
                                                        .unformatted_reads_date_number = true,
                                                        .apostrophe_year_adds_1000 = true,
                                                        .negative_day_counts_reverse = true,
                                                        .month_word_without_numeric_style = true,
                                                        .time_hour_always_two_digits = true,
                                                        .date_time_reads_text = false,
                                                        .date_time_default_ordering = 1};
// The vendor daily-file importer's build (the Spanish record importer and the
// exporters carry it too): base-8 orderings with the pattern formats, the
// Julian rule in the member leap_year only.
inline constexpr Temporal_rules vendor_importer_rules{.format_code_mask = 0xFFFF,
                                                      .unknown_ordering_writes_YMD = false,
                                                      .text_always_carries_time = true,
                                                      .ordering_zero_writes_nothing = true,
                                                      .julian_leap_year_member_only = true,
                                                      .unformatted_reads_date_number = true,
                                                      .apostrophe_year_adds_1000 = true,
                                                      .negative_day_counts_reverse = true,
                                                      .month_word_without_numeric_style = true,
                                                      .date_pattern_sets_ordering_only = true,
                                                      .time_capital_PM_always = true};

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
