/*
 * Collects cells as pending text lines, sheet by sheet, and writes them out in the layout of a
 * table format. The setters reach their cell through provide_cell, which starts a line when a row
 * is first touched. flush_through_row takes lines from the front while they are ready and hands
 * them to write_line, which fills the gaps and puts in the delimiters. Committing, closing a sheet
 * or destroying the workbook flushes without a limit. The format and the workbook's stream are
 * only referred to, so both must outlive the workbook.
 */
#include "orvex/spreadsheet/textual_workbook.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>

namespace ORVEX::textual {
namespace {

// The sheet's file in the working folder: separators in the name become '_',
// so that no name reaches another folder.
std::string sheet_file_name(const std::string &name) {
  std::string file = name;
  std::replace(file.begin(), file.end(), '/', '_');
  std::replace(file.begin(), file.end(), '\\', '_');
  return file + ".dat";
}

}  // namespace

Workbook::Sheet::Sheet(std::string name, const Table_definition &format, std::ostream *stream, std::ostream &errors)
    : name_(std::move(name)), format_(format), stream_(stream) {
  if (!stream_) {
    // Uses the member, since the parameter has been moved from by now.
    own_file_ = std::make_unique<Replacing_file>(sheet_file_name(name_), errors);
    // From here on stream_ is never null; the writing methods rely on that.
    stream_ = &own_file_->stream();
  }
}

Workbook::Sheet::~Sheet() {
  // Puts the file in place but writes no pending lines: they must have been flushed before the
  // sheet goes.
  if (own_file_) own_file_->complete();
}

std::uint16_t Workbook::Sheet::field_position(std::uint32_t column) const {
  const std::uint16_t number = format_.get_column_number(column);
  // Number 3 gives position 2; a column without a number (0) keeps its list index.
  return number != 0 ? static_cast<std::uint16_t>(number - 1) : static_cast<std::uint16_t>(column);
}

std::string *Workbook::Sheet::provide_cell(std::uint16_t column, std::uint32_t row) {
  if (column >= format_.columns.count()) return nullptr;  // the format has no such column
  auto found = line_of_row_.find(row);
  if (found == line_of_row_.end()) {
    lines_.push_back(Line{row, {}, {}});
    // A list keeps its iterators valid while other lines are added or removed, so the map can
    // point straight at the line.
    found = line_of_row_.emplace(row, std::prev(lines_.end())).first;
    highest_row_ = std::max<std::int64_t>(highest_row_, row);
  }
  Line &line = *found->second;
  if (line.column_marks.size() <= column) line.column_marks.resize(column + 1u, false);
  // Marked by column index, not by field: two columns sharing a field are still required
  // separately by is_ready.
  line.column_marks[column] = true;
  return &line.fields[field_position(column)];  // columns of one number share the field
}

const std::string &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::string &text) {
  if (std::string *cell = provide_cell(column, row))
    append_field(*cell, text, format_.detail_lines.separation.quotation, format_.get_column_width(column));
  return text;
}

const std::wstring &Workbook::Sheet::set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) {
  set_text(column, row, narrowed(text));
  return text;
}

std::int32_t Workbook::Sheet::set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) {
  // Goes the way of a text, with the format's quotation and width handed on, unlike set_number,
  // which pads in front.
  set_text(column, row, std::to_string(value));
  return value;
}

double Workbook::Sheet::set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t precision) {
  if (std::string *cell = provide_cell(column, row)) {
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), value);
    // snprintf answers the length it wanted, which can exceed the buffer, or a negative value on
    // error; the clamp keeps the copy within 0 to 399 characters.
    const std::string digits(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
    const std::uint16_t width = format_.get_column_width(column);
    // Pads in front, so numbers end at the right edge: 1.25 in width 5 becomes " 1.25". The test
    // also keeps the unsigned difference from wrapping when the number is wider, and 12345.7 in
    // width 3 is written whole.
    if (digits.size() < width) cell->append(width - digits.size(), ' ');
    cell->append(digits);
  }
  return value;
}

bool Workbook::Sheet::is_ready(const Line &line, std::uint16_t required_columns) const {
  // Column 0 always counts as given.
  for (std::uint16_t column = 1; column < required_columns; ++column)
    if (column >= line.column_marks.size() || !line.column_marks[column]) return false;
  return true;
}

