#include "orvex/units/units_identify.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/units/units_tables.h"

namespace {

constexpr uint16_t unrecognised = 0xFFFF;

// label == head + tail, without building the text.
bool is_concatenation(std::string_view label, std::string_view head, std::string_view tail) {
  return label.size() == head.size() + tail.size() && label.starts_with(head) && label.ends_with(tail);
}

// Prefix and measure: the description (prefix description + units name) or
// the abbreviation (prefix abbreviation + measure abbreviation). A measure
// without an abbreviation offers no abbreviation, so a bare prefix (or the
// empty label) never reads as that measure.
bool names_prefixed_measure(std::string_view label, const Units_metric_prefix &prefix,
                            const Units_measure_definition &measure) {
  if (is_concatenation(label, prefix.description, measure.units_name)) return true;
  const std::string_view measure_abbreviation = measure.abbreviation;
  return !measure_abbreviation.empty() && is_concatenation(label, prefix.abbreviation, measure_abbreviation);
}

bool is_hexadecimal_text(std::string_view label) {
  return std::all_of(label.begin(), label.end(), ORVEX::ascii::is_hex_digit);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(), [text](std::string_view part) { return contains(text, part); });
}

constexpr std::string_view divisor_separators = "/\xF7";
constexpr std::string_view product_separators = " *.\xB7\xD7";

// A label that names one whole unit of the standard table reads with the
// row's full 32-bit code (the degree days). A label holding a separator that
// is a whole row of the standard or customary table is read whole, not split
// ("nt.mile", "gallon(dry CU)", "day of year").
bool find_whole_unit(std::string_view label, ORVEX::Units_code &code) {
  for (std::size_t row = 1; row < U_standard_definition_table.size(); ++row) {
    const auto &definition = U_standard_definition_table[row];
    if (label == definition.description || label == definition.abbreviation) {
      code = definition.code;
      return true;
    }
  }
  if (label.find_first_of(divisor_separators) == std::string_view::npos &&
      label.find_first_of(product_separators) == std::string_view::npos)
    return false;
  for (const auto &definition : U_customary_units_def_table) {
    if (label == definition.description || label == definition.abbreviation) {
      code = definition.code;
      return true;
    }
  }
  return false;
}

// The ASCII spellings of the temperature scales, for the labels they stand
// for ("\xB0\x43" is the degree sign and C).
constexpr std::pair<std::string_view, std::string_view> ascii_temperature_labels[] = {
    {"degC", "\xB0\x43"}, {"deg C", "\xB0\x43"}, {"degF", "\xB0\x46"}, {"deg F", "\xB0\x46"}};

}  // namespace

uint16_t U_identify_units_subcode(std::string_view label) {
  if (label == "meters") return 0x2000;
  if (label == "hectare") return 0x2A02;
  if (label == "ms") return 0x1643;
  if (label == "-") return 0;
  for (std::size_t row = 1; row < U_standard_definition_table.size(); ++row) {
    const auto &definition = U_standard_definition_table[row];
    if (label == definition.description || label == definition.abbreviation)
      return static_cast<uint16_t>(definition.code & 0xFFFF);
  }
  for (const auto &definition : U_other_units_def_table)
    if (label == definition.label) return static_cast<uint16_t>(definition.code & 0xFFFF);
  for (uint16_t magnitude = 0; magnitude < U_metric_system_label_table_pos.size(); ++magnitude) {
    for (uint16_t measure_index = 0; measure_index < U_generalized_measure_def_table.size(); ++measure_index) {
      const auto &measure = U_generalized_measure_def_table[measure_index];
      if (*measure.units_name == '\0') continue;
      const uint16_t measure_bits = static_cast<uint16_t>(measure_index << 8);
      if (names_prefixed_measure(label, U_metric_system_label_table_pos[magnitude], measure))
        return static_cast<uint16_t>(measure_bits | magnitude);
      if (names_prefixed_measure(label, U_metric_system_label_table_neg[magnitude], measure))
        return static_cast<uint16_t>(measure_bits | 0x40 | magnitude);
    }
  }
  for (const auto &definition : U_customary_units_def_table)
    if (label == definition.description || label == definition.abbreviation) return definition.code;
  // Counted seconds, minutes and hours: "15min" is 15 minutes.
  struct Counted_unit {
    std::string_view word;
    uint16_t base;
  };
  static constexpr std::array<Counted_unit, 6> counted_units{
      {{"second", 0x1300}, {"sec", 0x1300}, {"minute", 0x1400}, {"min", 0x1400}, {"hour", 0x1500}, {"hr", 0x1500}}};
  for (std::size_t position = 0; position < label.size(); ++position) {
    const std::string_view rest = label.substr(position);
    for (const auto &unit : counted_units) {
      if (rest.starts_with(unit.word)) {
        const std::string text(label);
        const uint32_t count = ORVEX_str_to_uint32(text.c_str(), 10);
        return static_cast<uint16_t>((unit.base + count) & 0xFFFF);
      }
    }
  }
  return unrecognised;
}

ORVEX::Units_code U_identify_units_code(std::string_view label) {
  std::string copy(label);
  // A label of UTF-8 text (as editors save it) reads as the same Latin-1 one:
  // "\xC2\xB0" is the degree sign "\xB0". The special labels are compared
  // as written first.
  for (const auto &definition : U_other_units_def_table)
    if (copy == definition.label) return definition.code;
  std::string latin;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const auto lead = static_cast<unsigned char>(copy[i]);
    const auto next = i + 1 < copy.size() ? static_cast<unsigned char>(copy[i + 1]) : 0u;
    if ((lead == 0xC2 || lead == 0xC3) && next >= 0x80 && next <= 0xBF) {
      latin += static_cast<char>(lead == 0xC2 ? next : next + 0x40);
      ++i;
    } else {
      latin += copy[i];
    }
  }
  copy = latin;
  std::replace(copy.begin(), copy.end(), '\xBA', '\xB0');
  for (const auto &[spelling, standard] : ascii_temperature_labels)
    if (copy == spelling) copy = standard;

  for (const auto &definition : U_other_units_def_table)
    if (copy == definition.label) return definition.code;
  ORVEX::Units_code code = 0;
  if (find_whole_unit(copy, code)) return code;

  if (contains_any(label, {"YYYY", "yyyy", "YY", "yy"}) && contains_any(label, {"MM", "mm", "DDD", "ddd"}))
    return 0x1001;
  if (contains_any(label, {"HH", "hh"}) && contains_any(label, {"MM", "mm"})) return 0x1000;

  // A divisor splits the label before a product does, so a unit whose label
  // holds a dot or blank still reads as the numerator of "a/b".
  std::size_t separator = copy.find_first_of(divisor_separators);
  bool divisor = separator != std::string::npos;
  if (!divisor) separator = copy.find_first_of(product_separators);
  const bool has_separator = separator != std::string::npos;

  const std::string_view whole = copy;
  const uint16_t primary = U_identify_units_subcode(has_separator ? whole.substr(0, separator) : whole);
  uint16_t secondary = 0;
  if (has_separator) {
    std::string_view secondary_text = whole.substr(separator + 1);
    if (secondary_text == "m-2") {
      secondary_text = "m\xB2";
      divisor = true;
    }
    secondary = U_identify_units_subcode(secondary_text);
    if (divisor) secondary |= 0x80;
  }
  code = (static_cast<ORVEX::Units_code>(secondary) << 16) | primary;
  if ((code == 0 || code == 0xFFFF) && is_hexadecimal_text(label)) {
    const std::string text(label);
    code = ORVEX_str_to_uint32(text.c_str(), 16);
  }
  return code;
}
