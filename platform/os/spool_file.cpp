#include "platform/os/spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/os/failure.h"
#include "platform/os/file_system.h"

namespace platform::os {
namespace {

bool fail() {
  const int code = errno;
  return internal::record_failure(code, error_text(code));
}

// A new file of the temporary folder that has no name: made without one
// where the file system can, else made under a unique name that is removed
// at once.
int nameless_file() {
  std::string folder = environment_variable("TMPDIR").value_or("");
  if (folder.empty() || folder.front() != '/') folder = "/tmp";
  const int made = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (made >= 0) return made;
  std::string pattern = folder + "/.spool.XXXXXX";
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named < 0) return -1;
  if (::unlink(pattern.c_str()) != 0) {
    const int code = errno;
    ::close(named);
    errno = code;
    return -1;
  }
  return named;
}

}  // namespace

Spool_file::~Spool_file() {
  if (descriptor >= 0) ::close(descriptor);
}

bool Spool_file::append(std::string_view bytes) {
  if (descriptor < 0 && (descriptor = nameless_file()) < 0) return fail();
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        ::pwrite(descriptor, bytes.data() + written, bytes.size() - written, static_cast<off_t>(length + written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      const int code = errno;
      // What was written of these bytes goes: the file holds what it held.
      if (::ftruncate(descriptor, static_cast<off_t>(length)) != 0) {}
      errno = code;
      return fail();
    }
    written += static_cast<std::size_t>(n);
  }
  length += written;
  return true;
}

bool Spool_file::read_at(std::uint64_t offset, void *buffer, std::size_t count) const {
  if (descriptor < 0 || offset > length || count > length - offset) {
    errno = EINVAL;
    return count == 0 || fail();
  }
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(descriptor, static_cast<char *>(buffer) + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return fail();
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::os
