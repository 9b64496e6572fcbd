/*
 * Labels, compares, prints and stores definitions of variables and units. The label methods fall
 * back to the text of the numeric code when a definition carries none of its own. The record
 * bodies at the end are specializations for each format: its size, read and write must agree field
 * by field, since the fields follow one another with no tags between them.
 */
#include "zeb/library/variable_format.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace ZEB {

namespace {

std::string fixed2(float value) {
  char buffer[64];
  // Works without regard to the locale, so the decimal mark stays a point; -50 becomes -50.00. The
  // largest float has 39 digits before the point, so with sign, point and two decimals it takes 43
  // of the 64 characters, and the result needs no check.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

std::string units_description(std::uint32_t code) {
  std::string description, abbreviation;
  ORVEX::Units_clad(code).compose_description(description, abbreviation);
  return description;
}

std::string units_label(const ORVEX::Units_clad &units) {
  std::string label;
  units.label_string(label);
  return label;
}

int32_t compare_texts(const std::string &a, const std::string &b) {
  const int result = a.compare(b);
  // The library promises only the sign of compare, so the result is brought to -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string cut(const std::string &text) {
  return text.substr(0, std::min(text.size(), Units_definition::max_text_length));
}

void read_text(ORVEX::Binary_file_interface &file, std::string &text, std::uint32_t max_width) {
  Record_base::read_bounded_text(file, text, max_width);
}

constexpr std::uint32_t unlimited = 0xFFFFFFFFu;

}  // namespace

int32_t Variable_format_abstract::compare(const ORVEX::Item &other) const {
  // The cast yields null for an item that is no variable definition, which leaves the order to the
  // base class. Definitions of different formats do compare with each other, by text alone, so two
  // with equal texts and different codes count as equal.
  if (const auto *definition = dynamic_cast<const Variable_format_abstract *>(&other))
    return compare_texts(get_definition_text(), definition->get_definition_text());
  return ORVEX::Item::compare(other);
}

// A std::string must not be built from a null pointer, so a null text becomes an empty one, which
// label_string treats as absent.
Variable_format_0::Variable_format_0(std::uint32_t variable, std::uint32_t units, float min_warning_,
                                     float max_warning_, float min_error_, float max_error_, const char *description_,
                                     const char *abbreviation_)
    : Variable_format_abstract(variable, units),
      min_warning(min_warning_),
      max_warning(max_warning_),
      min_error(min_error_),
      max_error(max_error_),
      description(description_ ? description_ : ""),
      abbreviation(abbreviation_ ? abbreviation_ : "") {}

// Overwrites the caller's text and returns a pointer into it, so the pointer holds only while that
// string lives unchanged. A label starts like temp [time_step_max] (-50.00-50.00 and ends with the
// units and a closing parenthesis.
const char *Variable_format_0::label_string(std::string &text) const {
  if (!description.empty())
    text = description;
  else
    variable_code.label_string(text);
  text += " [";
  text += qualification_description(variable_code.get_qualification());
  text +=
      "] (" + fixed2(min_warning) + "-" + fixed2(max_warning) + " " + units_description(preferred_units.get()) + ")";
  return text.c_str();
}

void Variable_format_0::dump(std::ostream &stream, std::uint16_t indent) const {
  const std::string I(indent, ' ');
  std::string label;
  const std::uint32_t code = variable_code.get(), units = preferred_units.get();
  // Each std::hex is followed by std::dec, since the base stays set on the stream and would turn
  // later integers, the caller's too, into hex.
  stream << I << variable_code.label_string(label) << " # 0x" << std::hex << code << ' ' << std::dec << code << '\n'
         << I << units_label(preferred_units) << " # 0x" << std::hex << units << ' ' << std::dec << units
         << " # Preferred units code" << '\n'
         << I << "warning: " << '\n'
         << I << " min: " << min_warning << '\n'
         << I << " max: " << max_warning << '\n'
         << I << "error: " << '\n'
         << I << " min: " << min_error << '\n'
         << I << " max: " << max_error << '\n'
         << I << "description: " << description << '\n';
}

const char *Variable_format_ontological::label_string(std::string &text) const {
  if (!ontology.empty())
    text = ontology;
  else
    variable_code.label_string(text);
  text += " [";
  text += qualification_description(variable_code.get_qualification());
  // This format carries no limits, so only the units stand in the parentheses.
  text += "] (" + units_description(preferred_units.get()) + ")";
  return text.c_str();
}

void Variable_format_ontological::dump(std::ostream &stream, std::uint16_t indent) const {
  const std::string I(indent, ' ');
  std::string label;
  const std::uint32_t code = variable_code.get(), units = preferred_units.get();
  stream << I << "variable: 0x" << std::hex << code << std::dec << " # " << variable_code.label_string(label) << '\n'
         << I << "units: " << units_label(preferred_units) << " # 0x" << std::hex << units << ' ' << std::dec << units
         << '\n'
         << I << "ontology: " << ontology << '\n';
}

const char *Units_definition::label_string(std::string &text) const {
  if (!description.empty())
    text += description;
  else
    units_code.label_string(text);
  return text.c_str();
}

int32_t Units_definition::compare(const ORVEX::Item &other) const {
  if (const auto *definition = dynamic_cast<const Units_definition *>(&other))
    return compare_texts(description, definition->description);
  return ORVEX::Item::compare(other);
}

std::uint32_t Units_definition::compute_units_format_size() const {
  // The 6 is the 4-byte units code plus one closing zero for each text: meter and m give 5 + 1 + 6
  // = 12. Both texts are cut as write_body cuts them, or the size could exceed what is written.
  return static_cast<std::uint32_t>(cut(description).size() + cut(abbreviation).size() + 6);
}

void Units_definition::dump(std::ostream &stream, std::uint16_t indent) const {
  const std::string I(indent, ' ');
  std::string label;
  stream << I << "units:" << '\n'
         << I << " code:" << label_string(label) << '\n'
         << I << " description:" << description << '\n';
}

// ---- records ----------------------------------------------------------------

template <>
std::uint32_t Variable_definition_format_0_record::compute_record_body_size() {
  return definition.compute_variable_format_size();
}

template <>
bool Variable_definition_format_0_record::read_body(ORVEX::Binary_file_interface &file) {
  // Fields come back in the order write_body puts them out. The abbreviation is not part of the
  // record, so reading leaves that member as it was.
  definition.variable_code.set(file.read_uint32());
  definition.preferred_units.set(file.read_uint32());
  definition.min_warning = file.read_float32();
  definition.max_warning = file.read_float32();
  definition.min_error = file.read_float32();
  definition.max_error = file.read_float32();
  read_text(file, definition.description, unlimited);
  return true;
}

template <>
void Variable_definition_format_0_record::write_body(ORVEX::Binary_file_interface &file) {
  // Eight bytes of codes, sixteen of limits, then the text and its closing zero: with temp as the
  // description that is 29 bytes.
  file.write_uint32(definition.variable_code.get());
  file.write_uint32(definition.preferred_units.get());
  file.write_float32(definition.min_warning);
  file.write_float32(definition.max_warning);
  file.write_float32(definition.min_error);
  file.write_float32(definition.max_error);
  file.write_string(definition.description, ORVEX::string_zero_terminated, 0);
}

template <>
std::uint32_t Variable_definition_format_ontological_record::compute_record_body_size() {
  return definition.compute_variable_format_size();
}

template <>
bool Variable_definition_format_ontological_record::read_body(ORVEX::Binary_file_interface &file) {
  definition.variable_code.set(file.read_uint32());
  definition.preferred_units.set(file.read_uint32());
  read_text(file, definition.ontology, unlimited);
  return true;
}

template <>
void Variable_definition_format_ontological_record::write_body(ORVEX::Binary_file_interface &file) {
  // An empty ontology still writes its closing zero, so the body is at least 9 bytes long.
  file.write_uint32(definition.variable_code.get());
  file.write_uint32(definition.preferred_units.get());
  file.write_string(definition.ontology, ORVEX::string_zero_terminated, 0);
}

template <>
std::uint32_t Units_definition_format_0_record::compute_record_body_size() {
  return definition.compute_units_format_size();
}

template <>
bool Units_definition_format_0_record::read_body(ORVEX::Binary_file_interface &file) {
  definition.units_code.set(file.read_uint32());
  read_text(file, definition.description, 255);
  read_text(file, definition.abbreviation, 255);
  return true;
}

template <>
void Units_definition_format_0_record::write_body(ORVEX::Binary_file_interface &file) {
  file.write_uint32(definition.units_code.get());
  // Texts are cut to what the reader takes back whole.
  file.write_string(cut(definition.description), ORVEX::string_zero_terminated, 0);
  file.write_string(cut(definition.abbreviation), ORVEX::string_zero_terminated, 0);
}

}  // namespace ZEB
