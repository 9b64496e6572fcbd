#pragma once
// Reading geocoordinate texts: ISO 6709 signed forms (+46.73-117.17, with
// minutes, seconds and an elevation) and the form with hemisphere letters
// after each number (47.25N117.50W).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/geocoordinates/geocoordinate.h"

namespace geodesy {

// What the analysis of a text finds out about it.
struct Coordinate_text_format {
  static constexpr int32_t elevation_shown = 8192;
  // Which quantity each component of the text is: 0 latitude, 1 longitude, 2 elevation.
  std::array<uint8_t, 3> component_order{0, 1, 2};
  int32_t form = 0;         // 0 degrees, 1 degrees and minutes, 2 degrees, minutes and seconds
  uint8_t designators = 0;  // hemisphere letters rather than signs
  uint8_t latitude_decimals = 0;
  uint8_t longitude_decimals = 0;
  char fill = '0';
  int32_t elevation = 0;  // elevation_shown when the text has one
  char separator = 0;     // ' ' when the text holds a blank
};

// One number of the text (degrees, minutes or seconds of one quantity).
struct Coordinate_text_number {
  bool negative = false;
  int32_t integer = 0;
  uint8_t integer_digits = 0;
  float fraction = 0.0f;
  float place = 1.0f;
  uint8_t decimal_digits = 0;
  bool in_decimals = false;
  uint8_t max_integer_digits = 2;

  double value() const;
};

// Fills the format; true when the text holds a sign or a hemisphere letter.
bool analyse_coordinate_text(std::string_view text, Coordinate_text_format &format);
// Sets latitude, longitude and, when the text has one other than 0, the
// elevation; true. False, with the geocoordinate unchanged, when the text
// gives the latitude or the longitude no digit.
bool parse_coordinate_text(Geocoordinate &geocoordinate, std::string_view text, const Coordinate_text_format &format);
// The geocoordinate written in the format's notation: signs before or
// hemisphere letters after each number, degrees, degrees and minutes or
// degrees, minutes and seconds packed in fixed digits with the format's
// decimals and fill, its separator, the elevation with "m" when shown.
std::string write_coordinate_text(const Geocoordinate &geocoordinate, const Coordinate_text_format &format);
// Analyses, then parses when the text holds a sign or letter: parse's
// answer; otherwise false and the geocoordinate is unchanged.
bool set_from_coordinate_text(Geocoordinate &geocoordinate, std::string_view text, Coordinate_text_format &format);

}  // namespace geodesy
