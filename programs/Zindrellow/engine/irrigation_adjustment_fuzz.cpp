// Fixed irrigation adjustment files: any bytes read as triples.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Zindrellow/engine/irrigation_adjustment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  const Zindrellow::Irrigation_adjustments read = Zindrellow::read_irrigation_adjustments(in, 25.0f);
  // The cap of 64 bounds the lookups for an input with many triples, though the call above has
  // parsed them all; the keys come from the table itself.
  for (uint32_t i = 0; i < read.count && i < 64; ++i) (void)read.factor_of(read.date_keys.get(i));
  return 0;
}
