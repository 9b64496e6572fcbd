#include "zeb/library/database_edit.h"

#include "platform/os/file_system.h"
#include "zeb/library/database_access.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_update.h"
#include "zeb/library/vd_database_file_indexed.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ZEB {
namespace {

// The refusal of a lock that could not be taken: held while another
// program has it, else its cause.
Database_edit::Refused lock_refusal() {
  const platform::os::Failure_cause failure = platform::os::last_failure();
  return {failure.code == EWOULDBLOCK ? Database_edit::Refusal::held : Database_edit::Refusal::refused, failure.text};
}

}  // namespace

std::optional<Database_edit> Database_edit::open(const std::string &path, Refused &refused) {
  std::optional<platform::os::Update_lock> lock = platform::os::try_lock_for_update(path);
  if (!lock) {
    refused = lock_refusal();
    return std::nullopt;
  }
  const bool made = lock->made_file();
  // Read under this program's own lock: the check's reader does not wait for it.
  if (!made)
    if (const std::optional<std::string> fault = database_fault(lock->path())) {
      refused = {Refusal::refused, *fault};
      return std::nullopt;
    }
  Database_edit edit;
  edit.given_path = path;
  edit.target_path = lock->path();
  edit.file = std::make_unique<VD_ZEB::Database_file_indexed>(
      Write_access(edit.target_path, ORVEX::binary_mode_read_write), false);
  // A new database gets its beginning record now: written, so that the
  // state kept is the one the file has.
  const bool indexed = edit.file->initialize() && edit.file->finish();
  const std::optional<Database_state> state = indexed ? database_state(edit.target_path) : std::nullopt;
  if (!state) {
    const std::string index_error = edit.file->get_index_error();
    edit.file.reset();
    // Nothing was at the name: what the open made there goes.
    if (made) platform::os::remove_file(edit.target_path);
    refused = {Refusal::refused, made ? std::string("it cannot be made")
                                      : "it cannot be indexed" + (index_error.empty() ? "" : ": " + index_error)};
    return std::nullopt;
  }
  edit.read_state = *state;
  return edit;
}

Database_edit::Database_edit(Database_edit &&) noexcept = default;
Database_edit &Database_edit::operator=(Database_edit &&) noexcept = default;
Database_edit::~Database_edit() = default;

std::optional<Database_edit::Change> Database_edit::change(Refused &refused) {
  if (failed || !file) {
    refused = {Refusal::refused, "an earlier change could not be written to it"};
    return std::nullopt;
  }
  std::optional<platform::os::Update_lock> lock = platform::os::try_lock_for_update(given_path);
  if (!lock) {
    refused = lock_refusal();
    return std::nullopt;
  }
  // The file this editor holds open is no longer the one at the name: what
  // it writes would go into a file nobody reads.
  if (lock->made_file() || lock->identity() != read_state.identity) {
    refused = {Refusal::replaced, "another program replaced it since it was read"};
    return std::nullopt;
  }
  const std::optional<Database_state> now = database_state(lock->path());
  if (!now || !(*now == read_state)) {
    refused = {Refusal::changed, "another program changed it since it was read"};
    return std::nullopt;
  }
  return Change(*this, std::move(*lock));
}

Database_edit::Change::Change(Change &&other) noexcept
    : edit(std::exchange(other.edit, nullptr)), lock(std::move(other.lock)) {}

Database_edit::Change &Database_edit::Change::operator=(Change &&other) noexcept {
  if (this != &other) {
    std::string cause;
    if (edit) commit(cause);
    edit = std::exchange(other.edit, nullptr);
    lock = std::move(other.lock);
  }
  return *this;
}

Database_edit::Change::~Change() {
  std::string cause;
  if (edit) commit(cause);
}

bool Database_edit::Change::commit(std::string &cause) {
  if (!edit) {
    cause = "no change is open";
    return false;
  }
  Database_edit &edited = *std::exchange(edit, nullptr);
  // Only the records changed are written: a change of nothing writes nothing.
  const bool written = edited.file->finish();
  const std::optional<Database_state> now = written ? database_state(edited.target_path) : std::nullopt;
  if (now) edited.read_state = *now;
  edited.failed = !now;
  lock.release();
  if (!now) cause = "it could not be written (the disk may be full or the file no longer writable)";
  return now.has_value();
}

bool Database_edit::Change::back_up(const std::string &backup, std::string &cause) {
  if (!edit) {
    cause = "no change is open";
    return false;
  }
  // What is at the name is never followed, nor opened: only a regular file is replaced.
  const auto in_the_way = [&]() -> std::optional<std::string> {
    const int type = platform::os::own_entry_type(backup);
    if (type == 0 || type == 8) return std::nullopt;
    return backup + " is " + platform::os::entry_kind_text(type) + " (it is left as it is)";
  };
  if (const std::optional<std::string> entry = in_the_way()) {
    cause = *entry;
    return false;
  }
  // The backup is locked as a database is: no other writer makes its working file meanwhile.
  std::optional<platform::os::Update_lock> backup_lock = platform::os::try_lock_for_update(backup);
  if (!backup_lock) {
    cause = backup + " cannot be locked for writing: " + platform::os::last_failure().text;
    return false;
  }
  // Something planted at the name while the lock was taken is left too.
  if (const std::optional<std::string> entry = in_the_way()) {
    cause = *entry;
    return false;
  }
  const std::string working = working_file_of(backup_lock->path());
  const bool made = platform::os::make_file_at(working);
  if (!made || !platform::os::copy_file(edit->target_path, working, false)) {
    cause = "no copy can be made beside " + backup + ": " + platform::os::last_failure().text;
    if (made) platform::os::remove_file(working);
    return false;
  }
  if (!platform::os::put_in_place(working, backup_lock->path())) {
    cause = backup + " cannot be put in place: " + platform::os::last_failure().text;
    return false;
  }
  return true;
}

}  // namespace ZEB
