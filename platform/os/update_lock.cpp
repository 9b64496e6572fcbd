#include "platform/os/update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>

#include "platform/os/failure.h"
#include "platform/os/file_system.h"

namespace platform::os {
namespace {

// The files this process holds locked, by device and inode: a second lock
// of one of them from this process would wait for ever.
std::mutex held_mutex;
std::set<std::pair<unsigned long long, unsigned long long>> held_files;

bool fail_errno() {
  const int code = errno;
  return internal::record_failure(code, error_text(code));
}

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string kind_of(mode_t mode) { return entry_kind_text(static_cast<int>((mode & S_IFMT) >> 12)); }

// A file system that keeps no locks answers one of these.
bool locks_unsupported(int code) { return code == ENOLCK || code == EOPNOTSUPP || code == ENOTSUP || code == EINVAL; }

// A new empty file at the path (0666 less the umask), already locked when it
// appears there, so that no other writer takes it for a file that was there:
// made and locked beside, then linked in. -2 when a file came to the path
// first; -1 with errno when none can be made.
int make_locked_file(const std::string &native) {
  const std::size_t slash = native.find_last_of('/');
  const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  std::string working = native.substr(0, name_at) + "." + native.substr(name_at) + ".lock.XXXXXX";
  const int fd = ::mkostemp(working.data(), O_CLOEXEC);
  if (fd >= 0) {
    const bool ready = ::fchmod(fd, new_file_mode()) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int linked = ready ? ::link(working.c_str(), native.c_str()) : -1;
    const int code = errno;
    ::unlink(working.c_str());
    if (linked == 0) return fd;
    ::close(fd);
    if (ready && code == EEXIST) return -2;
    // A file system without links (or locks): the file is made at its name.
  }
  const int made = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
  if (made < 0 && errno == EEXIST) return -2;
  return made;
}

}  // namespace

Update_lock::Update_lock(Update_lock &&other) noexcept
    : fd(std::exchange(other.fd, -1)),
      locked(std::exchange(other.locked, false)),
      made(other.made),
      locked_path(std::move(other.locked_path)),
      device(other.device),
      inode(other.inode) {}

Update_lock &Update_lock::operator=(Update_lock &&other) noexcept {
  if (this != &other) {
    release();
    fd = std::exchange(other.fd, -1);
    locked = std::exchange(other.locked, false);
    made = other.made;
    locked_path = std::move(other.locked_path);
    device = other.device;
    inode = other.inode;
  }
  return *this;
}

Update_lock::~Update_lock() { release(); }

void Update_lock::release() {
  if (fd < 0) return;
  {
    std::lock_guard<std::mutex> guard(held_mutex);
    held_files.erase({device, inode});
  }
  // Closing the descriptor lets the lock go.
  ::close(fd);
  fd = -1;
  locked = false;
}

std::optional<Update_lock> lock_for_update(const std::string &path, const std::function<void()> &waiting) {
  std::string native = native_path(path);
  struct stat entry;
  if (::lstat(native.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    // The file a link names is the one updated (the link stays).
    const std::optional<std::string> target = real_path(native);
    if (!target) return internal::record_failure(ENOENT, "it is a link to a missing file"), std::nullopt;
    native = *target;
  }
  bool told = false;
  // Each turn opens the file at the path; a turn is repeated only when a
  // writer replaced or removed the file while this one waited for it.
  for (int turn = 0; turn < 10000; ++turn) {
    bool made = false;
    int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
      fd = make_locked_file(native);
      if (fd == -2) continue;  // another writer made it first
      if (fd < 0) {
        const int code = errno;
        return internal::record_failure(code,
                                        "cannot write in the folder " + folder_of(native) + ": " + error_text(code)),
               std::nullopt;
      }
      made = true;
    }
    if (fd < 0) {
      if (errno == ELOOP) return internal::record_failure(ELOOP, "it is a link"), std::nullopt;
      return fail_errno(), std::nullopt;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const bool stated = ::fstat(fd, &opened) == 0;
      const int code = errno;
      ::close(fd);
      if (!stated) return internal::record_failure(code, error_text(code)), std::nullopt;
      return internal::record_failure(S_ISDIR(opened.st_mode) ? EISDIR : EINVAL,
                                      S_ISDIR(opened.st_mode)
                                          ? error_text(EISDIR)
                                          : std::string("not a regular file: ") + kind_of(opened.st_mode)),
             std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::pair<unsigned long long, unsigned long long> key{opened.st_dev, opened.st_ino};
    {
      std::lock_guard<std::mutex> guard(held_mutex);
      if (held_files.count(key)) {
        ::close(fd);
        return internal::record_failure(EDEADLK, "this program is already writing it"), std::nullopt;
      }
    }
    bool locked = true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        if (!told && waiting) waiting();
        told = true;
        int result;
        while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (result != 0) {
          if (!locks_unsupported(errno)) {
            const int code = errno;
            ::close(fd);
            return internal::record_failure(code, error_text(code)), std::nullopt;
          }
          locked = false;
        }
      } else if (locks_unsupported(errno)) {
        locked = false;
      } else {
        const int code = errno;
        ::close(fd);
        return internal::record_failure(code, error_text(code)), std::nullopt;
      }
    }
    // The file the lock is on must still be the one at the path: a writer
    // that held it may have put a new file in its place, or removed it.
    struct stat now;
    if (locked && (::stat(native.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino)) {
      ::close(fd);
      continue;
    }
    Update_lock lock;
    lock.fd = fd;
    lock.locked = locked;
    lock.made = made;
    lock.locked_path = native;
    lock.device = key.first;
    lock.inode = key.second;
    std::lock_guard<std::mutex> guard(held_mutex);
    held_files.insert(key);
    return lock;
  }
  return internal::record_failure(EAGAIN, "it was replaced again and again while this program waited for it"),
         std::nullopt;
}

}  // namespace platform::os
