#include "platform/os/file_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/os/file_system.h"

namespace platform::os {

namespace {

// Below this a file is read as read_file reads it.
constexpr std::size_t pages_from = std::size_t{4} << 20;
constexpr std::size_t large_page = std::size_t{2} << 20;

}  // namespace

File_text::~File_text() { release(); }

void File_text::release() {
  if (pages) ::munmap(pages, capacity);
  pages = nullptr;
  capacity = size = 0;
  copy.clear();
}

bool File_text::read(const std::string &path) {
  release();
  // Whatever this way cannot read whole goes through read_file, which
  // gives the contents or the cause of the failure.
  const auto as_read_file = [&] {
    std::optional<std::string> contents = read_file(path);
    if (!contents) return false;
    copy = std::move(*contents);
    return true;
  };
  const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return as_read_file();
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(pages_from) ||
      static_cast<std::uint64_t>(st.st_size) > SIZE_MAX / 2) {
    ::close(fd);
    return as_read_file();
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Room for one byte more than the file holds, to see its end.
  const std::size_t room = (static_cast<std::size_t>(st.st_size) + 1 + large_page - 1) / large_page * large_page;
  void *address = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) {
    ::close(fd);
    return as_read_file();
  }
#ifdef MADV_HUGEPAGE
  ::madvise(address, room, MADV_HUGEPAGE);
#endif
  std::size_t got = 0;
  bool whole = false;
  while (got < room) {
    const ssize_t n = ::read(fd, static_cast<char *>(address) + got, room - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      whole = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!whole) {
    // A read failed, or the file grew past the room.
    ::munmap(address, room);
    return as_read_file();
  }
  pages = static_cast<char *>(address);
  capacity = room;
  size = got;
  return true;
}

}  // namespace platform::os
