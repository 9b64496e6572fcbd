#pragma once
// A text table written by an export: to standard output, or to a file that
// replaces an earlier one only when complete (written beside it under a
// hidden name and renamed over it by commit; a target destroyed without
// commit leaves the earlier file as it was).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // Writes one detail line composed elsewhere (after what is pending);
  // whether it was written.
  bool write_composed_line(const std::string &line);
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
  std::string line;  // the detail line being composed, kept for its capacity
};

}  // namespace ZEB
