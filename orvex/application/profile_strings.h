#pragma once
// Keys of INI-shaped files read and written one at a time (the desktop's
// folder settings, marker files): "[section]" headers and "key=value" lines.
// Section and key names are compared without regard to (ASCII) letter case;
// blanks around keys and values are not part of them. Writing keeps every
// other line of the file; a damaged, cut or over-long file reads as what it
// holds.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ORVEX::OS_FS {

// The value of the key, cut to max_length characters; none when the file,
// the section or the key is missing.
std::optional<std::string> read_profile_string(const std::string &path, const std::string &section,
                                               const std::string &key, std::size_t max_length = 511);
// Sets key=value in the section, adding the section or the key when missing
// (an empty key adds only the section); the file is made when missing and
// replaced only once complete, its lines ending in CR LF. A second program
// writing the file at once waits for the first (its writer lock) and keeps
// what that one wrote. False when it could not be written.
bool write_profile_string(const std::string &path, const std::string &section, const std::string &key,
                          const std::string &value);

// The same on the lines of a file held in memory.
void set_profile_string(std::vector<std::string> &lines, const std::string &section, const std::string &key,
                        const std::string &value);
std::optional<std::string> get_profile_string(const std::vector<std::string> &lines, const std::string &section,
                                              const std::string &key);

}  // namespace ORVEX::OS_FS
