#pragma once
// The two text files of the weather generator that Dremmick converts: the
// site file (".st": station name, coordinates, series file name and the
// column labels of the series) and the series file (".sr": numbers separated
// by white space, one row of the labelled columns per day).

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/geocoordinates/geolocation.h"
#include "orvex/string/short_decimal.h"
#include "orvex/units/units_codes.h"

namespace dremmick {

// The series layout holds at most this many columns.
constexpr std::size_t max_columns = 10;

// A series value of -99 is missing; a radiation of 0 is stored as a small one.
constexpr float missing_value = -99.0f;
constexpr float radiation_for_zero = 0.01f;

constexpr std::uint32_t units_day_of_year = 0x1040;
constexpr std::uint32_t variable_date = 0x00000001;
constexpr std::uint32_t variable_min_temperature = 0x03870001;
constexpr std::uint32_t variable_max_temperature = 0x02870001;
constexpr std::uint32_t variable_precipitation = 0x05820001;
constexpr std::uint32_t variable_solar_radiation = 0x01860201;

// The variable and units code of a column label ("YEAR", "JDAY", "MIN",
// "MAX", "RAIN", "RAD"; exact); both 0 for any other label.
struct Column_codes {
  std::uint32_t variable_code = 0;
  std::uint32_t units_code = 0;
};
Column_codes codes_of_label(std::string_view label);

// What a site file gives.
struct Site_description {
  Geolocation location;  // parts present as the file gives them
  // Why "[LAT, LON and ALT]" gave no location; empty when it gave one or
  // the file has no such section.
  std::string location_problem;
  std::optional<std::string> series_file;
  std::uint8_t column_count = 0;
  std::array<Column_codes, max_columns> columns{};
};

// Reads a site file's sections into site. False, with the reason in problem,
// for a "[FORMAT]" line of more labels than the layout holds.
bool read_site_text(std::istream &in, Site_description &site, std::string &problem);

// The site file's text for a station (lines ending in CR LF).
std::string compose_site_text(const Geolocation &location, const std::string &series_file);

// One value of a series row, classified by the file's rules.
struct Series_value {
  std::size_t column = 0;
  float value = 0;
  std::uint8_t quality = 0;  // 0 measured, 3 other real, 130 missing
};

// The quality of a series value of a variable and the value to store.
inline Series_value classify_series_value(std::uint32_t variable_code, float value) {
  constexpr std::uint8_t measured = 0, other_real = 3, missing = 130;
  Series_value classified;
  classified.value = value;
  if (value > -99.00001f && value < -98.99999f) {
    classified.quality = missing;
  } else if (variable_code == variable_solar_radiation && value > -0.000001f && value < 0.000001f) {
    classified.value = radiation_for_zero;
    classified.quality = other_real;
  } else {
    classified.quality = measured;
  }
  return classified;
}

// Reads the numbers of a series text row by row (column_count at a time)
// up to the end or the first text that is no number. Every value column
// is handed to store with the row's date (year × 1000 + day of year, 0 until
// the date columns are read). Answers the number of complete rows; a row
// cut short is reported through incomplete_row (its number, from 1).
template <class Store>
std::size_t read_series_text(std::string_view text, const Site_description &site, Store &&store,
                             std::size_t &incomplete_row);

// A year or day number truncated toward zero to 16 bits (0 beyond them).
inline std::int16_t truncated_16bit(float number) {
  if (!(std::fabs(number) < 32768.0f)) return 0;
  return static_cast<std::int16_t>(number);
}

// The next number of a series text from at (skipping white space); none at
// the end or at a text that is no number.
std::optional<float> next_series_number(std::string_view text, std::size_t &at);

// A blank of the formatted-input rules; every character above the space is
// none, which one comparison tells for the characters of a number.
inline bool is_series_blank(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
}

// The usual number of a series, [-]digits[.digits] of at most 15 digits,
// 8 of them decimals, ending at a blank or the end, read in one pass as the
// short decimal it is into number (first then stands after it); false for
// any other text. Both the digits as a whole number and the power of ten are
// exact doubles and their quotient is correctly rounded, so the float it
// rounds to is the one from_chars reads: a decimal of so few decimals never
// lies within a double's rounding of a point halfway between two floats.
// With blank_ahead, a blank lies between first and last: no digit run then
// reaches last, and the reading tests for it nowhere.
template <bool blank_ahead = false>
inline bool read_plain_series_number(const char *&first, const char *last, float &number) {
  const auto digit = ORVEX::decimal_digit;
  const auto more = [last](const char *at) { return blank_ahead || at != last; };
  const char *p = first;
  const bool negative = more(p) && *p == '-';
  if (negative) ++p;
  const char *const whole = p;
  // Unsigned: a run of more digits than the 15 taken wraps (a defined
  // result that the count then refuses) instead of overflowing.
  std::uint64_t digits = 0;
  for (; more(p) && digit(*p) < 10; ++p) digits = digits * 10 + digit(*p);
  std::size_t count = static_cast<std::size_t>(p - whole), fraction = 0;
  if (count == 0) return false;
  if (more(p) && *p == '.') {
    const char *const decimals = ++p;
    for (; more(p) && digit(*p) < 10; ++p) digits = digits * 10 + digit(*p);
    fraction = static_cast<std::size_t>(p - decimals);
    if (fraction == 0 || fraction > 8) return false;
    count += fraction;
  }
  if ((more(p) && !is_series_blank(*p)) || count > 15) return false;
  number = static_cast<float>(ORVEX::decimal_value(digits, fraction, negative));
  first = p;
  return true;
}

// Where the text's last blank lies; its end when it has none.
inline const char *last_series_blank(std::string_view text) {
  const std::size_t last = text.find_last_of(" \t\n\v\f\r");
  return text.data() + (last == std::string_view::npos ? text.size() : last);
}

// read_series_number for a number that is not plain, from first on: the
// number and where it ends, or no end for none. Answered by value, so that
// the reading's position and number stay out of memory.
struct Series_number_read {
  const char *after = nullptr;
  float number = 0;
};
Series_number_read read_other_series_number(const char *first, const char *end);

// The next number from p on (p then stands after it); false for none.
// Inline, without an optional that the compiler keeps in memory: it reads
// every number. last_blank: where the text's last blank lies (end for
// none); the usual number before it is read without tests for the end.
inline bool read_series_number(const char *&p, const char *end, float &number, const char *last_blank) {
  const char *first = p;
  while (first != end && is_series_blank(*first)) ++first;
  if (first == end) {
    p = first;
    return false;
  }
  const char *const start = first;
  // The formatted-input rules also take a leading plus sign.
  if (*first == '+' && first + 1 < end && *(first + 1) != '-') ++first;
  if (first < last_blank ? read_plain_series_number<true>(first, end, number)
                         : read_plain_series_number(first, end, number)) {
    p = first;
    return true;
  }
  const Series_number_read other = read_other_series_number(first, end);
  p = other.after ? other.after : start;
  if (other.after) number = other.number;
  return other.after != nullptr;
}

template <class Store>
std::size_t read_series_text(std::string_view text, const Site_description &site, Store &&store,
                             std::size_t &incomplete_row) {
  incomplete_row = 0;
  if (site.column_count == 0) return 0;
  const char *p = text.data();
  const char *const end = p + text.size();
  const char *const last_blank = last_series_blank(text);
  std::size_t rows = 0;
  for (;;) {
    std::int32_t year = 0, day = 0;
    for (std::size_t i = 0; i < site.column_count; ++i) {
      float number = 0;
      if (!read_series_number(p, end, number, last_blank)) {
        if (i != 0) incomplete_row = rows + 1;
        return rows;
      }
      const Column_codes &codes = site.columns[i];
      if (codes.units_code == ORVEX::units_code::year)
        year = truncated_16bit(number);
      else if (codes.units_code == units_day_of_year)
        day = truncated_16bit(number);
      else if (year != 0) {
        Series_value value = classify_series_value(codes.variable_code, number);
        value.column = i;
        store(year * 1000 + day, value);
      }
    }
    ++rows;
  }
}

}  // namespace dremmick
