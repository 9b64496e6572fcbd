#pragma once
// Binary file over a standard file stream, opened on first use.

#include "orvex/format/binary_file_abstract.h"
#include "platform/os/file_stream.h"
#include "platform/os/random_access_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ORVEX {

// An allocator whose elements made by resize are left as they are: for
// buffers that are filled right after they grow.
template <typename T>
struct Uninitialized_growth_allocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = Uninitialized_growth_allocator<U>;
  };
  Uninitialized_growth_allocator() = default;
  template <typename U>
  Uninitialized_growth_allocator(const Uninitialized_growth_allocator<U> &) noexcept {}
  template <typename U>
  void construct(U *at) noexcept {
    ::new (static_cast<void *>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U *at, Arguments &&...arguments) {
    ::new (static_cast<void *>(at)) U(std::forward<Arguments>(arguments)...);
  }
};

class Binary_file_fstream : public Binary_file_abstract {
  using Buffer = std::vector<char, Uninitialized_growth_allocator<char>>;
  std::unique_ptr<platform::os::File_stream> stream;
  std::uint64_t position = 0;      // the one position shared by reads and writes
  std::uint64_t known_length = 0;  // the file's length
  bool last_was_write = false;
  bool limited = false;
  std::uint64_t limit = 0;
  bool overrun = false;
  // Where the stream itself stands (seeks are made only when it must move).
  static constexpr std::uint64_t unknown_position = ~std::uint64_t(0);
  std::uint64_t stream_at = unknown_position;
  // Bytes of the file read ahead (in cache_buffer): reads inside them need
  // no stream access.
  Buffer cache_buffer;
  const char *cache = nullptr;
  std::size_t cache_size = 0;
  std::uint64_t cache_start = 0;
  // Bytes written back to back, handed to the stream in one write.
  Buffer pending;
  std::uint64_t pending_start = 0;
  // A write to the file failed (a full disk, say) since the file was opened.
  bool write_failed = false;
  bool whole_read_ahead = false;  // read_ahead_to_end
  // A read got fewer bytes than the file's known length, or met a mapped
  // page the file no longer held (found_cut).
  bool cut_found = false;
  // The file as the stream was opened on it, while it may still be mapped
  // for bytes_at (a file larger than one read ahead, read, not written
  // since): its mapped bytes from the first (mapped_length of them) once
  // mapped, else null. A walk over the records' headers then takes them
  // without the bodies between being read or copied.
  // (Shared, for a file only read, with the stream that reads it.)
  std::shared_ptr<platform::os::Random_access_file> opened;
  const char *mapped = nullptr;
  std::uint64_t mapped_length = 0;
  // The file handed to be read (read_file_open_at), until the first use opens it.
  std::shared_ptr<platform::os::Random_access_file> handed;

public:
  // Bytes read ahead at once: many records of a database file, few reads of
  // a large one.
  static constexpr std::size_t read_ahead_bytes = 128 * 1024;

  // Bytes read ahead at once where a read lands away from the bytes read
  // ahead last (a record looked up): about a record, not many.
  static constexpr std::size_t jump_read_ahead_bytes = 4 * 1024;

  Binary_file_fstream(const std::string &file_name, bool big_endian, std::int32_t mode);
  ~Binary_file_fstream() override;

  // Before the first use of a file opened only for reading: the file open at
  // the descriptor (a duplicate of it; the caller keeps its own) is the one
  // read, instead of the file at the name, with the same checks (a regular
  // file, its length as opened): a reader that locked a file reads the file
  // it locked, without opening it again. False, the file then opened by its
  // name at first use, for a file opened already, one opened for writing, a
  // descriptor of no regular file.
  bool read_file_open_at(int descriptor);

  std::iostream &write_raw(const void *buffer, std::size_t count) override;
  std::iostream &read_raw(void *buffer, std::size_t count) override;
  bool seek(std::uint32_t position, int direction = 0) override;
  bool goto_EOF() override;
  std::uint32_t get_file_length() override;
  // The length in full, also of a file past 4 GiB (which get_file_length
  // cannot tell); 0 when the stream is not good.
  std::uint64_t get_file_length_64();
  std::uint32_t tell() const override;
  bool at_eof() override;
  // Closes the file; false when a write to it failed (nothing is lost silently).
  bool close() override;
  bool goto_BOF() override;
  // The stream, holding every byte written so far; a caller may move it or
  // write through it, so the next transfer repositions it and reads afresh.
  std::iostream &provide_stream() override;

