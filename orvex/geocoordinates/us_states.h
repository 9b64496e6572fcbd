#pragma once
// The states and areas of the United States by their FIPS 5-2 numeric code.

#include <cstdint>
#include <span>
#include <string_view>

namespace ORVEX {

struct US_state {
  const char *abbreviation;  // "__" for codes FIPS 5-2 does not assign
  const char *name;
};

// The 79 rows of codes 0 to 78.
std::span<const US_state> US_states_by_FIPS_code();
// The first code whose abbreviation or (non-empty) name equals the text
// without regard to case; 0 when none.
std::int16_t US_state_FIPS_code(std::string_view abbreviation_or_name);
// The same as the catalogues' look-up of a state code (0 when no row matches).
inline std::uint16_t US_state_code(std::string_view abbreviation_or_name) {
  return static_cast<std::uint16_t>(US_state_FIPS_code(abbreviation_or_name));
}

}  // namespace ORVEX
