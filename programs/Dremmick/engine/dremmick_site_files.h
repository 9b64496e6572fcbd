#pragma once
// The two text files of the weather generator that Dremmick converts: the
// site file (".st": station name, coordinates, series file name and the
// column labels of the series) and the series file (".sr": numbers separated
// by white space, one row of the labelled columns per day).

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/geocoordinates/geolocation.h"
#include "orvex/string/short_decimal.h"

namespace dremmick {

// The series layout holds at most this many columns.
constexpr std::size_t max_columns = 10;

// A series value of -99 is missing; a radiation of 0 is stored as a small one.
constexpr float missing_value = -99.0f;
constexpr float radiation_for_zero = 0.01f;

constexpr std::uint32_t units_year = 0x1A00;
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
Series_value classify_series_value(std::uint32_t variable_code, float value);

// Reads the numbers of a series text row by row (column_count at a time)
// up to the end or the first text that is no number. Every value column
// is handed to store with the row's date (year × 1000 + day of year, 0 until
// the date columns are read). Answers the number of complete rows; a row
// cut short is reported through incomplete_row (its number, from 1).
template <class Store>
std::size_t read_series_text(std::string_view text, const Site_description &site, Store &&store,
                             std::size_t &incomplete_row);

// A year or day number truncated toward zero to 16 bits (0 beyond them).
std::int16_t truncated_16bit(float number);

// The next number of a series text from at (skipping white space); none at
// the end or at a text that is no number.
std::optional<float> next_series_number(std::string_view text, std::size_t &at);

// A blank of the formatted-input rules; every character above the space is
// none, which one comparison tells for the characters of a number.
inline bool is_series_blank(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
}

// The usual number of a series, [-]digits[.digits] of at most 8 decimals
// ending at a blank or the end, read as the short decimal it is into number
// (first then stands after it); false for any other text. That exact double
// rounds to the float from_chars reads: a decimal of so few decimals never
// lies within a double's rounding of a point halfway between two floats.
inline bool read_plain_series_number(const char *&first, const char *last, float &number) {
  const char *blank = first, *point = nullptr;
  for (; blank < last && !is_series_blank(*blank); ++blank)
    if (*blank == '.') point = blank;
  if (point && blank - point > 9) return false;
  const std::optional<double> plain =
      ORVEX::short_decimal(std::string_view(first, static_cast<std::size_t>(blank - first)));
  if (!plain) return false;
  number = static_cast<float>(*plain);
  first = blank;
  return true;
}

// read_series_number for a number that is not plain, from first on.
bool read_other_series_number(std::string_view text, std::size_t &at, const char *first, float &number);

// next_series_number into number; false for none. Inline, without an
// optional that the compiler keeps in memory: it reads every number.
inline bool read_series_number(std::string_view text, std::size_t &at, float &number) {
  while (at < text.size() && is_series_blank(text[at])) ++at;
  if (at >= text.size()) return false;
  const char *first = text.data() + at;
  const char *last = text.data() + text.size();
  // The formatted-input rules also take a leading plus sign.
  if (*first == '+' && first + 1 < last && *(first + 1) != '-') ++first;
  if (read_plain_series_number(first, last, number)) {
    at = static_cast<std::size_t>(first - text.data());
    return true;
  }
  return read_other_series_number(text, at, first, number);
}

template <class Store>
std::size_t read_series_text(std::string_view text, const Site_description &site, Store &&store,
                             std::size_t &incomplete_row) {
  incomplete_row = 0;
  if (site.column_count == 0) return 0;
  std::size_t at = 0, rows = 0;
  for (;;) {
    std::int32_t year = 0, day = 0;
    for (std::size_t i = 0; i < site.column_count; ++i) {
      float number = 0;
      if (!read_series_number(text, at, number)) {
        if (i != 0) incomplete_row = rows + 1;
        return rows;
      }
      const Column_codes &codes = site.columns[i];
      if (codes.units_code == units_year)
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
