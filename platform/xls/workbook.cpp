#include "platform/xls/workbook.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/os/file_system.h"
#include "platform/xls/compound_file.h"

namespace platform::xls {
namespace {

constexpr std::size_t record_body_limit = 8224;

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
    if (extra > 0 && i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      c = c << 6 | (n & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    append_code_point(out, c);
    i += 1 + extra;
  }
  return true;
}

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
  void f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    u32(static_cast<std::uint32_t>(bits));
    u32(static_cast<std::uint32_t>(bits >> 32));
  }
  void raw(const std::vector<std::uint8_t> &b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
};

bool fits_in_8_bits(const std::u16string &s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

void string_characters(Writer &w, const std::u16string &s, bool wide) {
  for (char16_t c : s) wide ? w.u16(c) : w.u8(static_cast<std::uint8_t>(c));
}

void record(Writer &out, std::uint16_t code, const Writer &body) {
  out.u16(code);
  out.u16(static_cast<std::uint16_t>(body.bytes.size()));
  out.raw(body.bytes);
}

// The shared string table as an SST record and its CONTINUE records.
void shared_strings(Writer &out, const std::vector<const std::u16string *> &strings, std::uint32_t total) {
  std::vector<Writer> bodies(1);
  bodies[0].u32(total);
  bodies[0].u32(static_cast<std::uint32_t>(strings.size()));
  auto room = [&] { return record_body_limit - bodies.back().bytes.size(); };
  for (const std::u16string *s : strings) {
    const bool wide = !fits_in_8_bits(*s);
    const std::size_t unit = wide ? 2 : 1;
    if (room() < 3 + (s->empty() ? 0 : unit)) bodies.emplace_back();
    bodies.back().u16(static_cast<std::uint16_t>(s->size()));
    bodies.back().u8(wide ? 1 : 0);
    std::size_t done = 0;
    while (done < s->size()) {
      std::size_t n = std::min(s->size() - done, room() / unit);
      if (n == 0) {
        bodies.emplace_back();
        bodies.back().u8(wide ? 1 : 0);  // a continued string repeats its option byte
        continue;
      }
      string_characters(bodies.back(), s->substr(done, n), wide);
      done += n;
    }
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) record(out, i == 0 ? 0x00FC : 0x003C, bodies[i]);
}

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

std::u16string utf16_from_8bit(std::string_view text) {
  std::u16string out;
  if (decode_utf8(text, out)) return out;
  out.clear();
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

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
constexpr unsigned most_decimals = 30;
}  // namespace

std::uint16_t decimals_format(unsigned decimals) {
  if (decimals == 0) return 1;
  if (decimals == 2) return 2;
  return static_cast<std::uint16_t>(first_own_format + std::min(decimals, most_decimals));
}

Worksheet::Cell *Worksheet::place(std::uint32_t row, std::uint32_t column) {
  if (row >= row_limit || column >= column_limit) return nullptr;
  return &cells_[{row, column}];
}

bool Worksheet::number(std::uint32_t row, std::uint32_t column, double value, std::uint16_t number_format) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  *cell = Cell{Kind::number, value, {}, number_format, cell->colour};
  return true;
}

bool Worksheet::text(std::uint32_t row, std::uint32_t column, std::u16string value) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  *cell = Cell{Kind::text, 0, std::move(value), 0, cell->colour};
  return true;
}

bool Worksheet::boolean(std::uint32_t row, std::uint32_t column, bool value) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  *cell = Cell{Kind::boolean, value ? 1.0 : 0.0, {}, 0, cell->colour};
  return true;
}

bool Worksheet::blank(std::uint32_t row, std::uint32_t column) {
  Cell *cell = place(row, column);
  if (!cell) return false;
  *cell = Cell{Kind::blank, 0, {}, 0, cell->colour};
  return true;
}

bool Worksheet::font_colour(std::uint32_t row, std::uint32_t column, std::uint8_t palette_index) {
  if (palette_index < 8 || palette_index > 63) return false;
  Cell *cell = place(row, column);  // a cell not set yet becomes a blank one
  if (!cell) return false;
  cell->colour = palette_index;
  return true;
}

Worksheet &Workbook::add_sheet(std::u16string name) {
  sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(std::move(name))));
  return *sheets_.back();
}

