// Decodes every line of arbitrary bytes as a summary-of-the-day record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "programs/Gravossin/engine/gravossin_element_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // For the last piece end is npos, and substr then takes all that is left.
    const Gravossin_element_record record(text.substr(0, end));
    if (record.month > 12 && record.value[31] > 1e30f) return 1;
    // Must come before the next step: npos + 1 wraps to 0, nothing would be removed, and the loop
    // would never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
