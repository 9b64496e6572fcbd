#include "orvex/format/binary_file_fstream.h"

#include <cstring>
#include <filesystem>

namespace ORVEX {

Binary_file_fstream::Binary_file_fstream(const std::string &file_name_, bool big_endian, std::int32_t mode_)
: Binary_file_abstract(file_name_, big_endian, mode_)
{}

Binary_file_fstream::~Binary_file_fstream()
{
   if (stream && stream->is_open()) stream->close();
}

std::iostream &Binary_file_fstream::provide_stream()
{
   if (stream) return *stream;
   stream = std::make_unique<std::fstream>();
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
   stream->open(file_name, open_mode);
   position = 0;
   // The length is kept from here on: every write goes through this object.
   if (stream->good()) {
      stream->seekg(0, std::ios::end);
      const auto end = stream->tellg();
      known_length = end < 0 ? 0 : static_cast<std::uint64_t>(end);
      stream->seekg(0);
   }
   return *stream;
}

void Binary_file_fstream::prepare(bool for_write)
{
   provide_stream();
   if (for_write != last_was_write && stream->good()) {
      // A stream switching between reading and writing must be repositioned
      // (the file buffer has one position for both).
      stream->seekg(static_cast<std::streamoff>(position));
   }
   last_was_write = for_write;
}

void Binary_file_fstream::put_bytes(const void *buffer, std::size_t count)
{
   prepare(true);
   if (!stream->good() || count == 0) return;
   stream->write(static_cast<const char *>(buffer), static_cast<std::streamsize>(count));
   if (stream->good()) {
      position += count;
      if (position > known_length) known_length = position;
   }
}

bool Binary_file_fstream::get_bytes(void *buffer, std::size_t count)
{
   if (limited && position + count > limit) {
      overrun = true;
      std::memset(buffer, 0, count);
      return false;
   }
   prepare(false);
   if (!stream->good()) {
      std::memset(buffer, 0, count);
      return false;
   }
   stream->read(static_cast<char *>(buffer), static_cast<std::streamsize>(count));
   const auto got = static_cast<std::size_t>(stream->gcount());
   position += got;
   if (got < count) {
      std::memset(static_cast<char *>(buffer) + got, 0, count - got);
      return false;
   }
   return true;
}

std::iostream &Binary_file_fstream::write_raw(const void *buffer, std::size_t count)
{
   put_bytes(buffer, count);
   return *stream;
}

std::iostream &Binary_file_fstream::read_raw(void *buffer, std::size_t count)
{
   get_bytes(buffer, count);
   return *stream;
}

bool Binary_file_fstream::seek(std::uint32_t new_position, int direction)
{
   provide_stream();
   stream->clear();
   std::int64_t target = new_position;
   if (direction == 1) target = static_cast<std::int64_t>(position) + static_cast<std::int32_t>(new_position);
   else if (direction == 2) target = static_cast<std::int64_t>(known_length) + static_cast<std::int32_t>(new_position);
   if (target < 0) {
      stream->setstate(std::ios::failbit);
      return false;
   }
   stream->seekg(static_cast<std::streamoff>(target));
   if (stream->fail()) return false;
   position = static_cast<std::uint64_t>(target);
   return true;
}

bool Binary_file_fstream::goto_EOF()
{
   provide_stream();
   stream->clear();
   if (stream->good()) {
      stream->seekg(static_cast<std::streamoff>(known_length));
      position = known_length;
   }
   return true;
}

std::uint32_t Binary_file_fstream::get_file_length()
{
   provide_stream();
   if (!stream->good()) return 0;
   return static_cast<std::uint32_t>(known_length);
}

std::uint32_t Binary_file_fstream::tell() const
{
   if (!stream) return 0xFFFFFFFFu;
   if (stream->fail()) return 0;
   return static_cast<std::uint32_t>(position);
}

bool Binary_file_fstream::at_eof()
{
   return provide_stream().eof();
}

bool Binary_file_fstream::close()
{
   if (stream) {
      stream->close();
      if (stream->fail()) stream->setstate(std::ios::failbit);
   }
   return true;
}

bool Binary_file_fstream::goto_BOF()
{
   if (!stream) return false;
   stream->clear();
   stream->seekg(0);
   if (!stream->fail()) position = 0;
   return true;
}

bool Binary_file_fstream::good()
{
   return provide_stream().good();
}

void Binary_file_fstream::set_read_limit(std::uint32_t end_position)
{
   limited = true;
   limit = end_position;
   overrun = false;
}

void Binary_file_fstream::clear_read_limit()
{
   limited = false;
   overrun = false;
}

std::uint32_t Binary_file_fstream::bytes_to_limit() const
{
   if (!limited) return 0xFFFFFFFFu;
   return position >= limit ? 0 : static_cast<std::uint32_t>(limit - position);
}

} // namespace ORVEX
