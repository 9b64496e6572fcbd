/*
 * Moves records between memory and a file: a 16-bit code, a 16- or 32-bit body length, then a body
 * that the derived class reads and writes. Both read and read_after_header leave the body to
 * read_body_in_place, which needs the position where the header starts. Whether a body was loaded
 * shows in flags.body_read, not in the code they return.
 */
#include "orvex/format/binary_record.h"

#include <cstring>
#include <ostream>

namespace ORVEX {

// On failure the length is 0, while the code is already the new one if only the length was cut
// off.
bool Binary_record_header::read_header(Binary_file_interface &file, bool big_body_sizes) {
  rec_length = 0;
  if (file.at_eof()) return false;
  // Code and length read ahead: read as below, without a file access.
  if (const char *bytes = file.take_bytes_ahead(header_size(big_body_sizes))) {
    std::memcpy(&rec_code, bytes, sizeof rec_code);
    if (big_body_sizes) {
      std::memcpy(&rec_length, bytes + 2, sizeof rec_length);
    } else {
      // Two bytes copied straight into the 32-bit rec_length would fill only half of it, and which
      // half depends on the host's byte order.
      std::uint16_t length = 0;
      std::memcpy(&length, bytes + 2, sizeof length);
      rec_length = length;
    }
    return true;
  }
  const std::uint16_t code = file.read_uint16();
  if (file.at_eof()) return false;
  rec_code = code;
  const std::uint32_t length = big_body_sizes ? file.read_uint32() : file.read_uint16();
  if (file.at_eof()) return false;
  rec_length = length;
  return true;
}

void Binary_record_header::write_header(Binary_file_interface &file, bool big_body_sizes, std::uint16_t code) const {
  file.write_uint16(code);
  if (big_body_sizes)
    file.write_uint32(rec_length);
  else
    file.write_uint16(static_cast<std::uint16_t>(rec_length));
}

void Binary_record::dump(std::ostream &stream) {
  const std::uint16_t code = get_code();
  stream << std::hex << code << std::dec << "h ";
  // Highest bit first: code 10 prints as "ah 0000000000001010b".
  for (int bit = 15; bit >= 0; --bit) stream << ((code >> bit) & 1);
  stream << "b | code" << '\n';
  stream << get_body_size() << " | length" << '\n';
}

void Binary_record::dump(std::ostream &stream, std::uint16_t indent) {
  const std::string blanks(indent, ' ');
  stream << blanks << "record: " << '\n'
         << blanks << " code: 0x" << std::hex << get_code() << std::dec << '\n'
         << blanks << " length: " << get_body_size() << '\n';
}

int Binary_record::compare(Binary_record &other) {
  // The code outranks the size: code 2 with 100 bytes sorts before code 3 with 1 byte. A result of
  // 0 does not mean equal contents.
  if (get_code() != other.get_code()) return get_code() < other.get_code() ? -1 : 1;
  const std::uint32_t mine = get_body_size(), theirs = other.get_body_size();
  return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
}

void Binary_record::write(Binary_file_interface &file, bool big_body_sizes) {
  identify_IO();
  // The header precedes the body in the file, so the size must be known before either is written.
  rec_length = compute_record_body_size();
  write_header(file, big_body_sizes, get_code_for_writing());
  write_body(file);
  flags.modified = false;
}

std::uint16_t Binary_record::read(Binary_file_interface &file, bool big_body_sizes) {
  const std::uint32_t start = file.tell();
  // Cleared first, so that a failure at any later step leaves the record not loaded.
  flags.body_read = false;
  if (read_header(file, big_body_sizes)) read_body_in_place(file, big_body_sizes, start);
  flags.modified = false;
  return rec_code;
}

std::uint16_t Binary_record::read_after_header(Binary_file_interface &file, bool big_body_sizes) {
  const std::uint32_t after = file.tell();
  flags.body_read = false;
  // A position smaller than the header would wrap the subtraction below: 3 - 4 becomes 0xFFFFFFFF.
  if (after != 0xFFFFFFFFu && after >= header_size(big_body_sizes))
    read_body_in_place(file, big_body_sizes, after - header_size(big_body_sizes));
  flags.modified = false;
  return rec_code;
}

void Binary_record::read_body_in_place(Binary_file_interface &file, bool big_body_sizes, std::uint32_t start) {
  // Summed in 64 bits: start 0xFFFFFF00 with a 6-byte header and length 0x200 would wrap to 0x106
  // in 32 bits and pass the length check.
  const std::uint64_t end = std::uint64_t(start) + header_size(big_body_sizes) + rec_length;
  // The whole body must lie in the file before any of it is read.
  if (start == 0xFFFFFFFFu || end > file.get_file_length()) return;
  file.set_read_limit(static_cast<std::uint32_t>(end));
  const bool read_ok = read_body(file);
  // Asked while the limit is still set; read_body returning true is not enough if it ran past the
  // stated length.
  const bool intact = !file.overran() && !file.at_eof();
  file.clear_read_limit();
  flags.body_read = read_ok && intact;
}

std::uint16_t Binary_record_without_body::read(Binary_file_interface &file, bool big_body_sizes) {
  // Leaves the file right after the header, with the body unread.
  read_header(file, big_body_sizes);
  return rec_code;
}

}  // namespace ORVEX
