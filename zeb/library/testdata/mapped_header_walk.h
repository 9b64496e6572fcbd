#pragma once
// Benchmark support: the floor of an open of a ZEB database, the file mapped
// and each record's header (code and body length) visited, nothing read of
// the bodies.

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/os/random_access_file.h"

namespace zeb_test {

// The walk over the first records (all, by default); the sum of their codes.
inline std::uint64_t mapped_header_walk(const std::filesystem::path &path, std::size_t records = SIZE_MAX) {
  platform::os::Random_access_file file;
  if (!file.open(path.string())) return 0;
  const unsigned char *bytes = file.mapped_bytes();
  const std::uint64_t size = file.mapped_size();
  std::uint64_t sum = 0;
  for (std::uint64_t at = 0; bytes && size - at >= 6 && records > 0; --records) {
    std::uint16_t code = 0;
    std::uint32_t length = 0;
    std::memcpy(&code, bytes + at, 2);
    std::memcpy(&length, bytes + at + 2, 4);
    sum += code;
    at += 6 + std::uint64_t(length);
    if (at > size) break;
  }
  return sum;
}

}  // namespace zeb_test
