// The daily-values rdb reader on any input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "VD_suite/data/testdata/recording_receiver.h"
#include "programs/Ossaline/engine/nwis_emitter_rdb.h"

// Builds the stream with an explicit size, so null bytes reach the reader too. Without a selection
// no value is filtered out, and both message streams share one sink.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::istringstream stream(std::string(reinterpret_cast<const char *>(data), size));
  std::ostringstream sink;
  USGS::NWIS::Emitter_rdb emitter(stream, nullptr, sink, sink);
  test_support::Recording_receiver receiver;
  emitter.emit(receiver, 0, 0);
  return 0;
}
