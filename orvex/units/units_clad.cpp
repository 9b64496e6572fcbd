/*
 * Finds a 32-bit units code in the standard table or composes its text from the two 16-bit halves,
 * primary first. The buffer form wraps the string form and cuts the result to fit.
 */
#include "orvex/units/units_clad.h"

#include <algorithm>
#include <cstring>

#include "orvex/units/units_tables.h"

namespace ORVEX {

int16_t Units_clad::has_definition() const {
  for (std::size_t row = 0; row < U_standard_definition_table.size(); ++row)
    if (U_standard_definition_table[row].code == code) return static_cast<int16_t>(row);
  return -1;
}

const char *Units_clad::label_string(std::string &buffer) const {
  // The whole code is looked up first, so a compound with its own row gets that label: 0x19000100
  // ends in "C-days", not the composed "Cd".
  const int16_t row = has_definition();
  if (row >= 0) {
    buffer += U_standard_definition_table[static_cast<std::size_t>(row)].abbreviation;
  } else {
    std::string description;
    compose_description(description, buffer);
  }
  return buffer.c_str();
}

bool Units_clad::compose_description(std::string &description, std::string &abbreviation) const {
  if (code == 0) {
    description += "unitless";
    abbreviation += "-";
    return true;
  }
  bool known = get_primary().compose_description(description, abbreviation);
  // The call stands before && so that the secondary text is appended even when the primary is
  // unknown.
  const Smart_units_component secondary = get_secondary();
  // A compound code is known only when both of its components are.
  if (secondary.subcode != 0) known = secondary.compose_description(description, abbreviation) && known;
  return known;
}

namespace {

void copy_to_buffer(const std::string &text, char *buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  // Leaves one byte for the terminator: a capacity of 6 keeps "kilog".
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace

bool Units_clad::compose_description(char *description, std::size_t description_capacity, char *abbreviation,
                                     std::size_t abbreviation_capacity) const {
  std::string composed_description;
  std::string composed_abbreviation;
  const bool known = compose_description(composed_description, composed_abbreviation);
  copy_to_buffer(composed_description, description, description_capacity);
  copy_to_buffer(composed_abbreviation, abbreviation, abbreviation_capacity);
  return known;
}

}  // namespace ORVEX
