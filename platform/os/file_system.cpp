#include "platform/os/file_system.h"

#include "platform/os/failure.h"
#include "platform/os/file_stream.h"
#include "platform/os/named_entry.h"
#include "platform/os/random_access_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/os/ascii.h"

namespace platform::os {
namespace {

namespace fs = std::filesystem;

thread_local int error_number = 0;
thread_local std::string error_message;

bool fail_because(int code, std::string text) {
  error_number = code;
  try {
    error_message = std::move(text);
  } catch (...) {
    error_message.clear();
  }
  return false;
}

bool fail() {
  const int code = errno;
  return fail_because(code, error_text(code));
}

bool fail_with(const std::error_code &ec) { return fail_because(ec.value(), error_text(ec.value())); }

// Runs an operation so that nothing it throws leaves this layer: an exception
// becomes the failure result with its cause.
template <class Result, class Operation>
Result guarded(Result failed, Operation operation) noexcept {
  try {
    return operation();
  } catch (const std::bad_alloc &) {
    fail_because(ENOMEM, error_text(ENOMEM));
  } catch (const std::system_error &error) {
    fail_because(error.code().value(), error.what());
  } catch (const std::exception &error) {
    fail_because(EIO, error.what());
  } catch (...) {
    fail_because(EIO, error_text(EIO));
  }
  return failed;
}

bool fail_not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return fail_because(EISDIR, error_text(EISDIR));
  return fail_because(EINVAL, "not a regular file: " + entry_kind_text(static_cast<int>((mode & S_IFMT) >> 12)));
}

// Whether the file open at fd is a regular file, its status left in st;
// when not, fd is closed, with the cause.
bool keep_if_regular(int fd, struct stat &st) {
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
  if (::fstat(fd, &st) != 0)
    fail();
  else
    fail_not_regular(st.st_mode);
  ::close(fd);
  return false;
}

// Opens an existing regular file without waiting on a FIFO; -1 with the
// cause otherwise. The file's status as opened is left in *seen when given.
int open_regular(const std::string &native, int flags, struct stat *seen = nullptr) {
  // A FIFO, a device or a socket is refused by its entry, never opened: an
  // open lets a writer waiting at the FIFO's other end go on (into a pipe
  // closed at once), may act on a device, and of a socket says only "No
  // such device or address".
  struct stat entry;
  if (((flags & O_NOFOLLOW) ? ::lstat(native.c_str(), &entry) : ::stat(native.c_str(), &entry)) == 0 &&
      (S_ISFIFO(entry.st_mode) || S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode) || S_ISSOCK(entry.st_mode))) {
    fail_not_regular(entry.st_mode);
    return -1;
  }
  const int fd = ::open(native.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A socket put at the name since its entry was looked at.
    const int code = errno;
    if (code == ENXIO &&
        ((flags & O_NOFOLLOW) ? ::lstat(native.c_str(), &entry) : ::stat(native.c_str(), &entry)) == 0 &&
        S_ISSOCK(entry.st_mode))
      fail_not_regular(entry.st_mode);
    else
      fail_because(code, error_text(code));
    return -1;
  }
  struct stat own;
  if (!keep_if_regular(fd, seen ? *seen : own)) return -1;
  // The status flags are those it was opened with (F_SETFL keeps the
  // others): no need to ask for them first.
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool write_all(int fd, std::string_view contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail();
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The folder of a path as the path gives it ("." for a bare name).
std::string folder_as_given(const std::string &path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return ".";
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

// A folder that cannot take a new file, named as the path gives it.
bool fail_in_folder(const std::string &path, int code) {
  return fail_because(code, "cannot write in the folder " + folder_as_given(path) + ": " + error_text(code));
}

bool lexists(const std::string &path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Folder listings read once for a group of lookups, in the order read.
using Listings = std::map<std::string, std::vector<std::string>, std::less<>>;

// Folders read to look up or clear names, by this process.
std::atomic<std::uint64_t> listings_read{0};

// Hash and equality of names without regard to (ASCII) letter case.
struct Name_hash {
  std::size_t operator()(std::string_view name) const noexcept {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(ascii::to_lower(c))) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};
struct Name_equal {
  bool operator()(std::string_view a, std::string_view b) const noexcept { return ascii::equal_ignoring_case(a, b); }
};

// The names of the folders this process looked up names in, each read once
// and kept up to date from the system's notices of every name made, removed
// or renamed in it since (inotify), by this process or any other. A name
// that does not exist as written then costs no listing of its folder, so
// that making many files in one folder stays linear. A folder is read again
// when its notices were lost (the queue overflowed), when it changed without
// a notice (a network file system changed by another machine shows a new
// time), or when the folder at its path is another one. Where the system
// gives no notices the folder is read at each lookup, as without the cache.
class Folder_names {
public:
  enum class Answer { found, missing, unknown };
  // The entry of the folder whose name equals name without regard to case
  // (found, with the entry), none (missing), or unknown: the caller reads
  // the folder itself (no notices, a folder that cannot be read, or several
  // entries of the name in other letter case, taken in the folder's order).
  Answer find(const std::string &folder, std::string_view name, std::string &entry);

private:
  struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    timespec modified{}, changed{};  // as stated when last looked in
    bool noticed = false;            // a notice came since
    std::uint64_t used = 0;
    std::unordered_multiset<std::string, Name_hash, Name_equal> names;
  };
  static constexpr std::size_t capacity = 32;
  static constexpr std::uint32_t noticed_changes =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

  bool ready();
  void take_notices();
  Folder *read(const std::string &folder);
  void drop(std::size_t index, bool still_watched);

  std::mutex mutex;
  int notices = -1;
  pid_t owner = 0;
  bool unavailable = false;
  std::uint64_t uses = 0;
  std::vector<Folder> folders;
};

bool same_time(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Folder_names::ready() {
  const pid_t pid = ::getpid();
  if (pid != owner) {
    // A child after fork shares its parent's queue and watches: it leaves
    // them to the parent (never reading, changing or closing them; the
    // descriptor may be another file's by now) and makes its own.
    folders.clear();
    owner = pid;
    notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    unavailable = notices < 0;
  }
  return !unavailable;
}

void Folder_names::drop(std::size_t index, bool still_watched) {
  if (still_watched) ::inotify_rm_watch(notices, folders[index].watch);
  if (index + 1 != folders.size()) folders[index] = std::move(folders.back());
  folders.pop_back();
}

void Folder_names::take_notices() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(notices, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    // Room left for another notice: the queue was emptied.
    const bool emptied = static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer;
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char *name = buffer + at + sizeof event;
      at += sizeof event + event.len;
      if (event.mask & IN_Q_OVERFLOW) {
        while (!folders.empty()) drop(folders.size() - 1, true);
        continue;
      }
      std::size_t index = 0;
      while (index < folders.size() && folders[index].watch != event.wd) ++index;
      if (index == folders.size()) continue;
      if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        drop(index, !(event.mask & IN_IGNORED));
        continue;
      }
      Folder &folder = folders[index];
      folder.noticed = true;
      if (event.len == 0) continue;
      const std::string entry(name);
      const auto [first, last] = folder.names.equal_range(entry);
      const auto exact = std::find(first, last, entry);
      if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
        if (exact == last) folder.names.insert(entry);
      } else if (exact != last) {
        folder.names.erase(exact);
      }
    }
    if (emptied) return;
  }
}

