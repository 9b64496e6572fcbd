#pragma once
// Test helper: what a folder tree holds, as a checksum per entry, so that a
// test can show that a run left files untouched or wrote only what it should.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace test_support {

// FNV-1a of a file's bytes.
inline std::uint64_t checksum(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::uint64_t hash = 14695981039346656037ull;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    hash ^= static_cast<unsigned char>(*it);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Every entry below the folder by its relative path: a file's checksum, 0
// for a folder or any other entry. Nothing is followed through links.
inline std::map<std::string, std::uint64_t> folder_snapshot(const std::filesystem::path &folder) {
  std::map<std::string, std::uint64_t> entries;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = std::filesystem::relative(it->path(), folder).string();
    entries[name] = it->is_regular_file(ec) && !it->is_symlink(ec) ? checksum(it->path()) : 0;
  }
  return entries;
}

}  // namespace test_support