void Workbook::Sheet::write_line(const Line &line) {
  // A row never touched above the one written is an empty line, so that the
  // lines keep the rows the format places them in.
  for (; next_row_ < static_cast<std::int64_t>(line.row); ++next_row_)
    if (!line_of_row_.count(static_cast<std::uint32_t>(next_row_))) *stream_ << '\n';
  // Never moves back. With rows touched in the order 0, 5, 3, writing row 5 puts empty lines for
  // 1, 2 and 4 but skips 3, which is still pending; row 3 then follows without new gaps.
  next_row_ = std::max<std::int64_t>(next_row_, std::int64_t{line.row} + 1);

  // Every field position of the line and of the format is a field of its
  // own, so that no field moves into another column: a position without a
  // text gets the default cell of the column there (blanks of the column's
  // width in a fixed layout when it has none).
  const bool fixed = format_.detail_lines.tabulation.is(Tabulation_clad::fixed);
  std::string delimiter;
  if (!fixed) format_.detail_lines.append_delimiter(delimiter);
  std::map<std::uint16_t, std::uint32_t> column_at_position;
  for (std::uint32_t column = 0; column < format_.columns.count(); ++column)
    column_at_position.emplace(field_position(column), column);
  std::uint32_t last = line.fields.empty() ? 0 : line.fields.rbegin()->first;
  // Goes to the further of the last field and the last column, so short lines still get all their
  // trailing fields.
  if (!column_at_position.empty()) last = std::max<std::uint32_t>(last, column_at_position.rbegin()->first);
  std::string text;
  // Counted in 32 bits, as a 16-bit counter could never pass a last position of 65535.
  for (std::uint32_t position = 0; position <= last; ++position) {
    if (position != 0) text += delimiter;
    // A position with neither field nor column adds only its delimiter: numbers 1 and 3 alone give
    // "2.5mm,,xy".
    if (const auto field = line.fields.find(static_cast<std::uint16_t>(position)); field != line.fields.end()) {
      text += field->second;
    } else if (const auto column = column_at_position.find(static_cast<std::uint16_t>(position));
               column != column_at_position.end()) {
      const std::string blanks(fixed ? format_.get_column_width(column->second) : 0u, ' ');
      text += format_.compose_default_cell(column->second, line.row).value_or(blanks);
    }
  }
  *stream_ << text << '\n' << std::flush;
}

std::int64_t Workbook::Sheet::flush_through_row(std::uint32_t last_row, std::uint16_t required_columns) {
  while (!lines_.empty()) {
    const Line &line = lines_.front();
    // Stops at the first line held back, even if later ones are ready, which keeps the order of
    // first touch.
    if (line.row > last_row || !is_ready(line, required_columns)) break;
    write_line(line);
    last_written_row_ = line.row;
    // Forgotten once written: touching the row again starts a new line, written after the others.
    line_of_row_.erase(line.row);
    lines_.pop_front();
  }
  // The row written last, not the highest: 3 after rows 0, 5 and 3. A call that writes nothing
  // repeats the earlier answer.
  return last_written_row_;
}

// The sheets belong to the base class and still exist here, so their pending lines can be written
// before their files are completed.
Workbook::~Workbook() { commit(); }

ORVEX::Workbook::Sheet *Workbook::provide_sheet(const std::string &name) {
  if (ORVEX::Workbook::Sheet *found = find_sheet(name)) return found;
  // Only the unnamed sheet gets the workbook's stream; null makes a named one open its own file.
  sheets.push_back(std::make_unique<Sheet>(name, format_, name.empty() ? &stream_ : nullptr, errors_));
  return sheets.back().get();
}

bool Workbook::commit() {
  bool all = true;
  for (const auto &sheet : sheets) {
    // The cast holds because provide_sheet here adds only sheets of this class.
    auto &textual = static_cast<Sheet &>(*sheet);
    // A sheet that never wrote a row answers -1 and makes the result false, but the loop goes on
    // so that the others are still flushed.
    if (textual.flush_through_row(0xFFFFFFFF, 0) < 0 || textual.stream_failed()) all = false;
  }
  return all;
}

bool Workbook::close_sheet(const std::string &name) {
  const auto found = std::find_if(sheets.begin(), sheets.end(), [&](const auto &s) { return s->matches(name); });
  // An unknown name counts as closed, so closing twice is no failure.
  if (found == sheets.end()) return true;
  auto &textual = static_cast<Sheet &>(**found);
  textual.flush_through_row(0xFFFFFFFF, 0);
  // Taken after the flush, so that the file is complete, and before the erase, which destroys the
  // sheet.
  const bool written = !textual.stream_failed() && textual.complete_file();
  sheets.erase(found);
  return written;
}

std::string &Workbook::get_name(std::string &into) const {
  report_unsupported("textual_workbook", __LINE__);
  into.clear();
  return into;
}

bool Workbook::save_as(const std::wstring &) { return report_unsupported("textual_workbook", __LINE__), false; }

}  // namespace ORVEX::textual
