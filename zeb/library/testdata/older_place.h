#pragma once
// Test helper: a database's geolocation record as an older version wrote it,
// its position numbers overwritten in the file as they stand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zeb_test {

// Overwrites the latitude, longitude and elevation of every geolocation
// record (0x5C) of the file that holds a position; returns how many.
inline int overwrite_place(const std::string &path, float latitude, float longitude, float elevation) {
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  int overwritten = 0;
  const auto little = [&](std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
  };
  for (std::size_t at = 0; at + 6 <= bytes.size();) {
    const auto code = little(at, 2), size = little(at + 2, 4);
    if (code == 0x5C && at + 22 <= bytes.size() && (little(at + 6, 4) & 0x01)) {
      const float numbers[] = {latitude, longitude, elevation};
      for (int i = 0; i < 3; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, &numbers[i], 4);
        for (int b = 0; b < 4; ++b) bytes[at + 10 + 4 * i + b] = char((word >> (8 * b)) & 0xFF);
      }
      ++overwritten;
    }
    at += 6 + size;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  return overwritten;
}

}  // namespace zeb_test
