/*
 * Extends the library's line parser so that text without an equals sign is kept in its section
 * under an empty key.
 */
#include "orvex/parameters/vv_file_map_tool.h"

#include "orvex/parameters/vv_section.h"

namespace map_tool {

int VV_File::parse_line(ORVEX::Data_record &record, std::string_view line, bool keep_existing) {
  // A line such as "[x", with no closing bracket, does not count as a header here.
  const bool header = !line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos;
  const int code = ORVEX::VV_File::parse_line(record, line, keep_existing);
  if (!header && line.find('=') == std::string_view::npos && current_section && !in_inherit_block && !dropping_section)
    current_section->add_entry({}, line, keep_existing, true);
  return code;
}

}  // namespace map_tool
