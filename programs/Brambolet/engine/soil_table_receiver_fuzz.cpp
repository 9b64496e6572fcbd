// Fuzz target: a table of aggregated soils as the table receiver reads it
// (its key index) and writes a soil record into it.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/Brambolet/engine/statsgo_generation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string file = fuzz_support::scratch().write("soils.dbf", fuzz_support::text_of(data, size));
  STATSGO::dBase_soil_table table(file, std::cerr);
  STATSGO::Smart_soil_parameter_tabular_data_record soil;
  soil.MUID = "WA004";
  soil.number_layers = 3;
  for (uint8_t layer = 1; layer <= 3; ++layer) soil.thickness[layer] = 0.1f * layer;
  soil.set_position(table.find_key(soil.MUID));
  soil.expect_structure(true);
  table.write_record(soil);
  table.find_key("WA001");
  return 0;
}
