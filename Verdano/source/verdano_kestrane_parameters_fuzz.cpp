// Project files: any text read into the project record, unpacked, packed
// again and declared for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Verdano_Kestrane_parameters record;
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  // Unpacking masks to ten bits, so a larger selection stops the run.
  for (uint32_t selection : record.growing_season_statistic_selections)
    if (selection > 0x3FF) __builtin_trap();
  // A length equal to the limit is allowed; only a longer text is a failure.
  if (record.active_scenario.size() > 128 || record.GIS.polygon_ID_attribute.size() > 10) __builtin_trap();
  // The result is dropped: the call only has to finish for whatever numbers were read.
  record.carbon_sequestration.count_scenarios();
  record.set_start();
  // The structure declared so far is dropped, so that the entries are declared anew for writing.
  record.delete_structure();
  record.expect_structure(true);
  return 0;
}
