#pragma once
// Units codes: one 32-bit number names the units of every value. The low 16
// bits are the primary component, the high 16 bits a secondary component
// that multiplies it or, with its denominator flag (bit 7) set, divides it.
// Code 0 is unitless.

#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/units/smart_units_component.h"

namespace ORVEX {

using Units_code = uint32_t;

class Units_clad {
public:
  Units_clad() = default;
  explicit Units_clad(Units_code code) : code(code) {}
  Units_clad(const Units_clad &) = default;
  Units_clad &operator=(const Units_clad &) = default;
  virtual ~Units_clad() = default;

  Units_code get() const { return code; }
  void set(Units_code new_code) { code = new_code; }
  Smart_units_component get_primary() const { return Smart_units_component(static_cast<uint16_t>(code & 0xFFFF)); }
  Smart_units_component get_secondary() const { return Smart_units_component(static_cast<uint16_t>(code >> 16)); }

  // The first row of the standard units table (row 0 included) whose code
  // is this code, or -1.
  int16_t has_definition() const;

  // Appends the code's label (its abbreviation) to buffer; returns its text.
  virtual const char *label_string(std::string &buffer) const;

  // Appends the composed description and abbreviation; true when every
  // component of the code is a known unit.
  bool compose_description(std::string &description, std::string &abbreviation) const;
  // The same into caller buffers of the given capacities (contents replaced,
  // cut to fit and always terminated; 105 and 33 hold every composition).
  bool compose_description(char *description, std::size_t description_capacity, char *abbreviation,
                           std::size_t abbreviation_capacity) const;

private:
  Units_code code = 0;
};

}  // namespace ORVEX
