// Fuzz target: the component and aggregated soils of a state survey's
// tables (the same bytes as the component and the layer table); the soils
// are built, not written.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/Brambolet/engine/statsgo_generation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string_view text = fuzz_support::text_of(data, size);
  fuzz_support::scratch().write("STATSGO/WA/SPATIAL/COMP.dbf", text);
  fuzz_support::scratch().write("STATSGO/WA/SPATIAL/LAYER.dbf", text);
  std::ostringstream output, errors;
  STATSGO::Map_unit_soil_generator generator(fuzz_support::scratch() / "STATSGO", fuzz_support::scratch() / "soils",
                                             output, errors);
  for (const char *MUID : {"WA001", "WA002", "WA004", "WA999"}) {
    auto *map_unit = generator.provide_map_unit(MUID);
    if (!map_unit) continue;
    STATSGO::Smart_soil_parameters aggregated;
    map_unit->aggregate(STATSGO::aggregation_layering, aggregated);
    for (uint8_t sequence = 1; sequence <= map_unit->component_count; ++sequence)
      if (auto *component = map_unit->provide_component(sequence)) {
        STATSGO::Smart_soil_parameters soil;
        component->load_soil(0.05f, soil);
      }
  }
  return 0;
}
