#pragma once
// An exclusive advisory lock on a file for one writer's whole
// read-modify-write: a second writer of the same file waits until the first
// has released it, so that two runs updating one database never lose each
// other's data. The writer replaces the file by renaming a complete working
// file over it; a waiter then finds the file no longer at the path and locks
// the one that is.

#include <functional>
#include <optional>
#include <string>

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
  // Nothing was at the path: an empty file (0666 less the umask) was made to
  // hold the lock.
  bool made_file() const { return made; }
  // The file locked: the path as the system names it, a link's target
  // where the path is a link.
  const std::string &path() const { return locked_path; }
  // Lets the file go (the destructor does it too).
  void release();

private:
  friend std::optional<Update_lock> lock_for_update(const std::string &path, const std::function<void()> &waiting);
  int fd = -1;
  bool locked = false;
  bool made = false;
  std::string locked_path;
  unsigned long long device = 0, inode = 0;
};

// Locks the regular file at path for an update, waiting while another holder
// has it (`waiting` is called once before the wait). A missing file is made
// empty to hold the lock; a link is followed to its file. None, with the
// cause (last_failure), for a folder, FIFO or device, a dangling link, a
// file this process may not write, a folder that cannot take a new file, or
// a file this process already holds locked (it would wait on itself).
std::optional<Update_lock> lock_for_update(const std::string &path, const std::function<void()> &waiting = {});

}  // namespace platform::os
