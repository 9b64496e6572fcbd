#pragma once
// An exclusive advisory lock on a file for one writer's whole
// read-modify-write: a second writer of the same file waits until the first
// has released it, so that two runs updating one database never lose each
// other's data. The writer replaces the file by renaming a complete working
// file over it; a waiter then finds the file no longer at the path and locks
// the one that is. Readers take a shared lock for as long as they may still
// read from the file: a writer waits for them, and they for a writer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform::os {

class Update_lock {
public:
  Update_lock() = default;
  Update_lock(Update_lock &&other) noexcept;
  Update_lock &operator=(Update_lock &&other) noexcept;
  Update_lock(const Update_lock &) = delete;
  Update_lock &operator=(const Update_lock &) = delete;
  ~Update_lock();

  // Whether the file system took the lock: false where it has no locks (the
  // update then goes on unlocked, as it did before locks).
  bool held() const { return locked; }
  // Nothing was at the path: the lock is held on the lock file `.NAME.lock`
  // beside it (0666 less the umask), removed when the lock is let go, so
  // that nothing is at the path until the writer puts its whole file there.
  // A lock file left by a run that was stopped is taken by the next writer.
  bool made_file() const { return made; }
  // The file locked: the path as the system names it, a link's target
  // where the path is a link.
  const std::string &path() const { return locked_path; }
  // Lets the file go (the destructor does it too): a reading lock is undone
  // before the descriptor closes, so that a duplicate of it (descriptor)
  // kept by a reader never keeps the lock.
  void release();
  // A reading lock's open descriptor of the locked file, the lock's own
  // (valid until release), for a reader that reads the very file it locked
  // without opening its name again (Random_access_file::open_duplicate); -1
  // for a writer's lock and where the lock holds none of the file itself (a
  // lock file) or nothing.
  int descriptor() const { return shared && lock_file.empty() && !made ? fd : -1; }
  // The device and inode of the file locked (of the lock file for a file
  // not yet made).
  std::pair<unsigned long long, unsigned long long> identity() const { return {device, inode}; }

private:
  friend struct Lock_taker;
  int fd = -1;
  bool locked = false;
  bool shared = false;
  bool made = false;
  std::string locked_path;
  std::string lock_file;  // of a file not yet made: removed on release
  unsigned long long device = 0, inode = 0;
};

// Locks the regular file at path for an update, waiting while another holder
// has it (`waiting` is called once before the wait). A missing file is
// locked through its lock file beside (made_file); a link is followed to its file. None, with the
// cause (last_failure), for a folder, FIFO or device, a dangling link, a
// file this process may not write, a folder that cannot take a new file, or
// a file this process already holds locked for an update (it would wait on
// itself). A file this process holds for reading is updated unlocked
// (held() false): its own lock would wait on it for ever.
std::optional<Update_lock> lock_for_update(const std::string &path, const std::function<void()> &waiting = {});
// As lock_for_update, but never waits: none, with the cause "another program
// is reading or writing it" (EWOULDBLOCK), while another program holds the
// file (a program that keeps a file open must not freeze waiting for it).
std::optional<Update_lock> try_lock_for_update(const std::string &path);
// Removes the lock file `.NAME.lock` beside the file at path (the path as
// the system names it) when no program holds it: a writer stopped after it
// put its new file in place, before it let its lock go, leaves one. A lock
// file another writer holds, or that is no regular file, stays. Whether one
// went.
bool remove_stale_lock_file(const std::string &path);
// The device and inode of the file at the path (a link followed); none, with
// the cause, when nothing is there.
std::optional<std::pair<unsigned long long, unsigned long long>> file_identity(const std::string &path);
// A file as it stands at one moment: which file it is (device and inode),
// its size and its time of last writing, to the nanosecond. A write made
// after the time was read gets another time where the system keeps
// fine-grained file times (recent Linux kernels do on their local file
// systems once the time was read); where it keeps coarse ones, a write of
// the same size within one tick of the clock looks the same.
struct File_state {
  std::pair<unsigned long long, unsigned long long> identity{};
  std::uint64_t size = 0;
  std::int64_t written = 0;  // nanoseconds since the epoch
  bool operator==(const File_state &) const = default;
};
// The state of the file at path (a link followed); none, with the cause,
// when nothing is there to read it from.
std::optional<File_state> file_state(const std::string &path);

// A writer's update through a working file, its first step: the file locked
// for the update (as lock_for_update, `waiting` the same) and a new working
// file beside the locked file holding what is in place (empty where nothing
// was). The writer fills the working file, puts it in place over
// `lock.path()` (put_in_place) and lets the lock go. None, with nothing
// left behind and the cause (last_failure): "it cannot be locked for
// writing: ..." or why the working copy cannot be made.
struct Working_copy {
  Update_lock lock;
  std::string working;
  bool existed = false;  // a file was in place, and the working file holds it
};
std::optional<Working_copy> copy_for_update(const std::string &path, const std::function<void()> &waiting = {});

// Locks a folder's tree for one writer's whole run, whether or not the
// folder is there yet: the lock is held on the lock file `.NAME.lock` beside
// the folder (0666 less the umask), removed when the lock is let go; a
// second writer of the same folder waits (`waiting` is called once before
// the wait). A link is followed to the folder it names. None, with the
// cause (last_failure), for an entry that is no folder, a folder whose
// parent cannot take the lock file, or a tree this process already holds.
std::optional<Update_lock> lock_folder_for_update(const std::string &path, const std::function<void()> &waiting = {});

// Locks the regular file at path for reading, shared with other readers,
// waiting while a writer has it (`waiting` is called once before the wait);
// once a writer has put a new file in place, that one is locked. A link is
// followed to its file. Not held (held() false, no wait) on a file system
// without locks and where this program itself holds the file for an update.
// None, with the cause (last_failure), for a missing file, a folder, FIFO or
// device, or a file this process may not read.
std::optional<Update_lock> lock_for_reading(const std::string &path, const std::function<void()> &waiting = {});

}  // namespace platform::os
