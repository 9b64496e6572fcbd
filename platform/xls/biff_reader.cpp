/*
 * Turns the bytes of an Excel .XLS file into calls on a Cell_sink. workbook_stream takes the
 * record stream out of a compound file, or accepts a plain stream as it is, and read_cells walks
 * such a stream from its opening BOF. For each step Record_reader::next joins a record with its
 * CONTINUE records, a Body reads the fields with bounds checks, and the sink gets numbers, texts,
 * sheet names and the date mode. The BIFF version of the opening BOF decides field positions and
 * string forms throughout. Shared strings and the cell of a pending formula text carry over
 * between records, so record order matters. Malformed input ends in a Format_error.
 */
#include "platform/xls/biff_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::xls {
namespace {

constexpr std::uint16_t continue_code = 0x003C;

// Little-endian: the bytes 09 08 give 0x0809. Nothing is checked here, so the caller must know
// that both bytes exist.
std::uint16_t get16(const Bytes &b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t get32(const Bytes &b, std::size_t at) {
  return static_cast<std::uint32_t>(get16(b, at)) | static_cast<std::uint32_t>(get16(b, at + 2)) << 16;
}

// Bounds-checked reading of one record's body.
class Body {
public:
  explicit Body(const Record &record) : record_(record) {}
  void need(std::size_t at, std::size_t n) const {
    if (at + n > record_.body.size())
      throw Format_error("record 0x" + hex(record_.code) + " is shorter than its fields", record_.offset);
  }
  // The comma operator runs the check before the byte is touched; u16 and u32 do the same for
  // their widths.
  std::uint8_t u8(std::size_t at) const { return need(at, 1), record_.body[at]; }
  std::uint16_t u16(std::size_t at) const { return need(at, 2), get16(record_.body, at); }
  std::uint32_t u32(std::size_t at) const { return need(at, 4), get32(record_.body, at); }
  double f64(std::size_t at) const {
    need(at, 8);
    return std::bit_cast<double>(static_cast<std::uint64_t>(get32(record_.body, at)) |
                                 static_cast<std::uint64_t>(get32(record_.body, at + 4)) << 32);
  }
  // 8-bit characters.
  std::u16string narrow(std::size_t at, std::size_t count) const {
    need(at, count);
    std::u16string s;
    for (std::size_t i = 0; i < count; ++i) s.push_back(record_.body[at + i]);
    return s;
  }
  // A BIFF8 string of `count` characters whose option byte is at `at`; the
  // position after it (runs and extended data skipped). Where the characters
  // run into a CONTINUE body, that body starts with a fresh option byte.
  std::u16string unicode(std::size_t &at, std::size_t count) const {
    // Example with 4 characters, two-byte option, text from 12 and a CONTINUE body starting at 16:
    // two characters are read up to 16, byte 16 is taken as the new option byte, and if it says
    // one byte each, the last two come from 17 and 18, leaving `at` at 19.
    std::uint8_t options = u8(at++);
    std::size_t runs = 0, extended = 0;
    // The run count and extended size stand before the characters, but what they describe follows
    // them, so both are kept until the skip at the end.
    if (options & 0x08) runs = u16(at), at += 2;
    if (options & 0x04) extended = u32(at), at += 4;
    std::u16string s;
    while (s.size() < count) {
      // Only the character width may change here; the run and extended sizes from the string's
      // first option byte stay in force.
      if (std::binary_search(record_.boundaries.begin(), record_.boundaries.end(), at)) options = u8(at++);
      const std::size_t unit = options & 0x01 ? 2 : 1;
      const std::size_t end = next_boundary(at);
      while (s.size() < count && at + unit <= end) {
        s.push_back(unit == 2 ? static_cast<char16_t>(u16(at)) : u8(at));
        at += unit;
      }
      // The inner loop stopped before the boundary with characters still due, so one byte of a
      // two-byte character is left over. A character is never put together across two bodies.
      if (s.size() < count && at != end) throw Format_error("a string breaks off inside a character", record_.offset);
      if (s.size() < count && at >= record_.body.size())
        throw Format_error("a string runs past the end of its record", record_.offset);
    }
    // Each formatting run takes 4 bytes. The new position is not checked here and may lie past the
    // body; a later read through need would then throw.
    at += 4 * runs + extended;
    return s;
  }
  std::size_t size() const { return record_.body.size(); }

  // Always four digits, so 0x00FD gives "00fd". Record_reader::next uses it too for its messages.
  static std::string hex(std::uint16_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int shift = 12; shift >= 0; shift -= 4) s.push_back(digits[v >> shift & 0xF]);
    return s;
  }

private:
  // The first boundary strictly after `at`, or the body's end. A position on a boundary gets the
  // following one.
  std::size_t next_boundary(std::size_t at) const {
    const auto it = std::upper_bound(record_.boundaries.begin(), record_.boundaries.end(), at);
    return it == record_.boundaries.end() ? record_.body.size() : *it;
  }
  // Held by reference: a Body describes whatever the record holds now, so read_cells makes a new
  // one after each next.
  const Record &record_;
};

// Unpacks a number squeezed into 32 bits. Bit 1 chooses a signed 30-bit integer or the top 30 bits
// of a double, and bit 0 divides by 100. 0x134B has both bits set: 4939 >> 2 is 1234, giving
// 12.34. 0x3FF00000 has neither and gives 1.0.
double rk_value(std::uint32_t rk) {
  double value = 0;
  if (rk & 0x02) {
    // The cast to signed comes before the shift so that negative integers keep their sign.
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    value = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32);
  }
  return rk & 0x01 ? value / 100 : value;
}

}  // namespace

