// The per-user settings file: any text read into the simulation paths'
// record, then declared for writing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/application/simulation_paths.h"
#include "orvex/parameters/vv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  Simulation_paths::Master_simulation_parameters record({4, 14, 4}, "VD_suite", Simulation_paths::default_root);
  ORVEX::VV_File reader(nullptr);
  record.get_start();
  reader.read(text, record, false, false);
  record.get_end();
  if (record.master_simulation_dir.size() > 255) __builtin_trap();
  record.set_start();
  record.delete_structure();
  record.expect_structure(true);
  return 0;
}
