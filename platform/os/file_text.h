#pragma once
// A file's whole contents read into memory of their own.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::os {

// The whole contents of a regular file, as read_file gives them. A large
// file is read straight into pages taken for it alone (large pages where
// the system gives them), which spares the faults and copies of a growing
// string.
class File_text {
public:
  File_text() = default;
  ~File_text();
  File_text(const File_text &) = delete;
  File_text &operator=(const File_text &) = delete;
  // False with the cause (last_failure) where read_file fails: the file
  // cannot be read or is a folder, a FIFO, a device or a socket.
  bool read(const std::string &path);
  std::string_view text() const { return pages ? std::string_view(pages, size) : std::string_view(copy); }

private:
  void release();
  char *pages = nullptr;
  std::size_t capacity = 0, size = 0;
  std::string copy;  // the contents of a small file, or as read_file gave them
};

}  // namespace platform::os