std::string utf8_from_utf16(const std::u16string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high and a low surrogate make one code point, and ++i consumes the second unit: D83D DE00
    // gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner becomes U+FFFD
    // below, so the output stays valid UTF-8.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool Record_reader::next(Record &record) {
  if (at_ + 4 > stream_.size()) return false;
  const std::uint16_t code = get16(stream_, at_), length = get16(stream_, at_ + 2);
  // A zero code with no length, or with one over the limit, counts as the end of the records and
  // not as an error.
  if (code == 0 && (length == 0 || length > limit_)) return false;
  if (at_ + 4 + length > stream_.size())
    throw Format_error("record 0x" + Body::hex(code) + " runs past the end of the stream", at_);
  record.code = code;
  record.offset = at_;
  record.body.assign(stream_.begin() + at_ + 4, stream_.begin() + at_ + 4 + length);
  // The caller passes the same Record again and again, so boundaries of the previous one must go.
  record.boundaries.clear();
  at_ += 4 + length;
  while (at_ + 4 <= stream_.size() && get16(stream_, at_) == continue_code) {
    const std::uint16_t more = get16(stream_, at_ + 2);
    if (at_ + 4 + more > stream_.size()) throw Format_error("a CONTINUE record runs past the end of the stream", at_);
    // Noted before the insert, so it is the offset in the joined body where this CONTINUE's data
    // begins. Boundaries therefore come out in ascending order, which the binary searches in Body
    // rely on.
    record.boundaries.push_back(record.body.size());
    record.body.insert(record.body.end(), stream_.begin() + at_ + 4, stream_.begin() + at_ + 4 + more);
    at_ += 4 + more;
  }
  return true;
}

// Returns 0 for a record that is no BOF, which callers use as the test for one. Code 0x0809 gives
// 8 only with version word 0x0600; otherwise, even with a body too short for the word, it gives 5.
int bof_version(const Record &record) {
  switch (record.code) {
    case 0x0009:
      return 2;
    case 0x0209:
      return 3;
    case 0x0409:
      return 4;
    case 0x0809:
      return record.body.size() >= 2 && get16(record.body, 0) == 0x0600 ? 8 : 5;
    default:
      return 0;
  }
}