Folder_names::Folder *Folder_names::read(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  if (folders.size() >= capacity) {
    std::size_t oldest = 0;
    for (std::size_t index = 1; index < folders.size(); ++index)
      if (folders[index].used < folders[oldest].used) oldest = index;
    drop(oldest, true);
  }
  // The folder opened, whatever its path names meanwhile; watched before it
  // is read, so that what changes while it is read comes as a notice too.
  const int watch = ::inotify_add_watch(notices, ("/proc/self/fd/" + std::to_string(fd)).c_str(), noticed_changes);
  // A watch already held is the same folder under another entry: this one replaces it.
  for (std::size_t index = 0; watch >= 0 && index < folders.size(); ++index)
    if (folders[index].watch == watch) {
      drop(index, false);
      break;
    }
  struct stat status;
  DIR *dir = watch >= 0 && ::fstat(fd, &status) == 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    ::close(fd);
    if (watch >= 0) ::inotify_rm_watch(notices, watch);
    return nullptr;
  }
  Folder folder;
  folder.device = status.st_dev;
  folder.inode = status.st_ino;
  folder.watch = watch;
  folder.modified = status.st_mtim;
  folder.changed = status.st_ctim;
  folder.used = ++uses;
  errno = 0;
  while (const dirent *entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      folder.names.emplace(entry->d_name);
  const bool whole = errno == 0;
  ::closedir(dir);
  ++listings_read;
  if (!whole) {
    ::inotify_rm_watch(notices, watch);
    return nullptr;
  }
  folders.push_back(std::move(folder));
  return &folders.back();
}

Folder_names::Answer Folder_names::find(const std::string &path, std::string_view name, std::string &entry) {
  std::lock_guard<std::mutex> guard(mutex);
  if (!ready()) return Answer::unknown;
  take_notices();
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return Answer::unknown;
  Folder *folder = nullptr;
  for (std::size_t index = 0; index < folders.size() && !folder; ++index) {
    Folder &held = folders[index];
    if (held.device != status.st_dev || held.inode != status.st_ino) continue;
    // Changed without a notice: read it again.
    if (!held.noticed && (!same_time(held.modified, status.st_mtim) || !same_time(held.changed, status.st_ctim))) {
      drop(index, true);
      break;
    }
    held.modified = status.st_mtim;
    held.changed = status.st_ctim;
    held.noticed = false;
    held.used = ++uses;
    folder = &held;
  }
  if (!folder) folder = read(path);
  if (!folder) return Answer::unknown;
  const auto [first, last] = folder->names.equal_range(std::string(name));
  if (first == last) return Answer::missing;
  if (std::next(first) != last) return Answer::unknown;
  entry = *first;
  return Answer::found;
}

Folder_names &folder_names() {
  // Never destroyed: lookups may come from other statics' destructors.
  static Folder_names *const names = new Folder_names;
  return *names;
}

