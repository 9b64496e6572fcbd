#pragma once
// How many descriptors this process holds open on a file, for tests that
// bound how often a reader opens it.
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace test_support {

// The descriptors this process holds open on the file at path (a link
// followed), as /proc lists them.
inline std::size_t descriptors_open_on(const std::filesystem::path &path) {
  const std::filesystem::path file = std::filesystem::canonical(path);
  std::size_t count = 0;
  std::error_code unlisted;
  for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", unlisted)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable) == file) ++count;
  }
  return count;
}

}  // namespace test_support
