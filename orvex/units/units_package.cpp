/*
 * Reads, writes and converts units under the package's numbering by laying a few rows of its own
 * over the library's tables. A code holds two 16-bit components, the first in the low half and the
 * second in the high half, with bit 0x0080 marking a divisor. Own rows are looked up with that bit
 * cleared, and a component without one goes to the library under the same number. Codes must pass
 * through library_code before they reach the convertor, because some numbers mean different units
 * on the two sides: 0x0004 is decimal percent here and unit in the library.
 */
#include "orvex/units/units_package.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "orvex/string/ascii.h"
#include "orvex/units/units_convertor.h"
#include "orvex/units/units_identify.h"
#include "orvex/units/units_tables.h"

namespace package::ORVEX {

namespace {

// A component the package names itself, and the library component it is.
struct Row {
  std::uint16_t code;
  const char *description;
  const char *abbreviation;
  // Stored without the 0x0080 bit, which library_component puts back. It equals code where only
  // the names differ, as for 0x1200, and departs from it where the number does, as 0x8606 for
  // 0x8605.
  std::uint16_t library;
};

// Texts are Windows-1252 bytes, as the library's tables.
constexpr std::array<Row, 15> own_rows{{
    {0x0001, "unit", "1", 0x0001},
    {0x0004, "decimal percent", "decprcnt", 0x0014},
    {0x0005, "index", "ndx", 0x0015},
    {0x0008, "fraction", "fract", 0x0018},
    {0x0009, "probability", "prob", 0x0019},
    {0x0010, "potential hydrogen", "pH", 0x0020},
    {0x1010, "day of year", "DOY", 0x1040},
    {0x1200, "Month", "mon", 0x1200},
    {0x1A01, "decade", "dec", 0x1A01},
    {0x8300, "Farenheit degree days",
     "\xB0"
     "F-days",
     0x8300},
    {0x8605, "pound", "lb", 0x8606},
    {0x8609, "stone", "stn", 0x8609},
    {0xA00B, "statute mile", "st.mile", 0xA00B},
    {0xA00C, "nautical mile (modern)", "knot", 0xA00C},
    {0xCC00, "clausius", "Cl", 0xCC00},
}};

// Whole codes the package writes as one row: degree days in Fahrenheit.
constexpr Units_code fahrenheit_degree_days = 0x8300;
// The low half 0x8100 is the Fahrenheit degree and the high half 0x1900 the day, without 0x0080
// because the two are multiplied.
constexpr Units_code library_fahrenheit_degree_days = 0x19008100;

// Read first, as whole texts: the package's few of the library's compound
// labels.
constexpr std::array<std::string_view, 7> compound_labels{"kph", "mph", "pph", "ppt", "ppm", "ppb", "Langley"};

// Only the listed labels are taken from the library's table, since it also holds knot as the speed
// 0x1880A00C, while here knot is the nautical mile 0xA00C.
std::optional<Units_code> compound_code(std::string_view label) {
  if (std::find(compound_labels.begin(), compound_labels.end(), label) == compound_labels.end()) return std::nullopt;
  for (const Units_other_definition &row : U_other_units_def_table)
    if (label == row.label) return row.code;
  return std::nullopt;
}

// Quantities the package names differently (the others as the library).
struct Measure {
  std::uint8_t index;
  Units_measure_definition names;
};
// Each index may stand here once: a second row with it would cut the library's tail again from
// text already renamed.
constexpr std::array<Measure, 8> own_measures{{
    {0x02, {"thermaldynamic temperature", "kelvin", "\xB0K"}},
    {0x04, {"equivelent weight", "equivalent", "Eq"}},
    {0x10, {"day of year", "day of year", "DOY"}},
    {0x13, {"ordinal second", "ordinal second", "-"}},
    {0x14, {"ordinal minute", "ordinal minute", "-"}},
    {0x15, {"ordinal hour", "ordinal hour", "-"}},
    {0x20, {"length", "meter", "m"}},
    {0x28, {"area", "square meter", "m\xB2"}},
}};

// The library's composition of a component, with the package's names of
// the quantity of a metric unit.
bool compose_library_component(Smart_units_component component, std::string &description, std::string &abbreviation) {
  // Both strings may already hold the first component, so the lengths on entry mark where this
  // component's text begins.
  const std::size_t description_start = description.size(), abbreviation_start = abbreviation.size();
  const bool known = component.compose_description(description, abbreviation);
  std::string row_description, row_abbreviation;
  // The scratch strings are discarded and only the result counts: a component with a common name
  // keeps the library's text.
  if (!component.is_standard() || component.compose_common_description(row_description, row_abbreviation)) return known;
  for (const Measure &measure : own_measures) {
    if (measure.index != component.get_measure_index()) continue;
    const Units_measure_definition &library = U_generalized_measure_def_table[measure.index];
    // The tail is the unit's name and the quantity in brackets, the 3 being a space and two
    // brackets. For 0x2003 it is "meter (linear)", 5 + 6 + 3 = 14 characters, so "kilo" stays and
    // "meter (length)" follows it.
    const std::size_t description_tail = std::strlen(library.units_name) + std::strlen(library.quantity) + 3;
    const std::size_t abbreviation_tail = std::strlen(library.abbreviation);
    // A text too short to hold the tail is left as the library wrote it.
    if (description.size() < description_start + description_tail ||
        abbreviation.size() < abbreviation_start + abbreviation_tail)
      break;
    description.resize(description.size() - description_tail);
    abbreviation.resize(abbreviation.size() - abbreviation_tail);
    description += std::string(measure.names.units_name) + " (" + measure.names.quantity + ")";
    abbreviation += measure.names.abbreviation;
  }
  return known;
}

const Row *own_row(std::uint16_t component) {
  for (const Row &row : own_rows)
    if (row.code == component) return &row;
  return nullptr;
}

// The clausius shares its code with the calorie: it is read, never written.
bool describes(const Row &row) { return row.code != 0xCC00; }

bool compose_component(std::uint16_t component, std::string &description, std::string &abbreviation) {
  const Row *row = own_row(static_cast<std::uint16_t>(component & ~0x0080));
  if (!row || !describes(*row))
    return compose_library_component(Smart_units_component(component), description, abbreviation);
  if (component & 0x0080) {
    description += " per ";
    abbreviation += "/";
  }
  description += row->description;
  abbreviation += row->abbreviation;
  return true;
}

// A divisor keeps its bit: 0x0084 is looked up as 0x0004 and comes back as 0x0014 | 0x0080 =
// 0x0094.
std::uint16_t library_component(std::uint16_t component) {
  const Row *row = own_row(static_cast<std::uint16_t>(component & ~0x0080));
  return row ? static_cast<std::uint16_t>(row->library | (component & 0x0080)) : component;
}

std::uint16_t own_component(std::string_view label) {
  for (const Row &row : own_rows)
    if (label == row.description || label == row.abbreviation) return row.code;
  return 0xFFFF;
}

}  // namespace

bool compose_description(Units_code code, std::string &description, std::string &abbreviation) {
  if (code == 0) return ::ORVEX::Units_clad(0).compose_description(description, abbreviation);
  const auto first = static_cast<std::uint16_t>(code & 0xFFFF);
  const auto second = static_cast<std::uint16_t>(code >> 16);
  bool known = compose_component(first, description, abbreviation);
  // The call stands before the && so that the second component is appended even when the first is
  // unknown.
  if (second != 0) known = compose_component(second, description, abbreviation) && known;
  return known;
}

namespace {

// A count of seconds, minutes or hours as a time step ("15 minutes"); 0
// when the label is none.
Units_code time_step_of(std::string_view label) {
  std::size_t digits = 0;
  unsigned count = 0;
  // Stopping after three digits keeps count at 999 or less; a fourth digit stays in the unit text,
  // which then matches no word.
  while (digits < label.size() && digits < 3 && ::ORVEX::ascii::is_digit(label[digits]))
    count = count * 10 + unsigned(label[digits++] - '0');
  if (digits == 0 || count == 0) return 0;
  std::string_view unit = label.substr(digits);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  struct Step {
    std::string_view word, abbreviation;
    Units_code base;
    unsigned most;
  };
  constexpr Step steps[] = {{"second", "sec", 0x1300, 60}, {"minute", "min", 0x1400, 60}, {"hour", "hr", 0x1500, 24}};
  for (const Step &step : steps) {
    const bool plural = unit.size() == step.word.size() + 1 && unit.back() == 's';
    // "15 minutes" gives 0x1400 + 15 = 0x140F. Only the full word takes a plural s, and "25 hours"
    // fails the limit of 24 and ends as 0. The largest count, 60, is 0x3C and stays clear of the
    // 0x40 and 0x0080 bits.
    if ((unit.substr(0, plural ? unit.size() - 1 : unit.size()) == step.word || unit == step.abbreviation) &&
        count <= step.most)
      return step.base + count;
  }
  return 0;
}

}  // namespace

Units_code units_code_from_label(std::string_view label) {
  if (const auto compound = compound_code(label)) return *compound;
  // Own rows come before the split at a sign, or "st.mile" would be cut at its full stop, and
  // before the library, whose table has "unit" at 0x0004, the decimal percent here.
  if (const std::uint16_t own = own_component(label); own != 0xFFFF) return own;
  if (const Units_code step = time_step_of(label); step != 0) return step;
  const std::size_t sign = label.find_first_of("/\xF7*.\xB7\xD7");
  if (sign == std::string_view::npos) {
    const Units_code code = U_identify_units_code(label);
    // An unread first component drops the whole code to 0xFFFF, even when the second was read; an
    // unread second one stays marked in the high half.
    return (code & 0xFFFF) == 0xFFFF ? 0xFFFF : code;
  }
  const auto side = [](std::string_view text) -> Units_code {
    const std::uint16_t own = own_component(text);
    return own != 0xFFFF ? own : U_identify_units_subcode(text);
  };
  Units_code second = side(label.substr(sign + 1));
  // Only a division sign sets the divisor bit; a product leaves it clear. For "lb/acre" 0xAA00
  // becomes 0xAA80 and the result 0xAA808605. An unread 0xFFFF has the bit already, so its mark
  // survives.
  if (label[sign] == '/' || label[sign] == '\xF7') second |= 0x80;
  return (second << 16) | (side(label.substr(0, sign)) & 0xFFFF);
}

Units_code library_code(Units_code code) {
  // Tested on the whole code before the split, because one component here is two in the library
  // and the own row for 0x8300 maps to itself.
  if (code == fahrenheit_degree_days) return library_fahrenheit_degree_days;
  const auto first = library_component(static_cast<std::uint16_t>(code & 0xFFFF));
  const auto second = library_component(static_cast<std::uint16_t>(code >> 16));
  return (Units_code(second) << 16) | first;
}

bool convert(float value, Units_code from, float &converted, Units_code to) {
  return ::ORVEX::units_convertor().convert(value, library_code(from), converted, library_code(to));
}

}  // namespace package::ORVEX
