/*
 * Ties a numeric variable of an owner to its description, units, ranges and format, and turns it
 * into text and range reports. Both public constructors fill the common state through the private
 * one and then bind the variable, so later reads and writes reach the owner directly. In
 * validate_value the kind of violation selects a status, and the status selects the cell colour
 * and whether the line ends in the valid text or a range message.
 */
#include "orvex/validate/parameter_number.h"

#include "orvex/validate/range_report.h"

namespace ORVEX {

// Indexed by validation status: 0 gives limegreen, 20 and 21 YELLOW, 26 and 27 RED. The highest
// status, 27, is also the last index, so a new status above it needs a longer table.
const char *const HTML_parameter_status_colors[28] = {
    "limegreen", "lightgreen", "green",  "green",  "green",  "green", "green", "green", "green",   "green",
    "green",     "green",      "green",  "green",  "GRAY",   "BLUE",  "RED",   "RED",   "MAGENTA", "YELLOW",
    "YELLOW",    "YELLOW",     "ORANGE", "ORANGE", "ORANGE", "RED",   "RED",   "RED"};

Parameter_number::Parameter_number(double default_value_, const Parameter_properties_literal &properties_,
                                   const Parameter_range &range_, const Parameter_format &format_)
    : Parameter_abstract(properties_, format_),
      default_value(default_value_),
      range(&range_),
      units(properties_.units) {
  // The name doubles as the key under which the parameter is found.
  set_key(properties_.name);
}

Parameter_number::Parameter_number(int16_t &variable, const Parameter_properties_literal &properties_,
                                   const Parameter_range &range_, const Parameter_format &format_)
    : Parameter_number(static_cast<double>(variable), properties_, range_, format_) {
  // The delegated constructor has already copied the value into default_value, so the default
  // stays put afterwards: a variable of 7 later set to 9 gives default 7 and value 9.
  bind(variable);
}

Parameter_number::Parameter_number(float &variable, const Parameter_properties_literal &properties_,
                                   const Parameter_range &range_, const Parameter_format &format_)
    : Parameter_number(static_cast<double>(variable), properties_, range_, format_) {
  bind(variable);
}

Parameter_number::~Parameter_number() = default;

int32_t Parameter_number::describe(std::string &buffer, bool html) { return validate_value(buffer, html); }

const char *Parameter_number::append_line_to(std::string &buffer) const {
  Parameter_abstract::append_line_to(buffer);
  // The name is checked because appending a null pointer to a string is undefined. A null units
  // caption likewise leaves nothing after the equals sign.
  buffer.append(properties->name ? properties->name : "").append("_units=");
  if (properties->units_caption) buffer.append(properties->units_caption);
  buffer.append("\n");
  return buffer.c_str();
}

const char *Parameter_number::append_value_to(std::string &buffer) const {
  return Number_keyed::append_value_to(buffer, static_cast<int8_t>(format->precision), format->radix);
}

// The qualified call is needed: a plain set_str would pick this class's own override, which calls
// back here, and the two would recurse without end.
bool Parameter_number::set_value_str(const char *text) { return Number_keyed::set_str(text); }

bool Parameter_number::set_str(const char *text) { return set_value_str(text); }

bool Parameter_number::is_key(const std::string &key) const { return Parameter_abstract::is_key(key); }

int32_t Parameter_number::validate_value(std::string &buffer, bool html) {
  // Narrowed to float32 first, so digits beyond that precision affect neither the comparison nor
  // the report.
  const auto value = static_cast<float>(get_value_as_float64());
  const int decimals = format->precision;
  const Range_violation violation =
      find_range_violation(value, range->min_warning, range->max_warning, range->min_error, range->max_error);
  // The entries must follow the order of the Range_violation enumerators, because the cast
  // violation is the index.
  constexpr int32_t status_of[] = {inside_ranges_status, below_warning_status, above_warning_status, below_error_status,
                                   above_error_status};
  // For example, 0.55 with a warning maximum of 0.5 and an error maximum of 0.6 is above_warning,
  // which stores 21. This must come before the colour lookup below.
  validation_status = status_of[static_cast<int>(violation)];
  std::string message;
  if (violation != Range_violation::none) {
    const bool error = is_error(violation);
    // The message quotes the pair of bounds that was broken: 0.7 against an error maximum of 0.6
    // names the error limits, not the warning ones.
    compose_range_message(message, html, error, error ? range->min_error : range->min_warning,
                          error ? range->max_error : range->max_warning, value, properties->units_caption,
                          properties->caption, properties->hint, "");
  }
  if (html) buffer.append("<TR><TD>");
  if (properties->caption) buffer.append(properties->caption);
  buffer.append(html ? "<BR>" : " ");
  append_value_and_ranges(buffer, html, HTML_parameter_status_colors[validation_status], value,
                          properties->units_caption, range->min_warning, range->max_warning, range->min_error,
                          range->max_error, decimals);
  // Of the statuses assigned here only 0 lies below 16, so message is filled in whenever it is
  // appended. It brings its own line end, and another follows.
  buffer.append(validation_status < 16 ? std::string(TL_Valid) : message);
  if (!html) buffer.append(":");
  buffer.append("\n");
  return validation_status;
}

void Parameter_number::compose_range_message(std::string &buffer, bool html, bool is_error, double low, double high,
                                             double value, const char *units_caption, const char *, const char *,
                                             const std::string &note) const {
  // Both bounds are handed on even if one is unset; the wording is chosen there from which of them
  // are set.
  append_range_message(buffer, html, is_error, low, high, value, units_caption, note, format->precision);
}

}  // namespace ORVEX
