/*
 * Composes table lines at the end of one buffer, held_lines, and passes them to the base class's
 * stream. A line starts in start_line, gains its fields or a ready text, and ends in hold_line,
 * which writes it at once when there is no working file and otherwise leaves it for a block.
 * Failed writes are gathered in failed, which commit consults before it puts the working file in
 * the target's place.
 */
#include "convert/tabular/tabular_text_target.h"

#include "platform/os/file_system.h"

namespace ZEB {

namespace {

std::optional<std::string> beside(const std::optional<std::string> &file_name) {
  if (!file_name) return std::nullopt;
  return platform::os::make_file_beside(*file_name);
}

}  // namespace

// Doubling keeps repeated small appends cheap, and a large one gets what it needs: with 100
// characters of storage, 90 used and 300 asked for, the new size is 390.
void Text_buffer::grow(std::size_t n) { storage.resize(std::max(storage.size() * 2, used + n)); }

Tabular_text_target::Tabular_text_target(std::optional<std::string> file_name, const ORVEX::Table_definition &format)
    : Tabular_text_file(beside(file_name), write_mode, format, false), target(std::move(file_name)) {
  if (target) {
    working = Tabular_file::file_name;
    open = working.has_value();
  }
}

Tabular_text_target::~Tabular_text_target() {
  if (committed || !working) return;
  // Dropped, since the file it would go to is removed below.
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

void Tabular_text_target::start_line() {
  // What is pending goes before the line.
  if (open && !pending_line.empty()) {
    if (!write_held_lines()) failed = true;
    if (!flush_pending_line()) failed = true;
  }
  line_start = held_lines.size();
}

void Tabular_text_target::begin_line() {
  start_line();
  fixed_fields = fixed_columns();
  delimiter = field_delimiter();
  // Carriage control: a blank starts a detail line.
  if (format.carriage_control == "ASA") held_lines.push_back(' ');
}

Text_buffer &Tabular_text_target::begin_fixed_field(std::size_t k) {
  const uint16_t start = format.get_column_start(static_cast<uint32_t>(k));
  const std::size_t length = held_lines.size() - line_start;
  // Column starts count from 1: with start 11 and 4 characters in the line, 6 blanks are added and
  // the field begins at offset 10. A line already past the start gets none, so the field follows
  // directly.
  if (start > 1 && length < start - 1u) held_lines.append(start - 1u - length, ' ');
  field_start = held_lines.size();
  return held_lines;
}

void Tabular_text_target::end_fixed_number(std::size_t k) {
  // A number is right-aligned in its column.
  const uint16_t width = format.get_column_width(static_cast<uint32_t>(k));
  const std::size_t length = held_lines.size() - field_start;
  // In a width of 8, "12.5" gets 4 blanks before it; a number wider than its column is kept whole.
  if (length < width) held_lines.insert(field_start, width - length, ' ');
}

void Tabular_text_target::place_field(std::size_t k, std::string_view text, bool textual, bool number) {
  Text_buffer &composed = begin_field(k);
  if (textual && !fixed_fields) {
    quoted.clear();
    composed.append(ORVEX::append_field(quoted, text, format.detail_lines.separation.quotation, 0));
  } else {
    composed.append(text);
  }
  end_field(k, number);
}

bool Tabular_text_target::end_line() {
  if (!open) {
    held_lines.truncate(line_start);
    return false;
  }
  return hold_line();
}

bool Tabular_text_target::write_composed_line(const std::string &composed) {
  if (!open) return false;
  start_line();
  held_lines.append(composed);
  return hold_line();
}

bool Tabular_text_target::hold_line() {
  ++current_line;
  if (!working) {
    // To standard output at once.
    single_line.assign(held_lines.view(line_start));
    held_lines.truncate(line_start);
    const bool written = provide_stream().write_line(single_line);
    if (!written) failed = true;
    return written;
  }
  held_lines.append(1, '\n');
  // Blocks of about 64 KiB.
  return held_lines.size() < 0x10000 || write_held_lines();
}

bool Tabular_text_target::write_held_lines() {
  if (held_lines.size() == 0) return true;
  // The stream ends each line it writes with a new line: the block's last goes.
  held_lines.truncate(held_lines.size() - 1);
  const bool written = provide_stream().write_line(held_lines.text());
  // The block is dropped even if its write failed; failed remembers the loss and keeps commit from
  // replacing the target.
  held_lines.truncate(0);
  if (!written) failed = true;
  return written;
}

bool Tabular_text_target::commit() {
  if (committed) return !failed;
  if (!write_held_lines()) failed = true;
  if (!pending_line.empty() && !flush_pending_line()) failed = true;
  if (stream) {
    if (!stream->good()) failed = true;
    // Closed before the file is put in place, so that an error on closing still counts.
    if (!stream->close()) failed = true;
    stream.reset();
  }
  if (!working) return !failed && (committed = true);
  if (failed || !open || !platform::os::put_in_place(*working, *target)) {
    platform::os::remove_file(*working);
    // With working empty, the destructor doesn't remove the file again.
    working.reset();
    return false;
  }
  committed = true;
  return true;
}

}  // namespace ZEB