std::vector<std::uint8_t> Workbook::stream(std::string *error) const {
  if (sheets_.empty()) {
    if (error) *error = "a workbook needs at least one sheet";
    return {};
  }
  for (const auto &sheet : sheets_) {
    const std::u16string &name = sheet->name();
    if (name.empty() || name.size() > 31 || name.find_first_of(u"[]:*?/\\") != std::u16string::npos) {
      if (error) *error = "a sheet name must have 1 to 31 characters and none of [ ] : * ? / \\";
      return {};
    }
  }
  // Formats and colours in use give the cell XF records 16 on; 15 is the plain cell.
  std::map<std::uint8_t, std::uint16_t> fonts;  // colour -> font index
  std::map<std::pair<std::uint16_t, std::uint8_t>, std::uint16_t> formats;
  std::map<std::u16string, std::uint32_t> string_index;
  std::vector<const std::u16string *> strings;
  std::uint32_t string_total = 0;
  for (const auto &sheet : sheets_)
    for (const auto &[at, cell] : sheet->cells_) {
      if (cell.colour && !fonts.count(cell.colour))
        fonts.emplace(cell.colour, static_cast<std::uint16_t>(5 + fonts.size()));  // index 4 does not exist
      const std::pair<std::uint16_t, std::uint8_t> key{cell.number_format, cell.colour};
      if ((key.first || key.second) && !formats.count(key))
        formats.emplace(key, static_cast<std::uint16_t>(16 + formats.size()));
      if (cell.kind == Worksheet::Kind::text) {
        ++string_total;
        const auto [it, added] = string_index.emplace(cell.text, static_cast<std::uint32_t>(strings.size()));
        if (added) strings.push_back(&it->first);
      }
    }
  if (formats.size() > 4000) {
    if (error) *error = "too many different cell formats";
    return {};
  }

  Writer out;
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
  for (const auto &[key, index] : formats)
    if (key.first >= first_own_format && key.first <= first_own_format + most_decimals) own_formats[key.first] = true;
  for (const auto &[format, used] : own_formats) {
    const std::u16string code = u"0." + std::u16string(format - first_own_format, u'0');
    Writer b;
    b.u16(format);
    b.u16(static_cast<std::uint16_t>(code.size()));
    b.u8(0);
    string_characters(b, code, false);
    record(out, 0x041E, b);
  }
  for (int i = 0; i < 15; ++i) extended_format(out, 0, 0, true, i == 0 ? 0 : 0xF4);
  extended_format(out, 0, 0, false, 0);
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
  record(out, 0x000A, Writer{});

  for (std::size_t s = 0; s < sheets_.size(); ++s) {
    const auto position = static_cast<std::uint32_t>(out.bytes.size());
    for (int i = 0; i < 4; ++i) out.bytes[sheet_positions[s] + i] = static_cast<std::uint8_t>(position >> (8 * i));
    const Worksheet &sheet = *sheets_[s];
    record(out, 0x0809, beginning_of_file(0x0010));
    Writer dimensions;
    std::uint32_t first_row = 0, last_row = 0;
    std::uint16_t first_column = 0, last_column = 0;
    if (!sheet.cells_.empty()) {
      first_row = sheet.cells_.begin()->first.first;
      last_row = sheet.cells_.rbegin()->first.first + 1;
      first_column = 0xFFFF;
      for (const auto &[at, cell] : sheet.cells_) {
        first_column = std::min<std::uint16_t>(first_column, static_cast<std::uint16_t>(at.second));
        last_column = std::max<std::uint16_t>(last_column, static_cast<std::uint16_t>(at.second + 1));
      }
    }
    dimensions.u32(first_row);
    dimensions.u32(last_row);
    dimensions.u16(first_column);
    dimensions.u16(last_column);
    dimensions.u16(0);
    record(out, 0x0200, dimensions);
    for (const auto &[at, cell] : sheet.cells_) {
      Writer b;
      b.u16(static_cast<std::uint16_t>(at.first));
      b.u16(static_cast<std::uint16_t>(at.second));
      const std::pair<std::uint16_t, std::uint8_t> key{cell.number_format, cell.colour};
      b.u16(key.first || key.second ? formats[key] : 15);
      switch (cell.kind) {
        case Worksheet::Kind::number:
          b.f64(cell.value);
          record(out, 0x0203, b);
          break;
        case Worksheet::Kind::text:
          b.u32(string_index[cell.text]);
          record(out, 0x00FD, b);
          break;
        case Worksheet::Kind::boolean:
          b.u8(cell.value != 0 ? 1 : 0);
          b.u8(0);
          record(out, 0x0205, b);
          break;
        case Worksheet::Kind::blank:
          record(out, 0x0201, b);
          break;
      }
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
  if (workbook.empty()) {
    if (error) *error = reason;
    return false;
  }
  const std::vector<std::uint8_t> file = build_compound_file({{"Workbook", std::move(workbook)}});
  if (!platform::os::replace_file(path, std::string(file.begin(), file.end()))) {
    if (error) *error = platform::os::last_failure().text;
    return false;
  }
  return true;
}

}  // namespace platform::xls
