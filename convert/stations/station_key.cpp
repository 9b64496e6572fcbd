/*
 * Judges a name by its characters alone, without asking the file system.
 */
#include "convert/stations/station_key.h"

namespace ZEB {

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  if (name.back() == ' ') return false;
  for (const char c : name) {
    // With a signed char, bytes from 0x80 up would be negative and be refused as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace ZEB
