#pragma once
// A parameter file: reading it into a record (with [inherit]) and writing a
// record to it. Lines end with LF when written, or CR LF where the document
// read was so written; CRLF and LF are read. A save keeps the document's
// comment lines and lines without "=" where they stood, writes nothing when
// the file already holds its bytes, refuses a value that would not read
// back (a "#" where the reader takes comments) and, into the document the
// record was read from, one that another program changed meanwhile.
// Saving writes a working file made anew beside the file (no link or FIFO
// planted at a name is followed), checks every write, and then renames it
// over the file. A save holds the file's writer lock
// (platform::os::lock_for_update) from reading what it keeps of the file to
// the rename: a second program saving the same file waits for the first
// (saying so on the error stream) and keeps what that one saved.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/parameters/vv_data_source.h"

namespace ORVEX {

namespace OS {
class Directory_entry_name;
}
class Document_permit;

class VV_File : public VV_Data_source {
public:
  // No file name when file_name is null. Without keep_structure, get deletes
  // the record's structure after reading.
  explicit VV_File(const char *file_name, bool keep_structure = false);
  ~VV_File() override;

  // Reads the whole file into the record; false when it does not exist,
  // cannot be opened, or holds no usable line.
  bool get(Data_record &record) override;
  // Reads lines from a stream; whether any line was used. With
  // stop_at_second_section the stream is left at the second header.
  bool read(std::istream &stream, Data_record &record, bool no_assign, bool stop_at_second_section);
  bool read_lines(std::istream &stream, Data_record &record, bool no_assign, bool stop_at_second_section) {
    return read(stream, record, no_assign, stop_at_second_section);
  }
  bool read_inherited_file(Data_record &record, std::string_view key, std::string_view value) override;
  int parse_line(Data_record &record, std::string_view line, bool no_assign) override;
  // Whether a line read since construction was a section header or a line
  // applied to a declared entry or a count: a text without one holds no
  // parameter lines (a response file of command-line words alone).
  bool met_structure() const { return structure_met; }
  // The write mode: saves the record into the file, or adds it at the end
  // (set with its record's start and end hooks, write_record without). Only
  // the document door (ORVEX::Document_save) holds the permit, so a program
  // writes a document through it or not at all.
  bool set(const Document_permit &permit, Data_record &record, bool append);
  bool write_record(const Document_permit &permit, Data_record &record, bool append);
  bool exists() const;
  // The full path, "\" separators; none without a file name.
  const char *label_string(std::string &buffer) const override;

