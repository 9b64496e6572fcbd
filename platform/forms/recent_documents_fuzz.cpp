// Fuzz target: the desktop's list of recently used documents read as its
// local files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/recent_documents.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  platform::forms::recent_documents_in(std::string(fuzz_support::text_of(data, size)));
  return 0;
}
