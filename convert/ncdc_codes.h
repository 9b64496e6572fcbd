#pragma once
// The codes of the NCDC daily element records: the element labels and the
// two-character units labels with their scale factors and ZEB units.

#include <cstdint>
#include <string_view>

namespace ZEB {
class Data_record_creation_layout;
}

// The element codes in label order; a text matches exactly first, then
// without regard to case; no match is 0 ("NONE").
std::uint8_t NCDC_element_code(std::string_view text);
const char *NCDC_element_label(std::uint8_t code);

struct NCDC_units {
  const char *label;
  float scale;          // of the integer written in the record
  std::uint32_t units;  // ZEB units code of the scaled value
};
// The units row of a two-character label (blanks included), or none.
const NCDC_units *find_NCDC_units(std::string_view label);

// The decimal integer at the field's start (blanks and a sign allowed); 0
// without digits.
long NCDC_leading_integer(std::string_view field);

// The daily creation layout of an element that is stored: precipitation,
// snow fall, snow depth and the maximum, minimum and observed air
// temperatures, and with humidity_dew_point_and_wind also the maximum and
// minimum relative humidity, the dew point and the wind speed; none for the
// others.
const ZEB::Data_record_creation_layout *NCDC_element_layout(std::uint8_t element, bool humidity_dew_point_and_wind);
