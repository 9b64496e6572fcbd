// The agency daily text reader on any input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "VD_suite/data/testdata/recording_receiver.h"
#include "programs/Quimbert/engine/usbr_met_emitter.h"

// The bytes are copied with their size, so zero bytes inside stay part of the text. The recorded
// calls are not looked at: only a crash fails a run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream stream(std::string(reinterpret_cast<const char *>(data), size));
  USBR::met::Emitter emitter(stream, "AAAA", nullptr);
  test_support::Recording_receiver receiver;
  emitter.emit(receiver, 0, 0);
  return 0;
}
