#pragma once
// The standard variable table as the conversion tool carries it: an earlier
// state of the library's, without specific humidity, the wind components and
// the second-qualifier rows of the longwave and net radiation, and with two
// older descriptions.

#include <vector>

#include "zeb/library/variable_format.h"

namespace ZEB {

// The 34 rows, in the library table's order.
const std::vector<Variable_format_0> &conversion_tool_variable_definitions();

}  // namespace ZEB
