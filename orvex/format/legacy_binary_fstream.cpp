/*
 * Translates the older string formats and the zero-terminated flag into the current stream's
 * string modes. Each string call here ends in a base overload that takes text, mode and length, in
 * that order, so this layer codes no bytes itself.
 */
#include "orvex/format/legacy_binary_fstream.h"

namespace legacy::ORVEX {

namespace {

// The current stream's string mode for a format: the same codings.
std::uint8_t string_mode_of(String_format format) {
  switch (format) {
    case ASCIZ_string:
      return ::ORVEX::string_zero_terminated;
    case ASCIC8_string:
      return ::ORVEX::string_prefix_8;
    case ASCIC16_string:
      return ::ORVEX::string_prefix_16;
    case ASCIC32_string:
      return ::ORVEX::string_prefix_32;
    // ASCII_string lands here, as does a value outside the enum: neither count nor terminator.
    default:
      return ::ORVEX::string_no_prefix;
  }
}

}  // namespace

Binary_fstream::Binary_fstream(const std::string &file_name, bool big_endian)
    : Binary_fstream(file_name, big_endian, ::ORVEX::binary_mode_read_write) {}

// The binary flag is added to whatever mode the caller gives, so no caller can open the stream
// without it.
Binary_fstream::Binary_fstream(const std::string &file_name, bool big_endian, std::int32_t mode)
    : ::ORVEX::Binary_file_fstream(file_name, big_endian, mode | ::ORVEX::binary_mode_binary) {}

void Binary_fstream::write_string(const std::string &text, bool zero_terminated) {
  write_string(text, zero_terminated ? ::ORVEX::string_zero_terminated : ::ORVEX::string_no_prefix, 0);
}

std::string &Binary_fstream::read_string(std::string &text, std::uint32_t max_length, bool zero_terminated) {
  // Emptied first, so that nothing of an earlier read remains in a text the caller uses again.
  text.clear();
  return read_string(text, zero_terminated ? ::ORVEX::string_zero_terminated : ::ORVEX::string_no_prefix, max_length);
}

void Binary_fstream::write_ASCIx(const std::string &text, String_format format, std::uint32_t field_length) {
  write_string(text, string_mode_of(format), field_length);
}

std::string &Binary_fstream::read_ASCIx(std::string &text, String_format format, std::uint32_t field_length) {
  text.clear();
  return read_string(text, string_mode_of(format), field_length);
}

}  // namespace legacy::ORVEX