// The first entry of folder whose name equals name without regard to case.
std::optional<std::string> entry_ignoring_case(const std::string &folder, std::string_view name, Listings *listings) {
  if (listings) {
    auto listed = listings->find(folder);
    if (listed == listings->end()) {
      std::vector<std::string> entries;
      if (DIR *dir = ::opendir(folder.c_str())) {
        while (dirent *entry = ::readdir(dir)) entries.emplace_back(entry->d_name);
        ::closedir(dir);
        ++listings_read;
      }
      listed = listings->emplace(folder, std::move(entries)).first;
    }
    for (const std::string &entry : listed->second)
      if (ascii::equal_ignoring_case(entry, name)) return entry;
    return std::nullopt;
  }
  const int error = errno;
  std::string cached;
  const Folder_names::Answer answer = folder_names().find(folder, name, cached);
  errno = error;
  if (answer == Folder_names::Answer::found) return cached;
  if (answer == Folder_names::Answer::missing) return std::nullopt;
  std::optional<std::string> found;
  if (DIR *dir = ::opendir(folder.c_str())) {
    while (dirent *entry = ::readdir(dir)) {
      if (ascii::equal_ignoring_case(entry->d_name, name)) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    ++listings_read;
  }
  errno = error;
  return found;
}

// Resolves each missing component case-insensitively; the rest is kept as
// written once a component cannot be found. Without look_up_name, a missing
// last name is kept as written (its folder is not read).
std::string resolve_case(const std::string &path, bool look_up_name = true, Listings *listings = nullptr) {
  if (path.empty() || lexists(path)) return path;
  // Mostly only the last name is missing: its folder exists as written, so
  // every folder on the way does, and only that folder is read.
  const std::size_t last = path.find_last_of('/');
  const std::string_view name = std::string_view(path).substr(last == std::string::npos ? 0 : last + 1);
  const std::string folder = last == std::string::npos ? std::string() : path.substr(0, last == 0 ? 1 : last);
  if (!name.empty() && name != "." && name != ".." && (folder.empty() || lexists(folder))) {
    std::string prefix;
    if (path[0] == '/') prefix = "/";
    for (std::size_t pos = prefix.size(); pos < folder.size();) {
      std::size_t end = folder.find('/', pos);
      if (end == std::string::npos) end = folder.size();
      if (end > pos) {
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        prefix.append(folder, pos, end - pos);
      }
      pos = end + 1;
    }
    const std::string listed = prefix.empty() ? "." : prefix;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::string candidate = prefix;
    candidate += name;
    if (candidate != path && lexists(candidate)) return candidate;
    if (!look_up_name) return candidate;
    if (const std::optional<std::string> entry = entry_ignoring_case(listed, name, listings)) return prefix + *entry;
    return candidate;
  }
  std::string result;
  std::size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(pos, end - pos);
    if (!component.empty()) {
      std::string prefix = result;
      if (!prefix.empty() && prefix.back() != '/') prefix += '/';
      std::string candidate = prefix + component;
      if (!lexists(candidate) && component != "." && component != "..") {
        if (!look_up_name && end == path.size()) return candidate;
        const std::optional<std::string> entry =
            entry_ignoring_case(result.empty() ? "." : result, component, listings);
        // Keep the rest as written.
        if (!entry) return prefix + path.substr(pos);
        candidate = prefix + *entry;
      }
      result = candidate;
    }
    if (end == path.size()) break;
    pos = end + 1;
  }
  if (path.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

Local_time to_local(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return Local_time{tm.tm_year + 1900, tm.tm_yday + 1, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string trash_info_date(std::time_t now) {
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

bool copy_tree_impl(const fs::path &source, const fs::path &destination, bool keep_existing) {
  std::error_code ec;
  fs::copy(source, destination,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks |
               (keep_existing ? fs::copy_options::skip_existing : fs::copy_options::overwrite_existing),
           ec);
  return ec ? fail_with(ec) : true;
}

}  // namespace

namespace internal {
bool record_failure(int code, std::string text) { return fail_because(code, std::move(text)); }
}  // namespace internal

int last_error() { return error_number; }

Failure_cause last_failure() {
  return guarded(Failure_cause{error_number, {}}, [] { return Failure_cause{error_number, error_message}; });
}

std::string error_text(int code) {
  char buffer[256];
  // The GNU strerror_r returns its text, which may not be the buffer.
  return guarded(std::string(), [&] { return std::string(::strerror_r(code, buffer, sizeof buffer)); });
}

std::string failure_message(std::string_view operation, const std::string &path) {
  return guarded(std::string(), [&] {
    const Failure_cause cause = last_failure();
    std::string message = "cannot ";
    message.append(operation).append(" ").append(path);
    if (!cause.text.empty()) message.append(": ").append(cause.text);
    return message;
  });
}

namespace {

// The probe's answer: none when usable, else the cause it recorded.
std::optional<std::string> cause_unless(bool usable) {
  if (usable) return std::nullopt;
  return last_failure().text;
}

}  // namespace

std::optional<std::string> probe_input(const std::string &path) {
  return cause_unless(guarded(false, [&] {
    const std::string native = native_path(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return fail();
    if (!S_ISREG(st.st_mode)) return fail_not_regular(st.st_mode);
    const int fd = open_regular(native, O_RDONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }));
}

std::optional<std::string> probe_output(const std::string &path) {
  return cause_unless(guarded(false, [&] {
    const std::string native = native_path(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) return fail_not_regular(st.st_mode);
      return ::access(native.c_str(), W_OK) == 0 || fail();
    }
    // A link at the name that leads back to itself is the name's fault, not the folder's.
    if (errno == ELOOP && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return fail_because(ELOOP, "it is a link in a loop");
    // A folder on the way that is no folder, or may not be searched.
    if (errno != ENOENT) return fail_in_folder(path, errno);
    const std::string folder = folder_as_given(native);
    if (::stat(folder.c_str(), &st) != 0) return fail_in_folder(path, errno);
    if (!S_ISDIR(st.st_mode)) return fail_in_folder(path, ENOTDIR);
    return ::access(folder.c_str(), W_OK | X_OK) == 0 || fail_in_folder(path, errno);
  }));
}

std::string mapped_path(std::string_view path) {
  std::string text(path);
  for (char &c : text)
    if (c == '\\') c = '/';
  if (text.size() >= 2 && text[1] == ':' && ascii::is_alpha(text[0])) {
    char letter = ascii::to_upper(text[0]);
    std::optional<std::string> root = environment_variable(std::string("VD_DRIVE_") + letter);
    if (!root && letter == 'C') root = home_directory();
    if (root) {
      std::string rest = text.substr(2);
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      std::string mapped = *root;
      if (mapped.empty()) mapped = "/";
      if (!rest.empty()) {
        if (mapped.back() != '/') mapped += '/';
        mapped += rest;
      }
      text = mapped;
    }
  }
  return text;
}

std::string native_path(std::string_view path) { return resolve_case(mapped_path(path)); }

std::string native_path(std::string_view path, Folder_listings &listings) {
  return resolve_case(mapped_path(path), true, &listings.listed);
}

std::string output_path(std::string_view path) { return resolve_case(mapped_path(path), false); }

std::uint64_t folder_listings_read() { return listings_read; }

std::string entry_kind_text(int type) {
  switch (static_cast<mode_t>(type) << 12) {
    case S_IFDIR:
      return "a folder";
    case S_IFREG:
      return "a regular file";
    case S_IFLNK:
      return "a symbolic link";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFSOCK:
      return "a socket";
    default:
      return "neither a folder nor a file";
  }
}

int entry_type(const std::string &path, std::uint64_t *size) { return named_entry_type(native_path(path), size); }

int named_entry_type(const std::string &path, std::uint64_t *size) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return fail(), 0;
  if (size) *size = static_cast<std::uint64_t>(st.st_size);
  return static_cast<int>((st.st_mode & 0xF000) >> 12);
}

int own_entry_type(const std::string &path) {
  struct stat st;
  if (::lstat(native_path(path).c_str(), &st) != 0) return fail(), 0;
  return static_cast<int>((st.st_mode & 0xF000) >> 12);
}

bool output_taken(const std::string &path) {
  struct stat st;
  return ::lstat(output_path(path).c_str(), &st) == 0 || fail();
}

bool exists(const std::string &path) { return ::access(native_path(path).c_str(), F_OK) == 0 || fail(); }

std::vector<bool> exist_all(const std::vector<std::string> &paths) {
  Folder_listings listings;
  std::vector<bool> found;
  found.reserve(paths.size());
  for (const std::string &path : paths)
    found.push_back(::access(native_path(path, listings).c_str(), F_OK) == 0 || fail());
  return found;
}

bool is_symbolic_link(const std::string &path) {
  struct stat st;
  if (::lstat(native_path(path).c_str(), &st) != 0) return fail();
  return S_ISLNK(st.st_mode);
}

bool can_access(const std::string &path, bool write) {
  if (::access(native_path(path).c_str(), write ? R_OK | W_OK : R_OK) != 0) return fail();
  return true;
}

std::optional<std::uint64_t> file_size(const std::string &path) {
  struct stat st;
  if (::stat(native_path(path).c_str(), &st) != 0) return fail(), std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<Local_time> modification_time(const std::string &path) {
  struct stat st;
  if (::stat(native_path(path).c_str(), &st) != 0) return fail(), std::nullopt;
  return to_local(st.st_mtime);
}

Local_time local_now() { return to_local(std::time(nullptr)); }

bool make_directory(const std::string &path) { return ::mkdir(native_path(path).c_str(), 0777) == 0 || fail(); }

bool make_directories(const std::string &path, std::string *failed) {
  // Each folder of the path in turn, from the first.
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() &&
        !((path[end] == '/' || path[end] == '\\') && path[end - 1] != '/' && path[end - 1] != '\\'))
      continue;
    const std::string step = path.substr(0, end);
    const std::string native = native_path(step);
    struct stat status {};
    bool present = ::stat(native.c_str(), &status) == 0;
    if (!present && errno == ENOENT) present = ::mkdir(native.c_str(), 0777) == 0 || errno == EEXIST;
    if (present && ::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
    if (failed) *failed = step;
    if (present) return fail_because(ENOTDIR, "a file of that name is in its place");
    return fail();
  }
  return true;
}

bool make_link(const std::string &target, const std::string &link, bool symbolic) {
  std::string native_link = native_path(link);
  if (symbolic) {
    // The link text is kept as given (relative targets stay relative), with
    // its separators made native.
    std::string text = target;
    for (char &c : text)
      if (c == '\\') c = '/';
    if (text.size() >= 2 && text[1] == ':') text = native_path(target);
    return ::symlink(text.c_str(), native_link.c_str()) == 0 || fail();
  }
  return ::link(native_path(target).c_str(), native_link.c_str()) == 0 || fail();
}

bool remove_file(const std::string &path) { return ::unlink(native_path(path).c_str()) == 0 || fail(); }

bool remove_directory(const std::string &path) { return ::rmdir(native_path(path).c_str()) == 0 || fail(); }

bool remove_tree(const std::string &path) {
  return guarded(false, [&] {
    std::error_code ec;
    // remove_all never follows symbolic links.
    fs::remove_all(native_path(path), ec);
    return ec ? fail_with(ec) : true;
  });
}

bool rename_entry(const std::string &old_path, const std::string &new_path) {
  return std::rename(native_path(old_path).c_str(), output_path(new_path).c_str()) == 0 || fail();
}

bool copy_permissions(const std::string &source, const std::string &destination) {
  return guarded(false, [&] {
    std::error_code ec;
    fs::file_status status = fs::status(native_path(source), ec);
    if (ec) return false;
    fs::permissions(native_path(destination), status.permissions(), fs::perm_options::replace, ec);
    return !ec;
  });
}

namespace {

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

unsigned new_file_mode() { return 0666 & ~current_umask(); }

unsigned new_program_mode() { return 0777 & ~current_umask(); }

bool folder_is_writable(const std::string &path) { return ::access(native_path(path).c_str(), W_OK) == 0; }

bool set_new_file_permissions(const std::string &path) {
  return guarded(false, [&] { return ::chmod(native_path(path).c_str(), new_file_mode()) == 0 || fail(); });
}

bool copy_file(const std::string &source, const std::string &destination, bool fail_if_exists) {
  return guarded(false, [&] {
    std::error_code ec;
    bool copied = fs::copy_file(native_path(source), output_path(destination),
                                fail_if_exists ? fs::copy_options::none : fs::copy_options::overwrite_existing, ec);
    return (copied && !ec) || fail_with(ec);
  });
}

bool copy_tree(const std::string &source, const std::string &destination, bool keep_existing) {
  return guarded(false, [&] { return copy_tree_impl(native_path(source), native_path(destination), keep_existing); });
}

bool move_entry(const std::string &source, const std::string &destination) {
  return guarded(false, [&] {
    std::string from = native_path(source);
    std::string to = output_path(destination);
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return fail();
    // Across file systems: copy, then delete the source only when the copy is whole.
    std::error_code ec;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return fail();
    if (S_ISDIR(st.st_mode)) {
      if (!copy_tree_impl(from, to, false)) {
        fs::remove_all(to, ec);
        return false;
      }
    } else if (S_ISLNK(st.st_mode)) {
      fs::remove(to, ec);
      fs::copy_symlink(from, to, ec);
      if (ec) return fail_with(ec);
    } else {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
      if (ec) return fail_with(ec);
    }
    fs::remove_all(from, ec);
    return ec ? fail_with(ec) : true;
  });
}

std::optional<std::vector<Directory_entry>> list_directory(const std::string &path, bool follow_links) {
  return guarded(std::optional<std::vector<Directory_entry>>(),
                 [&] { return list_named_directory(native_path(path), follow_links); });
}

std::optional<std::vector<Directory_entry>> list_named_directory(const std::string &path, bool follow_links) {
  return guarded(std::optional<std::vector<Directory_entry>>(), [&]() -> std::optional<std::vector<Directory_entry>> {
    // Unfollowed, a folder that is itself a link is not entered either.
    int fd =
        ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) return fail(), std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
      fail();
      ::close(fd);
      return std::nullopt;
    }
    std::vector<Directory_entry> entries;
    int dir_fd = ::dirfd(dir);
    while (dirent *entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      Directory_entry item;
      item.name = name;
      struct stat st;
      if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        item.is_link = S_ISLNK(st.st_mode);
        item.is_directory = S_ISDIR(st.st_mode);
        if (item.is_link && follow_links && ::fstatat(dir_fd, entry->d_name, &st, 0) == 0)
          item.is_directory = S_ISDIR(st.st_mode);
      }
      entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return entries;
  });
}

std::optional<std::string> current_directory() {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    std::error_code ec;
    fs::path path = fs::current_path(ec);
    if (ec) return fail_with(ec), std::nullopt;
    return path.string();
  });
}

bool change_directory(const std::string &path) { return ::chdir(native_path(path).c_str()) == 0 || fail(); }

std::optional<std::string> real_path_ahead(const std::string &path) {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(native_path(path), ec), ec);
    if (ec) return fail_with(ec), std::nullopt;
    std::string text = resolved.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  });
}

