#pragma once
// A response file as its user wrote it: the text a console program or a
// wizard reads its record from and writes the run's changes back into.
// The file is read once as lines, each with its text and line end as
// written. The record's reader gets the lines by the program's rules
// (comments or none, where the reading stops); the write-back changes only
// the line of a value the run changed (the later line of a key given twice)
// and adds an entry the file lacked at the end of its section. Every other
// line stays byte for byte: comments, lines without "=", blank lines, the
// lines after the reading stopped, CR LF. A write-back that changes nothing
// writes nothing (the file keeps its bytes and its time). Before anything is
// written, each line it writes is read back by the file's rules: the format
// has no quoting, so a value the reader would take otherwise (a comment
// character, a line end, "=" in a key) is refused by its entry's name and
// the reason, and nothing at all is written.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ORVEX {

class Data_record;
class Document_permit;
class VV_File;

class Response_file {
public:
  enum class Comments : uint8_t {
    none,         // "#" is text like any other
    anywhere,     // from the first "#" on, with the blanks before it
    after_blank,  // from a "#" at the start of a line or after a blank ("site#1" is read whole)
  };
  struct Rules {
    Comments comments = Comments::none;
    // Twenty empty lines in a row end the reading (the older readers'
    // limit); the lines after them are kept but not read.
    bool empty_lines_end_reading = true;
    // Blanks and tabs before a key are not part of it; a line of blanks and
    // tabs alone is then an empty line (one of the twenty).
    bool leading_blanks_skipped = false;
    // Key lines before the first header belong to the record's primary section.
    bool lines_before_first_header_read = true;
  };

  Response_file(std::string native_path, Rules rules);

  // Reads the file's lines; false, with the cause on errors, when it cannot
  // be read, a line is longer than the readers take or holds a NUL byte.
  bool load(std::ostream &errors);
  // The lines the record's reader takes, each without its comment and line
  // end, "\n" after each, up to where the reading stops.
  std::string text_for_reader() const;
  // The number (from 1) of the first line the reading does not take, after
  // twenty empty lines; 0 when the whole file is read.
  uint32_t first_unread_line() const {
    return unread_from == lines.size() ? 0 : static_cast<uint32_t>(unread_from + 1);
  }
  // The file's text as read, every line with its end.
  std::string text_as_read() const;
  // Says on the stream where the reading stopped, when it stopped early.
  void report_where_reading_stopped(std::ostream &stream) const;

  // Reads the lines into the record through the parameter-file reader
  // given, by its own line rules (the lines without the comments this
  // door's rules take off, cut where it stops the reading), and remembers
  // the values read; false when the record's reading fails or no line is
  // used. load comes first.
  bool read_into(Data_record &record, VV_File &reader);
  // The same through a parameter-file reader of this file with its default
  // rules (inherited files followed from the file's folder).
  bool read_into(Data_record &record);

  // Remembers every entry's value as the record holds it now: the values
  // the file gave, from which the run's changes are told.
  void remember_values(const Data_record &record);
  // The file's text with the record's changed values put in; the text as
  // read when nothing changed.
  std::string text_with_changes(const Data_record &record) const;
  // Writes the changes into the file under its writer's lock (read again
  // under the lock, so that what another program wrote meanwhile stays),
  // through a complete new file; nothing at all when no value changed.
  // False, with the cause on errors, when the file cannot be written.
  // The sections named in rewritten_sections (numbered lists) are written
  // whole when any of their values changed since remembered: their old lines
  // go, and the record's lines for them follow at the end. Only the document
  // door (ORVEX::Document_save) holds the permit, for write_back and
  // write_record alike.
  bool write_back(const Document_permit &permit, const Data_record &record, std::ostream &errors,
                  const std::vector<std::string> &rewritten_sections = {});

  // Writes a record that a program filled on its own (a wizard's), not one
  // read from the file, into the file: each value that differs from the
  // file's own text for its key goes into that key's line (the later line
  // of a key given twice), and an entry the file lacks is added at its
  // section's end; a new file is made as the parameter format writes the
  // record whole. The file's sections named in dropped_sections (what an
  // earlier run wrote there) go first, with their lines, unless their key
  // lines give the values the record writes there, in their order: such a
  // section stays in its place as written. Every other line
  // stays as a write-back keeps it; under the writer's lock, through a
  // complete new file, nothing written when nothing differs. False, with
  // the cause on errors, when the file cannot be read or written, or what
  // is there is no regular file.
  bool write_record(const Document_permit &permit, Data_record &record, std::ostream &errors,
                    const std::vector<std::string> &dropped_sections = {});
  // write_record keeps the lines of the file at this path instead of those
  // of the file it writes (the document a "Save as" started from); an empty
  // path keeps none: the record is written whole, as into a new file.
  void keep_lines_of(std::string native) { lines_source = std::move(native); }
  // A save of a window: the writer's lock is tried without waiting (a
  // window never freezes on it); while another program holds the file
  // nothing is written and held_by_another_program says so. Set by the
  // document door, which holds the permit, for the writer it serves.
  void set_lock_without_waiting(const Document_permit &, bool value) { lock_without_waiting = value; }
  bool held_by_another_program() const { return held_by_other; }
  // Why the last load, write_back or write_record failed, without the
  // file's name ("the entry ZEB_filename of [convert] … would not read back
  // as written: …", "Permission denied"); empty after one that succeeded.
  const std::string &failure() const { return failure_; }

