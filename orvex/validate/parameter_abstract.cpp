/*
 * Writes a parameter as text from its static description and the value text that a derived class
 * supplies through append_value_to.
 */
#include "orvex/validate/parameter_abstract.h"

namespace ORVEX {

// Only the addresses are kept, so both records must outlive the parameter.
Parameter_abstract::Parameter_abstract(const Parameter_properties_literal &properties_, const Parameter_format &format_)
    : properties(&properties_), format(&format_) {}

Parameter_abstract::~Parameter_abstract() = default;

const char *Parameter_abstract::append_assignment_to(std::string &buffer) const {
  buffer.append(properties->name ? properties->name : "").append("=");
  append_value_to(buffer);
  if (properties->units_caption) buffer.append(" ").append(properties->units_caption);
  return buffer.c_str();
}

// Both separating spaces are written even when units or hint are null: a value 5 named x then
// gives "x=5", two spaces and the line end.
const char *Parameter_abstract::append_line_to(std::string &buffer) const {
  buffer.append(properties->name ? properties->name : "").append("=");
  append_value_to(buffer);
  buffer.append(" ");
  if (properties->units_caption) buffer.append(properties->units_caption);
  buffer.append(" ");
  if (properties->hint) buffer.append(properties->hint);
  buffer.append("\n");
  return buffer.c_str();
}

bool Parameter_abstract::set_value_str(const std::string &text) { return set_value_str(text.c_str()); }

// A parameter without a name matches no key.
bool Parameter_abstract::is_key(const std::string &key) const { return properties->name && key == properties->name; }

const char *Parameter_abstract::get_key() const { return properties->name; }

}  // namespace ORVEX
