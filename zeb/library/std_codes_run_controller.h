#pragma once
// The standard weather variable definitions of the irrigation-level run
// controller's build of the ZEB library: 33 definitions (no specific
// humidity, radiation sums or wind components; two humidity descriptions with
// an underscore; the daytime and full-day vapour pressure deficits on one
// code) over the one definition class, and its qualification labels.

#include <array>
#include <cstdint>
#include <string>

#include "zeb/library/variable_format.h"

namespace ZEB::run_controller {

// The 33 definitions in their order, made on first use.
const std::array<Variable_format_0, 33> &standard_variable_definitions();
// Labels of qualification codes 0 to 13 ("time_step_min " with its blank);
// "Unknown qualification code" beyond.
const char *qualification_label(std::uint8_t qualification);
// A definition's text form: its description (or its code's label when it
// has none), " [", the qualification label, "] (", the warning range with two
// decimals ("-50.00-50.00"), a blank, the preferred units' label, ")".
std::string definition_text(const Variable_format_0 &definition);

}  // namespace ZEB::run_controller
