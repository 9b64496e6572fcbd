// Scenario files as the run controller reads them: any text read into its
// scenario record, then written out again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  version4_14::Verdano_scenario scenario;
  std::istringstream in(text);
  ORVEX::VV_File reader(nullptr);
  scenario.get_start();
  reader.read(in, scenario, false, false);
  scenario.get_end();
  scenario.delete_structure();
  scenario.expect_structure(true);
  scenario.delete_structure();
  return 0;
}
