/*
 * Builds a spreadsheet file in memory as a run of BIFF records and hands it to replace_file in one
 * piece. Cells set on a Worksheet wait in its rows until Workbook::bytes asks each sheet in turn
 * to append its substream. From version 5 on, workbook globals come first, with a sheet directory
 * whose offsets are filled in as the substreams are placed. The first write attempt sets written_,
 * which save and the destructor consult before writing. The sheets keep a reference to the error
 * stream given to the workbook, so that stream has to outlive them.
 */
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"

#include <bit>
#include <cmath>
#include <iostream>

#include "platform/os/file_system.h"
#include "platform/xls/workbook.h"

namespace ORVEX::Excel_BIFF {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects the payload of one record. Each call appends its value low byte first and returns the
// body, so a record reads as a chain of its fields: u16(0x0600) adds 00 06.
struct Body {
  Bytes b;
  Body &u8(unsigned v) { return b.push_back(static_cast<std::uint8_t>(v)), *this; }
  Body &u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
  Body &u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Body &f64(double v) {
    // Takes the bit pattern of the double and writes the low half first; 1.5 is 0x3FF8000000000000
    // and ends in F8 3F.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
  }
  // 8-bit characters: Latin-1 (as Windows Latin-1 has them), '?' for characters beyond it.
  Body &narrow(const std::u16string &s) {
    // One byte per UTF-16 unit, so a length field taken from the text's size matches what is
    // written here.
    for (char16_t c : s) u8(c < 256 ? c : '?');
    return *this;
  }
};

// Puts a header of four bytes before the payload: the code, then the payload length, both low byte
// first. The length field has 16 bits, so callers have to keep the body within 65535 bytes; for
// cell texts take_text sees to that.
void record(Bytes &out, std::uint16_t code, const Body &body) {
  out.push_back(static_cast<std::uint8_t>(code));
  out.push_back(static_cast<std::uint8_t>(code >> 8));
  out.push_back(static_cast<std::uint8_t>(body.b.size()));
  out.push_back(static_cast<std::uint8_t>(body.b.size() >> 8));
  out.insert(out.end(), body.b.begin(), body.b.end());
}

// Opens a substream. The record code and the payload length both depend on the version, and 5 and
// 7 share the default case. The callers pass 0x0005 as type for the workbook globals and 0x0010
// for a sheet.
void beginning_of_file(Bytes &out, int version, std::uint16_t type) {
  switch (version) {
    case 2:
      record(out, 0x0009, Body{}.u16(0).u16(type));
      break;
    case 3:
    case 4:
      record(out, version == 3 ? 0x0209 : 0x0409, Body{}.u16(0).u16(type).u16(0));
      break;
    case 8:
      record(out, 0x0809, Body{}.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0xC1).u32(6));
      break;
    default:
      record(out, 0x0809, Body{}.u16(0x0500).u16(type).u16(0x126B).u16(0x07CC));
  }
}

// The code page of the texts: Windows Latin-1 for the 8-bit texts of versions 2 to 7, UTF-16 for 8.
void code_page(Bytes &out, int version) { record(out, 0x0042, Body{}.u16(version == 8 ? 1200 : 1252)); }

// Versions 2 to 4 carry this record inside the sheet substream, the later ones in the globals,
// with a longer layout.
void window1(Bytes &out, int version) {
  if (version <= 4)
    record(out, 0x003D, Body{}.u16(0).u16(0).u16(20000).u16(10000).u8(0).u8(0));
  else
    record(out, 0x003D, Body{}.u16(0).u16(0).u16(20000).u16(10000).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
}

// The default XF table of BIFF5/7: eight words per record.
const std::uint16_t default_xf[22][8] = {
    {0x0000, 0x0000, 0xFFF5, 0x0020, 0x20C0, 0, 0, 0}, {0x0001, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0001, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0002, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0002, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0},
    {0x0000, 0x0000, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0}, {0x0000, 0x0000, 0x0001, 0x0020, 0x20C0, 0, 0, 0},
    {0x0001, 0x002B, 0xFFF5, 0xF820, 0x20C0, 0, 0, 0}, {0x0001, 0x0029, 0xFFF5, 0xF820, 0x20C0, 0, 0, 0},
    {0x0001, 0x002C, 0xFFF5, 0xF820, 0x20C0, 0, 0, 0}, {0x0001, 0x002A, 0xFFF5, 0xF820, 0x20C0, 0, 0, 0},
    {0x0001, 0x0009, 0xFFF5, 0xF820, 0x20C0, 0, 0, 0}, {0x0000, 0x00A4, 0x0001, 0x0420, 0x20C0, 0, 0, 0},
};

// The built-in styles: XF index and style identifier.
const std::uint16_t built_in_styles[6][2] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};

