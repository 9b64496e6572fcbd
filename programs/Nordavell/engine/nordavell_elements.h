#pragma once
// The element table of the Canadian climate files: for each element number
// 0 to 172 its ZEB variable code, units code, the factor from the file's
// magnitudes to those units, its description and the flags that apply.
// Every element has a variable code of its own; the total precipitation
// (element 12) has the standard one. The rainfall rates (123 to 132) are
// never stored as the daily precipitation.

#include <cstdint>
#include <string>

namespace Nordavell {

struct Element_conversion {
  std::uint16_t element_number = 0;
  std::uint32_t var_code = 0;
  std::uint32_t units_code = 0;
  float normalization_factor = 0.1f;
  std::string description;
  std::string relevent_flags;
};

constexpr std::uint16_t last_element = 172;

// The row of the element; an element above 172 gets variable and units code
// 0 and the factor 0.1.
const Element_conversion &element_conversion(std::uint16_t element);
// The first row, from 1 on, of the variable code; none gives row 0.
const Element_conversion &element_of_variable(std::uint32_t var_code);
// The quality of a flag character (older numbering).
std::uint8_t flag_conversion(char flag);
// The flag written for a quality.
char quality_flag(std::uint8_t quality);

}  // namespace Nordavell
