// Version 3 simulation control files as the project editor imports them:
// any bytes, imported into a fresh scenarios folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Kestrane/engine/scenario_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const Kestrane::Private_working_folder folder;
  if (!folder.path) return 0;
  const std::string simulation = *folder.path + "/input.SIM";
  if (!platform::os::write_file(simulation, std::string(reinterpret_cast<const char *>(data), size))) return 0;
  const Kestrane::Import_outcome outcome = Kestrane::import_version_3_simulations(
      {simulation}, *folder.path + "/Scenarios", [](const std::string &) { return true; });
  // Each file is either imported or named as refused, never both.
  if (outcome.written.size() + outcome.failures.size() != 1) std::abort();
  // What was written is a parameter file again.
  if (!outcome.written.empty() && !Kestrane::parameter_file_fault(outcome.written.front()).empty()) std::abort();
  return 0;
}
