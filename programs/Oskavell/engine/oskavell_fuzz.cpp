// Fuzz target: an ACE data set translated into a project folder of the
// process's scratch folder.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/Oskavell/engine/ace_verdano_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string file = fuzz_support::scratch().write("ace.json", fuzz_support::text_of(data, size));
  std::ostringstream out, errors;
  Oskavell::run({file, fuzz_support::scratch() / "project"}, out, errors);
  return 0;
}
