// Fuzz target: a state survey's component and layer tables (the same bytes
// as both), indexed and read by key.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "USDA/NRCS/statsgo_database.h"
#include "platform/os/testdata/fuzz_support.h"

// The same bytes stand for both tables, so whichever reader suits them less is fed a file of the
// wrong layout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string_view text = fuzz_support::text_of(data, size);
  fuzz_support::scratch().write("STATSGO/WA/SPATIAL/COMP.dbf", text);
  fuzz_support::scratch().write("STATSGO/WA/SPATIAL/LAYER.dbf", text);
  const std::string STATSGO = fuzz_support::scratch() / "STATSGO";
  std::ostringstream log;
  STATSGO::Database database(STATSGO, log);
  STATSGO::Database::State_tables &WA = database.state_tables(53);
  STATSGO::COMP_data_record comp;
  STATSGO::LAYER_data_record layer;
  // Besides well-formed keys, the list holds one that is too short and one with a sign in place of
  // digits.
  for (const char *MUID : {"WA001", "WA002", "WA999", "W", "WA-1"}) {
    const uint8_t count = WA.count_components(MUID);
    // Runs from 0 to one past the count. The int32_t counter matters: a count of 255 needs 256 to
    // be reached, which a uint8_t could not hold.
    for (int32_t sequence = 0; sequence <= count + 1; ++sequence) {
      WA.read_COMP(MUID, sequence, comp);
      for (int32_t number = 0; number <= 21; ++number) WA.read_LAYER(MUID, sequence, number, layer);
    }
  }
  return 0;
}
