#pragma once
// The compound file (structured storage) container of .xls workbooks: a
// writer of version 3 files with 512-byte sectors, and a checked reader of
// versions 3 and 4 that refuses damaged structures instead of following them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::xls {

using Bytes = std::vector<std::uint8_t>;

// A damaged or foreign file: what is wrong and the byte offset where it was found.
class Format_error : public std::runtime_error {
public:
  Format_error(const std::string &what, std::uint64_t offset)
      : std::runtime_error(what + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}
  std::uint64_t offset() const { return offset_; }

private:
  std::uint64_t offset_;
};

struct Named_stream {
  std::string name;  // ASCII, at most 31 characters
  Bytes content;
};

// The bytes of a compound file holding the streams in the root storage.
// Streams shorter than the mini-stream cutoff (4096 bytes) are padded with
// zero bytes up to it, so that every stream lives in ordinary sectors.
Bytes build_compound_file(const std::vector<Named_stream> &streams);

class Compound_file_reader {
public:
  // Checks the header, the allocation tables and the directory; throws Format_error.
  explicit Compound_file_reader(Bytes file);

  // Names of the streams (not storages), in directory order.
  std::vector<std::string> stream_names() const;
  // The stream's content, exactly its recorded size; none when absent.
  // Throws Format_error for a broken chain.
  std::optional<Bytes> read_stream(const std::string &name) const;

  static bool has_signature(const std::uint8_t *data, std::size_t size);

private:
  struct Entry {
    std::string name;
    std::uint8_t type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };
  Bytes chain_bytes(std::uint32_t start, std::uint64_t size, const std::vector<std::uint32_t> &table, std::size_t unit,
                    bool mini) const;
  std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t> &table) const;
  const std::uint8_t *sector(std::uint32_t n) const;

  Bytes file_;
  std::size_t sector_size_ = 512;
  std::uint32_t sector_count_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> mini_fat_;
  std::vector<Entry> entries_;
  Bytes mini_stream_;
  std::uint32_t mini_cutoff_ = 4096;
};

}  // namespace platform::xls
