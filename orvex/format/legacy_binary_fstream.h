#pragma once
// The older library generation's binary file stream: the current stream with
// the older string codings (characters only, zero-terminated, or counted by
// an 8-, 16- or 32-bit count) and its plain string transfers.

#include "orvex/format/binary_file_fstream.h"

#include <cstdint>
#include <string>

namespace legacy::ORVEX {

// How write_ASCIx codes a string.
enum String_format : std::uint8_t {
  ASCII_string = 0,    // the characters only
  ASCIZ_string = 1,    // the characters and a zero byte
  ASCIC8_string = 2,   // a uint8 count, then the characters
  ASCIC16_string = 3,  // a uint16 count, then the characters
  ASCIC32_string = 4,  // a uint32 count, then the characters
};

// False: the suite's processors are little-endian.
constexpr bool CPU_is_big_endian() { return false; }

class Binary_fstream : public ::ORVEX::Binary_file_fstream {
public:
  // Opened for reading and writing (a missing file is created on first use).
  Binary_fstream(const std::string &file_name, bool big_endian);
  // Opened in the given mode (::ORVEX::Binary_open_mode).
  Binary_fstream(const std::string &file_name, bool big_endian, std::int32_t mode);

  using ::ORVEX::Binary_file_fstream::read_string;
  using ::ORVEX::Binary_file_fstream::write_string;
  // The characters, then one zero byte when asked.
  void write_string(const std::string &text, bool zero_terminated);
  // Bytes up to a zero byte (when zero-terminated; consumed, not kept) or up
  // to max_length bytes (0: no limit).
  std::string &read_string(std::string &text, std::uint32_t max_length, bool zero_terminated);
  // Counted formats write at most the largest count of their width; with a
  // field length L > 0 the count is part of the field, at most the rest of
  // the field holds characters and zero bytes fill it up.
  void write_ASCIx(const std::string &text, String_format format, std::uint32_t field_length);
  // Reads the count of a counted format, then characters until the count,
  // the field (0: no limit) or, for ASCIZ_string, a zero byte ends them.
  std::string &read_ASCIx(std::string &text, String_format format, std::uint32_t field_length);
};

}  // namespace legacy::ORVEX