std::optional<std::string> real_path(const std::string &path) {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    char *resolved = ::realpath(native_path(path).c_str(), nullptr);
    if (!resolved) return fail(), std::nullopt;
    std::string result = resolved;
    std::free(resolved);
    return result;
  });
}

namespace {

// Checks with a descriptor that never waits on a FIFO, then opens the stream
// on that very file (through /proc when there is one).
// The checked descriptor is closed, or handed to *kept with the file's
// size in *size when kept is given.
template <class Stream>
bool open_stream_regular(const std::string &path, Stream &stream, std::ios::openmode mode, std::uint64_t max_size,
                         int flags, int *kept = nullptr, std::uint64_t *size = nullptr) {
  return guarded(false, [&] {
    const std::string native = native_path(path);
    struct stat st;
    const int fd = open_regular(native, flags, &st);
    if (fd < 0) return false;
    if (static_cast<std::uint64_t>(st.st_size) > max_size) {
      ::close(fd);
      return fail_because(EFBIG, "is larger than " + std::to_string(max_size) + " bytes");
    }
    // Through /proc when there is one: the name is looked for only when the
    // open through it fails.
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd);
    stream.open(by_descriptor, mode);
    if (!stream.is_open() && !lexists(by_descriptor)) stream.open(native, mode);
    const int error = errno;
    if (!stream.is_open()) {
      ::close(fd);
      return fail_because(error ? error : EIO, error_text(error ? error : EIO));
    }
    if (kept) {
      *kept = fd;
      *size = static_cast<std::uint64_t>(st.st_size);
    } else {
      ::close(fd);
    }
    return true;
  });
}

}  // namespace

