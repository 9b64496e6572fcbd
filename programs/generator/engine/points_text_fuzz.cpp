// The generator's text points table: any bytes are read or refused.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/generator/engine/scenarios_generator_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  std::ostringstream errors;
  VD::Geocoordinates points;
  points.load_text_table(in, "fuzz", errors);
  return 0;
}
