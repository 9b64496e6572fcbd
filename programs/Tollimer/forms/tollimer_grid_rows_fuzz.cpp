// Blocks pasted into the calibrator's grids: any text split as a
// spreadsheet's clipboard, read as biomass/GAI observations and as
// production years.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/string_grid.h"
#include "programs/Tollimer/forms/calibrator_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const Tollimer::Cell_rows rows = platform::forms::parse_tab_separated(text);
  ORVEX::Enumeration_list observations{false, true}, active{false, true}, production{false, true};
  Tollimer::observations_from_rows(rows, observations, active);
  Tollimer::productions_from_rows(rows, production);
  if (active.count() > observations.count()) __builtin_trap();
  return 0;
}
