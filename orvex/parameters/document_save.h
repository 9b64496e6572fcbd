#pragma once
// The one way a parameter document (a scenario, a rotation, a soil, a
// project, a report format, a TDF, a crop or calibration file, a management
// or level file) or a response file is written. A writer names the run's
// inputs and whether it may wait for another program's lock; the door then
// holds, for every caller, the rules of ORVEX::VV_File and
// ORVEX::Response_file: a working file made anew beside the document, no
// write when the file already holds the bytes, a file another program
// changed since it was read replaced only when the user says so, values
// that read back, the document's own lines and line ends kept. And it
// refuses a target that is one of the run's inputs (a template, a ticked
// file, the weather database); the document a window saves back is none.
// The write modes of VV_File and Response_file take a Document_permit, which
// only this door makes: a program that writes a document on its own does
// not compile.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/run_inputs.h"

namespace ORVEX {

class Data_record;
class Response_file;
class VV_File;

// Made only by Document_save, never copied: a write mode that asks for one
// is reached through the door.
class Document_permit final {
  friend class Document_save;
  Document_permit() = default;

public:
  Document_permit(const Document_permit &) = delete;
  Document_permit &operator=(const Document_permit &) = delete;
};

class Document_save {
public:
  // Whether a save may wait while another program holds the file's lock: a
  // window never does (it tells the user, who may retry); a console run
  // waits, saying for which file on its error stream.
  enum class Waiting : uint8_t { never, with_line };

  Document_save(platform::os::Run_inputs inputs, Waiting waiting);

  // Saves the record into the file (a new document, or the one the record
  // was read from). False, with failure(), when the target is one of the
  // run's inputs or the file refused the save (held by another program,
  // changed since it was read, a value that would not read back, a folder
  // that cannot be written).
  bool save(VV_File &file, Data_record &record);
  // Adds the record at the end of the file (a log of records).
  bool append(VV_File &file, Data_record &record);
  // Saves the record as it stands, its structure declared for writing by
  // the caller, without the record's own start and end steps (save runs
  // them); otherwise as save.
  bool write_record(VV_File &file, Data_record &record);
  // A response file's run changes written back into its lines, or a record
  // a program filled written into it (Response_file's write_back and
  // write_record, with their rules).
  bool write_back(Response_file &file, const Data_record &record, std::ostream &errors,
                  const std::vector<std::string> &dropped_sections = {});
  bool write_record(Response_file &file, Data_record &record, std::ostream &errors,
                    const std::vector<std::string> &dropped_sections = {});
  // A file whose bytes the program made whole (the options a prompted run
  // offers to keep): put in place through a new file unless the file holds
  // them already; a link at the name is replaced, a FIFO or a device is
  // refused, and nothing planted beside it is written through. A console
  // run that waits for another program's lock says so on standard error.
  bool put_text(const std::string &path, std::string_view text);

  bool held_by_another_program() const { return held; }
  bool changed_since_read() const { return changed; }
  // Why the last write was refused or failed, in words that follow the
  // file's name; empty after one that succeeded.
  const std::string &failure() const { return failure_; }
  // The same without the words "cannot be written: " where the file could
  // not be written ("Permission denied", "it is the run's input ..."): the
  // cause, for a message of the caller's own that names the file.
  const std::string &failure_cause() const { return failure_cause_; }

  const platform::os::Run_inputs &inputs() const { return run_inputs; }

private:
  // Whether the target may be written: not one of the run's inputs.
  bool may_write(const std::string &target);
  // Keeps the outcome of a write; a failure's cause is the failure itself
  // unless given.
  bool finish(bool written, bool held_now, bool changed_now, std::string_view failure, std::string_view cause);
  bool finish(bool written, bool held_now, bool changed_now, std::string_view failure);
  // save and write_record: with or without the record's start and end steps.
  bool save_whole(VV_File &file, Data_record &record, bool with_record_steps);

  platform::os::Run_inputs run_inputs;
  Waiting waiting;
  bool held = false;
  bool changed = false;
  std::string failure_;
  std::string failure_cause_;
};

}  // namespace ORVEX
