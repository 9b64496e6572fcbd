/*
 * Turns a unit label into a 32-bit code, with the first component in the low half and the second
 * in the high half. The reader tries four steps in a fixed order: the special table, the date and
 * time patterns, a split at the first sign, and hexadecimal digits. The three namespaces share
 * that reader and differ only in the table they pass. compose_standard_description goes the other
 * way, from a code to its texts.
 */
#include "orvex/units/units_code_from_label.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/units/smart_units_component.h"
#include "orvex/units/units_identify.h"

namespace console::ORVEX {

namespace {

// Texts are Windows-1252 bytes, except the last, whose superscript two is
// stored as two bytes.
constexpr std::array<Special_units_label, 17> special_labels{{
    {"kph", 0x18802003},
    {"mph", 0x1880A00B},
    {"pph", 0x06830641},
    {"ppt", 0x06830600},
    {"ppm", 0x06830643},
    {"ppb", 0x06830646},
    {"langley", 0x28C2CC00},
    {"Langley", 0x28C2CC00},
    {"Wsec/m\xB2", 0x28804C00},
    {"Whr/m\xB2", 0x28804D00},
    {"Wday/m\xB2", 0x28804E00},
    {"mbar", 0x5842},
    {"knot", 0x1880A00C},
    {"\xB0"
     "Cd",
     0x19000100},
    {"t", 0x0606},
    {"cfs", 0x1680B005},
    {"m\xC2\xB2", 0x2800},
}};

// The older generation's: the first fourteen, with "mbar" the hectopascal code.
constexpr std::array<Special_units_label, 14> weather_generator_special_labels = [] {
  std::array<Special_units_label, 14> rows{};
  std::copy_n(special_labels.begin(), rows.size(), rows.begin());
  // Replaced by position: index 11 is "mbar" in special_labels. A row inserted above it there
  // would move it, and this line would then overwrite a different label.
  rows[11] = {"mbar", 0x5802};
  return rows;
}();

// The older library generation's: the first thirteen, "mbar" as above.
constexpr std::array<Special_units_label, 13> older_generation_special_labels = [] {
  std::array<Special_units_label, 13> rows{};
  std::copy_n(weather_generator_special_labels.begin(), rows.size(), rows.begin());
  return rows;
}();

// "/" and the division sign mark a quotient; "*", ".", the middle dot and
// the multiplication sign a product.
constexpr std::string_view quotient_signs = "/\xF7";
// Each byte here counts singly as a split point. A quotient sign must be in this set too, because
// quotient_signs is only consulted for a byte found through it.
constexpr std::string_view separators = "/\xF7*.\xB7\xD7";

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [text](std::string_view part) { return text.find(part) != std::string_view::npos; });
}

// True for the empty text as well, since all_of finds no digit to refuse.
bool is_hexadecimal_text(std::string_view text) {
  return std::all_of(text.begin(), text.end(), ::ORVEX::ascii::is_hex_digit);
}

}  // namespace

::ORVEX::Units_code units_code_from_label(std::string_view label) {
  return units_code_from_label(label, special_labels);
}

::ORVEX::Units_code units_code_from_label(std::string_view label, std::span<const Special_units_label> specials) {
  std::string text(label);
  std::replace(text.begin(), text.end(), '\xBA', '\xB0');
  // Must precede the split: "Whr/m\xB2" holds a slash and would otherwise be read as two parts.
  for (const auto &[special, code] : specials)
    if (text == special) return code;
  // Tested before the time pattern because "MM" fits both, so "YYYY-MM-DD hh:mm" gives the date
  // code 0x1001.
  if (contains_any(label, {"YYYY", "yyyy", "YY", "yy"}) && contains_any(label, {"MM", "mm", "DDD", "ddd"}))
    return 0x1001;
  if (contains_any(label, {"HH", "hh"}) && contains_any(label, {"MM", "mm"})) return 0x1000;

  const std::string_view whole = text;
  // Without a separator this is npos, and substr(0, npos) below hands over the whole text.
  const std::size_t separator = whole.find_first_of(separators);
  uint32_t secondary = 0;
  uint32_t primary = U_identify_units_subcode(whole.substr(0, separator));
  if (separator != std::string_view::npos) {
    secondary = U_identify_units_subcode(whole.substr(separator + 1));
    // Bit 7 marks the second part as a divisor: "m/sec" gets 0x1680 in the high half and becomes
    // 0x16802000.
    if (quotient_signs.find(whole[separator]) != std::string_view::npos) secondary |= 0x80;
  }
  ::ORVEX::Units_code code = (secondary << 16) | (primary & 0xFFFF);
  // Only a label that named nothing gets here, so a unit spelled with hexadecimal letters keeps
  // its unit reading. "1A2B" becomes 0x1A2B.
  if ((code == 0 || code == 0xFFFF) && is_hexadecimal_text(label))
    code = ORVEX_str_to_uint32(std::string(label).c_str(), 16);
  return code;
}

}  // namespace console::ORVEX

namespace weather_generator::ORVEX {

::ORVEX::Units_code units_code_from_label(std::string_view label) {
  return console::ORVEX::units_code_from_label(label, console::ORVEX::weather_generator_special_labels);
}

}  // namespace weather_generator::ORVEX

namespace legacy::ORVEX {

::ORVEX::Units_code units_code_from_label(std::string_view label) {
  return console::ORVEX::units_code_from_label(label, console::ORVEX::older_generation_special_labels);
}

bool compose_standard_description(::ORVEX::Units_code code, std::string &description, std::string &abbreviation) {
  description.clear();
  abbreviation.clear();
  const auto compose = [&](Smart_units_component component) {
    if (!component.is_standard()) return false;
    std::string listed_description, listed_abbreviation;
    const bool listed = component.compose_common_description(listed_description, listed_abbreviation);
    // Taken before the component's text is appended. A denominator's text begins with " per ",
    // five characters: after "kilometer (linear)" (18) the start is 23, and the mark goes in at
    // 27.
    const std::size_t start = description.size() + (component.is_denominator() ? 5 : 0);
    component.compose_standard_description(description, abbreviation);
    // This generation names the exponent 4 "10^4?" (the newest "10^4").
    if (!listed && component.get_metric_exponent() == 4) description.insert(start + 4, "?");
    return true;
  };
  bool described = compose(Smart_units_component(static_cast<uint16_t>(code & 0xFFFF)));
  // compose stands left of && so that the second component's text is added even when the first
  // could not be described.
  if ((code >> 16) != 0) described = compose(Smart_units_component(static_cast<uint16_t>(code >> 16))) && described;
  return described;
}

}  // namespace legacy::ORVEX
