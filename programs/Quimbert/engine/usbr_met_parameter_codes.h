#pragma once
// The reclamation agency's daily parameter codes: the units in which the
// service delivers each one, the units it is written in and its ZEB variable.
#include <cstdint>
#include <string>

namespace USBR::met {

struct Parameter_code {
  std::uint32_t group;
  const char *label;
  const char *code;
  const char *description;
  std::uint32_t source_units;
  std::uint32_t ZEB_units;
  std::uint32_t ZEB_variable;
};

constexpr std::uint32_t not_imported = 0xFFFFFFFF;

// In table order, ended by a row without code.
extern const Parameter_code parameter_codes[];

// The row of the code (exact comparison), or none.
const Parameter_code *lookup_parameter_code(const std::string &code);

}  // namespace USBR::met
