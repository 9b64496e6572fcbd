#pragma once
// The units labels and conversions of the bound-control package's library
// build: the library's tables and convertor with the package's own rows (a
// few units at other codes, others named differently, and some it alone
// knows). Codes of the package's own rows convert as the library units they
// stand for; a conversion without a rule fails, as the library's does.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/units/units_clad.h"

namespace package::ORVEX {

using ::ORVEX::Units_code;

// Appends the description and abbreviation of a code; true when every
// component is known.
bool compose_description(Units_code code, std::string &description, std::string &abbreviation);
// The code of a units text: the compound labels, the package's rows, then
// the library's reading; 0xFFFF when nothing fits.
Units_code units_code_from_label(std::string_view label);
// The value in the target units; false (the output unchanged) when no rule
// covers the conversion.
bool convert(float value, Units_code from, float &converted, Units_code to);
// The library code that a code of the package stands for (the code itself
// when the package has no row of its own for it).
Units_code library_code(Units_code code);

}  // namespace package::ORVEX