  const OS::Directory_entry_name *get_file_name() const { return file_name.get(); }
  // The file gets its own copy of the name; null leaves the name unchanged.
  void set_file_name(const char *name);
  // get answers true for any file it could open, whatever it held and
  // whatever the record's hooks answered (the phenology generation's rule).
  void set_success_once_open(bool value) { success_once_open = value; }
  // The record read is followed, never saved (a description an importer
  // reads): get keeps nothing of the document for a later save, and a save
  // of the record is refused.
  void read_for_use_only() { for_use_only = true; }
  // A save of a window: the file's writer lock is tried without waiting (a
  // window never freezes on it); while another program holds the file the
  // save writes nothing and held_by_another_program tells so. Set by the
  // document door, which holds the permit, for the writer it serves.
  void set_lock_without_waiting(const Document_permit &, bool value) { lock_without_waiting = value; }
  bool held_by_another_program() const { return held_by_other; }
  // A save into the document the record was read from checks, under the
  // writer's lock, that the file is still the one read (its identity, size,
  // time and bytes) and that its name holds what it held (a link put there,
  // or the link read there now naming another file, is a change). When
  // another program or window changed it meanwhile, the save writes nothing
  // and changed_since_read tells so, unless the user chose to replace it
  // (set_replace_changed_file, then save again): a link put at the name is
  // then replaced by the document, and the file it names stays as it was.
  void set_replace_changed_file(bool value) { replace_changed_file = value; }
  bool changed_since_read() const { return changed_since_read_; }
  // Why the last save wrote nothing, in words that follow the file's name
  // ("was changed since it was read ...", "cannot be written: Permission
  // denied"), or the entry that would not read back ("the entry description
  // of [crop] ("a #b") would not read back as written: ..."); empty after a
  // save that succeeded.
  const std::string &failure() const { return failure_; }
  // The same without the words "cannot be written: " where the file could
  // not be written ("Permission denied"): the cause, for a message of the
  // caller's own that names the file ("cannot write F: Permission denied").
  std::string_view failure_cause() const { return std::string_view(failure_).substr(failure_cause_at); }
  // The words before the cause of a failure where the file could not be written.
  static constexpr std::string_view cannot_be_written = "cannot be written: ";
  // Whether the last get refused the file's content as no parameter file
  // (binary data), also where get answered true because it opened it.
  bool refused_content() const { return content_refused; }
  // Where the reading's messages go (a file that is no regular file, a line
  // too long, an inherited file not found or inheriting itself): the
  // program's error stream; the process's standard error until it is given.
  void set_errors(std::ostream &stream) { errors = &stream; }
  // The file is a program's newly generated output, not a document saved
  // back: a link at its path is replaced by the file (the file the link
  // named stays as it was), and a file whose name differs only in letter
  // case is left alone (the output is made under its own name). Without it,
  // a save writes to the file a link names and to a file found in other
  // letter case, as an editor saves the document it opened.
  void set_new_output(bool value) { new_output = value; }
  bool is_new_output() const { return new_output; }
  std::ostream &get_errors() const { return *errors; }
  // Each inherited file's resolved name is written to the log stream as
  // "resolved:" and the full name (the collator's reading).
  void set_report_resolved_names(bool value) { report_resolved_names = value; }
  // The rules of the phenology generation of the library: no comments, no
  // lines before the first header, bare lines kept, inherited names not
  // kept (so not written), success once open.
  void use_phenology_rules();
  // The rules of the legacy import and export tools: their older syntax,
  // and success once the file opens. The earlier build (the Canadian
  // importer's) reads a date-time as its whole days.
  void use_legacy_tools_rules(bool earlier_build = false);
  // A record that keeps unexpected entries takes them, when written, from
  // this file instead of the file being replaced (the document a "Save as"
  // started from); empty: from the file itself.
  void keep_unexpected_entries_of(const std::string &document) { unexpected_entries_source = document; }
  // A save keeps the comment lines, the lines without "=" and the line ends
  // of the document read (or of the file it replaces); without it the record
  // is written whole, as into a new file.
  void set_keep_lines(bool value) { keep_lines = value; }
  // The file holds the text in this encoding (the tables' descriptions are
  // UTF-8): a save writes, and compares with the file, the encoded bytes.
  void set_encoding(std::function<std::string(const std::string &)> encode) { encoding = std::move(encode); }

protected:
  // Between writing the temporary file and renaming it over the file;
  // false abandons the save. Base: true.
  virtual bool before_replace(const std::string &temporary_path);

private:
  // The data source's write mode, closed here (and for every subclass): it
  // is reached only with the permit above.
  bool set(Data_record &record, bool append) final;
  bool write_record(Data_record &record, bool append) final;
  // With rows_followed, a file the record's rows were numbered in is read
  // with each followed row's sections under the row's number now (the
  // rewrite's re-reading of the file it replaces).
  bool read_file(const std::string &native_path, Data_record &record, bool no_assign, bool rows_followed = false);
  // Whether the stream (rewound afterwards) holds binary data, which is no
  // parameter file: refused_content then tells so, and errors why.
  bool refused_as_binary(const std::string &native_path, std::istream &stream);
  // read_file's reading of the file's text from the stream, the file named
  // by native_path (for its messages and the files it inherits).
  bool read_file_text(const std::string &native_path, std::istream &stream, Data_record &record, bool no_assign,
                      bool rows_followed = false);
  // Writes the record (after the file's bytes when appending), with the
  // lines and line ends of lines_source kept (none when empty); the bytes
  // the file holds afterwards go to final_text.
  bool write_file(const std::string &native_path, Data_record &record, bool append, const std::string &lines_source,
                  std::string &final_text);
  // Whether the file at native is the document the record was read from (or
  // last saved as), or its name the name read, and no longer stands as it
  // did then.
  bool file_changed_since_read(const std::string &native, const Data_record &record) const;
  // Why a value of the record would not read back as written (a comment
  // character where the rules take comments, a line end); none when all do.
  std::optional<std::string> value_refusal(const Data_record &record) const;
  // After a file that inherits is read: which entries its own lines do not
  // hold (its bytes read again, without assignment), with their values, for
  // the record (ref_inherited_values).
  void remember_inherited_values(const std::string &native_path, const std::string &bytes, Data_record &record);
  // The full names of the files the record's inherit list names, seen
  // from this file's folder.
  std::vector<std::string> inherited_files_seen_from_here(const Data_record &record) const;
  // The same entries' values once the record is done reading (get_end).
  void remember_values_after_reading(Data_record &record);
  // Declares what a save writes: the rows of the numbered families, the
  // date and time forms.
  void declare_for_writing(Data_record &record) const;
  // Before a save: the entries that still hold the value they got from an
  // inherited file are left to it.
  void leave_to_inherited_files(Data_record &record) const;

  std::unique_ptr<OS::Directory_entry_name> file_name;
  std::ostream *errors;  // not owned, never null
  bool keep_structure;
  std::string unexpected_entries_source;
  bool success_once_open = false;
  bool for_use_only = false;
  bool lock_without_waiting = false;
  bool held_by_other = false;
  bool replace_changed_file = false;
  bool keep_lines = true;
  std::function<std::string(const std::string &)> encoding;
  bool changed_since_read_ = false;
  std::string failure_;
  std::size_t failure_cause_at = 0;  // where failure_cause starts in failure_
  bool content_refused = false;
  bool report_resolved_names = false;
  bool new_output = false;
  bool structure_met = false;
  // The no-assign flag of the read in progress, for the files it inherits.
  bool reading_without_assignment = false;
  // Canonical paths of the files being read, outermost first.
  std::vector<std::string> files_being_read;
};

}  // namespace ORVEX
