#pragma once
// A text table written by an export: to standard output, or to a file that
// replaces an earlier one only when complete (written beside it under a
// hidden name and renamed over it by commit; a target destroyed without
// commit leaves the earlier file as it was).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/tabular/table_definition.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ZEB {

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
  std::string &begin_field(std::size_t k);
  void end_field(std::size_t k, bool number);
  void place_field(std::size_t k, std::string_view text, bool textual, bool number) {
    std::string &composed = begin_field(k);
    if (textual && !fixed_fields)
      ORVEX::append_field(composed, text, format.detail_lines.separation.quotation, 0);
    else
      composed += text;
    end_field(k, number);
  }
  bool end_line() { return write_composed_line(line); }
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
  std::string line;             // the detail line being composed, kept for its capacity
  bool fixed_fields = false;    // the line being composed has fixed columns
  std::size_t field_start = 0;  // where the text of the field being composed starts
  // Detail lines of a file not yet written, each ended by a new line (the
  // lines to standard output are written one by one, in their order among
  // the program's other output).
  std::string held_lines;
};

}  // namespace ZEB
