// Fuzz target: one delimited line split into fields, in both modes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/tabular/sdf_list.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(fuzz_support::text_of(data, size));
  for (const bool blank_mode : {false, true}) {
    ORVEX::SDF_List list(text.c_str(), blank_mode);
    while (ORVEX::Item *item = list.pop_last()) delete item;
  }
  return 0;
}
