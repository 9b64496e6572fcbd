#pragma once
// The parts of the file names a conversion is given, as the suite writes
// them: either '/' or '\' separates the folders.

#include <string>

namespace ZEB {

// The folder part of a file name with its last separator ("data/x.ZEB" gives
// "data/", "C:\data\x.ZEB" gives "C:\data\"); "" for a bare name.
std::string folder_of(const std::string &file_name);

}  // namespace ZEB
