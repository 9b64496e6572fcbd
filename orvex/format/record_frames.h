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

#include "orvex/format/binary_file_fstream.h"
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
// Or why it ended when the file is not the one it began on: another program
// cut it while it was walked (changed), which is no damage of the file's own.
struct Record_frame_damage {
  std::uint64_t position = 0;
  std::optional<Binary_record_header> header;
  std::string text;  // "the record header at byte 8 is cut short (the file has 11 bytes)" …
  bool changed = false;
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
// The damage of a record at `position` whose bytes the file's reads cannot
// give, and the end of a walk over a file that another program cut while it
// was walked: "it changed while it was read".
Record_frame_damage record_unreadable(std::uint64_t position);
Record_frame_damage changed_while_read();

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

// The same walk over the file's bytes taken where they are held:
// take(position, count) gives the count bytes from position in memory (valid
// until it is asked again), or null when they cannot be read, which ends the
// walk with record_unreadable. The bytes are stored in this machine's byte
// order; visit(frame, body) is given the record's body bytes, all of them.
// The same damage as the walk through the file.
template <typename Take, typename Visit>
std::optional<Record_frame_damage> walk_record_frames_taken(Take &&take, std::uint64_t length, bool big_body_sizes,
                                                            Visit &&visit) {
  const std::uint64_t header_size = Binary_record_header::header_size(big_body_sizes);
  Record_frame frame;
  while (frame.position < length) {
    ++frame.number;
    const std::uint64_t position = frame.position;
    if (length - position < header_size || position > 0xFFFFFFFFu) return header_cut_short(position, length);
    const char *header = take(position, static_cast<std::size_t>(header_size));
    if (!header) return record_unreadable(position);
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
    const std::uint64_t size = header_size + frame.header.rec_length;
    const char *record = size <= SIZE_MAX ? take(position, static_cast<std::size_t>(size)) : nullptr;
    if (!record) return record_unreadable(position);
    if (!visit(static_cast<const Record_frame &>(frame), record + header_size)) return std::nullopt;
    frame.position += size;
  }
  return std::nullopt;
}

// The same walk over the file's bytes held in memory, all `length` of them.
template <typename Visit>
std::optional<Record_frame_damage> walk_record_frames_in(const char *bytes, std::uint64_t length, bool big_body_sizes,
                                                         Visit &&visit) {
  return walk_record_frames_taken([bytes](std::uint64_t position, std::size_t) { return bytes + position; }, length,
                                  big_body_sizes, visit);
}

// The walk of a file's records as every reader of a whole file walks them:
// in its bytes mapped, or read a window at a time (all at once after
// read_ahead_to_end), each record's header and body taken from memory, or
// through the file's reads when its byte order is not this machine's; visit
// takes each frame and its body's bytes, null when walked through the file.
// Another program may cut the file in place at any time (`cp` over it): where
// its bytes come from the file's mapping, the pages past the cut read as
// zeros and the file says it was cut (never a signal that ends the program).
// A file found cut while it was walked (a read got fewer bytes than the file
// had, or its mapping no longer lies in the file) ends the walk with
// changed_while_read, whatever the walk met after the cut; one cut after the
// walk had read all its bytes is walked whole where they were read, not
// mapped.
template <typename Visit>
std::optional<Record_frame_damage> walk_record_frames_of(Binary_file_fstream &file, std::uint64_t length,
                                                         bool big_body_sizes, Visit &&visit) {
  std::optional<Record_frame_damage> damage;
  if (file.is_endian_swapping())
    damage = walk_record_frames(file, length, big_body_sizes,
                                [&](const Record_frame &frame) { return visit(frame, nullptr); });
  else if (const char *mapped = file.mapped_from_start(length))
    // Each record taken from the mapping as bytes_at would give it, without
    // its checks of the stream and the bytes read ahead, which a file only
    // mapped and walked does not need for every record; through bytes_at
    // once the mapping cannot give it (gone, or the file found cut).
    damage = walk_record_frames_taken(
        [&file, mapped](std::uint64_t position, std::size_t count) {
          const char *bytes = file.from_mapping(mapped, position, count);
          return bytes ? bytes : file.bytes_at(position, count);
        },
        length, big_body_sizes, visit);
  else
    damage = walk_record_frames_taken(
        [&file](std::uint64_t position, std::size_t count) { return file.bytes_at(position, count); }, length,
        big_body_sizes, visit);
  if (file.found_cut()) return changed_while_read();
  return damage;
}

}  // namespace ORVEX