bool open_regular(const std::string &path, std::ifstream &stream, std::ios::openmode mode, std::uint64_t max_size) {
  return open_stream_regular(path, stream, mode | std::ios::in, max_size, O_RDONLY);
}

bool open_regular(const std::string &path, std::fstream &stream, std::ios::openmode mode) {
  const int flags = (mode & std::ios::out) ? O_RDWR : O_RDONLY;
  return open_stream_regular(path, stream, mode & ~std::ios::trunc, no_size_limit, flags);
}

Random_access_file::~Random_access_file() {
  if (descriptor >= 0) ::close(descriptor);
}

bool Random_access_file::open(const std::string &path) {
  return guarded(false, [&] {
    forget_open();
    struct stat st;
    descriptor = open_regular(native_path(path), O_RDONLY, &st);
    opened_size = descriptor >= 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return descriptor >= 0;
  });
}

void Random_access_file::forget_open() {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
  mapping.release();
  opened_size = 0;
}

bool Random_access_file::open_with_stream(const std::string &path, File_stream &stream, std::ios::openmode mode) {
  forget_open();
  const int flags = (mode & std::ios::out) ? O_RDWR : O_RDONLY;
  return open_stream_regular(path, stream, mode & ~std::ios::trunc, no_size_limit, flags, &descriptor, &opened_size);
}

