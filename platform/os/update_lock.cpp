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
#include "platform/os/named_entry.h"

namespace platform::os {
namespace {

// The files this process holds locked, by device and inode: a second lock
// of one of them from this process would wait for ever.
std::mutex held_mutex;
std::set<std::pair<unsigned long long, unsigned long long>> held_files;
// The files this process holds locked for reading (one entry per lock): an
// update's exclusive lock of one of them would wait on this process too.
std::multiset<std::pair<unsigned long long, unsigned long long>> read_files;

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

// The lock file of a file not yet made: `.NAME.lock` beside it.
std::string lock_file_of(const std::string &native) {
  const std::size_t slash = native.find_last_of('/');
  const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  return native.substr(0, name_at) + "." + native.substr(name_at) + ".lock";
}

// The first folder on the way to a name that the system cannot follow (a
// link in a loop); the name's own folder where none is found.
std::string looping_folder(const std::string &native) {
  struct stat entry;
  for (std::size_t slash = native.find('/', 1); slash != std::string::npos; slash = native.find('/', slash + 1))
    if (::stat(native.substr(0, slash).c_str(), &entry) != 0 && errno == ELOOP) return native.substr(0, slash);
  return folder_of(native);
}

// Why the lock file could not be opened: the lock file itself where it is
// in the way (a link, a folder, a file that may not be written), the folder
// only where the folder is the cause.
bool record_lock_file_failure(int code, const std::string &lock_name, const std::string &native) {
  struct stat entry;
  if (::lstat(lock_name.c_str(), &entry) == 0) {
    if (S_ISLNK(entry.st_mode)) return internal::record_failure(code, "its lock file " + lock_name + " is a link");
    if (S_ISDIR(entry.st_mode)) return internal::record_failure(code, "its lock file " + lock_name + " is a folder");
    // A socket cannot be opened at all: said as what it is.
    if (S_ISSOCK(entry.st_mode))
      return internal::record_failure(EINVAL,
                                      "its lock file " + lock_name + ": not a regular file: " + kind_of(entry.st_mode));
    return internal::record_failure(
        code, "its lock file " + lock_name + " cannot be opened for writing: " + error_text(code));
  }
  if (code == ELOOP)
    return internal::record_failure(ELOOP, "it lies in a link in a loop (" + looping_folder(native) + ")");
  return internal::record_failure(code, "cannot write in the folder " + folder_of(native) + ": " + error_text(code));
}

}  // namespace

Update_lock::Update_lock(Update_lock &&other) noexcept
    : fd(std::exchange(other.fd, -1)),
      locked(std::exchange(other.locked, false)),
      shared(other.shared),
      made(other.made),
      locked_path(std::move(other.locked_path)),
      lock_file(std::move(other.lock_file)),
      device(other.device),
      inode(other.inode) {}

Update_lock &Update_lock::operator=(Update_lock &&other) noexcept {
  if (this != &other) {
    release();
    fd = std::exchange(other.fd, -1);
    locked = std::exchange(other.locked, false);
    shared = other.shared;
    made = other.made;
    locked_path = std::move(other.locked_path);
    lock_file = std::move(other.lock_file);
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
    if (!shared) {
      held_files.erase({device, inode});
    } else if (locked) {
      const auto found = read_files.find({device, inode});
      if (found != read_files.end()) read_files.erase(found);
    }
  }
  // The lock file of a new file goes while it is still held: a writer that
  // waited for it finds it gone and looks at the path again.
  struct stat entry;
  if (!lock_file.empty() && ::lstat(lock_file.c_str(), &entry) == 0 && entry.st_dev == device && entry.st_ino == inode)
    ::unlink(lock_file.c_str());
  lock_file.clear();
  // A reading lock belongs to the open file, which a duplicate of its
  // descriptor shares: it is undone here, not by the close (a reader keeps
  // its duplicate). A writer's descriptor is never handed out: its lock goes
  // with the close.
  if (locked && shared) ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
  locked = false;
}

// Takes the lock for lock_for_update (exclusive) and lock_for_reading (shared).
struct Lock_taker {
  static std::optional<Update_lock> take(const std::string &path, const std::function<void()> &waiting, bool shared,
                                         bool folder = false, bool without_waiting = false);
};

std::optional<Update_lock> Lock_taker::take(const std::string &path, const std::function<void()> &waiting, bool shared,
                                            bool folder, bool without_waiting) {
  // No name is no file: its lock file would be ".lock" in the working folder.
  if (path.empty()) return internal::record_failure(ENOENT, "no file is named"), std::nullopt;
  bool told = false;
  // Each turn opens the file at the path; a turn is repeated only when a
  // writer replaced or removed the file while this one waited for it.
  for (int turn = 0; turn < 10000; ++turn) {
    // The name as the system has it now (a writer may have made the file
    // meanwhile). A folder once read is not read again for the lock file
    // beside, nor for the next new name in it (native_path keeps its names).
    // A file that opens by its name as written (its separators and drive
    // mapped), or is a link there, is there by that name, as native_path
    // would give it: only another name is looked up (in other letter case,
    // its folders as the system has them).
    std::string native = folder ? native_path(path) : mapped_path(path);
    // A folder is named without a separator at its end.
    while (folder && native.size() > 1 && native.back() == '/') native.pop_back();
    const int file_flags = (shared ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    // A file is opened at once; only a link at the name (the open refuses
    // it with ELOOP) is looked at, and the file it names opened instead.
    int fd = folder ? -1 : ::open(native.c_str(), file_flags);
    struct stat own;
    if (!folder && fd < 0 && !(errno == ELOOP && ::lstat(native.c_str(), &own) == 0 && S_ISLNK(own.st_mode))) {
      const int code = errno;
      std::string looked_up = native_path(path);
      if (looked_up != native) {
        native = std::move(looked_up);
        fd = ::open(native.c_str(), file_flags);
      } else {
        errno = code;
      }
    }
    if (folder || (fd < 0 && errno == ELOOP)) {
      struct stat entry;
      if (::lstat(native.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        // The file a link names is the one updated (the link stays).
        const std::optional<std::string> target = real_path(native);
        if (!target) {
          // The link is followed as far as it goes: a loop, a missing file,
          // or what stops it (a folder that may not be searched, a file
          // taken for a folder).
          const int code = last_failure().code;
          if (code == ELOOP)
            return internal::record_failure(ELOOP, "it is a link in a loop (" + native + ")"), std::nullopt;
          if (code == ENOENT) return internal::record_failure(ENOENT, "it is a link to a missing file"), std::nullopt;
          return internal::record_failure(code, "it is a link that cannot be followed: " + error_text(code)),
                 std::nullopt;
        }
        native = *target;
      }
      if (folder && ::stat(native.c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode))
        return internal::record_failure(ENOTDIR, std::string("not a folder: ") + kind_of(entry.st_mode)), std::nullopt;
      // A folder's lock is always on its lock file.
      if (!folder) fd = ::open(native.c_str(), file_flags);
    }
    // No file yet: the lock is taken on the lock file beside, so that
    // nothing appears at the path before the writer puts a whole file there.
    const bool made = folder || (fd < 0 && errno == ENOENT && !shared);
    const std::string lock_name = made ? native_path(lock_file_of(native)) : std::string();
    if (made) {
      fd = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0666);
      if (fd < 0) return record_lock_file_failure(errno, lock_name, native), std::nullopt;
    }
    if (fd < 0) {
      // A socket cannot be opened at all: it is said as what it is, as any
      // other entry that is no file.
      if (errno == ENXIO) {
        struct stat entry;
        if (::stat(native.c_str(), &entry) == 0 && S_ISSOCK(entry.st_mode))
          return internal::record_failure(EINVAL, "not a regular file: " + kind_of(entry.st_mode)), std::nullopt;
        errno = ENXIO;
      }
      // Not the name's own link (that was followed above): a folder on
      // the way that is a link in a loop.
      if (errno == ELOOP) {
        struct stat entry;
        if (::lstat(native.c_str(), &entry) != 0 && errno == ELOOP)
          return internal::record_failure(ELOOP, "it lies in a link in a loop (" + looping_folder(native) + ")"),
                 std::nullopt;
        return internal::record_failure(ELOOP, "it is a link"), std::nullopt;
      }
      return fail_errno(), std::nullopt;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const bool stated = ::fstat(fd, &opened) == 0;
      const int code = errno;
      ::close(fd);
      if (!stated) return internal::record_failure(code, error_text(code)), std::nullopt;
      const std::string whose = made ? "its lock file " + lock_name + ": " : std::string();
      return internal::record_failure(
                 S_ISDIR(opened.st_mode) ? EISDIR : EINVAL,
                 whose + (S_ISDIR(opened.st_mode) ? error_text(EISDIR)
                                                  : std::string("not a regular file: ") + kind_of(opened.st_mode))),
             std::nullopt;
    }
    // Of the status flags F_SETFL sets, either open gave O_NONBLOCK alone:
    // clearing them all clears it, without asking for them first.
    ::fcntl(fd, F_SETFL, 0);
    const std::pair<unsigned long long, unsigned long long> key{opened.st_dev, opened.st_ino};
    bool locked = true;
    {
      std::lock_guard<std::mutex> guard(held_mutex);
      if (held_files.count(key)) {
        if (!shared) {
          ::close(fd);
          return internal::record_failure(EDEADLK, "this program is already writing it"), std::nullopt;
        }
        // This program's own update: its lock would wait on itself.
        locked = false;
      } else if (!shared && read_files.count(key)) {
        locked = false;
      }
    }
    if (locked && ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK && without_waiting) {
        ::close(fd);
        return internal::record_failure(EWOULDBLOCK, "another program is reading or writing it"), std::nullopt;
      }
      if (errno == EWOULDBLOCK) {
        if (!told && waiting) waiting();
        told = true;
        int result;
        while ((result = ::flock(fd, shared ? LOCK_SH : LOCK_EX)) != 0 && errno == EINTR) {}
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
    // The file the lock is on must still be the one at the path (or the lock
    // file the one beside it): a writer that held it may have put a new file
    // in its place, or removed it.
    struct stat now;
    const std::string &locked_name = made ? lock_name : native;
    if (locked &&
        (::stat(locked_name.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino)) {
      ::close(fd);
      if (shared && ::access(native.c_str(), F_OK) != 0) return fail_errno(), std::nullopt;
      continue;
    }
    // A writer that held the lock file may have put its file at the path meanwhile: that one is locked instead.
    if (made && !folder && ::lstat(native.c_str(), &now) == 0) {
      if (locked) ::unlink(lock_name.c_str());
      ::close(fd);
      continue;
    }
    Update_lock lock;
    lock.fd = fd;
    lock.locked = locked;
    lock.shared = shared;
    lock.made = made && !folder;
    lock.locked_path = native;
    if (made) lock.lock_file = lock_name;
    lock.device = key.first;
    lock.inode = key.second;
    std::lock_guard<std::mutex> guard(held_mutex);
    if (!shared)
      held_files.insert(key);
    else if (locked)
      read_files.insert(key);
    return lock;
  }
  return internal::record_failure(EAGAIN, "it was replaced again and again while this program waited for it"),
         std::nullopt;
}

std::optional<Update_lock> lock_for_update(const std::string &path, const std::function<void()> &waiting) {
  return Lock_taker::take(path, waiting, false);
}

std::optional<Working_copy> copy_for_update(const std::string &path, const std::function<void()> &waiting) {
  std::optional<Update_lock> lock = lock_for_update(path, waiting);
  if (!lock) {
    const Failure_cause cause = last_failure();
    return internal::record_failure(cause.code, "it cannot be locked for writing: " + cause.text), std::nullopt;
  }
  Working_copy copy;
  copy.existed = !lock->made_file();
  const std::optional<std::string> beside = make_file_beside(lock->path());
  if (!beside || (copy.existed && !copy_file(lock->path(), *beside, false))) {
    const Failure_cause cause = last_failure();
    if (beside) remove_file(*beside);
    return internal::record_failure(cause.code, cause.text), std::nullopt;
  }
  copy.working = *beside;
  copy.lock = std::move(*lock);
  return copy;
}

std::optional<Update_lock> try_lock_for_update(const std::string &path) {
  return Lock_taker::take(path, {}, false, false, true);
}

bool remove_stale_lock_file(const std::string &path) {
  const std::string lock_name = lock_file_of(native_path(path));
  const int fd = ::open(lock_name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat opened, now;
  bool removed = false;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    bool ours;
    {
      std::lock_guard<std::mutex> guard(held_mutex);
      ours = held_files.count({opened.st_dev, opened.st_ino}) != 0;
    }
    // Taken without waiting: a writer holding it is live, and its lock file stays.
    if (!ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(lock_name.c_str(), &now) == 0 &&
        now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
      removed = ::unlink(lock_name.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

std::optional<std::pair<unsigned long long, unsigned long long>> file_identity(const std::string &path) {
  struct stat entry;
  if (::stat(native_path(path).c_str(), &entry) != 0) return fail_errno(), std::nullopt;
  return std::pair<unsigned long long, unsigned long long>{entry.st_dev, entry.st_ino};
}

std::optional<File_state> file_state(const std::string &path) {
  struct stat entry;
  if (::stat(native_path(path).c_str(), &entry) != 0) return fail_errno(), std::nullopt;
  return File_state{{entry.st_dev, entry.st_ino},
                    static_cast<std::uint64_t>(entry.st_size),
                    std::int64_t(entry.st_mtim.tv_sec) * 1000000000 + entry.st_mtim.tv_nsec};
}

std::optional<Update_lock> lock_folder_for_update(const std::string &path, const std::function<void()> &waiting) {
  return Lock_taker::take(path, waiting, false, true);
}

std::optional<Update_lock> lock_for_reading(const std::string &path, const std::function<void()> &waiting) {
  return Lock_taker::take(path, waiting, true);
}

}  // namespace platform::os