  // Scalars moved straight from the bytes read ahead or into the bytes to be
  // written, when they lie there; otherwise as every transfer.
  std::int8_t write_sint8(std::int8_t value) override { return put_plain(value); }
  std::int16_t write_sint16(std::int16_t value) override { return put_plain(value); }
  std::int32_t write_sint32(std::int32_t value) override { return put_plain(value); }
  std::uint8_t write_uint8(std::uint8_t value) override { return put_plain(value); }
  std::uint16_t write_uint16(std::uint16_t value) override { return put_plain(value); }
  std::uint32_t write_uint32(std::uint32_t value) override { return put_plain(value); }
  double write_float64(double value) override { return put_plain(value); }
  float write_float32(float value) override { return put_plain(value); }
  std::int8_t read_sint8() override { return get_plain<std::int8_t>(); }
  std::int16_t read_sint16() override { return get_plain<std::int16_t>(); }
  std::int32_t read_sint32() override { return get_plain<std::int32_t>(); }
  std::uint8_t read_uint8() override { return get_plain<std::uint8_t>(); }
  std::uint16_t read_uint16() override { return get_plain<std::uint16_t>(); }
  std::uint32_t read_uint32() override { return get_plain<std::uint32_t>(); }
  double read_float64() override { return get_plain<double>(); }
  float read_float32() override { return get_plain<float>(); }