std::size_t read_cells(const Bytes &stream, Cell_sink &sink) {
  Record record;
  std::size_t start = 0;
  if (!Record_reader(stream).next(record) || !bof_version(record)) {
    start = 1536;
    if (stream.size() <= start || !Record_reader(stream, start).next(record) || !bof_version(record))
      throw Format_error("This does not appear to be an Excel .XLS file.", 0);
  }
  Record_reader reader(stream, start);
  // Reads the opening BOF again, now past the probing. It is thus neither counted nor reported as
  // a sheet.
  reader.next(record);
  const int version = bof_version(record);
  reader.set_length_limit(version == 8 ? 8224 : 2080);
  std::vector<std::u16string> shared;
  std::uint16_t pending_row = 0, pending_column = 0;
  int sheet = -1;
  std::size_t count = 0;
  // 8-bit texts of BIFF2-7 are taken as Latin-1.
  auto text_at = [&](const Body &body, std::size_t at, std::size_t count_width) {
    const std::size_t n = count_width == 1 ? body.u8(at) : body.u16(at);
    at += count_width;
    return version == 8 ? body.unicode(at, n) : body.narrow(at, n);
  };
  while (reader.next(record)) {
    ++count;
    const Body body(record);
    switch (record.code) {
      case 0x0002:  // BIFF2 INTEGER
        if (version == 2) sink.number(body.u16(0), body.u16(2), body.u16(7));
        break;
      case 0x0003:  // BIFF2 NUMBER
        if (version == 2) sink.number(body.u16(0), body.u16(2), body.f64(7));
        break;
      case 0x0203:
        sink.number(body.u16(0), body.u16(2), body.f64(6));
        break;
      case 0x027E:
        sink.number(body.u16(0), body.u16(2), rk_value(body.u32(6)));
        break;
      case 0x00BD: {  // MULRK
        const std::uint16_t row = body.u16(0), first = body.u16(2);
        // With fewer than 6 bytes this need always throws, which keeps the unsigned subtraction
        // below from wrapping round.
        if (body.size() < 6) body.need(0, 6);
        // Row, first column and the closing last column take 6 bytes, and each cell takes 6 more:
        // a 2-byte format index, then the RK value. A body of 18 bytes holds 2 cells, with values
        // at 6 and 12.
        const std::size_t pairs = (body.size() - 6) / 6;
        for (std::size_t i = 0; i < pairs; ++i)
          sink.number(row, static_cast<std::uint16_t>(first + i), rk_value(body.u32(4 + 6 * i + 2)));
        break;
      }
      case 0x0004:  // BIFF2 LABEL
        if (version == 2) sink.text(body.u16(0), body.u16(2), utf8_from_utf16(body.narrow(8, body.u8(7))));
        break;
      case 0x0204:
      case 0x00D6:  // LABEL, RSTRING
        sink.text(body.u16(0), body.u16(2), utf8_from_utf16(text_at(body, 6, 2)));
        break;
      case 0x00FD: {  // LABELSST
        const std::uint32_t index = body.u32(6);
        // The table comes from an earlier SST record; a cell that precedes it finds the table
        // empty and is refused.
        if (index >= shared.size())
          throw Format_error(
              "a shared-string cell names string " + std::to_string(index) + " of " + std::to_string(shared.size()),
              record.offset);
        sink.text(body.u16(0), body.u16(2), utf8_from_utf16(shared[index]));
        break;
      }
      case 0x00FC: {  // SST
        const std::uint32_t unique = body.u32(4);
        shared.clear();
        std::size_t at = 8;
        // Stops at the body's end even if the header promises more strings, so the table may be
        // shorter than `unique`.
        for (std::uint32_t i = 0; i < unique && at < body.size(); ++i) {
          const std::uint16_t n = body.u16(at);
          at += 2;
          shared.push_back(body.unicode(at, n));
        }
        break;
      }
      case 0x0006:
      case 0x0206:
      case 0x0406: {  // FORMULA with its cached result
        const std::size_t result = version == 2 ? 7 : 6;
        const std::uint16_t row = body.u16(0), column = body.u16(2);
        // The 8 result bytes are a double unless the last two are 0xFFFF; then the first byte
        // gives the type. Type 0 is a text that follows in a STRING record, 1 a boolean with its
        // value in the third byte, 3 an empty text. Other types report nothing.
        if (version >= 3 && body.u16(result + 6) == 0xFFFF) {
          const std::uint8_t type = body.u8(result);
          if (type == 0) pending_row = row, pending_column = column;
          if (type == 1) sink.number(row, column, body.u8(result + 2));
          if (type == 3) sink.text(row, column, "");
        } else {
          sink.number(row, column, body.f64(result));
        }
        break;
      }
      case 0x0007:  // BIFF2 STRING
        if (version == 2) sink.text(pending_row, pending_column, utf8_from_utf16(body.narrow(1, body.u8(0))));
        break;
      case 0x0207:
        sink.text(pending_row, pending_column, utf8_from_utf16(text_at(body, 0, 2)));
        pending_row = pending_column = 0;
        break;
      case 0x0022:
        sink.date_1904(body.u16(0) != 0);
        break;
      case 0x0809:
        // Starting from -1, the first 0x0809 after the opening BOF is sheet 0.
        sink.sheet_begins(static_cast<std::uint16_t>(++sheet));
        break;
      case 0x0085: {  // BOUNDSHEET
        if (version == 8) {
          // The name's length is the single byte at 6, with the option byte right after it. The
          // advanced position is not needed afterwards.
          std::size_t at = 7;
          sink.sheet_name(utf8_from_utf16(body.unicode(at, body.u8(6))));
        } else {
          sink.sheet_name(utf8_from_utf16(body.narrow(7, body.u8(6))));
        }
        break;
      }
      default:
        break;
    }
  }
  // Records after the opening BOF, ignored kinds included; a CONTINUE joined to its record is not
  // counted separately.
  return count;
}

Bytes workbook_stream(Bytes file) {
  // The signature must be tested before the bytes are moved into the compound reader.
  if (Compound_file_reader::has_signature(file.data(), file.size())) {
    const Compound_file_reader compound(std::move(file));
    // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
    std::optional<Bytes> stream = compound.read_stream("Workbook");
    if (!stream) stream = compound.read_stream("Book");
    if (!stream)
      throw Format_error("This does not appear to be an Excel .XLS file. (no \"Workbook\" or \"Book\" stream)", 0);
    return std::move(*stream);
  }
  // A plain record stream of any version (BIFF2-4 files, and BIFF5-8 streams
  // written without a compound file).
  Record_reader reader(file);
  Record first;
  // Only the first record is examined: it must be a BOF at offset 0, and the bytes are then handed
  // back unchanged.
  if (file.size() >= 4 && reader.next(first) && bof_version(first)) return file;
  throw Format_error("This does not appear to be an Excel .XLS file.", 0);
}

}  // namespace platform::xls
