// Clipboard text pasted into a grid: any bytes parse into rows of cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/string_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::size_t cells = 0;
  for (const auto &row : platform::forms::parse_tab_separated(text)) cells += row.size();
  // A cell holds at least its separator or line end, but for the last.
  if (cells > text.size() + 1) std::abort();
  return 0;
}
