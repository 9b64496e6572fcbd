#include "convert/tabular/tabular_text_target.h"

#include "platform/os/file_system.h"

namespace ZEB {

namespace {

std::optional<std::string> beside(const std::optional<std::string> &file_name) {
  if (!file_name) return std::nullopt;
  return platform::os::make_file_beside(*file_name);
}

}  // namespace

Tabular_text_target::Tabular_text_target(std::optional<std::string> file_name, const ORVEX::Table_definition &format)
    : Tabular_text_file(beside(file_name), write_mode, format, false), target(std::move(file_name)) {
  if (target) {
    working = Tabular_file::file_name;
    open = working.has_value();
  }
}

Tabular_text_target::~Tabular_text_target() {
  if (committed || !working) return;
  pending_line.clear();
  if (stream) stream->close();
  stream.reset();
  platform::os::remove_file(*working);
}

bool Tabular_text_target::write_detail_line(const std::vector<Field> &fields) {
  begin_line();
  for (std::size_t k = 0; k < fields.size(); ++k) place_field(k, fields[k].text, fields[k].textual, fields[k].number);
  return end_line();
}

void Tabular_text_target::begin_line() {
  fixed_fields = format.detail_lines.tabulation.is(ORVEX::Tabulation_clad::fixed);
  line.assign(format.carriage_control == "ASA" ? " " : "");
}

std::string &Tabular_text_target::begin_field(std::size_t k) {
  if (!fixed_fields) {
    if (k > 0) format.detail_lines.append_delimiter(line);
  } else {
    const uint16_t start = format.get_column_start(static_cast<uint32_t>(k));
    if (start > 1 && line.size() < start - 1u) line.resize(start - 1u, ' ');
  }
  field_start = line.size();
  return line;
}

void Tabular_text_target::end_field(std::size_t k, bool number) {
  if (!fixed_fields || !number) return;
  // A number is right-aligned in its column.
  const uint16_t width = format.get_column_width(static_cast<uint32_t>(k));
  const std::size_t length = line.size() - field_start;
  if (length < width) line.insert(field_start, width - length, ' ');
}

bool Tabular_text_target::write_composed_line(const std::string &composed) {
  if (!open) return false;
  if (!pending_line.empty()) {
    if (!write_held_lines()) failed = true;
    if (!flush_pending_line()) failed = true;
  }
  ++current_line;
  if (!working) {
    const bool written = provide_stream().write_line(composed);
    if (!written) failed = true;
    return written;
  }
  held_lines += composed;
  held_lines += '\n';
  // Blocks of about 64 KiB.
  return held_lines.size() < 0x10000 || write_held_lines();
}

bool Tabular_text_target::write_held_lines() {
  if (held_lines.empty()) return true;
  // The stream ends each line it writes with a new line: the block's last goes.
  held_lines.pop_back();
  const bool written = provide_stream().write_line(held_lines);
  held_lines.clear();
  if (!written) failed = true;
  return written;
}

bool Tabular_text_target::commit() {
  if (committed) return !failed;
  if (!write_held_lines()) failed = true;
  if (!pending_line.empty() && !flush_pending_line()) failed = true;
  if (stream) {
    if (!stream->good()) failed = true;
    if (!stream->close()) failed = true;
    stream.reset();
  }
  if (!working) return !failed && (committed = true);
  if (failed || !open || !platform::os::put_in_place(*working, *target)) {
    platform::os::remove_file(*working);
    working.reset();
    return false;
  }
  committed = true;
  return true;
}

}  // namespace ZEB
