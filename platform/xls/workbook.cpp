/*
 * Collects cells in memory and writes them as a BIFF8 workbook stream, which save wraps in a
 * compound file. The cell setters go through one lookup that keeps each row sorted by column, and
 * the writer relies on that order. The stream is made in two passes over the same cells: the first
 * numbers the formats and shared strings, the second writes the records that refer to those
 * numbers. Sheet positions are unknown when the sheet list is written, so they are filled in as
 * each sheet begins. Failures come back as false, or as an empty stream with an error text.
 */
#include "platform/xls/workbook.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/os/file_system.h"
#include "platform/xls/compound_file.h"

namespace platform::xls {
namespace {

// Limits a record's body; the four bytes of code and length come on top.
constexpr std::size_t record_body_limit = 8224;

// Code points from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving D83D
// DE00. The caller must have ruled out surrogates and values above 0x10FFFF.
void append_code_point(std::u16string &out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Decodes valid UTF-8; false at the first malformed sequence.
bool decode_utf8(std::string_view text, std::u16string &out) {
  // Characters decoded before a malformed sequence stay in out, so the caller has to discard them
  // on failure.
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07;
    } else {
      return false;
    }
    // Makes sure the last continuation byte exists before any is read; a lone 0xE2 at the end of
    // the text fails here.
    if (extra > 0 && i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      c = c << 6 | (n & 0x3F);
    }
    // Smallest value allowed for each count of continuation bytes, to refuse overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    append_code_point(out, c);
    i += 1 + extra;
  }
  return true;
}

// Grows a byte buffer with little-endian fields, independent of the host's byte order. It serves
// both for single record bodies and for the whole output stream.
struct Writer {
  std::vector<std::uint8_t> bytes;
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  // Stores the double's bit pattern unchanged, low half first.
  void f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    u32(static_cast<std::uint32_t>(bits));
    u32(static_cast<std::uint32_t>(bits >> 32));
  }
  void raw(const std::vector<std::uint8_t> &b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  void raw(const std::uint8_t *b, std::size_t n) { bytes.insert(bytes.end(), b, b + n); }
};

// Little-endian fields into a record's bytes.
void put16(std::uint8_t *at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t *at, std::uint32_t v) {
  put16(at, static_cast<std::uint16_t>(v));
  put16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Decides between one and two bytes per character. Text up to 0xFF, such as é, is stored in one; a
// single euro sign (0x20AC) makes the whole string wide.
bool fits_in_8_bits(const std::u16string &s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

// Writes characters only; the length and the option byte that tells a reader the width are up to
// the caller. With wide false the high byte is dropped, so the text must have passed
// fits_in_8_bits.
void string_characters(Writer &w, std::u16string_view s, bool wide) {
  const std::size_t at = w.bytes.size();
  w.bytes.resize(at + s.size() * (wide ? 2 : 1));
  // Taken after the resize, which may move the buffer.
  std::uint8_t *out = w.bytes.data() + at;
  for (char16_t c : s) {
    *out++ = static_cast<std::uint8_t>(c);
    if (wide) *out++ = static_cast<std::uint8_t>(c >> 8);
  }
}

// The length field has 16 bits and nothing is split here, so a body must already be within the
// limit. The string table can outgrow it and therefore does its own splitting.
void record(Writer &out, std::uint16_t code, const Writer &body) {
  out.u16(code);
  out.u16(static_cast<std::uint16_t>(body.bytes.size()));
  out.raw(body.bytes);
}

// The shared string table as an SST record and its CONTINUE records.
void shared_strings(Writer &out, const std::vector<const std::u16string *> &strings, std::uint32_t total) {
  std::vector<Writer> bodies(1);
  // Two different counts: total is the number of text cells, the second the number of distinct
  // strings.
  bodies[0].u32(total);
  bodies[0].u32(static_cast<std::uint32_t>(strings.size()));
  // Measures the body that is last at the time of the call, so it stays right after a new one is
  // added.
  auto room = [&] { return record_body_limit - bodies.back().bytes.size(); };
  for (const std::u16string *s : strings) {
    const bool wide = !fits_in_8_bits(*s);
    const std::size_t unit = wide ? 2 : 1;
    // A string's 3-byte head must not be split, nor parted from its first character. If they don't
    // fit together, the string starts in a fresh body, where no extra option byte is due.
    if (room() < 3 + (s->empty() ? 0 : unit)) bodies.emplace_back();
    bodies.back().u16(static_cast<std::uint16_t>(s->size()));
    bodies.back().u8(wide ? 1 : 0);
    std::size_t done = 0;
    while (done < s->size()) {
      // Dividing by the unit keeps both bytes of a wide character in one record. For a first
      // string of 5000 wide characters, 8224 - 11 = 8213 bytes are left: 4106 characters go in,
      // one byte stays unused, and the other 894 follow in the next body after its option byte.
      std::size_t n = std::min(s->size() - done, room() / unit);
      if (n == 0) {
        bodies.emplace_back();
        bodies.back().u8(wide ? 1 : 0);  // a continued string repeats its option byte
        continue;
      }
      string_characters(bodies.back(), std::u16string_view(*s).substr(done, n), wide);
      done += n;
    }
  }
  // The first body becomes the table's own record, the others its continuations; they must follow
  // directly, with no other record between.
  for (std::size_t i = 0; i < bodies.size(); ++i) record(out, i == 0 ? 0x00FC : 0x003C, bodies[i]);
}

// The type tells the workbook part (0x0005) from a sheet (0x0010).
Writer beginning_of_file(std::uint16_t type) {
  Writer b;
  b.u16(0x0600);
  b.u16(type);
  b.u16(0x0DBB);
  b.u16(0x07CC);
  b.u32(0);
  b.u32(6);
  return b;
}

// The height is in twentieths of a point. The name's length takes one byte and is followed by
// option byte 0, for 8-bit characters.
void font(Writer &out, std::uint16_t colour) {
  Writer b;
  b.u16(200);  // 10 points
  b.u16(0);
  b.u16(colour);
  b.u16(400);
  b.u16(0);
  b.u8(0);
  b.u8(0);
  b.u8(0);
  b.u8(0);
  const std::u16string name = u"Arial";
  b.u8(static_cast<std::uint8_t>(name.size()));
  b.u8(0);
  string_characters(b, name, false);
  record(out, 0x0031, b);
}

// The record carries no number of its own: cells refer to it by its position among these records,
// so the order of the calls in Workbook::stream defines the indices.
void extended_format(Writer &out, std::uint16_t font_index, std::uint16_t format, bool style, std::uint8_t used) {
  Writer b;
  b.u16(font_index);
  b.u16(format);
  b.u16(style ? 0xFFF5 : 0x0001);
  b.u8(0x20);
  b.u8(0);
  b.u8(0);
  b.u8(used);
  b.u32(0);
  b.u32(0);
  b.u16(0x20C0);
  record(out, 0x00E0, b);
}

}  // namespace

// Takes the text as UTF-8 if all of it is valid, otherwise maps each byte to the code point of the
// same value. "caf" followed by byte 0xE9 is not valid UTF-8 and so becomes "café".
std::u16string utf16_from_8bit(std::string_view text) {
  std::u16string out;
  if (decode_utf8(text, out)) return out;
  // Drops what was decoded before the malformed sequence.
  out.clear();
  // The cast keeps bytes from 0x80 up from being sign-extended where char is signed; 0xE9 would
  // become 0xFFE9.
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Surrogate values and numbers beyond Unicode are replaced by U+FFFD, which gives
// append_code_point the valid input it needs.
std::u16string utf16_from_wide(std::wstring_view text) {
  std::u16string out;
  for (wchar_t c : text) {
    const auto code = static_cast<char32_t>(c);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      out.push_back(u'\uFFFD');
    else
      append_code_point(out, code);
  }
  return out;
}

namespace {
// The workbook's own number formats begin at 164; 164 + n shows n decimals.
constexpr std::uint16_t first_own_format = 164;
// Bounds the own format numbers to 164 through 194, the range Workbook::stream checks when it
// writes their FORMAT records.
constexpr unsigned most_decimals = 30;
}  // namespace

// 0 and 2 decimals map to built-in formats, which need no FORMAT record. 3 gives 167, and anything
// above 30 gives 194.
std::uint16_t decimals_format(unsigned decimals) {
  if (decimals == 0) return 1;
  if (decimals == 2) return 2;
  return static_cast<std::uint16_t>(first_own_format + std::min(decimals, most_decimals));
}

// Finds or creates a cell; null when the position is outside the sheet's limits. Rows stay ordered
// by number and cells by column without duplicates, and no row is left empty. The pointer holds
// only until the next cell is added to the same row.
Worksheet::Cell *Worksheet::place(std::uint32_t row, std::uint32_t column) {
  if (row >= row_limit || column >= column_limit) return nullptr;
  // Filling a sheet row by row hits the last row nearly every time, so that case avoids a search
  // of the map.
  const bool last = !rows_.empty() && rows_.rbegin()->first == row;
  // A new row after the last is given room for as many cells as that one holds.
  const std::size_t room = !last && !rows_.empty() && rows_.rbegin()->first < row ? rows_.rbegin()->second.size() : 0;
  // The end of the map is only a hint: a row that belongs earlier is still put in its place, and
  // an existing one is returned as it is.
  std::vector<Cell> &cells = last ? rows_.rbegin()->second : rows_.try_emplace(rows_.end(), row)->second;
  if (cells.empty()) cells.reserve(room);
  // Cells arriving from left to right are appended without a search.
  if (cells.empty() || cells.back().column < column) {
    cells.emplace_back().column = column;
    return &cells.back();
  }
  // Out of order or repeated column: the cell is inserted where it keeps the order, or the
  // existing one is returned to be overwritten.
  auto at = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const Cell &cell, std::uint32_t c) { return cell.column < c; });
  if (at == cells.end() || at->column != column) {
    Cell cell;
    cell.column = column;
    at = cells.insert(at, std::move(cell));
  }
  return &*at;
}

// Replaces everything but the colour, so a colour set earlier survives a new value.
void Worksheet::Cell::set(Kind new_kind, double new_value, std::u16string new_text, std::uint16_t new_format) {
  kind = new_kind;
  value = new_value;
  text = std::move(new_text);
  number_format = new_format;
}

bool Worksheet::number(std::uint32_t row, std::uint32_t column, double value, std::uint16_t number_format) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  cell->set(Kind::number, value, {}, number_format);
  return true;
}

