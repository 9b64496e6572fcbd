#pragma once
// Entries named as the system names them: the path is handed over as it
// stands, without native_path's separator and drive mapping and without its
// letter-case lookup. For names that a folder listing gave, or that were
// found to exist as written: these are real names, also when they hold a
// backslash ("x\a.vdn" is one entry, not "a.vdn" in "x").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file_system.h"

namespace platform::os {

// The path as native_path hands it to the system before its letter-case
// lookup: '\\' taken as '/', a drive letter's folder put in its place.
std::string mapped_path(std::string_view path);
// As entry_type, of the path as it stands; 0 when missing.
int named_entry_type(const std::string &path, std::uint64_t *size = nullptr);
// As is_regular_file, of the path as it stands (with the cause when not).
bool is_named_regular_file(const std::string &path);
// As list_directory, of the folder as it stands.
std::optional<std::vector<Directory_entry>> list_named_directory(const std::string &path, bool follow_links);

}  // namespace platform::os