// Both take_text, for the length limit, and write_sheet, for the bytes per character, ask this
// about a version 8 text. The two answers have to agree or a record could outgrow its limit. An
// empty text counts as fitting.
bool fits_in_8_bits(const std::u16string &s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

}  // namespace

// The index maps a row number to a position in rows_, not to an address, because the vector moves
// its rows when it grows. For the same reason the returned pointer holds only until another row is
// added.
Worksheet::Row *Worksheet::provide_row(std::uint32_t row) {
  if (row >= row_limit) return nullptr;
  const auto found = row_index_.find(row);
  if (found != row_index_.end()) return &rows_[found->second];
  // The size before the push is the position the new row will get.
  row_index_.emplace(row, rows_.size());
  rows_.push_back(Row{static_cast<std::uint16_t>(row), {}});
  return &rows_.back();
}

Worksheet::Cell *Worksheet::find_cell(std::uint16_t column, std::uint32_t row) {
  // Looking up a cell creates its row when absent, so even a read can leave an empty row, which
  // write_sheet then writes as a ROW record without cells.
  Row *r = provide_row(row);
  if (!r) return nullptr;
  for (Cell &cell : r->cells)
    if (cell.column == column) return &cell;
  return nullptr;
}

Worksheet::Cell *Worksheet::provide_cell(std::uint16_t column, std::uint32_t row, bool text) {
  if (row >= row_limit || column >= column_limit) return nullptr;  // the records would wrap the index
  // A cell's kind is fixed when it is created. A value of the same kind replaces the old one in
  // place; a value of the other kind is refused.
  if (Cell *found = find_cell(column, row)) return found->is_text == text ? found : nullptr;
  // Only a new cell widens the used range, so a row that was merely looked up does not count.
  include(column, row);
  Row *r = provide_row(row);
  r->cells.push_back(Cell{column, text, 0, {}});
  return &r->cells.back();
}

void Worksheet::include(std::uint16_t column, std::uint32_t row) {
  // The first cell has to set both ends, since a minimum taken against the initial zeros would
  // stay 0. With cells in rows 3 and then 7 the range is 3 to 7.
  if (!any_cell_) {
    any_cell_ = true;
    first_row_ = last_row_ = row;
    first_column_ = last_column_ = column;
    return;
  }
  first_row_ = std::min(first_row_, row), last_row_ = std::max(last_row_, row);
  first_column_ = std::min(first_column_, column), last_column_ = std::max(last_column_, column);
}

std::int32_t Worksheet::set_integer(std::uint16_t column, std::uint32_t row, std::int32_t value) {
  Cell *cell = provide_cell(column, row, false);
  // A refused cell answers 0, which a caller cannot tell from a stored 0.
  if (!cell) return 0;
  // A double holds every 32-bit integer exactly, so integers and numbers share one field and one
  // record type.
  cell->number = value;
  return value;
}

// The precision is ignored; the value is stored in full.
double Worksheet::set_number(std::uint16_t column, std::uint32_t row, double value, std::uint8_t) {
  Cell *cell = provide_cell(column, row, false);
  if (!cell) return 0.0;
  cell->number = value;
  return value;
}

void Worksheet::take_text(Cell &cell, std::uint32_t row, std::u16string text) const {
  // A LABEL record holds the whole text: one length byte in BIFF2, else as
  // many characters as fit the version's record length limit.
  const std::size_t limit = version_ == 2          ? 255
                            : version_ < 8         ? 2080 - 8
                            : fits_in_8_bits(text) ? 8224 - 9
                                                   : (8224 - 9) / 2;
  if (text.size() > limit) {
    errors_ << "warning: the text of cell " << cell.column << "," << row << " of sheet \"" << name_ << "\" ("
            << text.size() << " characters) is cut to " << limit << ", the most a BIFF" << version_ << " cell holds"
            << std::endl;
    text.resize(limit);
  }
  cell.text = std::move(text);
}

const std::string &Worksheet::set_text(std::uint16_t column, std::uint32_t row, const std::string &text) {
  // The caller gets its own text back in full, even when the cell was refused or the stored copy
  // was cut.
  if (Cell *cell = provide_cell(column, row, true)) take_text(*cell, row, platform::xls::utf16_from_8bit(text));
  return text;
}

const std::wstring &Worksheet::set_text(std::uint16_t column, std::uint32_t row, const std::wstring &text) {
  if (Cell *cell = provide_cell(column, row, true)) take_text(*cell, row, platform::xls::utf16_from_wide(text));
  return text;
}

// Stores the date as text, so the cell is a text cell and later refuses numbers. The result packs
// year and day of year: day 32 of 2001 gives 2001032.
std::int32_t Worksheet::set_date(std::uint16_t column, std::uint32_t row, const Date_const &date) {
  std::string text;
  date.append_to_string(text);
  set_text(column, row, text);
  return date.get_year() * 1000 + date.get_DOY();
}

