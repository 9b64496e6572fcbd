#include "orvex/parameters/parameter_document.h"

#include <sstream>
#include <string_view>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ORVEX {

std::optional<std::string> foreign_document_reason(const std::string &path, const std::string &section) {
  const std::optional<std::string> text = platform::os::read_file(path);
  if (!text) return "it cannot be read (" + platform::os::last_failure().text + ")";
  if (text->find('\0') != std::string::npos) return std::string("it holds binary data, not text");
  std::istringstream lines(*text);
  std::string line;
  bool any_line = false, any_section = false;
  for (bool first = true; std::getline(lines, line); first = false) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    any_line = true;
    const std::size_t close = line.find(']', start);
    if (line[start] != '[' || close == std::string::npos) continue;
    any_section = true;
    const std::string_view name = std::string_view(line).substr(start + 1, close - start - 1);
    if (ascii::equal_ignoring_case(name, section) || ascii::equal_ignoring_case(name, "inherit")) return std::nullopt;
  }
  if (!any_line) return std::string("it is empty");
  if (!any_section) return std::string("it has no [section] lines");
  return "it has no [" + section + "] section";
}

}  // namespace ORVEX