bool Random_access_file::open_duplicate(int from) {
  return guarded(false, [&] {
    forget_open();
    descriptor = from < 0 ? -1 : ::fcntl(from, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return from < 0 ? fail_because(EBADF, error_text(EBADF)) : fail();
    struct stat st;
    if (!keep_if_regular(descriptor, st)) {
      descriptor = -1;
      return false;
    }
    opened_size = static_cast<std::uint64_t>(st.st_size);
    return true;
  });
}

std::size_t Random_access_file::read_up_to(std::uint64_t offset, void *buffer, std::size_t size) const {
  if (descriptor < 0) return 0;
  auto *bytes = static_cast<char *>(buffer);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(descriptor, bytes + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool Random_access_file::read_at(std::uint64_t offset, void *buffer, std::size_t size) const {
  return descriptor >= 0 && read_up_to(offset, buffer, size) == size;
}

bool open_for_writing(const std::string &path, std::ofstream &stream, std::ios::openmode mode) {
  return guarded(false, [&] {
    const std::string native = output_path(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail_not_regular(st.st_mode);
    // Never waits on a FIFO made in the meantime; only a regular file is emptied.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0)) {
      const int code = errno;
      ::close(fd);
      if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail_not_regular(st.st_mode);
      return fail_because(code, error_text(code));
    }
    if (fd < 0) {
      const int code = errno;
      if (lexists(native) || (code != EACCES && code != ENOENT && code != ENOTDIR && code != EROFS))
        return fail_because(code, error_text(code));
      return fail_in_folder(path, code);
    }
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd);
    stream.open(lexists(by_descriptor) ? by_descriptor : native, mode | std::ios::out);
    const int error = errno;
    ::close(fd);
    if (!stream.is_open()) return fail_because(error ? error : EIO, error_text(error ? error : EIO));
    return true;
  });
}

bool is_regular_file(const std::string &path) {
  return guarded(false, [&] { return is_named_regular_file(native_path(path)); });
}

bool is_named_regular_file(const std::string &path) {
  return guarded(false, [&] {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return fail();
    return S_ISREG(st.st_mode) || fail_not_regular(st.st_mode);
  });
}

bool same_file(const std::string &a, const std::string &b) {
  return guarded(false, [&] {
    struct stat first, second;
    return ::stat(native_path(a).c_str(), &first) == 0 && ::stat(native_path(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  });
}

std::optional<std::string> read_file(const std::string &path) {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    struct stat st;
    const int fd = open_regular(native_path(path), O_RDONLY, &st);
    if (fd < 0) return std::nullopt;
    std::string contents;
    if (st.st_size > 0) contents.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fail();
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0) break;
      contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
  });
}

bool write_file(const std::string &path, const std::string &contents) {
  return guarded(false, [&] {
    const std::string native = output_path(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail_not_regular(st.st_mode);
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) fd = open_regular(native, O_WRONLY);
    if (fd < 0) return false;
    const bool written = (::ftruncate(fd, 0) == 0 || fail()) && write_all(fd, contents);
    const int error = error_number;
    const std::string message = error_message;
    if (::close(fd) != 0 && written) return fail();
    if (!written) return fail_because(error, message);
    return true;
  });
}

bool write_new_file(const std::string &path, std::string_view contents, bool program) {
  return guarded(false, [&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, program ? 0777 : 0666);
    if (fd < 0) return fail();
    bool done = write_all(fd, contents);
    if (::close(fd) != 0 && done) done = fail();
    if (done) return true;
    const int error = error_number;
    const std::string message = error_message;
    ::unlink(path.c_str());
    return fail_because(error, message);
  });
}

bool make_file_at(const std::string &name) {
  return guarded(false, [&] {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) return fail();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd < 0) return fail();
    return ::close(fd) == 0 || fail();
  });
}

namespace {

// The start of the working names beside `native` made with the tag,
// ".NAME.<tag>", which six unique characters follow. Where the whole would
// be longer than the folder takes a name, NAME is cut (at the start of a
// UTF-8 character) and followed by "~" and eight hexadecimal digits of the
// whole name's hash (FNV-1a), so that the working files of two long names
// that start alike still have starts of their own.
std::string working_name_start(const fs::path &native, std::string_view tag) {
  const std::string name = native.filename().string();
  const std::string whole = "." + name + "." + std::string(tag);
  constexpr std::size_t unique = 6;
  const fs::path folder = native.parent_path().empty() ? fs::path(".") : native.parent_path();
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{NAME_MAX};
  if (whole.size() + unique <= longest) return whole;
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : name) hash = (hash ^ byte) * 16777619u;
  char mark[10];
  std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
  const std::size_t fixed = 1 + (sizeof mark - 1) + 1 + tag.size() + unique;
  std::size_t kept = longest > fixed ? std::min(name.size(), longest - fixed) : 0;
  while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return "." + name.substr(0, kept) + mark + "." + std::string(tag);
}

}  // namespace

std::optional<std::string> make_file_beside(const std::string &path, std::string_view tag) {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    // Only the folder is looked up: the working name need not match an old file's case.
    const fs::path native(resolve_case(mapped_path(path), false));
    std::string pattern = (native.parent_path() / (working_name_start(native, tag) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail_in_folder(path, errno), std::nullopt;
    ::close(fd);
    return pattern;
  });
}

