#pragma once
// How a time of day is written as text and read back.

#include <cstdint>
#include <string>

namespace ORVEX {

class Time_format {
public:
  // Orderings: which parts appear.
  static constexpr uint8_t no_time = 0;
  static constexpr uint8_t hours_minutes_seconds = 1;
  static constexpr uint8_t hours_minutes = 2;
  static constexpr uint8_t minutes_seconds = 3;
  static constexpr uint8_t hours_only = 4;
  static constexpr uint8_t minutes_only = 5;
  static constexpr uint8_t seconds_only = 6;
  static constexpr uint8_t hours_seconds = 7;
  static constexpr uint8_t number_of_hours = 8;
  static constexpr uint8_t number_of_minutes = 9;
  static constexpr uint8_t number_of_seconds = 10;

  // Low two bits of `styles`: 2 writes the hour padded with "0"; any value
  // other than 0 reads an afternoon marker.
  static constexpr uint8_t hour_zero_padded = 2;

  constexpr Time_format(uint8_t ordering_, uint8_t styles_, char separator_)
      : ordering(ordering_), styles(styles_), separator(separator_) {}
  // The format that a pattern text describes; all fields start at 0, so an
  // empty text, or one without H, M and S, has no time parts.
  explicit Time_format(const char *format_text);
  virtual ~Time_format() = default;

  // Reads a pattern text such as "HH:MM:SS"; false only for a null text.
  virtual bool set_format_string(const char *pattern);
  virtual bool set_format_string(const std::string &pattern);
  // Ordering, styles and separator become 0; answers true.
  virtual bool clear();

  uint8_t ordering;
  uint8_t styles;
  char separator;
};

// Program-wide format of every time of day without one of its own: 9:05:07.
extern Time_format default_time_format;

}  // namespace ORVEX
