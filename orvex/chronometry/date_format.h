#pragma once
// How a date is written as text and read back: which parts, in which order and
// style, with which separator, and whether the day of year follows.

#include <cstdint>
#include <string>

namespace ORVEX {

class Date_format {
public:
  // Part digits of `ordering`, one octal digit per part, first part most significant.
  static constexpr uint16_t year_part = 1;
  static constexpr uint16_t month_part = 2;
  static constexpr uint16_t day_of_month_part = 3;
  static constexpr uint16_t day_of_year_part = 4;

  // Style bits.
  static constexpr uint16_t two_digit_year = 0x0001;
  static constexpr uint16_t apostrophe_year = 0x0002;
  static constexpr uint16_t unpadded = 0x0004;
  static constexpr uint16_t zero_padded = 0x0008;
  static constexpr uint16_t blank_padded = 0x0010;
  static constexpr uint16_t month_abbreviated = 0x0020;
  static constexpr uint16_t month_full_name = 0x0040;
  static constexpr uint16_t month_number = 0x0080;
  static constexpr uint16_t relative = 0x0100;
  static constexpr uint16_t one_based = 0x0200;
  // The day of year alone (ordering 4) is written as year, month and day.
  static constexpr uint16_t without_day_of_year_ordering = 0x0400;

  constexpr Date_format(uint16_t ordering_, uint16_t styles_, char separator_, bool DOY_indicator_)
      : ordering(ordering_), styles(styles_), separator(separator_), DOY_indicator(DOY_indicator_) {}
  virtual ~Date_format() = default;

  // Reads a pattern text such as "YYYY-MM-DD"; false for a null text or a
  // pattern that reads as a time of day.
  virtual bool set_format_string(const char *pattern);
  virtual bool set_format_string(const std::string &pattern);
  virtual bool is_relative() const;
  virtual bool is_1_based() const;
  // true flips the relative style bit; false changes nothing. Answers is_relative.
  virtual bool set_relative(bool relative_);

  uint16_t ordering;
  uint16_t styles;
  char separator;
  bool DOY_indicator;
};

// Program-wide formats (constant-initialised, so usable from any static object).
extern Date_format default_date_format;           // 2022-07-11
extern Date_format default_date_format_with_DOY;  // 2022-07-11(192)
extern Date_format year_only_date_format;         // 2022

}  // namespace ORVEX
