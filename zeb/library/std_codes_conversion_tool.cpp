/*
 * Builds the conversion tool's table once, by taking five rows out of the library's 39 and
 * rewording two descriptions.
 */
#include "zeb/library/std_codes_conversion_tool.h"

#include "zeb/library/std_codes.h"

namespace ZEB {

namespace {

// Puts the qualifier in the top byte: 8585233 is 0x830011, so qualifier 1 gives 0x01830011. The
// low part must stay below 2^24, or the OR would mix the two.
constexpr std::uint32_t with_qualifier(std::uint32_t low, std::uint32_t high) { return low | (high << 24); }
// The library's rows the tool lacks.
constexpr Standard_row absent_rows[] = {
    {"huss", with_qualifier(8585233, 1)},    {"isoLWnetrad", with_qualifier(8782338, 5)},
    {"rad_net", with_qualifier(8782339, 5)}, {"uas", with_qualifier(10616835, 1)},
    {"vas", with_qualifier(10616836, 1)},
};

// Descriptions worded otherwise in the tool.
constexpr Standard_row_description older_descriptions[] = {
    {"RHmin", "min. relative_humidity"},
    {"RHavg", "avg. relative_humidity"},
};

}  // namespace

const std::vector<Variable_format_0> &conversion_tool_variable_definitions() {
  static const std::vector<Variable_format_0> rows =
      standard_variable_definitions_differing({absent_rows, older_descriptions});
  return rows;
}

}  // namespace ZEB
