#include "orvex/parameters/parameter_document.h"

#include <sstream>
#include <string_view>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ORVEX {

namespace {
// What the text's lines hold: any line that is not blank, any section line,
// and the kind's own section or [inherit].
struct Document_lines {
  bool any_line = false, any_section = false, kind_section = false;
};
Document_lines document_lines(const std::string &text, std::string_view section) {
  Document_lines found;
  std::istringstream lines(text);
  std::string line;
  for (bool first = true; std::getline(lines, line); first = false) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    found.any_line = true;
    const std::size_t close = line.find(']', start);
    if (line[start] != '[' || close == std::string::npos) continue;
    found.any_section = true;
    const std::string_view name = std::string_view(line).substr(start + 1, close - start - 1);
    if (ascii::equal_ignoring_case(name, section) || ascii::equal_ignoring_case(name, "inherit")) {
      found.kind_section = true;
      break;
    }
  }
  return found;
}
std::optional<std::string> sectionless_reason(const Document_lines &found) {
  if (!found.any_line) return std::string("is empty");
  if (!found.any_section) return std::string("has no [section] lines");
  return std::nullopt;
}
}  // namespace

std::optional<std::string> foreign_document_reason(const std::string &path, const std::string &section) {
  const std::optional<std::string> text = platform::os::read_file(path);
  if (!text) return "it cannot be read (" + platform::os::last_failure().text + ")";
  if (text->find('\0') != std::string::npos) return std::string("it holds binary data, not text");
  const Document_lines found = document_lines(*text, section);
  if (found.kind_section) return std::nullopt;
  if (const std::optional<std::string> reason = sectionless_reason(found)) return "it " + *reason;
  return "it has no [" + section + "] section";
}

std::optional<std::string> sectionless_document_reason(const std::string &path) {
  const std::optional<std::string> text = platform::os::read_file(path);
  if (!text || text->find('\0') != std::string::npos) return std::nullopt;
  return sectionless_reason(document_lines(*text, {}));
}

}  // namespace ORVEX
