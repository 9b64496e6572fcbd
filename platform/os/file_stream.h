#pragma once
// A stream on a file: the file opened by its name, as std::fstream opens one,
// or a file only read that is open already (a Random_access_file), read at
// offsets through its own descriptor: its name is not looked up again, and
// every read is of the very file opened, wherever its name leads since.
#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "platform/os/random_access_file.h"

namespace platform::os {

class File_stream : public std::iostream {
public:
  File_stream();
  ~File_stream() override;
  File_stream(const File_stream &) = delete;
  File_stream &operator=(const File_stream &) = delete;
  // As std::fstream::open: the stream fails when the file cannot be opened.
  void open(const std::string &name, std::ios::openmode mode);
  // Reads the open file from here on, from its first byte (the stream keeps
  // it open while it reads it); nothing can be written through the stream. The stream fails
  // when the file is not open.
  void read_file(std::shared_ptr<Random_access_file> file);
  bool is_open() const { return reader ? reader->is_open() : named.is_open(); }
  // As std::fstream::close: the stream fails when the file was not open or
  // what was written could not all reach it.
  void close();

private:
  // Reads a file at offsets: a read of many bytes goes straight to the
  // caller's buffer, a few at a time through a small one of its own.
  class Offset_reader final : public std::streambuf {
  public:
    explicit Offset_reader(std::shared_ptr<Random_access_file> file_) : file(std::move(file_)) {}
    bool is_open() const { return file && file->is_open(); }

  protected:
    int_type underflow() override;
    std::streamsize xsgetn(char *to, std::streamsize count) override;
    // A character put back: the byte before read again, or the one given
    // (held here, not written).
    int_type pbackfail(int_type put_back) override;
    // The bytes from the next one to the file's end (none there, as a file
    // stream answers).
    std::streamsize showmanyc() override;
    // One position for reading and for the output position asked (as a file
    // stream has), though nothing can be written.
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override;
    pos_type seekpos(pos_type position, std::ios::openmode which) override;

  private:
    // The file position of the next byte read.
    std::uint64_t next() const { return start + static_cast<std::uint64_t>(gptr() - eback()); }
    // Nothing held: the next read is made at the position.
    void stand_at(std::uint64_t position) {
      start = position;
      setg(held.data(), held.data(), held.data());
    }
    std::shared_ptr<Random_access_file> file;
    std::array<char, 4096> held{};
    std::uint64_t start = 0;  // of the bytes held
  };
  std::filebuf named;
  std::unique_ptr<Offset_reader> reader;
};

}  // namespace platform::os
