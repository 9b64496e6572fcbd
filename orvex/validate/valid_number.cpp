/*
 * Classifies a numeric variable against its warning and error ranges and writes the outcome as a
 * report entry, in plain text or HTML. A derived class's validate reads the caller's variable and
 * passes it to validate_value, which gets the violation from find_range_violation, keeps the
 * matching status and appends the line with any explanation. Validation appends to the buffer,
 * whereas log_cstr replaces its text. The variable and the label and description texts belong to
 * the caller and must outlive their use here.
 */
#include "orvex/validate/valid_number.h"

#include "orvex/string/string_conversion.h"
#include "orvex/validate/range_report.h"

namespace ORVEX {

// Indexed by Validation_status, so the entries must follow that enum's order: warning_low_status
// is 8 and picks YELLOW, good_status is 12 and picks lightgreen.
const char *const HTML_validation_colors[STATUS_COUNT] = {"LIGHTBLUE", "MAGENTA",   "RED",        "RED",    "RED",
                                                          "ORANGE",    "ORANGE",    "ORANGE",     "YELLOW", "YELLOW",
                                                          "YELLOW",    "limegreen", "lightgreen", "GRAY"};

// A null key becomes an empty string, because std::string cannot be built from a null pointer. The
// descriptions stay plain pointers and are tested for null wherever they are written.
Valid_type::Valid_type(const char *key_, const char *description1_, const char *description2_)
    : key(key_ ? key_ : ""), description1(description1_), description2(description2_) {}

Valid_type::~Valid_type() = default;

void Valid_type::set_key(const char *new_key) { key = new_key ? new_key : ""; }

std::string &Valid_type::log_cstr(std::string &buffer) const {
  // The separating spaces are written even when a description is null, so a value of 3 without key
  // or descriptions gives "=3", two spaces and the line end.
  buffer.assign(key).append("=").append(get_value_c_str()).append(" ");
  if (description1) buffer.append(description1);
  buffer.append(" ");
  if (description2) buffer.append(description2);
  buffer.append("\n");
  return buffer;
}

Valid_number::Valid_number(uint32_t units_code_, const char *key_, uint8_t decimals, double default_value_,
                           double min_warning_, double max_warning_, double min_error_, double max_error_,
                           const char *units_label_, const char *description1_, const char *description2_)
    : Valid_type(key_, description1_, description2_),
      uint8_decimals(decimals),
      default_value(default_value_),
      min_warning(min_warning_),
      max_warning(max_warning_),
      min_error(min_error_),
      max_error(max_error_),
      units_code(units_code_),
      shown_units_code(units_code_),
      units_label(units_label_) {}

Valid_number::~Valid_number() = default;

std::string &Valid_number::log_cstr(std::string &buffer) const {
  // Must come first: the base assigns the buffer and would wipe out a units line written before
  // it.
  Valid_type::log_cstr(buffer);
  buffer.append(key).append("_units=");
  if (units_label) buffer.append(units_label);
  buffer.append("\n");
  return buffer;
}

Validation_status Valid_number::validate_value(std::string &buffer, bool html, double value) {
  const Range_violation violation = find_range_violation(value, min_warning, max_warning, min_error, max_error);
  // Follows the order of Range_violation, whose value is the index. With a max_error of 30, the
  // value 31 is above_error, index 4, hence error_high_status.
  constexpr Validation_status status_of[] = {good_status, warning_low_status, warning_high_status, error_low_status,
                                             error_high_status};
  status = status_of[static_cast<int>(violation)];
  std::string message;
  if (violation != Range_violation::none) {
    // The message quotes the pair of bounds of the violated level only: the error pair for an
    // error, the warning pair for a warning.
    const bool error = is_error(violation);
    compose_range_message(message, html, error, error ? min_error : min_warning, error ? max_error : max_warning, value,
                          units_label, description1, description2, "");
  }
  if (html)
    buffer.append("<TR><TD>");
  else
    buffer.append(TL_Validating).append(":");
  if (description1) buffer.append(description1);
  buffer.append(html ? "<BR>" : " ");
  if (description2) buffer.append(description2);
  append_value_and_ranges(buffer, html, HTML_validation_colors[status], value, units_label, min_warning, max_warning,
                          min_error, max_error, uint8_decimals);
  // Of the five statuses assigned above, the warnings and errors lie below ready_status and
  // good_status lies above it, so this holds exactly when a message was composed.
  const bool has_message = status < ready_status;
  if (has_message) buffer.append(message);
  if (!html) buffer.append(":");
  // A line that explains a violation does not also call the value valid.
  if (!has_message) buffer.append(TL_Valid);
  buffer.append("\n");
  return status;
}

void Valid_number::compose_range_message(std::string &buffer, bool html, bool is_error, double low, double high,
                                         double value, const char *units_label_, const char *, const char *,
                                         const std::string &key_text) const {
  // The units label comes from the argument, but the decimals are this object's own.
  append_range_message(buffer, html, is_error, low, high, value, units_label_, key_text, uint8_decimals);
}

// Widening float to double is exact, so FLT_MIN and FLT_MAX still match the unset markers, and a
// value equal to its float bound still counts as inside.
Valid_float32::Valid_float32(float &variable_, uint32_t units_code_, const char *key_, uint8_t decimals,
                             float default_value_, float min_warning_, float max_warning_, float min_error_,
                             float max_error_, const char *units_label_, const char *description1_,
                             const char *description2_)
    : Valid_number(units_code_, key_, decimals, default_value_, min_warning_, max_warning_, min_error_, max_error_,
                   units_label_, description1_, description2_),
      variable(&variable_) {}

Validation_status Valid_float32::validate(std::string &buffer, bool html) {
  return validate_value(buffer, html, *variable);
}

std::string Valid_float32::get_value_c_str() const { return ORVEX_float32_to_str(*variable, uint8_decimals); }

// No int16_t can equal FLT_MIN or FLT_MAX, so all four bounds are set here, and a bound of 0 is
// enforced.
Valid_int16::Valid_int16(int16_t &variable_, const char *key_, int16_t default_value_, int16_t min_warning_,
                         int16_t max_warning_, int16_t min_error_, int16_t max_error_, const char *units_label_,
                         const char *description1_, const char *description2_)
    : Valid_number(0, key_, 0, default_value_, min_warning_, max_warning_, min_error_, max_error_, units_label_,
                   description1_, description2_),
      variable(&variable_) {}

Validation_status Valid_int16::validate(std::string &buffer, bool html) {
  return validate_value(buffer, html, *variable);
}

std::string Valid_int16::get_value_c_str() const { return ORVEX_int16_to_str(*variable, 10, 0, ' '); }

}  // namespace ORVEX
