#pragma once
// What this process has read so far, for tests that bound what a reader reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace test_support {

// The bytes this process has read through system calls so far (its own
// reads of the counter among them, a few hundred bytes each).
inline std::uint64_t bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  ADD_FAILURE() << "/proc/self/io holds no rchar line";
  return 0;
}

}  // namespace test_support
