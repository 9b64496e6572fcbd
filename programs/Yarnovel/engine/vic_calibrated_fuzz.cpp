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
  VIC::Calibrated_file file(in, messages, "fuzz");
  while (file.next(record)) VIC::write_record(out, nullptr, record, 0, 5, 3);
  return 0;
}
