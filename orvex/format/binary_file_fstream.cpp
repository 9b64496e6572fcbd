#include "orvex/format/binary_file_fstream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/os/file_system.h"
#include "platform/os/random_access_file.h"

namespace ORVEX {

namespace {

// Copies bytes; a record's fields (1, 2, 4 or 8 bytes) without a library call.
void copy_bytes(void *to, const char *from, std::size_t count) {
  switch (count) {
    case 0:
      break;
    case 1:
      std::memcpy(to, from, 1);
      break;
    case 2:
      std::memcpy(to, from, 2);
      break;
    case 4:
      std::memcpy(to, from, 4);
      break;
    case 8:
      std::memcpy(to, from, 8);
      break;
    default:
      std::memcpy(to, from, count);
  }
}
}  // namespace

Binary_file_fstream::Binary_file_fstream(const std::string &file_name_, bool big_endian, std::int32_t mode_)
    : Binary_file_abstract(file_name_, big_endian, mode_) {}

Binary_file_fstream::~Binary_file_fstream() {
  if (stream && stream->is_open()) {
    flush_pending();
    stream->close();
  }
}

bool Binary_file_fstream::read_file_open_at(int descriptor) {
  if (stream || handed || (mode & binary_mode_write) || !(mode & binary_mode_read)) return false;
  auto file = std::make_shared<platform::os::Random_access_file>();
  if (!file->open_duplicate(descriptor)) return false;
  handed = std::move(file);
  return true;
}

platform::os::File_stream &Binary_file_fstream::open_new_stream() {
  stream = std::make_unique<platform::os::File_stream>();
  const bool reading = (mode & binary_mode_read) != 0;
  const bool writing = (mode & binary_mode_write) != 0;
  std::ios::openmode open_mode = std::ios::binary;
  if (reading && writing) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file_name, error);
    // A missing file is created; it stays readable through the same stream.
    open_mode |= std::ios::in | std::ios::out;
    if (!exists) open_mode |= std::ios::trunc;
  } else if (writing) {
    open_mode |= std::ios::out | std::ios::trunc;
  } else {
    open_mode |= std::ios::in;
  }
  // An existing file is read only when it is a regular file: a folder, FIFO
  // or device is never waited on nor read for ever. The size the check saw
  // is the file's length. The descriptor that checked it is kept for mapping
  // the file later (bytes_at), when it is larger than one read ahead.
  end_mapping();
  bool length_known = false;
  if (reading && !writing) {
    // Only read: the file handed, else the file at the name, read through
    // its descriptor (and mapped, when larger than a read ahead).
    std::shared_ptr<platform::os::Random_access_file> file =
        handed ? std::move(handed) : std::make_shared<platform::os::Random_access_file>();
    if (file->is_open() || file->open(file_name)) {
      known_length = file->size_when_opened();
      length_known = true;
      if (known_length > read_ahead_bytes) opened = file;
      stream->read_file(std::move(file));
    } else {
      stream->setstate(std::ios::failbit);
    }
  } else if (reading && (open_mode & std::ios::trunc) == 0) {
    auto file = std::make_unique<platform::os::Random_access_file>();
    if (!file->open_with_stream(file_name, *stream, open_mode)) {
      stream->setstate(std::ios::failbit);
    } else {
      known_length = file->size_when_opened();
      length_known = true;
      if (known_length > read_ahead_bytes) opened = std::move(file);
    }
  } else {
    stream->open(file_name, open_mode);
  }
  // A file that cannot be made (its folder missing, no permission) takes no
  // write: closing it reports the failure.
  if (writing && !stream->is_open()) write_failed = true;
  position = 0;
  // The length is kept from here on: every write goes through this object.
  if (length_known && stream->good()) {
    // A stream just opened stands at the start.
    stream_at = 0;
  } else if (stream->good()) {
    stream->seekg(0, std::ios::end);
    const auto end = stream->tellg();
    known_length = end < 0 ? 0 : static_cast<std::uint64_t>(end);
    stream->seekg(0);
    stream_at = 0;
  }
  return *stream;
}

