/*
 * Decides by text alone whether a file name has an extension, without asking the disk.
 */
#include "orvex/OS/file_extension.h"

#include "orvex/string/ascii.h"

namespace ORVEX::OS {

bool has_extension(std::string_view name, std::string_view extension, Extension_rule rule) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  // Comes after the dot is removed, so that "." counts as empty too; otherwise "a." would match
  // it.
  if (extension.empty()) return false;
  const std::size_t separator = name.find_last_of("/\\");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator + 1);
  if (rule.whole_name && ORVEX::ascii::equal_ignoring_case(own, extension)) return true;
  // Searched in the last part only, so "a.zeb/b" has no dot.
  const std::size_t dot = own.rfind('.');
  if (dot == std::string_view::npos) return false;
  if (rule.leading_dot_in_name && dot == 0) return false;
  if (rule.doubled_dot_in_name && dot > 0 && own[dot - 1] == '.') return false;
  return ORVEX::ascii::equal_ignoring_case(own.substr(dot + 1), extension);
}

}  // namespace ORVEX::OS
