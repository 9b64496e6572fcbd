/*
 * Reads and checks one record header at a time and words the damage that ends a walk. The walks in
 * the header call read_record_frame or build the same damage through these functions, so a fault
 * reads alike whichever way the bytes came.
 */
#include "orvex/format/record_frames.h"

#include <cstdio>

namespace ORVEX {

namespace {

std::string code_text(std::uint16_t code) {
  // Room for "0x", four digits and the final zero, 7 in all; code 95 gives "0x005F".
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

}  // namespace

Record_frame_damage header_cut_short(std::uint64_t position, std::uint64_t length) {
  return Record_frame_damage{position, std::nullopt,
                             "the record header at byte " + std::to_string(position) + " is cut short (the file has " +
                                 std::to_string(length) + " bytes)"};
}

// Here left counts the bytes after the header: a record at byte 7 of a 13-byte file with a 4-byte
// header has 2 left, so a length of 5 is damage.
Record_frame_damage body_past_end(std::uint64_t position, const Binary_record_header &header, std::uint64_t left) {
  return Record_frame_damage{position, header,
                             "the record at byte " + std::to_string(position) + " (code " + code_text(header.rec_code) +
                                 ") announces " + std::to_string(header.rec_length) + " body bytes, more than the " +
                                 std::to_string(left) + " left in the file"};
}

Record_frame_damage record_unreadable(std::uint64_t position) {
  return Record_frame_damage{position, std::nullopt,
                             "the record at byte " + std::to_string(position) + " cannot be read"};
}

Record_frame_damage changed_while_read() {
  // Position 0 is only a filler, as no one record is at fault; the last value sets changed.
  return Record_frame_damage{0, std::nullopt, "it changed while it was read", true};
}

std::optional<Record_frame_damage> read_record_frame(Binary_file_interface &file, std::uint64_t length,
                                                     bool big_body_sizes, Record_frame &frame) {
  // The test below compares position with length before subtracting, as the unsigned difference
  // would wrap. A position beyond 32 bits cannot be passed to seek and counts as a header cut
  // short.
  const std::uint64_t position = frame.position;
  const std::uint64_t header_size = Binary_record_header::header_size(big_body_sizes);
  // Every record, header and body, must lie in the file: one that does not
  // is damage, and nothing after it can be trusted to be a record.
  if (position > length || length - position < header_size || position > 0xFFFFFFFFu ||
      !file.seek(static_cast<std::uint32_t>(position)) || !frame.header.read_header(file, big_body_sizes))
    return header_cut_short(position, length);
  // Cannot wrap: the test above made sure that a whole header fits.
  const std::uint64_t left = length - position - header_size;
  // A length equal to left passes: that record ends exactly with the file.
  if (frame.header.rec_length > left) return body_past_end(position, frame.header, left);
  return std::nullopt;
}

}  // namespace ORVEX
