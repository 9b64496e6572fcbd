#include "zeb/library/std_codes_conversion_tool.h"

#include <cstdint>
#include <string_view>

#include "zeb/library/std_codes.h"

namespace ZEB {

namespace {

// The library's rows the tool lacks: abbreviation and variable code.
struct Absent_row {
  std::string_view abbreviation;
  std::uint32_t code;
};
constexpr std::uint32_t with_qualifier(std::uint32_t low, std::uint32_t high) { return low | (high << 24); }
constexpr Absent_row absent_rows[] = {
    {"huss", with_qualifier(8585233, 1)},    {"isoLWnetrad", with_qualifier(8782338, 5)},
    {"rad_net", with_qualifier(8782339, 5)}, {"uas", with_qualifier(10616835, 1)},
    {"vas", with_qualifier(10616836, 1)},
};

// Descriptions worded otherwise in the tool.
struct Description {
  std::string_view abbreviation;
  const char *description;
};
constexpr Description older_descriptions[] = {
    {"RHmin", "min. relative_humidity"},
    {"RHavg", "avg. relative_humidity"},
};

}  // namespace

const std::vector<Variable_format_0> &conversion_tool_variable_definitions() {
  static const std::vector<Variable_format_0> rows = [] {
    std::vector<Variable_format_0> kept;
    for (const Variable_format_0 *row : standard_variable_definitions()) {
      bool absent = false;
      for (const Absent_row &missing : absent_rows)
        absent = absent || (row->abbreviation == missing.abbreviation && row->is_variable(missing.code));
      if (absent) continue;
      kept.push_back(*row);
      for (const Description &older : older_descriptions)
        if (kept.back().abbreviation == older.abbreviation) kept.back().description = older.description;
    }
    return kept;
  }();
  return rows;
}

}  // namespace ZEB
