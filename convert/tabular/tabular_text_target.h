#pragma once
// A text table written by an export: to standard output, or to a file that
// replaces an earlier one only when complete (written beside it under a
// hidden name and renamed over it by commit; a target destroyed without
// commit leaves the earlier file as it was).

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/tabular/table_definition.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ZEB {

// Text composed in place at its end: room is asked for, characters are
// written into it and then taken into the text.
class Text_buffer {
public:
  std::size_t size() const { return used; }
  // Room for n more characters after the text (valid until the next call).
  char *room(std::size_t n) {
    if (storage.size() - used < n) grow(n);
    return storage.data() + used;
  }
  // Takes n characters written into the room into the text.
  void take(std::size_t n) { used += n; }
  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
    used += text.size();
  }
  void push_back(char c) {
    *room(1) = c;
    ++used;
  }
  void append(std::size_t n, char c) {
    if (n > 0) std::memset(room(n), c, n);
    used += n;
  }
  // Puts n copies of c before the text from at on.
  void insert(std::size_t at, std::size_t n, char c) {
    char *const text = room(n) - used;
    std::memmove(text + at + n, text + at, used - at);
    std::memset(text + at, c, n);
    used += n;
  }
  void truncate(std::size_t n) { used = std::min(used, n); }
  std::string_view view(std::size_t from = 0) const { return {storage.data() + from, used - from}; }
  // The text as a string, for writers that take one; its room is made again when asked.
  const std::string &text() {
    storage.resize(used);
    return storage;
  }

private:
  std::string storage;  // the text, then its room
  std::size_t used = 0;
  // Makes room for n more characters (seldom: the room is kept).
  void grow(std::size_t n);
};

class Tabular_text_target : public ORVEX::Tabular_text_file {
public:
  // One field of a detail line: its text, whether it is quoted as a text
  // field, and whether it is right-aligned in a fixed-width column.
  struct Field {
    std::string text;
    bool textual = false;
    bool number = false;
  };

  // file_name: the target, or none for standard output. is_open tells
  // whether the target file can be written.
  Tabular_text_target(std::optional<std::string> file_name, const ORVEX::Table_definition &format);
  ~Tabular_text_target() override;

  bool is_open() const { return open; }
  // The target's name, or none for standard output.
  const std::optional<std::string> &target_name() const { return target; }
  // Writes one detail line of the fields in column order, laid out as the
  // detail lines say; whether it was written.
  bool write_detail_line(const std::vector<Field> &fields);
  // A detail line composed in place, laid out as write_detail_line lays
  // out its fields: begin_line, then each field in column order (place_field,
  // or begin_field, the field's text appended to the line it answers, and
  // end_field), then end_line writes it as write_composed_line does.
  void begin_line();
  Text_buffer &begin_field(std::size_t k) {
    if (fixed_fields) return begin_fixed_field(k);
    if (k > 0 && delimiter) held_lines.push_back(*delimiter);
    field_start = held_lines.size();
    return held_lines;
  }
  void end_field(std::size_t k, bool number) {
    if (fixed_fields && number) end_fixed_number(k);
  }
  void place_field(std::size_t k, std::string_view text, bool textual, bool number);
  // Whether detail lines are of fixed columns; the delimiter between the
  // fields of other lines (none: none).
  bool fixed_columns() const { return format.detail_lines.tabulation.is(ORVEX::Tabulation_clad::fixed); }
  std::optional<char> field_delimiter() const {
    const std::string &delimiters = format.detail_lines.separation.delimiter;
    return delimiters.empty() ? std::nullopt : std::optional<char>(delimiters.front());
  }
  // A text field as place_field places it in a line that is not of fixed columns.
  std::string quoted_field(std::string_view text) const {
    std::string field;
    return ORVEX::append_field(field, text, format.detail_lines.separation.quotation, 0);
  }
  bool end_line();
  // Writes one detail line composed elsewhere (after what is pending);
  // whether it was written. The lines of a file are gathered and written
  // in blocks: a failed write is then told by write_held_lines or commit.
  bool write_composed_line(const std::string &line);
  // Writes the lines gathered; whether every write went well.
  bool write_held_lines();
  // Writes what is pending and gives the file its name; false when any
  // write failed (the earlier file then stays).
  bool commit();
  // The number of the line being composed (from 1).
  uint32_t line_number() const { return current_line; }

private:
  std::optional<std::string> target;
  std::optional<std::string> working;
  bool open = true;
  bool failed = false;
  bool committed = false;
  // Detail lines of a file not yet written, each ended by a new line, and
  // after them the line being composed (the lines to standard output are
  // written one by one, in their order among the program's other output).
  Text_buffer held_lines;
  std::size_t line_start = 0;     // of the line being composed
  std::size_t field_start = 0;    // of the text of the field being composed
  bool fixed_fields = false;      // the line being composed has fixed columns
  std::optional<char> delimiter;  // between the fields of a line that is not of fixed columns
  std::string quoted;             // a text field as quoted, kept for its capacity
  std::string single_line;        // a line to standard output, kept for its capacity
  // Takes the line composed from line_start on into the lines held (or
  // writes it to standard output); whether it went well.
  bool hold_line();
  // Writes what is pending and starts a line at the end of the lines held.
  void start_line();
  Text_buffer &begin_fixed_field(std::size_t k);
  void end_fixed_number(std::size_t k);
};

}  // namespace ZEB