int remove_files_beside(const std::string &path, std::string_view tag) {
  return guarded(0, [&] {
    const fs::path native(resolve_case(mapped_path(path), false));
    const std::string prefix = working_name_start(native, tag);
    const fs::path folder = native.parent_path().empty() ? fs::path(".") : native.parent_path();
    int removed = 0;
    std::error_code ec;
    ++listings_read;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
      const std::string name = entry->path().filename().string();
      if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
      struct stat st;
      if (::lstat(entry->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (::unlink(entry->path().c_str()) == 0) ++removed;
    }
    return removed;
  });
}

namespace {

// The permissions of a file put at the name: those of the file it replaces;
// a new file's where there was none, or where a link stood (the link itself
// is replaced, and the file it named is not the new file's model).
mode_t replaced_mode(const std::string &native, bool replacing, const struct stat &old_entry) {
  struct stat own_entry;
  const bool link = ::lstat(native.c_str(), &own_entry) == 0 && S_ISLNK(own_entry.st_mode);
  return replacing && !link ? old_entry.st_mode & 07777 : new_file_mode();
}

}  // namespace

namespace {

bool replace_with(const std::string &path, std::string_view contents) {
  return guarded(false, [&] {
    const std::string native = output_path(path);
    struct stat old_entry;
    const bool replacing = ::stat(native.c_str(), &old_entry) == 0;
    if (replacing && !S_ISREG(old_entry.st_mode)) return fail_not_regular(old_entry.st_mode);
    const std::optional<std::string> temporary = make_file_beside(native);
    if (!temporary) return false;
    const mode_t mode = replaced_mode(native, replacing, old_entry);
    const int fd = ::open(temporary->c_str(), O_WRONLY | O_CLOEXEC);
    bool done = fd >= 0 || fail();
    done = done && write_all(fd, contents) && (::fchmod(fd, mode) == 0 || fail()) && (::fsync(fd) == 0 || fail());
    if (fd >= 0 && ::close(fd) != 0 && done) done = fail();
    done = done && (std::rename(temporary->c_str(), native.c_str()) == 0 || fail());
    if (!done) {
      const int error = error_number;
      const std::string message = error_message;
      ::unlink(temporary->c_str());
      return fail_because(error, message);
    }
    return true;
  });
}

}  // namespace

bool replace_file(const std::string &path, const std::string &contents) { return replace_with(path, contents); }

bool put_in_place(const std::string &working, const std::string &path) {
  return guarded(false, [&] {
    const std::string native = output_path(path);
    struct stat old_entry;
    const bool replacing = ::stat(native.c_str(), &old_entry) == 0;
    bool done = !replacing || S_ISREG(old_entry.st_mode) || fail_not_regular(old_entry.st_mode);
    const mode_t mode = replaced_mode(native, replacing, old_entry);
    const std::string native_working = native_path(working);
    done = done && (::chmod(native_working.c_str(), mode) == 0 || fail());
    done = done && (std::rename(native_working.c_str(), native.c_str()) == 0 || fail());
    if (!done) {
      const int error = error_number;
      const std::string message = error_message;
      ::unlink(native_working.c_str());
      return fail_because(error, message);
    }
    return true;
  });
}

namespace {

// Reads up to `size` bytes, fewer only at the end of the file; -1 on failure.
ssize_t read_block(int fd, char *buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail();
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// One side of a byte compare: its next block of up to `size` bytes (fewer
// only at its end) and how many; null when it cannot be read.
using Next_block = std::function<const char *(std::size_t size, std::size_t &got)>;

Next_block blocks_of_file(int fd, std::vector<char> &buffer) {
  return [fd, &buffer](std::size_t size, std::size_t &got) -> const char * {
    buffer.resize(size);
    const ssize_t n = read_block(fd, buffer.data(), size);
    if (n < 0) return nullptr;
    got = static_cast<std::size_t>(n);
    return buffer.data();
  };
}

Next_block blocks_of(std::string_view bytes) {
  return [bytes, at = std::size_t{0}](std::size_t size, std::size_t &got) mutable -> const char * {
    got = std::min(size, bytes.size() - at);
    // An empty view may hold no pointer at all; its end is no failure.
    if (got == 0) return "";
    const char *start = bytes.data() + at;
    at += got;
    return start;
  };
}

// The one byte compare: whether both sides give the same bytes, block by
// block (neither is read whole). A side that ends before the other, such as
// a file that shrank or grew while it was read, is not the same.
bool same_blocks(const Next_block &one, const Next_block &other) {
  static constexpr std::size_t block = 1 << 16;
  for (;;) {
    std::size_t n = 0, m = 0;
    const char *first = one(block, n);
    const char *second = other(block, m);
    if (!first || !second || n != m || (n > 0 && std::memcmp(first, second, n) != 0)) return false;
    if (n < block) return true;
  }
}

// Whether the entry at `native` is itself a regular file (a link is not
// followed) of `size` bytes that are those `bytes` gives; false, with the
// cause where it cannot be read, otherwise. Only a file of that size is read.
bool name_holds(const std::string &native, std::uint64_t size, const Next_block &bytes) {
  struct stat status;
  const int fd = open_regular(native, O_RDONLY | O_NOFOLLOW, &status);
  if (fd < 0) return false;
  std::vector<char> buffer;
  const bool same =
      static_cast<std::uint64_t>(status.st_size) == size && same_blocks(blocks_of_file(fd, buffer), bytes);
  ::close(fd);
  return same;
}

}  // namespace

bool same_contents(const std::string &a, const std::string &b) {
  return guarded(false, [&] {
    struct stat first_status, second_status;
    const int first = open_regular(native_path(a), O_RDONLY, &first_status);
    if (first < 0) return false;
    const int second = open_regular(native_path(b), O_RDONLY, &second_status);
    if (second < 0) {
      ::close(first);
      return false;
    }
    std::vector<char> one, other;
    const bool same = first_status.st_size == second_status.st_size &&
                      same_blocks(blocks_of_file(first, one), blocks_of_file(second, other));
    ::close(first);
    ::close(second);
    return same;
  });
}

bool holds_bytes(const std::string &path, std::string_view bytes) {
  return guarded(false, [&] { return name_holds(native_path(path), bytes.size(), blocks_of(bytes)); });
}

Placed replace_file_unless_same(const std::string &path, std::string_view contents) {
  return guarded(Placed::failed, [&] {
    if (name_holds(output_path(path), contents.size(), blocks_of(contents))) return Placed::unchanged;
    return replace_with(path, contents) ? Placed::written : Placed::failed;
  });
}

Placed put_in_place_unless_same(const std::string &working, const std::string &path) {
  return guarded(Placed::failed, [&] {
    const std::string native_working = native_path(working);
    struct stat status;
    const int fd = open_regular(native_working, O_RDONLY, &status);
    bool same = false;
    if (fd >= 0) {
      std::vector<char> buffer;
      same = name_holds(output_path(path), static_cast<std::uint64_t>(status.st_size), blocks_of_file(fd, buffer));
      ::close(fd);
    }
    if (!same) return put_in_place(working, path) ? Placed::written : Placed::failed;
    ::unlink(native_working.c_str());
    return Placed::unchanged;
  });
}

std::optional<std::string> make_private_directory() {
  return guarded(std::optional<std::string>{}, [&]() -> std::optional<std::string> {
    std::error_code ec;
    const fs::path parent = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : parent) / "vd-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      fail();
      return std::nullopt;
    }
    return pattern;
  });
}

