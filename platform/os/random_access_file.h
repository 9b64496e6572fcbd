#pragma once
// Reading a file at chosen offsets.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::os {

// A regular file read at chosen offsets, with no stream buffer to refill:
// for readers that pick single values across a large file. A folder, FIFO or
// device is refused as by open_regular.
class Random_access_file {
public:
  Random_access_file() = default;
  ~Random_access_file();
  Random_access_file(const Random_access_file &) = delete;
  Random_access_file &operator=(const Random_access_file &) = delete;
  // False with the cause (last_failure) when the file cannot be read.
  bool open(const std::string &path);
  bool is_open() const { return descriptor >= 0; }
  // Reads exactly `size` bytes at `offset`; false when fewer are there.
  bool read_at(std::uint64_t offset, void *buffer, std::size_t size) const;

private:
  int descriptor = -1;
};

}  // namespace platform::os
