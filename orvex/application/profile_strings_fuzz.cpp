// Fuzz target: a folder's desktop.ini (or any INI-shaped file) read key by
// key and changed in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvex/application/profile_strings.h"
#include "platform/os/testdata/fuzz_support.h"

// Results are dropped: the run looks for crashes and sanitizer reports, not for wrong values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(fuzz_support::text_of(data, size));
  std::vector<std::string> lines;
  // Unlike lines_of, this keeps a CR at the end of a line, and "<=" adds a last empty line after a
  // final LF; empty input thus gives one empty line.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The empty key matches a line such as "=x".
  for (const char *key : {"InfoTip", "IconFile", "IconIndex", "context", ""})
    ORVEX::OS_FS::get_profile_string(lines, ".ShellClassInfo", key);
  ORVEX::OS_FS::get_profile_string(lines, "Explorer", "context");
  ORVEX::OS_FS::set_profile_string(lines, ".ShellClassInfo", "InfoTip", "Verdano scenario");
  // An empty key adds at most the header.
  ORVEX::OS_FS::set_profile_string(lines, "scenario", "", "");
  return 0;
}