std::int32_t Worksheet::get_integer(std::uint16_t column, std::uint32_t row) {
  const Cell *cell = find_cell(column, row);
  // Converting a non-finite or out-of-range double to an integer is undefined in C++, so these
  // answer 0 before the cast. The cast drops fractions: -0.75 gives 0.
  if (!cell || cell->is_text || !std::isfinite(cell->number) || std::fabs(cell->number) >= 2147483648.0) return 0;
  return static_cast<std::int32_t>(cell->number);
}

bool Worksheet::get_boolean(std::uint16_t column, std::uint32_t row) { return get_integer(column, row) != 0; }

double Worksheet::get_number(std::uint16_t column, std::uint32_t row) {
  const Cell *cell = find_cell(column, row);
  return cell && !cell->is_text ? cell->number : 0.0;
}

// Only notes the position; write_sheet turns it into window options and a PANE record.
void Worksheet::freeze_panes(std::uint16_t column, std::uint32_t row) {
  frozen_ = true;
  pane_column_ = column;
  pane_row_ = static_cast<std::uint16_t>(row);
}

void Worksheet::write_sheet(Bytes &out) const {
  const int v = version_;
  beginning_of_file(out, v, 0x0010);
  if (v <= 4) code_page(out, v);
  // The record wants the end one past the last used index: rows 3 to 7 are written as 3 and 8. A
  // sheet without cells writes zeros throughout.
  const std::uint32_t r0 = any_cell_ ? first_row_ : 0, r1 = any_cell_ ? last_row_ + 1 : 0;
  const std::uint16_t c0 = any_cell_ ? first_column_ : 0, c1 = any_cell_ ? last_column_ + 1 : 0;
  if (v == 2)
    record(out, 0x0000, Body{}.u16(r0).u16(r1).u16(c0).u16(c1));
  else if (v == 8)
    record(out, 0x0200, Body{}.u32(r0).u32(r1).u16(c0).u16(c1).u16(0));
  else
    record(out, 0x0200, Body{}.u16(r0).u16(r1).u16(c0).u16(c1).u16(0));
  for (const Row &row : rows_) {
    std::uint16_t first = 0, last = 0;
    for (const Cell &cell : row.cells) {
      // The first cell is recognised by its address and sets the start directly, because the
      // initial 0 would win any minimum. The end is again one past the last column, and a row
      // without cells writes 0 and 0.
      first = &cell == &row.cells.front() ? cell.column : std::min(first, cell.column);
      last = std::max<std::uint16_t>(last, static_cast<std::uint16_t>(cell.column + 1));
    }
    if (v == 2)
      record(out, 0x0008, Body{}.u16(row.index).u16(first).u16(last).u16(0x00FF).u16(0).u8(0).u16(0).u8(0).u8(0).u8(0));
    else
      record(out, 0x0208, Body{}.u16(row.index).u16(first).u16(last).u16(0x00FF).u16(0).u16(0).u32(0x0100));
    // Cells go out in the order they were created, not sorted by column.
    for (const Cell &cell : row.cells) {
      Body b;
      b.u16(row.index).u16(cell.column);
      if (!cell.is_text) {
        if (v == 2)
          record(out, 0x0003, b.u8(0).u8(0).u8(0).f64(cell.number));
        else
          record(out, 0x0203, b.u16(0).f64(cell.number));
      } else if (v == 2) {
        // BIFF2 labels: one length byte, at most 255 characters.
        const std::u16string text = cell.text.substr(0, 255);
        record(out, 0x0004, b.u8(0).u8(0).u8(0).u8(static_cast<unsigned>(text.size())).narrow(text));
      } else if (v == 8) {
        // One character above 0xFF makes the whole text two bytes per character; the flag byte
        // tells the reader which width follows.
        const bool wide = !fits_in_8_bits(cell.text);
        b.u16(0).u16(static_cast<unsigned>(cell.text.size())).u8(wide ? 1 : 0);
        for (char16_t c : cell.text) wide ? b.u16(c) : b.u8(c);
        record(out, 0x0204, b);
      } else {
        record(out, 0x0204, b.u16(0).u16(static_cast<unsigned>(cell.text.size())).narrow(cell.text));
      }
    }
  }
  if (v <= 4) window1(out, v);
  // Freezing adds its bits to the usual options: 0x0616 with 0x0108 gives 0x071E. Version 2 has a
  // byte of its own for it instead.
  const std::uint16_t options = frozen_ ? (0x0616 | 0x0108) : 0x0616;
  if (v == 2)
    record(out, 0x003E, Body{}.u8(0).u8(1).u8(1).u8(frozen_ ? 1 : 0).u8(0).u16(0).u16(0).u8(1).u32(0));
  else if (v == 8)
    record(out, 0x023E, Body{}.u16(options).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0));
  else
    record(out, 0x023E, Body{}.u16(options).u16(0).u16(0).u32(0));
  // The position is written twice: first as the number of frozen columns and rows, then as the
  // first row and column shown in the scrolling part.
  if (frozen_) record(out, 0x0041, Body{}.u16(pane_column_).u16(pane_row_).u16(pane_row_).u16(pane_column_).u16(0));
  record(out, 0x000A, Body{});
}

