#pragma once
// The standard variable definitions and code labels of the phenology
// generation of the ZEB library: its own table of 37 definitions (two
// groups of rows repeated, misspellings kept) over the one definition class.

#include <array>
#include <cstdint>
#include <string>

#include "zeb/library/variable_format.h"

namespace ZEB::phenology {

// The 37 definitions in their order.
const std::array<Variable_format_0, 37> &standard_variable_definitions();
// The label of a code by this generation's 19 standard numbers: the number's
// label, ":" and the qualification label; else "Non-standard ZEB_variable"
// (bit 31 set) or "Unidentified standard ZEB variable". Replaces the text.
std::string &variable_code_label(std::uint32_t code, std::string &text);
// Labels of qualification codes 0 to 14; "Unknown qualification code" beyond.
const char *qualification_label(std::uint8_t qualification);

}  // namespace ZEB::phenology
