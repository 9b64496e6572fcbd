#pragma once
// ZEB variable codes: property (bits 0-23), qualification (bits 24-29),
// property-in-bits-8-to-23 flag (bit 30), non-standard flag (bit 31).

#include <cstdint>
#include <string>

namespace ZEB {

// Bit 31: the code is no standard one (a program's own variable).
constexpr std::uint32_t variable_code_is_non_standard = 0x80000000u;
// Bit 30: the property is in bits 8-23 (a layered code, bits 0-7 the layer).
constexpr std::uint32_t variable_code_is_layered = 0x40000000u;
// Bit 23: the property is in bits 0-15 only.
constexpr std::uint32_t variable_code_is_short_property = 0x00800000u;

// The number that identifies the measured property of a code.
constexpr std::uint32_t variable_code_property(std::uint32_t code) {
  if (code & variable_code_is_layered) return (code >> 8) & 0xFFFFu;
  if (code & variable_code_is_short_property) return code & 0xFFFFu;
  return code & 0xFFFFFFu;
}
// The older generation's rule: bit 23 is part of the property.
constexpr std::uint32_t variable_code_property_older(std::uint32_t code) {
  return (code & variable_code_is_layered) ? (code >> 8) & 0xFFFFu : code & 0xFFFFFFu;
}
constexpr std::uint8_t variable_code_qualification(std::uint32_t code) {
  return static_cast<std::uint8_t>((code >> 24) & 0x3F);
}
constexpr bool variable_code_is_standard(std::uint32_t code) { return (code & variable_code_is_non_standard) == 0; }
constexpr std::uint32_t compose_variable_code(std::uint32_t property, std::uint8_t qualification,
                                              std::uint8_t non_standard) {
  return property | (std::uint32_t(qualification) << 24) | (non_standard & 1 ? variable_code_is_non_standard : 0u);
}

// Description of a qualification ("Unknown qualification code" beyond the table).
const char *qualification_description(std::uint8_t qualification);
// The ontology path of a property, or null when the table has none.
const char *property_ontology(std::uint32_t property);
// Replaces the text with the code's label and returns it.
std::string &variable_code_label(std::uint32_t code, std::string &text);

class Variable_code_cowl {
protected:
  std::uint32_t &code;

public:
  explicit Variable_code_cowl(std::uint32_t &code_) : code(code_) {}
  virtual ~Variable_code_cowl() = default;
  virtual std::string &label_string(std::string &text) const { return variable_code_label(code, text); }

  std::uint32_t get() const { return code; }
  std::uint32_t set(std::uint32_t value) { return code = value; }
  bool is_standard() const { return variable_code_is_standard(code); }
  std::uint8_t get_qualification() const { return variable_code_qualification(code); }
  std::uint32_t get_property() const { return variable_code_property(code); }
  // The same under the names the later interfaces use.
  bool is_layered() const { return (code & variable_code_is_layered) != 0; }
  bool is_short_property() const { return (code & variable_code_is_short_property) != 0; }
  std::uint32_t get_physical_property() const { return get_property(); }
  std::uint8_t get_qualifier() const { return get_qualification(); }
};

class Variable_code_clad : public Variable_code_cowl {
  std::uint32_t own_code;

public:
  explicit Variable_code_clad(std::uint32_t code_ = 0) : Variable_code_cowl(own_code), own_code(code_) {}
  Variable_code_clad(std::uint32_t property, std::uint8_t qualification, std::uint8_t non_standard)
      : Variable_code_cowl(own_code), own_code(compose_variable_code(property, qualification, non_standard)) {}
  Variable_code_clad(const Variable_code_clad &other) : Variable_code_cowl(own_code), own_code(other.own_code) {}
  Variable_code_clad &operator=(const Variable_code_clad &other) {
    own_code = other.own_code;
    return *this;
  }
};

}  // namespace ZEB
