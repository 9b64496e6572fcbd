#pragma once
// The water-data service's parameter codes and the ZEB units of their values.
#include <cstdint>
#include <string>

namespace USGS::NWIS {

struct Parameter_code_properties {
  const char *code;
  const char *name;
  const char *units;
  std::uint32_t ZEB_units;
};

// Row 0 (code "00000") is the fallback; the table ends with a row without code.
extern const Parameter_code_properties parameter_codes[];

// The row of the code (exact comparison), else row 0.
const Parameter_code_properties &lookup_parameter_code(const std::string &code);

}  // namespace USGS::NWIS