bool move_to_trash(const std::string &path) {
  return guarded(false, [&] {
    std::string native = native_path(path);
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0) return fail();
    std::optional<std::string> absolute;
    {
      // The entry itself, not what a link points to: resolve only its folder.
      fs::path p(native);
      std::error_code ec;
      fs::path parent = fs::absolute(p, ec).parent_path();
      char *resolved = ::realpath(parent.c_str(), nullptr);
      if (!resolved) return fail();
      absolute = (fs::path(resolved) / p.filename()).string();
      std::free(resolved);
    }
    fs::path trash = fs::path(data_home()) / "Trash";
    std::error_code ec;
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    if (ec) return fail_with(ec);

    std::string base = fs::path(*absolute).filename().string();
    if (base.empty()) base = "entry";
    // Claim a unique info file first (O_EXCL), then move the entry.
    std::string name;
    fs::path info_path;
    int fd = -1;
    for (int n = 1; n < 10000 && fd < 0; ++n) {
      name = n == 1 ? base : base + "." + std::to_string(n);
      info_path = trash / "info" / (name + ".trashinfo");
      if (lexists((trash / "files" / name).string())) continue;
      fd = ::open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) return fail();
    }
    if (fd < 0) return fail();
    std::string info = "[Trash Info]\nPath=" + file_url(*absolute).substr(7) +
                       "\nDeletionDate=" + trash_info_date(std::time(nullptr)) + "\n";
    bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    ::close(fd);
    if (written && move_entry(native, (trash / "files" / name).string())) return true;
    int error = error_number ? error_number : errno;
    fs::remove(info_path, ec);
    error_number = error;
    return false;
  });
}

std::optional<std::string> environment_variable(const std::string &name) {
  const char *value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string home_directory() {
  if (auto home = environment_variable("HOME"); home && !home->empty()) return *home;
  struct passwd pw;
  struct passwd *result = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result) return pw.pw_dir;
  return "/";
}

namespace {
std::string xdg_or(const char *variable, const char *fallback) {
  if (auto value = environment_variable(variable); value && !value->empty() && (*value)[0] == '/') return *value;
  return (fs::path(home_directory()) / fallback).string();
}
}  // namespace

std::string data_home() { return xdg_or("XDG_DATA_HOME", ".local/share"); }
std::string config_home() { return xdg_or("XDG_CONFIG_HOME", ".config"); }
std::string desktop_directory() { return xdg_or("XDG_DESKTOP_DIR", "Desktop"); }

std::string executable_path() {
  return guarded(std::string(), [&]() -> std::string {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
  });
}

namespace {
// The first argument the program was started with, from /proc/self/cmdline.
std::string first_argument() {
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  std::getline(cmdline, argument, '\0');
  return argument;
}

// The path a start by name took: the first PATH entry holding an executable
// file of that name.
std::string path_search(const std::string &name) {
  const std::string entries = environment_variable("PATH").value_or("");
  for (std::size_t start = 0; start <= entries.size();) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const fs::path folder = end == start ? fs::path(".") : fs::path(entries.substr(start, end - start));
    const fs::path candidate = folder / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return std::string();
}

std::string find_started_path() {
  const std::string own = executable_path();
  const std::string argument = first_argument();
  if (argument.empty()) return own;
  std::string started = argument.find('/') == std::string::npos ? path_search(argument) : argument;
  if (started.empty()) return own;
  std::error_code ec;
  fs::path absolute = fs::absolute(started, ec);
  if (ec) return own;
  absolute = absolute.lexically_normal();
  // Only a name of this very program counts: argv[0] is whatever the caller chose.
  if (!fs::equivalent(absolute, own, ec) || ec) return own;
  return absolute.string();
}
}  // namespace

std::string started_path() {
  static const std::string path = guarded(std::string(), [] { return find_started_path(); });
  return path.empty() ? executable_path() : path;
}

std::string file_url(const std::string &absolute_path) { return "file://" + ascii::percent_encode(absolute_path, "/"); }

std::optional<std::string> path_of_file_url(std::string_view url) {
  constexpr std::string_view scheme = "file://";
  if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
  url.remove_prefix(scheme.size());
  if (url.empty() || url.front() != '/') {
    // file://localhost/path
    std::size_t slash = url.find('/');
    if (slash == std::string_view::npos || url.substr(0, slash) != "localhost") return std::nullopt;
    url.remove_prefix(slash);
  }
  return ascii::percent_decode(url);
}

}  // namespace platform::os