std::iostream &Binary_file_fstream::provide_stream() {
  open_stream();
  // The caller may write through the stream: the mapping is read no more.
  end_mapping();
  flush_pending();
  stream_at = unknown_position;
  drop_cache();
  return *stream;
}

void Binary_file_fstream::prepare(bool for_write, std::uint64_t at) {
  open_stream();
  // A stream switching between reading and writing must be repositioned
  // (the file buffer has one position for both).
  if (stream->good() && (for_write != last_was_write || stream_at != at)) {
    stream->seekg(static_cast<std::streamoff>(at));
    stream_at = stream->fail() ? unknown_position : at;
  }
  last_was_write = for_write;
}

void Binary_file_fstream::flush_pending(bool whole) {
  if (pending.empty()) return;
  // A batch that filled is handed on up to the last page boundary of the
  // file within it, the rest kept at the start of the next batch: writes
  // that each end within a page cost the kernel that page twice.
  std::size_t count = pending.size();
  if (!whole) {
    const std::uint64_t cut = (pending_start + count) / file_page_bytes * file_page_bytes;
    if (cut > pending_start) count = static_cast<std::size_t>(cut - pending_start);
  }
  prepare(true, pending_start);
  if (stream->good()) stream->write(pending.data(), static_cast<std::streamsize>(count));
  if (!stream->good()) {
    write_failed = true;
    stream_at = unknown_position;
    drop_cache();
    pending.clear();
    return;
  }
  stream_at = pending_start + count;
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
  pending_start += count;
}

void Binary_file_fstream::put_bytes(const void *buffer, std::size_t count) {
  open_stream();
  if (!pending.empty() && position != pending_start + pending.size()) flush_pending();
  const char *bytes = static_cast<const char *>(buffer);
  if (!(mode & binary_mode_write) || !stream->is_open()) {
    // A stream that cannot take the bytes fails now, as the write is made.
    prepare(true, position);
    if (!stream->good() || count == 0) return;
    stream->write(bytes, static_cast<std::streamsize>(count));
    if (!stream->good()) {
      write_failed = true;
      stream_at = unknown_position;
      return;
    }
    note_written(bytes, count);
    stream_at = position;
    return;
  }
  if (!stream->good() || count == 0) return;
  if (pending.empty()) {
    pending_start = position;
    pending.reserve(pending_batch_size);
  }
  pending.insert(pending.end(), bytes, bytes + count);
  note_written(bytes, count);
  if (pending.size() >= pending_batch_size) flush_pending(false);
}

char *Binary_file_fstream::take_room_to_write(std::size_t count) {
  if (endian_swapping || count == 0 || !(mode & binary_mode_write)) return nullptr;
  open_stream();
  if (!stream->is_open() || !stream->good()) return nullptr;
  const std::uint64_t end = position + count;
  // Bytes read ahead would have to take the new values (note_written).
  if (!(end <= cache_start || position >= cache_start + cache_size)) return nullptr;
  // As put_bytes: after the bytes waiting when they lead here, else a batch
  // of its own; a batch that would overflow is handed on first.
  if (!pending.empty() && position != pending_start + pending.size()) flush_pending();
  if (pending.size() + count > pending_batch_size) flush_pending(false);
  if (!stream->good()) return nullptr;
  end_mapping();
  if (pending.empty()) {
    pending_start = position;
    pending.reserve(std::max(count, pending_batch_size));
  }
  const std::size_t at = pending.size();
  pending.resize(at + count);
  position = end;
  if (position > known_length) known_length = position;
  return pending.data() + at;
}

void Binary_file_fstream::note_written(const char *bytes, std::size_t count) {
  // The mapping would show the bytes only once they reach the file.
  end_mapping();
  // Bytes read ahead that were just overwritten take the new values.
  const std::uint64_t cache_end = cache_start + cache_size, end = position + count;
  if (position < cache_end && end > cache_start) {
    const std::uint64_t from = std::max(position, cache_start), to = std::min(end, cache_end);
    std::memcpy(cache_buffer.data() + (from - cache_start), bytes + (from - position),
                static_cast<std::size_t>(to - from));
  }
  position = end;
  if (position > known_length) known_length = position;
}

