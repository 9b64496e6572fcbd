#pragma once
// A nameless file of the system's temporary folder, for a job's data that
// is written once and read back later, too large to keep in memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::os {

// Bytes appended one piece after the other and read back at offsets. The
// file is made on the first append, in $TMPDIR (else /tmp), readable by this
// process only and never given a name: nothing is left of it once it is
// closed or the process ends, however it ends.
class Spool_file {
public:
  Spool_file() = default;
  ~Spool_file();
  Spool_file(const Spool_file &) = delete;
  Spool_file &operator=(const Spool_file &) = delete;
  // Appends the bytes whole, or none of them: false, with the cause
  // (last_failure), when the file cannot be made or written (a full disk),
  // and the file then holds what it held before.
  bool append(std::string_view bytes);
  // The bytes appended.
  std::uint64_t size() const { return length; }
  // Reads exactly `count` bytes at `offset`; false when fewer are there or
  // they cannot be read.
  bool read_at(std::uint64_t offset, void *buffer, std::size_t count) const;

private:
  int descriptor = -1;
  std::uint64_t length = 0;
};

}  // namespace platform::os
