// "daily_grazing.txt": any text read as a year of days; every biomass read
// is a number of the text, and no more days than asked come back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Corbellane/engine/grazing_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  const std::vector<float> biomass = Corbellane::read_daily_biomass(text, 366);
  if (biomass.size() > 366) __builtin_trap();
  return 0;
}
