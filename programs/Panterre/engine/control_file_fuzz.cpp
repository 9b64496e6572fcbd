// Fuzz target: update control files read into their listed files.
#include <cstddef>
#include <cstdint>

#include "platform/os/testdata/fuzz_support.h"
#include "programs/Panterre/engine/control_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  try {
    Panterre::read_control_file(fuzz_support::text_of(data, size), "fuzz.inf");
  } catch (const Panterre::Control_file_error &) {}
  return 0;
}