  // Why a line of the key and value, as this file's writer writes it (a new
  // line, without a comment), would not read back as that key and value by
  // the file's rules: the entry named, its value and the reason; none when
  // it reads back.
  std::optional<std::string> refusal(std::string_view section, std::string_view key, std::string_view value) const;
  // The first such refusal among every entry the record writes (its
  // structure declared for writing); none when each reads back.
  std::optional<std::string> refusal(const Data_record &record) const;

  // The lines read that the record does not declare, for a program that
  // takes each line of its response file as the same word on its command
  // line: a line without "=", and a key=value line of a section the record
  // has whose key it does not declare (lines before the first header are of
  // section_before_headers). Each with its number (from 1), the blanks
  // around it taken off.
  struct Word_line {
    uint32_t number;
    std::string word;
  };
  std::vector<Word_line> undeclared_lines(const Data_record &record, const std::string &section_before_headers) const;

  const std::string &path() const { return native_path; }

private:
  struct Line {
    std::string text;  // as written, without its line end
    std::string end;   // "\n", "\r\n", or none for a last line without one
  };
  // One value the run changed: its section, key and new text.
  struct Change {
    std::string section, key, value;
  };

  // The lines of the file at path (this file's, or those write_record keeps).
  bool read_lines(const std::string &path, std::ostream &errors);
  // Of the sections named, those whose key lines do not give, in their
  // order, the values the record writes there (or where it writes none).
  std::vector<std::string> sections_that_differ(const Data_record &record, const std::vector<std::string> &names,
                                                const std::string &primary_section) const;
  // The key of a key line and the name of a header line, by the rules.
  std::optional<std::string_view> key_of(std::string_view text) const;
  std::optional<std::string_view> header_of(std::string_view text) const;
  // Each key line the reader takes (not one of the empty key), with its
  // section, key and value text, in the file's order.
  using Key_line_visit = std::function<void(const std::string &section, std::string_view key, std::string_view value)>;
  void for_each_key_line(const std::string &primary_section, const Key_line_visit &visit) const;
  // Remembers the values the lines the reader takes give, by their places.
  void remember_values_of_lines(const std::string &primary_section);
  void drop_sections(const std::vector<std::string> &names, const std::string &primary_section);
  // The text of a line as the reader takes it (no comment, no line end);
  // what was removed after it goes to removed.
  std::string reader_text(std::size_t index, std::string *removed = nullptr) const;
  std::string reader_text_of(std::string_view text, bool first_line, std::string *removed = nullptr) const;
  // Whether a line's reader text is an empty line by the rules.
  bool is_empty_for_reader(std::string_view text) const;
  // The record's values that differ from those remembered; every value of
  // the sections named (written whole).
  std::vector<Change> changes(const Data_record &record, const std::vector<std::string> &whole_sections = {}) const;
  // Of the sections named, those where a value of the record differs from
  // the one remembered, or where one is remembered the record no longer writes.
  std::vector<std::string> sections_changed_since_remembered(const Data_record &record,
                                                             const std::vector<std::string> &names) const;
  // The lines with the changes put in. When a line it writes would not read
  // back (refusal_of_line), the first such refusal goes to refused.
  std::string applied(const std::vector<Change> &changes, const std::string &primary_section,
                      std::optional<std::string> *refused = nullptr) const;
  // Why the line (the file's first: after a byte-order mark) would not read
  // back as the key and value it is written for (the comment it keeps after
  // them included); none when it does.
  std::optional<std::string> refusal_of_line(std::string_view line, bool first_line, std::string_view section,
                                             std::string_view key, std::string_view value) const;
  // Puts the lines with the changes in place of the file unless it holds
  // those bytes already, then remembers the record's values as the file's;
  // nothing is written when a line written would not read back. A failure
  // names the file and what could not be done ("written", "written back") on
  // errors, and its cause in failure_.
  bool write_text(const std::vector<Change> &changed, const Data_record &record, const char *what,
                  std::ostream &errors);

  std::string native_path;
  Rules rules;
  std::vector<Line> lines;
  std::size_t unread_from = 0;              // index of the first line not read
  std::optional<std::string> lines_source;  // none: the file's own
  bool lock_without_waiting = false;
  bool held_by_other = false;
  std::string failure_;
  // "section\nkey" -> the value as remembered.
  std::map<std::string, std::string> remembered;
};

}  // namespace ORVEX
