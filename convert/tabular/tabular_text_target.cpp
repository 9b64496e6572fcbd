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
  if (!open) return false;
  const ORVEX::Delineation &detail = format.detail_lines;
  const bool fixed = detail.tabulation.is(ORVEX::Tabulation_clad::fixed);
  line.assign(format.carriage_control == "ASA" ? " " : "");
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const Field &field = fields[k];
    if (!fixed) {
      if (k > 0) detail.append_delimiter(line);
      // Only a text field is quoted.
      if (field.textual)
        ORVEX::append_field(line, field.text, detail.separation.quotation, 0);
      else
        line += field.text;
      continue;
    }
    const uint16_t start = format.get_column_start(static_cast<uint32_t>(k));
    const uint16_t width = format.get_column_width(static_cast<uint32_t>(k));
    if (start > 1 && line.size() < start - 1u) line.resize(start - 1u, ' ');
    if (field.number && field.text.size() < width) line.append(width - field.text.size(), ' ');
    line += field.text;
  }
  return write_composed_line(line);
}

bool Tabular_text_target::write_composed_line(const std::string &line) {
  if (!open) return false;
  if (!pending_line.empty() && !flush_pending_line()) failed = true;
  const bool written = provide_stream().write_line(line);
  if (!written) failed = true;
  ++current_line;
  return written;
}

bool Tabular_text_target::commit() {
  if (committed) return !failed;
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