bool Worksheet::text(std::uint32_t row, std::uint32_t column, std::u16string value) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  cell->set(Kind::text, 0, std::move(value), 0);
  return true;
}

bool Worksheet::boolean(std::uint32_t row, std::uint32_t column, bool value) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  cell->set(Kind::boolean, value ? 1.0 : 0.0, {}, 0);
  return true;
}

bool Worksheet::blank(std::uint32_t row, std::uint32_t column) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  cell->set(Kind::blank, 0, {}, 0);
  return true;
}

// Colour 0 means none when the stream is written, and the range check keeps it from being set
// here.
bool Worksheet::font_colour(std::uint32_t row, std::uint32_t column, std::uint8_t palette_index) {
  if (palette_index < 8 || palette_index > 63) return false;
  Cell *cell = place(row, column);  // a cell not set yet becomes a blank one
  if (!cell) return false;
  cell->colour = palette_index;
  return true;
}

// Sheets are held by pointer, so the returned reference stays valid when more are added.
Worksheet &Workbook::add_sheet(std::u16string name) {
  sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(std::move(name))));
  return *sheets_.back();
}

// Returns an empty vector on failure, with the reason in error if that is not null. A successful
// result is never empty, as it starts with a BOF record.
std::vector<std::uint8_t> Workbook::stream(std::string *error) const {
  if (sheets_.empty()) {
    if (error) *error = "a workbook needs at least one sheet";
    return {};
  }
  for (const auto &sheet : sheets_) {
    const std::u16string &name = sheet->name();
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    if (name.empty() || name.size() > 31 || name.find_first_of(u"[]:*?/\\") != std::u16string::npos) {
      if (error) *error = "a sheet name must have 1 to 31 characters and none of [ ] : * ? / \\";
      return {};
    }
  }
  // Formats and colours in use give the cell XF records 16 on; 15 is the plain cell.
  std::map<std::uint8_t, std::uint16_t> fonts;  // colour -> font index
  // Maps each pair of number format and colour in use to its XF index, numbered by first use.
  std::map<std::pair<std::uint16_t, std::uint8_t>, std::uint16_t> formats;
  // The keys are views into the cells' own texts, not copies, so the sheets must stay unchanged
  // while this runs.
  std::unordered_map<std::u16string_view, std::uint32_t> string_index;  // over the cells' texts
  std::vector<const std::u16string *> strings;                          // in the order of first use
  std::vector<std::uint32_t> text_strings;                              // of each text cell in writing order
  std::uint32_t string_total = 0;
  std::size_t cell_bytes = 0;
  for (const auto &sheet : sheets_)
    for (const auto &[row, cells] : sheet->rows_)
      for (const Worksheet::Cell &cell : cells) {
        cell_bytes += 18;  // the largest cell record
        if (cell.colour && !fonts.count(cell.colour))
          fonts.emplace(cell.colour, static_cast<std::uint16_t>(5 + fonts.size()));  // index 4 does not exist
        const std::pair<std::uint16_t, std::uint8_t> key{cell.number_format, cell.colour};
        // The pair (0, 0) is the plain cell, which already has record 15, so it gets no entry.
        if ((key.first || key.second) && !formats.count(key))
          formats.emplace(key, static_cast<std::uint16_t>(16 + formats.size()));
        if (cell.kind == Worksheet::Kind::text) {
          ++string_total;
          const auto [it, added] = string_index.emplace(cell.text, static_cast<std::uint32_t>(strings.size()));
          if (added) {
            strings.push_back(&cell.text);
            cell_bytes += 4 + 2 * cell.text.size();
          }
          // Noted even for repeated texts, so the second pass can take one index per text cell
          // without another lookup.
          text_strings.push_back(it->second);
        }
      }
  if (formats.size() > 4000) {
    if (error) *error = "too many different cell formats";
    return {};
  }

  Writer out;
  // Only an estimate to save reallocations; too low a value costs time, not correctness.
  out.bytes.reserve(4096 + cell_bytes + cell_bytes / 8 + 1024 * sheets_.size());
  record(out, 0x0809, beginning_of_file(0x0005));
  Writer codepage;
  codepage.u16(1200);  // texts are UTF-16
  record(out, 0x0042, codepage);
  Writer window;
  for (std::uint16_t v : {0, 0, 20000, 10000, 0x0038, 0, 0, 1, 600}) window.u16(v);
  record(out, 0x003D, window);
  Writer date_mode;
  date_mode.u16(dates_1904_ ? 1 : 0);
  record(out, 0x0022, date_mode);
  for (int i = 0; i < 4; ++i) font(out, 0x7FFF);
  for (const auto &[colour, index] : fonts) font(out, colour);
  // The FORMAT records of the workbook's own number formats in use.
  std::map<std::uint16_t, bool> own_formats;
  // Gathers each own format once, however many colours it is used with. Numbers outside the own
  // range are written to the XF record but get no FORMAT record.
  for (const auto &[key, index] : formats)
    if (key.first >= first_own_format && key.first <= first_own_format + most_decimals) own_formats[key.first] = true;
  for (const auto &[format, used] : own_formats) {
    // Format 167 gives "0.000".
    const std::u16string code = u"0." + std::u16string(format - first_own_format, u'0');
    Writer b;
    b.u16(format);
    b.u16(static_cast<std::uint16_t>(code.size()));
    b.u8(0);
    string_characters(b, code, false);
    record(out, 0x041E, b);
  }
  // These fifteen style records take indices 0 to 14 and the plain cell after them 15, which is
  // why the formats in use count from 16.
  for (int i = 0; i < 15; ++i) extended_format(out, 0, 0, true, i == 0 ? 0 : 0xF4);
  extended_format(out, 0, 0, false, 0);
  // The map is ordered by key, not by index. Since a record's position is its index, the pairs are
  // put in index order before writing.
  std::vector<std::pair<std::uint16_t, std::uint8_t>> by_index(formats.size());
  for (const auto &[key, index] : formats) by_index[index - 16] = key;
  for (const auto &[format, colour] : by_index) extended_format(out, colour ? fonts[colour] : 0, format, false, 0x0C);
  Writer style;
  style.u16(0x8000);
  style.u8(0);
  style.u8(0xFF);
  record(out, 0x0293, style);
  std::vector<std::size_t> sheet_positions;
  for (const auto &sheet : sheets_) {
    Writer b;
    // The record is written after this line, so the 4 skips its code and length and points at the
    // position field that opens its body.
    sheet_positions.push_back(out.bytes.size() + 4);
    b.u32(0);  // patched below
    b.u16(0);
    const bool wide = !fits_in_8_bits(sheet->name());
    b.u8(static_cast<std::uint8_t>(sheet->name().size()));
    b.u8(wide ? 1 : 0);
    string_characters(b, sheet->name(), wide);
    record(out, 0x0085, b);
  }
  shared_strings(out, strings, string_total);
  // Ends the workbook part; the sheets follow, each with its own beginning and end record.
  record(out, 0x000A, Writer{});

  // Runs on across all sheets and is not reset, because the first pass listed the text cells of
  // all sheets in one sequence. Both passes must visit the cells in the same order, or texts would
  // land in the wrong cells.
  std::size_t next_text = 0;
  for (std::size_t s = 0; s < sheets_.size(); ++s) {
    // Where the sheet's BOF record will start, counted from the start of the stream. It replaces
    // the zero left in the sheet's list entry.
    const auto position = static_cast<std::uint32_t>(out.bytes.size());
    for (int i = 0; i < 4; ++i) out.bytes[sheet_positions[s] + i] = static_cast<std::uint8_t>(position >> (8 * i));
    const Worksheet &sheet = *sheets_[s];
    record(out, 0x0809, beginning_of_file(0x0010));
    Writer dimensions;
    std::uint32_t first_row = 0, last_row = 0;
    std::uint16_t first_column = 0, last_column = 0;
    // The ends are one past the last cell: cells in rows 2 to 5 and columns 1 to 3 give 2, 6, 1,
    // 4. An empty sheet keeps four zeros.
    if (!sheet.rows_.empty()) {
      first_row = sheet.rows_.begin()->first;
      last_row = sheet.rows_.rbegin()->first + 1;
      first_column = 0xFFFF;
      for (const auto &[row, cells] : sheet.rows_) {
        // The first and last cell suffice because each row is sorted and has at least one cell.
        first_column = std::min<std::uint16_t>(first_column, static_cast<std::uint16_t>(cells.front().column));
        last_column = std::max<std::uint16_t>(last_column, static_cast<std::uint16_t>(cells.back().column + 1));
      }
    }
    dimensions.u32(first_row);
    dimensions.u32(last_row);
    dimensions.u16(first_column);
    dimensions.u16(last_column);
    dimensions.u16(0);
    record(out, 0x0200, dimensions);
    // Neighbouring cells often share a format, so the map is searched only when the pair changes.
    // The start values match each other: pair (0, 0) is record 15.
    std::pair<std::uint16_t, std::uint8_t> last_key{0, 0};
    std::uint16_t last_format = 15;
    for (const auto &[row, cells] : sheet.rows_)
      for (const Worksheet::Cell &cell : cells) {
        // A cell record: code and length, row, column and format, the value.
        std::uint8_t b[18];
        // Length of the body without the 4-byte head: 6 for row, column and format, plus the
        // value. A number reaches 14, which with the head fills the 18 bytes of b.
        std::size_t length = 6;
        put16(b + 4, static_cast<std::uint16_t>(row));
        put16(b + 6, static_cast<std::uint16_t>(cell.column));
        const std::pair<std::uint16_t, std::uint8_t> key{cell.number_format, cell.colour};
        if (key != last_key) {
          last_key = key;
          last_format = key.first || key.second ? formats[key] : 15;
        }
        put16(b + 8, last_format);
        // The code for a blank cell, which has no value part; the other kinds replace it.
        std::uint16_t code = 0x0201;
        switch (cell.kind) {
          case Worksheet::Kind::number: {
            code = 0x0203;
            const auto bits = std::bit_cast<std::uint64_t>(cell.value);
            put32(b + 10, static_cast<std::uint32_t>(bits));
            put32(b + 14, static_cast<std::uint32_t>(bits >> 32));
            length += 8;
            break;
          }
          case Worksheet::Kind::text:
            code = 0x00FD;
            put32(b + 10, text_strings[next_text++]);
            length += 4;
            break;
          case Worksheet::Kind::boolean:
            code = 0x0205;
            b[10] = cell.value != 0 ? 1 : 0;
            // Marks the byte before it as a truth value, not an error code.
            b[11] = 0;
            length += 2;
            break;
          case Worksheet::Kind::blank:
            break;
        }
        // The head goes in last because code and length are known only after the switch. Just the
        // bytes set are copied out.
        put16(b, code);
        put16(b + 2, static_cast<std::uint16_t>(length));
        out.raw(b, 4 + length);
      }
    Writer window2;
    window2.u16(s == 0 ? 0x06B6 : 0x00B6);
    window2.u16(0);
    window2.u16(0);
    window2.u32(64);  // grid colour: the automatic one
    window2.u16(0);
    window2.u16(0);
    window2.u32(0);
    record(out, 0x023E, window2);
    record(out, 0x000A, Writer{});
  }
  return out.bytes;
}

bool Workbook::save(const std::string &path, std::string *error) const {
  std::string reason;
  std::vector<std::uint8_t> workbook = stream(&reason);
  // An empty stream is the sign of failure, and reason then holds the text.
  if (workbook.empty()) {
    if (error) *error = reason;
    return false;
  }
  // A workbook below 4096 bytes gets zero padding here, which Record_reader takes as the end of
  // the stream.
  const std::vector<std::uint8_t> file = build_compound_file({{"Workbook", std::move(workbook)}});
  if (!platform::os::replace_file(path, std::string(reinterpret_cast<const char *>(file.data()), file.size()))) {
    if (error) *error = platform::os::last_failure().text;
    return false;
  }
  return true;
}

}  // namespace platform::xls
