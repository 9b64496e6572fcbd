/*
 * Puts documents, response files and ready-made text on disk and remembers how the last attempt
 * ended. The target is checked against the run's inputs before writing, except in write_back,
 * which goes to the file that was read. The file is then told whether it may wait for a lock,
 * writes under a Document_permit, and finish stores the outcome that the accessors report until
 * the next write.
 */
#include "orvex/parameters/document_save.h"

#include <cerrno>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"

namespace ORVEX {

namespace {

// Why a file another program holds is not written.
constexpr std::string_view in_use = "is in use by another program (it is reading or saving it)";

}  // namespace

Document_save::Document_save(platform::os::Run_inputs inputs, Waiting waiting)
    : run_inputs(std::move(inputs)), waiting(waiting) {}

// Clears the previous outcome before checking, so a refusal is not mixed with an older held or
// changed state. On refusal it has already stored the failure, and callers return false without
// calling finish.
bool Document_save::may_write(const std::string &target) {
  held = changed = false;
  failure_.clear();
  failure_cause_.clear();
  // An input is never written, whatever the record was read from: the
  // document a window saves back is not one of its run's inputs.
  if (std::optional<std::string> refused = run_inputs.refusal(target)) {
    // The full sentence is built before the next line moves the text out of refused; the two
    // cannot be swapped.
    failure_ = std::string(VV_File::cannot_be_written) + *refused;
    failure_cause_ = std::move(*refused);
    return false;
  }
  return true;
}

// Overwrites all four outcome fields, so nothing of an earlier write survives. Failure texts are
// dropped when written is true, which lets callers pass them unconditionally.
bool Document_save::finish(bool written, bool held_now, bool changed_now, std::string_view failure,
                           std::string_view cause) {
  held = held_now;
  changed = changed_now;
  // The views are copied into strings here, so a caller may pass a temporary such as a
  // concatenation.
  failure_ = written ? std::string() : std::string(failure);
  failure_cause_ = written ? std::string() : std::string(cause);
  return written;
}

bool Document_save::finish(bool written, bool held_now, bool changed_now, std::string_view failure) {
  return finish(written, held_now, changed_now, failure, failure);
}

bool Document_save::save(VV_File &file, Data_record &record) { return save_whole(file, record, true); }

bool Document_save::write_record(VV_File &file, Data_record &record) { return save_whole(file, record, false); }

// The flag chooses between file.set, which includes the record's start and end steps, and
// file.write_record, for a record the caller has already prepared.
bool Document_save::save_whole(VV_File &file, Data_record &record, bool with_record_steps) {
  const OS::Directory_entry_name *name = file.get_file_name();
  // A file without a name is refused before may_write, which needs a path to check.
  if (!name) return finish(false, false, false, "names no file");
  if (!may_write(name->c_str())) {
    // failure_ was set by may_write just above and completes the sentence begun with the file's
    // name.
    file.get_errors() << "error: " << name->c_str() << " is not saved: it " << failure_ << ".\n";
    return false;
  }
  // Has to come before the write, which is where the lock is taken.
  file.set_lock_without_waiting(Document_permit{}, waiting == Waiting::never);
  const bool written = with_record_steps ? file.set(Document_permit{}, record, false)
                                         : file.write_record(Document_permit{}, record, false);
  // A held file gets the door's own wording instead of the file's failure text; changed_since_read
  // is passed on in both cases.
  if (file.held_by_another_program()) return finish(written, true, file.changed_since_read(), in_use);
  return finish(written, false, file.changed_since_read(), file.failure(), file.failure_cause());
}

// Unlike save, a refused input prints nothing here, so the caller has to report failure() itself.
// The final true asks the file to append, and changed_since_read() is false afterwards.
bool Document_save::append(VV_File &file, Data_record &record) {
  const OS::Directory_entry_name *name = file.get_file_name();
  if (!name) return finish(false, false, false, "names no file");
  if (!may_write(name->c_str())) return false;
  file.set_lock_without_waiting(Document_permit{}, waiting == Waiting::never);
  const bool written = file.set(Document_permit{}, record, true);
  return finish(written, file.held_by_another_program(), false, file.failure(), file.failure_cause());
}

bool Document_save::write_back(Response_file &file, const Data_record &record, std::ostream &errors,
                               const std::vector<std::string> &dropped_sections) {
  // A response file's run writes back into the file it read.
  held = changed = false;
  // may_write is not called on this path, so the old outcome is cleared by hand.
  failure_.clear();
  failure_cause_.clear();
  file.set_lock_without_waiting(Document_permit{}, waiting == Waiting::never);
  const bool written = file.write_back(Document_permit{}, record, errors, dropped_sections);
  // With no separate cause given, failure_cause() will equal failure().
  return finish(written, file.held_by_another_program(), false, file.failure());
}

bool Document_save::write_record(Response_file &file, Data_record &record, std::ostream &errors,
                                 const std::vector<std::string> &dropped_sections) {
  // A record written into a response file passes the input check that write_back leaves out.
  if (!may_write(file.path())) {
    errors << "error: the response file " << file.path() << " is not written: it " << failure_ << ".\n";
    return false;
  }
  file.set_lock_without_waiting(Document_permit{}, waiting == Waiting::never);
  const bool written = file.write_record(Document_permit{}, record, errors, dropped_sections);
  return finish(written, file.held_by_another_program(), false, file.failure());
}

bool Document_save::put_text(const std::string &path, std::string_view text) {
  if (!may_write(path)) return false;
  // A program's own output: a link at its name is replaced by the file, not
  // written through.
  const std::string target = platform::os::native_path(path);
  // A console run says what it waits for, as the other writers of the door do.
  const auto say_waiting = [&] {
    std::cerr << "Waiting for " << target << ": another program is saving it" << std::endl;
  };
  // The lock is a local, so it stays in scope across the replacement below. With Waiting::never it
  // is tried once; otherwise the call may wait and say_waiting names the file.
  std::optional<platform::os::Update_lock> lock = waiting == Waiting::never
                                                      ? platform::os::try_lock_for_update(target)
                                                      : platform::os::lock_for_update(target, say_waiting);
  // The error must be read straight after the attempt, before another system call can change it.
  // Only EWOULDBLOCK is reported as held by another program.
  if (!lock && waiting == Waiting::never && platform::os::last_error() == EWOULDBLOCK)
    return finish(false, true, false, in_use);
  // Nothing is written when the file at the name holds the bytes already:
  // its time, its inode and its links stay.
  if (platform::os::replace_file_unless_same(target, text) == platform::os::Placed::failed) {
    // Copied at once, then used twice: behind the prefix as failure() and alone as
    // failure_cause(), for example "Permission denied".
    const std::string cause = platform::os::last_failure().text;
    return finish(false, false, false, std::string(VV_File::cannot_be_written) + cause, cause);
  }
  // Reached both when the file was replaced and when it already held the same bytes; either counts
  // as written.
  return finish(true, false, false, {});
}

}  // namespace ORVEX
