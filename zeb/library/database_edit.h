#pragma once
// The one way an editor changes a station or point database in place (the
// weather editor's window writes each change into the file at once). The
// editor reads the file once, when it opens it, and keeps its index; each
// change is then written only:
// - while the editor holds the database's lock, taken without waiting: a
//   window never freezes on another program's lock, it says the file is
//   held (the open too);
// - into the file the editor read, never into one another program put at
//   its name since;
// - over what the editor read or last wrote: a file that another program
//   or another window of the editor changed since is refused, never written
//   from the editor's old index;
// - after its backup, where one is asked for, is a new file renamed into
//   place: nothing planted at the backup's name is followed.

#include "platform/os/update_lock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace VD_ZEB {
class Database_file_indexed;
}

namespace ZEB {

// A database file as it stands at one moment (see platform::os::File_state).
using Database_state = platform::os::File_state;
// The state of the file at path (a link followed); none when nothing is
// there to read it from.
inline std::optional<Database_state> database_state(const std::string &path) { return platform::os::file_state(path); }

class Database_edit {
public:
  // Why an open or a change was refused; the cause says it in words.
  enum class Refusal {
    held,      // another program reads or writes it: a retry may do once it is done
    replaced,  // another file is at its name since it was read, or none is
    changed,   // another program or window wrote it since it was read
    refused,   // it cannot be edited: damaged, not writable, ...
  };
  struct Refused {
    Refusal refusal = Refusal::refused;
    std::string cause;
  };

  // Opens the database at path for editing, never waiting: locks it,
  // refuses one that does not read whole as a database (database_fault's
  // cause), opens and indexes it for reading and writing, keeps its state
  // and lets the lock go. A name that names nothing yet becomes a new,
  // empty database. None, with the refusal: held ("another program is
  // reading or writing it"), or refused with why; a new name's file is not
  // left behind then.
  static std::optional<Database_edit> open(const std::string &path, Refused &refused);

  Database_edit(Database_edit &&) noexcept;
  Database_edit &operator=(Database_edit &&) noexcept;
  Database_edit(const Database_edit &) = delete;
  Database_edit &operator=(const Database_edit &) = delete;
  ~Database_edit();

  // The database, open for reading and writing (owned): the editor reads it
  // at any time and changes it only within a Change.
  VD_ZEB::Database_file_indexed &database() const { return *file; }
  // The file edited: the path as the system names it, a link's target
  // where the path is a link.
  const std::string &target() const { return target_path; }
  // The state the editor read the file in, or last wrote it in.
  const Database_state &state() const { return read_state; }

  // One change of the database: the lock is held from its start to its
  // commit. Holds its edit (not owned, never null), which is neither moved
  // nor destroyed while the change lasts.
  class Change {
  public:
    Change(Change &&other) noexcept;
    // Commits what this change did not commit, then takes the other's.
    Change &operator=(Change &&other) noexcept;
    Change(const Change &) = delete;
    Change &operator=(const Change &) = delete;
    // Commits what was not committed: nothing is written without the lock.
    ~Change();

    // Copies the database, as it is before the change, to `backup`: a new
    // working file (working_file_of(backup)) filled by a copy and renamed
    // over an old backup while the backup's own lock is held, never
    // waited for. False, with the cause, where something other than a
    // regular file is at the name (a link, a FIFO, a folder, a device:
    // named and left as it is), or the copy cannot be made; nothing is
    // left behind then.
    bool back_up(const std::string &backup, std::string &cause);
    // Writes what was changed and keeps the state the file has now, then
    // lets the lock go. False, with the cause, when the writing failed: the
    // edit then takes no change any more (the file must be opened again).
    // What changed nothing writes nothing: the file, its time and inode
    // stay.
    bool commit(std::string &cause);

  private:
    friend class Database_edit;
    Change(Database_edit &edit, platform::os::Update_lock lock) : edit(&edit), lock(std::move(lock)) {}
    Database_edit *edit;
    platform::os::Update_lock lock;
  };

  // Starts a change, never waiting: the file locked and found as the editor
  // read it or last wrote it. None, with the refusal: held while another
  // program reads or writes it; replaced when another file is at the name
  // (or none); changed when another program or window wrote it since
  // ("another program changed it since it was read"); refused after a
  // failed commit.
  std::optional<Change> change(Refused &refused);

private:
  Database_edit() = default;
  std::string given_path;   // as the editor names it: locked anew for each change
  std::string target_path;  // as the system names it
  std::unique_ptr<VD_ZEB::Database_file_indexed> file;
  Database_state read_state;
  bool failed = false;  // a commit failed: the index may not match the file
};

}  // namespace ZEB
