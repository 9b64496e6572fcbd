#pragma once
// Whether a file reads whole as a ZEB database.

#include <optional>
#include <string>

namespace ZEB {

// Why a file cannot be read as a ZEB database: it is no regular file, not a
// ZEB database, or a record is cut short or cannot be read; none when it can.
std::optional<std::string> database_fault(const std::string &path);

}  // namespace ZEB
