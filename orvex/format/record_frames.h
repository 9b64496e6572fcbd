#pragma once
// The framing of a file of records laid back to back from its first byte:
// each record's place and header, and the damage that ends the walk. Every
// reader of such a file walks its records through this one walk, so that a
// record cut short is damage to all of them alike, with one text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "orvex/format/binary_file_interface.h"
#include "orvex/format/binary_record.h"

namespace ORVEX {

// Where a record lies and what its header says.
struct Record_frame {
  std::uint64_t position = 0;   // of its header
  Binary_record_header header;  // its code and body length as stored
  std::size_t number = 0;       // from 1
  // Header and body bytes.
  std::uint64_t size(bool big_body_sizes) const {
    return Binary_record_header::header_size(big_body_sizes) + std::uint64_t(header.rec_length);
  }
};

// Why a walk ended before the file did: the record at position whose header
// is cut short (no header) or whose body does not fit in the file.
struct Record_frame_damage {
  std::uint64_t position = 0;
  std::optional<Binary_record_header> header;
  std::string text;  // "the record header at byte 8 is cut short (the file has 11 bytes)" …
};

// Reads the header at the frame's position of a file of `length` bytes
// (seeking there); the damage when the header is cut short or the record's
// body does not lie in the file.
std::optional<Record_frame_damage> read_record_frame(Binary_file_interface &file, std::uint64_t length,
                                                     bool big_body_sizes, Record_frame &frame);

// The damage of a record whose header at `position` of a file of `length`
// bytes is cut short, and of one whose body runs past the file's end.
Record_frame_damage header_cut_short(std::uint64_t position, std::uint64_t length);
Record_frame_damage body_past_end(std::uint64_t position, const Binary_record_header &header, std::uint64_t left);

// Visits each record of the file in file order, from byte 0 to `length`:
// visit(frame) is called with the file just after the record's header (it
// may read on into the record, whose header and body lie in the file); it
// answers false to stop the walk. The damage of the first record that does
// not lie whole in the file, which ends the walk; none when the records end
// with the file or visit stopped the walk.
template <typename Visit>
std::optional<Record_frame_damage> walk_record_frames(Binary_file_interface &file, std::uint64_t length,
                                                      bool big_body_sizes, Visit &&visit) {
  Record_frame frame;
  while (frame.position < length) {
    ++frame.number;
    if (std::optional<Record_frame_damage> damage = read_record_frame(file, length, big_body_sizes, frame))
      return damage;
    if (!visit(static_cast<const Record_frame &>(frame))) return std::nullopt;
    frame.position += frame.size(big_body_sizes);
  }
  return std::nullopt;
}

// The same walk over the file's bytes held in memory (all `length` of them,
// stored in this machine's byte order): visit(frame, body) is given the
// record's body bytes, which lie whole in `bytes`. The same damage as the
// walk through the file.
template <typename Visit>
std::optional<Record_frame_damage> walk_record_frames_in(const char *bytes, std::uint64_t length, bool big_body_sizes,
                                                         Visit &&visit) {
  const std::uint64_t header_size = Binary_record_header::header_size(big_body_sizes);
  Record_frame frame;
  while (frame.position < length) {
    ++frame.number;
    const std::uint64_t position = frame.position;
    if (length - position < header_size || position > 0xFFFFFFFFu) return header_cut_short(position, length);
    const char *header = bytes + position;
    std::memcpy(&frame.header.rec_code, header, sizeof frame.header.rec_code);
    if (big_body_sizes) {
      std::memcpy(&frame.header.rec_length, header + 2, sizeof frame.header.rec_length);
    } else {
      std::uint16_t short_length = 0;
      std::memcpy(&short_length, header + 2, sizeof short_length);
      frame.header.rec_length = short_length;
    }
    const std::uint64_t left = length - position - header_size;
    if (frame.header.rec_length > left) return body_past_end(position, frame.header, left);
    if (!visit(static_cast<const Record_frame &>(frame), header + header_size)) return std::nullopt;
    frame.position += header_size + frame.header.rec_length;
  }
  return std::nullopt;
}

// The walk in the file's mapped bytes where they are given (not null), else
// through the file; visit takes each frame and its body's bytes, null when
// walked through the file.
template <typename Visit>
std::optional<Record_frame_damage> walk_record_frames_mapped_or_read(const char *mapped, Binary_file_interface &file,
                                                                     std::uint64_t length, bool big_body_sizes,
                                                                     Visit &&visit) {
  if (mapped) return walk_record_frames_in(mapped, length, big_body_sizes, visit);
  return walk_record_frames(file, length, big_body_sizes,
                            [&](const Record_frame &frame) { return visit(frame, nullptr); });
}

}  // namespace ORVEX