bool Binary_file_fstream::fill_cache(std::size_t count) {
  if (!stream->is_open() || position >= known_length || count > known_length - position) return false;
  // A read from the start, or one that goes on from the bytes read ahead
  // last (a walk), reads a whole read ahead; one that lands away from them
  // (a record looked up) about a record.
  const bool goes_on = position == 0 || (cache && position >= cache_start && position <= cache_start + cache_size);
  const std::uint64_t ahead =
      whole_read_ahead ? known_length - position : std::max(count, goes_on ? read_ahead_bytes : jump_read_ahead_bytes);
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(ahead, known_length - position));
  flush_pending();
  // The bytes from the position on that were read ahead last, the stream
  // standing right after them (a walk reading on past a window's end), are
  // kept: the rest is read from there, without a seek or a byte read twice.
  const std::uint64_t cache_end = cache_start + cache_size;
  const std::size_t kept = cache && !last_was_write && stream_at == cache_end && position >= cache_start &&
                                   position < cache_end && cache_end - position < wanted
                               ? static_cast<std::size_t>(cache_end - position)
                               : 0;
  prepare(false, position + kept);
  if (!stream->good()) return false;
  if (kept) std::memmove(cache_buffer.data(), cache_buffer.data() + (position - cache_start), kept);
  drop_cache();
  // Room for a whole read ahead at once: a read about a record, then the walk
  // on from it, fills the same buffer.
  if (cache_buffer.capacity() < read_ahead_bytes) cache_buffer.reserve(read_ahead_bytes);
  cache_buffer.resize(wanted);
  stream->read(cache_buffer.data() + kept, static_cast<std::streamsize>(wanted - kept));
  const auto got = kept + static_cast<std::size_t>(stream->gcount());
  cache_buffer.resize(got);
  cache = cache_buffer.data();
  cache_size = got;
  cache_start = position;
  stream_at = position + got;
  if (got < wanted) {
    // The file is shorter than known: a plain read decides what is left.
    // Every write went to the file first, so another program cut it (unless
    // a write failed, and the file never held what was known).
    stream->clear();
    stream_at = unknown_position;
    if (!write_failed) cut_found = true;
  }
  return got >= count;
}

const char *Binary_file_fstream::read_bytes_at(std::uint64_t at, std::size_t count) {
  open_stream();
  if ((limited && at + count > limit) || !stream->good()) return nullptr;
  if (opened) {
    if (const char *bytes = mapped_bytes_at(at, count)) {
      position = at + count;
      return bytes;
    }
    // A file found cut under its mapping is not read on.
    if (found_cut()) return nullptr;
  }
  position = at;
  if (!in_cache(at, count) && !fill_cache(count)) return nullptr;
  position = at + count;
  return cache + (at - cache_start);
}

const char *Binary_file_fstream::mapped_bytes_at(std::uint64_t at, std::size_t count) {
  if (!mapped) {
    // Mapped once, while nothing was written, unless the whole file is to be
    // read at once; the mapping (of the file as it is now) must show it as
    // long as it is known.
    const unsigned char *bytes = whole_read_ahead || !pending.empty() ? nullptr : opened->mapped_bytes();
    if (!bytes || opened->mapped_size() != known_length) {
      end_mapping();
      return nullptr;
    }
    mapped = reinterpret_cast<const char *>(bytes);
    mapped_length = known_length;
  }
  if (at > mapped_length || count > mapped_length - at) return nullptr;
  // The last byte asked for, read now, is there only if all of them are (a
  // cut takes the file's end): a page the file no longer holds reads as zeros
  // and marks the mapping cut.
  if (count > 0) static_cast<void>(*static_cast<const volatile char *>(mapped + at + count - 1));
  if (opened->mapping_was_cut()) return nullptr;
  return mapped + at;
}

void Binary_file_fstream::end_mapping() {
  if (opened && mapped && !opened->holds_mapped_bytes()) cut_found = true;
  // The stream of a file only read goes on reading the file: only its mapping goes.
  if (opened) opened->unmap();
  mapped = nullptr;
  mapped_length = 0;
  opened.reset();
}

