/*
 * Supplies the run controller's 33 definitions, its qualification labels and the text form of a
 * definition. The table is the library's less six rows, with two descriptions and two codes
 * overridden, copied once into a fixed array. definition_text() goes through this build's own
 * qualification_label(), so its text follows the shorter label range.
 */
#include "zeb/library/std_codes_run_controller.h"

#include "zeb/library/std_codes.h"

#include <charconv>
#include <vector>

namespace ZEB::run_controller {

namespace {

// The qualifications this build knows: the first 14 of the newest's.
constexpr std::uint8_t known_qualifications = 14;

// The newest table's rows this build lacks, its own descriptions, and the
// daytime and full-day vapour pressure deficits on one code.
constexpr Standard_row absent_rows[] = {
    {"huss", 0x01830011},    {"Srad", 0x05860201}, {"isoLWnetrad", 0x05860202},
    {"rad_net", 0x05860203}, {"uas", 0x01A20003},  {"vas", 0x01A20004},
};
constexpr Standard_row_description older_descriptions[] = {
    {"RHmin", "min. relative_humidity"},
    {"RHavg", "avg. relative_humidity"},
};
// With both rows on 0x01830604, a lookup by code can't separate them; the abbreviation still does.
constexpr Standard_row recoded_rows[] = {
    {"VPDdaytime", 0x01830604},
    {"VPDfullday", 0x01830604},
};

std::string fixed2(float value) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is always a point. The longest finite float
  // needs 43 characters here, which fits in 64. No terminator is written, hence the string is
  // built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}
}  // namespace

const char *qualification_label(std::uint8_t qualification) {
  // Qualification 14 is cut off here, before the shared function, which labels it in the phenology
  // build, is asked.
  return qualification < known_qualifications ? qualification_description(qualification) : "Unknown qualification code";
}

std::string definition_text(const Variable_format_0 &definition) {
  std::string text;
  if (!definition.description.empty())
    text = definition.description;
  else
    definition.variable_code.label_string(text);
  std::string units;
  definition.preferred_units.label_string(units);
  text += " [";
  text += qualification_label(definition.variable_code.get_qualification());
  text += "] (" + fixed2(definition.min_warning) + "-" + fixed2(definition.max_warning) + " " + units + ")";
  return text;
}

const std::array<Variable_format_0, 33> &standard_variable_definitions() {
  static const std::array<Variable_format_0, 33> table = [] {
    const std::vector<Variable_format_0> rows =
        standard_variable_definitions_differing({absent_rows, older_descriptions, recoded_rows});
    std::array<Variable_format_0, 33> kept;
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = rows.at(i);
    return kept;
  }();
  return table;
}

}  // namespace ZEB::run_controller
