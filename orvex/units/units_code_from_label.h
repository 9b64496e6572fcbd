#pragma once
// The units label reader of the console tools' library build: its own table
// of special labels and a single split of compound labels at the first
// quotient or product sign.

#include <string_view>

#include "orvex/units/units_clad.h"

namespace console::ORVEX {

// The units code a label names; a label of hexadecimal digits only that
// names nothing reads as that number (the empty label is unitless, 0).
::ORVEX::Units_code units_code_from_label(std::string_view label);

}  // namespace console::ORVEX
