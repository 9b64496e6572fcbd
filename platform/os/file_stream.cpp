/*
 * Lets one stream work through a std::filebuf or read an already open file at offsets, by
 * switching the buffer rdbuf() points to; a non-null reader marks the second case. The reader's
 * get area begins at file position start, so next() is start plus the bytes consumed. Reads, seeks
 * and put-backs must keep the two in step.
 */
#include "platform/os/file_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace platform::os {

// The base is built before named exists, so it starts without a buffer; setting one here also
// clears the badbit that a null buffer leaves.
File_stream::File_stream() : std::iostream(nullptr) { rdbuf(&named); }

File_stream::~File_stream() = default;

void File_stream::open(const std::string &name, std::ios::openmode mode) {
  reader.reset();
  rdbuf(&named);
  if (named.open(name, mode))
    clear();
  else
    setstate(std::ios::failbit);
}

void File_stream::read_file(std::shared_ptr<Random_access_file> file) {
  if (named.is_open()) named.close();
  // Asked before the move below empties file.
  const bool open = file && file->is_open();
  reader = std::make_unique<Offset_reader>(std::move(file));
  rdbuf(reader.get());
  // Set last, since rdbuf() clears the stream's state.
  if (!open) setstate(std::ios::failbit);
}

void File_stream::close() {
  if (reader) {
    const bool open = reader->is_open();
    // The stream leaves the reader before it is destroyed; rdbuf() also clears an earlier eofbit
    // or failbit.
    rdbuf(&named);
    reader.reset();
    if (!open) setstate(std::ios::failbit);
    return;
  }
  if (!named.close()) setstate(std::ios::failbit);
}

File_stream::Offset_reader::int_type File_stream::Offset_reader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::uint64_t at = next();
  const std::size_t got = file ? file->read_up_to(at, held.data(), held.size()) : 0;
  start = at;
  setg(held.data(), held.data(), held.data() + got);
  return got > 0 ? traits_type::to_int_type(held[0]) : traits_type::eof();
}

std::streamsize File_stream::Offset_reader::xsgetn(char *to, std::streamsize count) {
  if (count <= 0) return 0;
  // With 4096 bytes held from position 0, a read of 5000 copies those, then asks for 904 from
  // position 4096 and stands at 5000.
  std::streamsize done = std::min<std::streamsize>(count, egptr() - gptr());
  if (done > 0) {
    std::memcpy(to, gptr(), static_cast<std::size_t>(done));
    gbump(static_cast<int>(done));
  }
  if (done == count) return done;
  // The rest straight into the caller's buffer.
  const std::uint64_t at = next();
  const std::size_t got = file ? file->read_up_to(at, to + done, static_cast<std::size_t>(count - done)) : 0;
  stand_at(at + got);
  return done + static_cast<std::streamsize>(got);
}

File_stream::Offset_reader::int_type File_stream::Offset_reader::pbackfail(int_type put_back) {
  const std::uint64_t at = next();
  if (at == 0 || !file) return traits_type::eof();
  // The byte before read again (unget), or the one given in its place, held
  // alone: the bytes after it are read from the file again, so that another
  // character put back is held only until the stream moves back past it.
  char back = 0;
  if (traits_type::eq_int_type(put_back, traits_type::eof())) {
    if (file->read_up_to(at - 1, &back, 1) != 1) return traits_type::eof();
  } else {
    back = traits_type::to_char_type(put_back);
  }
  held[0] = back;
  // At position 20 start becomes 19 with one byte held; after it next() is 20 and underflow()
  // reads on from the file.
  start = at - 1;
  setg(held.data(), held.data(), held.data() + 1);
  return traits_type::to_int_type(back);
}

std::streamsize File_stream::Offset_reader::showmanyc() {
  const std::optional<std::uint64_t> size = file ? file->size_now() : std::nullopt;
  const std::uint64_t at = next();
  if (!size) return -1;
  // Also keeps the unsigned subtraction below from wrapping when the position is past the end.
  if (*size <= at) return 0;
  return static_cast<std::streamsize>(
      std::min<std::uint64_t>(*size - at, static_cast<std::uint64_t>(std::numeric_limits<std::streamsize>::max())));
}

File_stream::Offset_reader::pos_type File_stream::Offset_reader::seekoff(off_type offset, std::ios::seekdir direction,
                                                                         std::ios::openmode which) {
  const pos_type failed(off_type(-1));
  if (!is_open() || !(which & (std::ios::in | std::ios::out))) return failed;
  std::int64_t base = 0;
  if (direction == std::ios::cur) {
    base = static_cast<std::int64_t>(next());
  } else if (direction == std::ios::end) {
    const std::optional<std::uint64_t> size = file->size_now();
    if (!size) return failed;
    base = static_cast<std::int64_t>(*size);
  }
  // Tested before the sum: from position 2 an offset of -3 is refused, while a target past the
  // file's end is accepted.
  if ((offset < 0 && base < -offset) || (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
    return failed;
  const std::int64_t target = base + offset;
  // Asked where it stands: the bytes held stay.
  if (direction == std::ios::cur && offset == 0) return pos_type(off_type(target));
  // Drops the held bytes, a put-back character with them, even when the target lies among them.
  stand_at(static_cast<std::uint64_t>(target));
  return pos_type(off_type(target));
}

File_stream::Offset_reader::pos_type File_stream::Offset_reader::seekpos(pos_type position, std::ios::openmode which) {
  return seekoff(off_type(position), std::ios::beg, which);
}

}  // namespace platform::os
