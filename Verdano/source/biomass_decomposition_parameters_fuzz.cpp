// Biomatter files: any text read into the biomatter record, then declared
// again for writing; the single pool always holds the whole biomass.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/biomass_decomposition_parameters.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Verdano::Biomass_decomposition_parameters record;
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  if (record.fraction_of_biomass[Verdano::single_pool] != 1.0f) __builtin_trap();
  record.set_start();
  record.delete_structure();
  record.expect_structure(true);
  return 0;
}
