// Fuzz target: calibrated VIC soil parameter files, each record read and written again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Yarnovel/engine/vic_soil_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  std::ostringstream messages, out;
  VIC::Soil_con record;
  for (uint32_t number = 1; VIC::read_VIC_soil_record(in, record, messages, "fuzz", number); ++number)
    VIC::write_record(out, nullptr, record, 0, 5, 3);
  return 0;
}