bool Binary_file_fstream::get_bytes(void *buffer, std::size_t count) {
  if (limited && position + count > limit) {
    overrun = true;
    std::memset(buffer, 0, count);
    return false;
  }
  open_stream();
  if (stream->good() && (in_cache(position, count) || fill_cache(count))) {
    copy_bytes(buffer, cache + (position - cache_start), count);
    position += count;
    return true;
  }
  flush_pending();
  prepare(false, position);
  if (!stream->good()) {
    std::memset(buffer, 0, count);
    return false;
  }
  stream->read(static_cast<char *>(buffer), static_cast<std::streamsize>(count));
  const auto got = static_cast<std::size_t>(stream->gcount());
  position += got;
  stream_at = position;
  if (got < count) {
    std::memset(static_cast<char *>(buffer) + got, 0, count - got);
    return false;
  }
  return true;
}

std::iostream &Binary_file_fstream::write_raw(const void *buffer, std::size_t count) {
  put_bytes(buffer, count);
  // The stream answered shows the outcome of this write.
  flush_pending();
  return *stream;
}

std::iostream &Binary_file_fstream::read_raw(void *buffer, std::size_t count) {
  get_bytes(buffer, count);
  return *stream;
}

bool Binary_file_fstream::seek(std::uint32_t new_position, int direction) {
  open_stream();
  if (stream->rdstate() != std::ios::goodbit) stream->clear();
  std::int64_t target = new_position;
  if (direction == 1)
    target = static_cast<std::int64_t>(position) + static_cast<std::int32_t>(new_position);
  else if (direction == 2)
    target = static_cast<std::int64_t>(known_length) + static_cast<std::int32_t>(new_position);
  if (target < 0 || !stream->is_open()) {
    stream->setstate(std::ios::failbit);
    return false;
  }
  // The stream itself moves when the next transfer needs it there.
  position = static_cast<std::uint64_t>(target);
  return true;
}

bool Binary_file_fstream::goto_EOF() {
  open_stream();
  stream->clear();
  if (!stream->is_open()) stream->setstate(std::ios::failbit);
  position = known_length;
  return true;
}

std::uint32_t Binary_file_fstream::get_file_length() { return static_cast<std::uint32_t>(get_file_length_64()); }

std::uint64_t Binary_file_fstream::get_file_length_64() {
  open_stream();
  if (!stream->good()) return 0;
  return known_length;
}

std::uint32_t Binary_file_fstream::tell() const {
  if (!stream) return 0xFFFFFFFFu;
  if (stream->fail()) return 0;
  return static_cast<std::uint32_t>(position);
}

bool Binary_file_fstream::at_eof() { return open_stream().eof(); }

bool Binary_file_fstream::flush_to_file() {
  if (!stream) return !write_failed;
  flush_pending();
  if (stream->is_open() && (mode & binary_mode_write)) {
    stream->flush();
    if (stream->bad()) write_failed = true;
  }
  return !write_failed;
}

bool Binary_file_fstream::close() {
  if (stream) {
    flush_to_file();
    if (stream->is_open()) {
      stream->clear();
      stream->close();
      if (stream->fail()) write_failed = true;
    }
  }
  stream_at = unknown_position;
  end_mapping();
  drop_cache();
  return !write_failed;
}

bool Binary_file_fstream::goto_BOF() {
  if (!stream) return false;
  stream->clear();
  if (stream->is_open())
    position = 0;
  else
    stream->setstate(std::ios::failbit);
  return true;
}

bool Binary_file_fstream::good() {
  open_stream();
  flush_pending();
  return stream->good();
}

void Binary_file_fstream::set_read_limit(std::uint32_t end_position) {
  limited = true;
  limit = end_position;
  overrun = false;
}

void Binary_file_fstream::clear_read_limit() {
  limited = false;
  overrun = false;
}

std::uint32_t Binary_file_fstream::bytes_to_limit() const {
  if (!limited) return 0xFFFFFFFFu;
  return position >= limit ? 0 : static_cast<std::uint32_t>(limit - position);
}

}  // namespace ORVEX
