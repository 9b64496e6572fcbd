/*
 * One search covers both separators, so whichever comes last decides in mixed names.
 */
#include "convert/file_name_parts.h"

namespace ZEB {

std::string folder_of(const std::string &file_name) {
  const std::size_t separator = file_name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : file_name.substr(0, separator + 1);
}

}  // namespace ZEB
