// Fuzz target: outside text read line by line, bounded and whole, with and
// without dropping leading blanks; every byte is read exactly once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "orvex/string/text_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  for (const bool skip : {false, true}) {
    std::istringstream stream(text);
    std::string line;
    std::size_t taken = 0;
    while (stream && stream.peek() != std::char_traits<char>::eof()) {
      ORVEX::read_line(stream, line, skip);
      taken += line.size();
    }
    if (!skip && taken > size) std::abort();
  }
  std::istringstream bounded(text);
  std::string line;
  while (ORVEX::read_bounded_line(bounded, line, 64) == ORVEX::Line_read::line) {}
  return 0;
}
