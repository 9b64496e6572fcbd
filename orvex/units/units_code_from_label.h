#pragma once
// The units label reader of the console tools' library build: its own table
// of special labels and a single split of compound labels at the first
// quotient or product sign (a blank does not split). The weather-generator
// converter's older generation reads labels the same way with a shorter
// table of special labels.

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/units/units_clad.h"

namespace console::ORVEX {

// A label that names its code directly, compared byte for byte (the degree
// sign for a masculine ordinal) before any other reading.
using Special_units_label = std::pair<std::string_view, ::ORVEX::Units_code>;

// The units code a label names; a label of hexadecimal digits only that
// names nothing reads as that number (the empty label is unitless, 0).
::ORVEX::Units_code units_code_from_label(std::string_view label);
// The same reading with a build's own special labels.
::ORVEX::Units_code units_code_from_label(std::string_view label, std::span<const Special_units_label> specials);

}  // namespace console::ORVEX

namespace weather_generator::ORVEX {

// The weather-generator converter's reading: the console reader with the
// older specials ("mbar" 0x5802; no "t", "cfs" or "m\xC2\xB2").
::ORVEX::Units_code units_code_from_label(std::string_view label);

}  // namespace weather_generator::ORVEX

namespace legacy::ORVEX {

// The older library generation's reading (the report format editor's build):
// the console reader with its thirteen special labels ("mbar" 0x5802; no
// "\xB0Cd", "t", "cfs" or "m\xC2\xB2").
::ORVEX::Units_code units_code_from_label(std::string_view label);

// The description and abbreviation of a code's components (the first, then
// the second when it is not 0), as this generation composes them: a listed
// whole unit by its row, else a metric prefix (the exponent 4 named
// "10^4?") and the measure. Both texts are emptied first; true when the
// code could be described (a customary component cannot).
bool compose_standard_description(::ORVEX::Units_code code, std::string &description, std::string &abbreviation);

}  // namespace legacy::ORVEX