// The open mode is ignored, and the file is not touched until the first write.
Workbook::Workbook(const std::string &file_name, int, int version, std::ostream &errors)
    : file_name_(file_name), errors_(errors) {
  // Versions 0 and 1 have no records of their own, 6 is the record layout of 7.
  version_ = version <= 2 ? 2 : version == 6 ? 7 : version > 8 ? 8 : version;
}

Workbook::~Workbook() {
  // Writes only when neither save nor save_as has been tried. The failure text goes away with the
  // object, so a caller who needs the outcome has to call save first.
  if (!written_) write_to(file_name_);
}

ORVEX::Workbook::Sheet *Workbook::provide_sheet(const std::string &wanted) {
  const std::string name = wanted.empty() ? default_sheet_name : wanted;
  // Repeated requests for the sheet used last skip the search. The cached pointer stays valid
  // because the sheets are held by pointer.
  if (current_ && current_->matches(name)) return current_;
  if (ORVEX::Workbook::Sheet *found = find_sheet(name)) return current_ = found;
  sheets.push_back(std::make_unique<Worksheet>(name, version_, errors_));
  return current_ = sheets.back().get();
}

// Changes nothing in the workbook, so it can be called at any time before the write. The list of
// positions stays empty for versions 2 to 4, which have no directory.
Bytes Workbook::bytes() const {
  Bytes out;
  std::vector<std::size_t> positions;
  if (version_ >= 5) {
    beginning_of_file(out, version_, 0x0005);
    code_page(out, version_);
    window1(out, version_);
    if (version_ != 8)
      for (const auto &row : default_xf) {
        Body b;
        for (std::uint16_t word : row) b.u16(word);
        record(out, 0x00E0, b);
      }
    // The top bit marks a style as built in: the pair 16, 3 is written as 10 80 03 FF.
    for (const auto &style : built_in_styles) record(out, 0x0293, Body{}.u16(0x8000 | style[0]).u8(style[1]).u8(0xFF));
    for (const auto &sheet : sheets) {
      // Skips the four header bytes of the record about to be appended, which leads to its first
      // field, the sheet's offset, written as 0 for now.
      positions.push_back(out.size() + 4);
      // The name's length is a single byte, hence the cut at 255.
      const std::u16string name = platform::xls::utf16_from_8bit(sheet->name()).substr(0, 255);
      Body b;
      b.u32(0).u16(0).u8(static_cast<unsigned>(name.size()));
      if (version_ == 8) b.u8(0);
      record(out, 0x0085, b.narrow(name));
    }
    record(out, 0x000A, Body{});
  }
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    // The size at this moment is where the sheet's BOF will start, so the offset has to be filled
    // in before write_sheet appends. A size of 0x0312 is stored as 12 03 00 00.
    if (s < positions.size())
      for (int i = 0; i < 4; ++i) out[positions[s] + i] = static_cast<std::uint8_t>(out.size() >> (8 * i));
    // The cast holds because provide_sheet adds nothing but Worksheet objects.
    static_cast<const Worksheet &>(*sheets[s]).write_sheet(out);
  }
  return out;
}

bool Workbook::write_to(const std::string &path) {
  // Set before anything can fail, so a failed attempt counts too and the destructor does not try
  // again.
  written_ = true;
  // A BIFF2-4 file is one worksheet: readers show only the first of several.
  if (version_ <= 4 && sheets.size() > 1) {
    failure_ = "a BIFF" + std::to_string(version_) + " file holds one worksheet, the workbook has " +
               std::to_string(sheets.size()) + " (BIFF5 or later holds several)";
    return false;
  }
  const Bytes file = bytes();
  if (!platform::os::replace_file(path, std::string(file.begin(), file.end()))) {
    failure_ = platform::os::last_failure().text;
    return false;
  }
  return true;
}

// After a write attempt this only reports whether a failure was recorded; cells changed since then
// are not written.
bool Workbook::save(bool) { return written_ ? failure_.empty() : write_to(file_name_); }

// Does not look at written_, so each call writes, and file_name_ keeps the name given at
// construction.
bool Workbook::save_as(const std::wstring &file_name) { return write_to(narrowed(file_name)); }

}  // namespace ORVEX::Excel_BIFF
