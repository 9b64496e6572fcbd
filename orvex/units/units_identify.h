#pragma once
// Reading units codes back from their labels (descriptions, abbreviations,
// prefixed metric units, customary units, date and time patterns, compound
// labels "a/b" and "a b"). Comparisons are exact and case-sensitive; labels
// are single-byte Windows-1252 texts (the masculine ordinal 0xBA is read as
// the degree sign 0xB0).

#include <cstdint>
#include <string_view>

#include "orvex/units/units_clad.h"

// The 16-bit component one label names, 0xFFFF when it names none.
uint16_t U_identify_units_subcode(std::string_view label);

// The units code a label names. An unrecognised component reads as 0xFFFF
// in its half; a label of hexadecimal digits only that names no unit reads as
// that number (the empty label is unitless, 0).
ORVEX::Units_code U_identify_units_code(std::string_view label);
