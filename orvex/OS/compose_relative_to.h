#pragma once
// Naming an entry as seen from a base folder, as a new wide string.

#include <cstdint>
#include <memory>
#include <string>

namespace ORVEX::OS {

class Directory_entry_name;

// None when the base is not qualified. An unqualified entry gives the base's
// full text, the separator, the entry's name and (when it has one) "." and
// its extension: folders of a relative entry are not part of the result. A
// qualified entry gives a step up ("..") for every folder of the base below
// the deepest folder the two share, then the rest of the entry's path; on
// another root or drive, the entry's full text. The qualification is not used.
std::unique_ptr<std::wstring> compose_relative_to(const Directory_entry_name &entry, const Directory_entry_name &base,
                                                  std::uint32_t qualification);

// The same against the process's current folder.
std::unique_ptr<std::wstring> compose_relative_to_current_directory(const Directory_entry_name &entry,
                                                                    std::uint32_t qualification);

}  // namespace ORVEX::OS
