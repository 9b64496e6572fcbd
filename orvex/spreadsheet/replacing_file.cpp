/*
 * Writes a new file beside the target and swaps it in at the end. The constructor picks the file
 * to open, the caller writes to the stream, and complete() closes and renames it. A beside_ that
 * is not empty marks a file the destructor still has to remove.
 */
#include "orvex/spreadsheet/replacing_file.h"

#include <optional>

#include "platform/os/file_system.h"

namespace ORVEX {

Replacing_file::Replacing_file(std::string target, std::ostream &log, Other_target other)
    : target_(std::move(target)), log_(log) {
  const int type = platform::os::entry_type(target_);
  if (type != 0 && type != 8 && other == Other_target::refused) {
    log_ << "error: cannot write \"" << target_ << "\": it is " << platform::os::entry_kind_text(type)
         << ", not a regular file\n";
    stream_.setstate(std::ios::failbit);  // nothing reaches a file
    return;
  }
  if (type != 0 && type != 8) {
    stream_.open(target_, std::ios::out | std::ios::trunc);
  } else if (const std::optional<std::string> beside = platform::os::make_file_beside(target_)) {
    beside_ = *beside;
    stream_.open(beside_, std::ios::out | std::ios::trunc);
  }
  if (!stream_.is_open()) {
    log_ << "error: cannot write \"" << target_ << "\": " << platform::os::last_failure().text << "\n";
    stream_.setstate(std::ios::failbit);  // nothing reaches a file
  }
}

Replacing_file::~Replacing_file() {
  if (!beside_.empty()) platform::os::remove_file(beside_);
}

bool Replacing_file::complete() {
  if (completed_) return result_;
  // Set before the work, so a failure is also remembered and never retried.
  completed_ = true;
  if (!stream_.is_open()) return result_ = false;
  stream_.close();
  // Closing flushes the last buffered text, so this check must follow close() and precede the
  // rename.
  if (stream_.fail()) {
    log_ << "error: cannot write \"" << target_ << "\": the output is incomplete\n";
    return result_ = false;
  }
  if (beside_.empty()) return result_ = true;  // written in place
  if (!platform::os::put_in_place(beside_, target_)) {
    log_ << "error: cannot replace \"" << target_ << "\": " << platform::os::last_failure().text << "\n";
    return result_ = false;
  }
  // Keeps the destructor from removing a name that is no longer ours.
  beside_.clear();
  return result_ = true;
}

}  // namespace ORVEX