  void set_read_limit(std::uint32_t end_position) override;
  void clear_read_limit() override;
  bool overran() const override { return overrun; }
  std::uint32_t bytes_to_limit() const override;
  const char *take_bytes_ahead(std::size_t count) override {
    if (endian_swapping || !stream || (limited && position + count > limit) || !in_cache(position, count) ||
        !stream->good())
      return nullptr;
    const char *bytes = cache + (position - cache_start);
    position += count;
    return bytes;
  }
  char *take_room_to_write(std::size_t count) override;
  // From the next read on, reads ahead to the end of the file at once: for a
  // reader that reads the whole file, its records' headers and then their
  // bodies, so that each byte is read from the file once: a walk over the
  // records then takes them from the file read whole, and so do the reads
  // after it.
  void read_ahead_to_end() { whole_read_ahead = true; }
  // The count bytes from `at` as they lie in the file (in its own byte
  // order), in memory: take_bytes_ahead after a seek there, the position
  // then standing after them, but read ahead from `at` when they are not in
  // memory yet (one read ahead, more for a longer count, the rest of the
  // file after read_ahead_to_end). For a reader that walks the file's bytes
  // itself. Valid until the next transfer; null when they cannot be read
  // (past the end or the read limit, the file cut short, the stream failed).
  // A file larger than one read ahead, read but not yet written, gives them
  // from its mapping (no read, nothing copied): when another program cuts
  // the file in place under it, the bytes already given may turn to zeros,
  // no signal ending the program, and found_cut tells it. A reader checks
  // found_cut after its walk before it trusts what it took.
  const char *bytes_at(std::uint64_t at, std::size_t count) {
    if (stream && !(limited && at + count > limit) && stream->good()) {
      if (in_cache(at, count)) {
        position = at + count;
        return cache + (at - cache_start);
      }
      // Inline, as mapped_bytes_at gives them once mapped: a walk over the
      // records asks twice a record.
      if (mapped && count > 0 && at < mapped_length && count <= mapped_length - at) {
        static_cast<void>(*static_cast<const volatile char *>(mapped + at + count - 1));
        if (!opened->mapping_was_cut()) {
          position = at + count;
          return mapped + at;
        }
      }
    }
    return read_bytes_at(at, count);
  }
  // For a walk over the file's records that takes their bytes itself
  // (walk_record_frames_of): the file's first `length` bytes as mapped (the
  // last of them read now), when the file is mapped as bytes_at maps it;
  // null otherwise (a file small, written, limited or read ahead whole), the
  // walk then taking them through bytes_at.
  const char *mapped_from_start(std::uint64_t length) {
    open_stream();
    if (limited || !stream->good() || !opened || length == 0 || length > SIZE_MAX) return nullptr;
    return mapped_bytes_at(0, static_cast<std::size_t>(length));
  }
  // The count bytes at `at` within what mapped_from_start gave (whole), as
  // bytes_at gives them from the mapping (the last of them read now); null
  // once the mapping is gone or the file was found cut.
  const char *from_mapping(const char *whole, std::uint64_t at, std::size_t count) const {
    if (!whole || mapped != whole) return nullptr;
    if (count > 0) static_cast<void>(*static_cast<const volatile char *>(mapped + at + count - 1));
    return opened->mapping_was_cut() ? nullptr : mapped + at;
  }
  // Whether a read found fewer bytes in the file than its length as this
  // object knows it (its length when opened and every write since), or the
  // bytes bytes_at gave from the mapping met a page the file no longer held:
  // another program cut the file in place while it was open.
  // A cut within the mapping's last page reads zeros without a fault, so a
  // mapping that no longer lies wholly in the file is a cut too.
  bool found_cut() const { return cut_found || (opened && mapped && !opened->holds_mapped_bytes()); }
  // The stream exists and is not in a failed state (the bytes written so far handed to it).
  bool good();
  // Hands every byte written so far to the file; false when a write to the
  // file has failed since it was opened.
  bool flush_to_file();

protected:
  void put_bytes(const void *buffer, std::size_t count) override;
  bool get_bytes(void *buffer, std::size_t count) override;

private:
  platform::os::File_stream &open_stream() { return stream ? *stream : open_new_stream(); }
  platform::os::File_stream &open_new_stream();
  // Moves the stream to the position for a transfer in the direction.
  void prepare(bool for_write, std::uint64_t at);
  // Hands the bytes written so far to the stream; of a batch that filled
  // (not whole), those up to a page boundary of the file.
  void flush_pending(bool whole = true);
  // Moves past bytes just written, keeping the bytes read ahead current.
  void note_written(const char *bytes, std::size_t count);
  // Reads ahead from the current position; false when the count cannot be served.
  bool fill_cache(std::size_t count);
  // bytes_at when the bytes are not read ahead.
  const char *read_bytes_at(std::uint64_t at, std::size_t count);
  // bytes_at from the file's mapping (made on the first call); null when it
  // is not mapped, does not hold the bytes, or was found cut.
  const char *mapped_bytes_at(std::uint64_t at, std::size_t count);
  // The mapping no longer serves (a write, a stream handed out, a close).
  void end_mapping();
  bool in_cache(std::uint64_t at, std::size_t count) const {
    return at >= cache_start && at - cache_start <= cache_size && count <= cache_size - (at - cache_start);
  }
  // Nothing is read ahead any more.
  void drop_cache() {
    cache = nullptr;
    cache_size = 0;
  }
  // get_scalar when the bytes lie read ahead, within the read limit, in the
  // file's own byte order, and the stream is good (what get_bytes asks).
  template <typename T>
  T get_plain() {
    if (!endian_swapping && stream && !(limited && position + sizeof(T) > limit) && in_cache(position, sizeof(T)) &&
        stream->good()) {
      T value;
      std::memcpy(&value, cache + (position - cache_start), sizeof(T));
      position += sizeof(T);
      return value;
    }
    return get_scalar<T>();
  }
  // put_scalar when the bytes follow those waiting to be written, fill no
  // batch, overwrite no byte read ahead, and the stream is good (what
  // put_bytes then does: a waiting batch was begun by a write it took).
  template <typename T>
  T put_plain(T value) {
    const std::uint64_t end = position + sizeof(T);
    if (!endian_swapping && stream && !pending.empty() && position == pending_start + pending.size() &&
        pending.size() + sizeof(T) < pending_batch_size &&
        (end <= cache_start || position >= cache_start + cache_size) && stream->good()) {
      const std::size_t at = pending.size();
      pending.resize(at + sizeof(T));
      std::memcpy(pending.data() + at, &value, sizeof(T));
      position = end;
      if (position > known_length) known_length = position;
      return value;
    }
    return put_scalar(value);
  }
  // The bytes handed to the stream at once, and the file's pages that a
  // batch handed on ends at.
  static constexpr std::size_t pending_batch_size = 256 * 1024;
  static constexpr std::uint64_t file_page_bytes = 4096;
};

}  // namespace ORVEX
