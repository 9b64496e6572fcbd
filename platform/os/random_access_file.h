#pragma once
// Reading a file at chosen offsets.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <optional>
#include <string>

namespace platform::os {

class File_stream;

// A regular file read at chosen offsets, with no stream buffer to refill:
// for readers that pick single values across a large file. A folder, FIFO or
// device is refused as by open_regular.
class Random_access_file {
public:
  Random_access_file() = default;
  ~Random_access_file();
  Random_access_file(const Random_access_file &) = delete;
  Random_access_file &operator=(const Random_access_file &) = delete;
  // False with the cause (last_failure) when the file cannot be read.
  bool open(const std::string &path);
  // Opens the file as open does and the stream (as open_regular opens an
  // fstream) on that very file, whose descriptor this file keeps: the file
  // is then mapped or read at offsets without being opened again.
  bool open_with_stream(const std::string &path, File_stream &stream, std::ios::openmode mode);
  // Opens the file open at the descriptor, as open opens a file by its name,
  // through a duplicate of it (close-on-exec; the descriptor stays its
  // owner's): a reader that locked a file reads the very file it locked. A
  // descriptor of no regular file is refused (as by open_regular).
  bool open_duplicate(int descriptor);
  // The file's size when open or open_with_stream opened it.
  std::uint64_t size_when_opened() const { return opened_size; }
  // The open file's size now (another program may have cut it or made it
  // longer since it was opened, whatever its name leads to); none when the
  // file is not open.
  std::optional<std::uint64_t> size_now() const;
  bool is_open() const { return descriptor >= 0; }
  // Reads exactly `size` bytes at `offset`; false when fewer are there.
  bool read_at(std::uint64_t offset, void *buffer, std::size_t size) const;
  // Reads up to `size` bytes at `offset`; how many it read (fewer where the
  // file ends, or a read fails, before them).
  std::size_t read_up_to(std::uint64_t offset, void *buffer, std::size_t size) const;

  // The file's bytes mapped into memory for reading, as many as it held when
  // first asked for: values are then read without a system call each, and a
  // file not yet in memory is read in larger pieces. Null when the file
  // cannot be mapped (an empty file, a file system without mapping); read_at
  // still reads it, and last_failure is left as it was. Valid while this
  // file is open. Another program may cut the file in place while its
  // mapped bytes are read: a read of a mapped page the file no longer holds
  // does not end the program (as a mapping's fault would) but reads zeros,
  // and the mapping is then known to be cut (mapping_was_cut). A reader
  // checks that before it trusts the bytes it took. Null too when too many
  // mappings are guarded at once.
  const unsigned char *mapped_bytes();
  std::uint64_t mapped_size() const { return mapping.size; }
  // The mapping goes (the file stays open): the bytes it gave are no longer valid.
  void unmap() { mapping.release(); }
  // Whether the open file still holds every mapped byte: false once a read
  // of the mapping met a page the file no longer held (it read zeros there),
  // or when the file is now shorter than the mapping. Ask before a pass of
  // reads, and after it before trusting what it took.
  bool holds_mapped_bytes() const;
  // Whether a read of the mapping met a page the file no longer held since
  // it was mapped (the bytes read there were zeros); a cheap check, with no
  // system call, for each step of a walk over the mapping (inline: a walk
  // asks it for every record).
  bool mapping_was_cut() const { return mapping.cut && mapping.cut->load(std::memory_order_acquire); }

private:
  // Closes the file open here, if any, and lets its mapping go.
  void forget_open();
  struct Mapping {
    Mapping() = default;
    ~Mapping();
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    void release();
    void *address = nullptr;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool tried = false;
    // The mapping's place among the guarded ones, and its mark of a cut
    // (mapping_was_cut); -1 and null when none.
    int guard = -1;
    const std::atomic<bool> *cut = nullptr;
  };
  int descriptor = -1;
  std::uint64_t opened_size = 0;
  Mapping mapping;
};

}  // namespace platform::os
