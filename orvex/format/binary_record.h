#pragma once
// Records of binary record files: a 16-bit code and a body length, then the body.

#include "orvex/format/binary_file_interface.h"
#include "orvex/format/recycled_blocks.h"

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>

namespace ORVEX {

class Binary_record_header {
public:
  std::uint16_t rec_code = 0;
  std::uint32_t rec_length = 0;  // body length last read or written
public:
  Binary_record_header() = default;
  Binary_record_header(std::uint16_t code, std::uint32_t length) : rec_code(code), rec_length(length) {}
  // Reads code and length; false when the file ends before both are read.
  bool read_header(Binary_file_interface &file, bool big_body_sizes);
  void write_header(Binary_file_interface &file, bool big_body_sizes, std::uint16_t code) const;
  static constexpr std::uint32_t header_size(bool big_body_sizes) { return big_body_sizes ? 6 : 4; }
};

class Binary_record : public Binary_record_header {
  // Side by side, so that loaded_and_modified reads both at once.
  struct Flags {
    bool modified = false;
    bool body_read = false;
  };
  static_assert(sizeof(Flags) == 2);
  Flags flags;

public:
  explicit Binary_record(std::uint16_t code = 0, std::uint32_t length = 0) : Binary_record_header(code, length) {}
  Binary_record(const Binary_record &) = default;
  virtual ~Binary_record() = default;

  virtual std::uint16_t get_code() const { return rec_code; }
  // Full records answer their computed size; bare headers their stored length.
  virtual std::uint32_t get_body_size() { return compute_record_body_size(); }
  virtual std::uint32_t get_stored_length() const { return rec_length; }
  virtual void dump(std::ostream &stream);
  virtual void dump(std::ostream &stream, std::uint16_t indent);
  // Orders by code, then body size.
  virtual int compare(Binary_record &other);
  virtual bool in_memory() const { return flags.body_read; }
  virtual void set_modified(bool value = true) { flags.modified = value; }
  virtual bool is_modified() const { return flags.modified; }
  // Whether the body is in memory and changed since it was read or written
  // (the base's own flags, whatever a class answers for in_memory and
  // is_modified); the value path asks it for every value it stores.
  bool loaded_and_modified() const {
    std::uint16_t both = 0;
    std::memcpy(&both, &flags, sizeof both);
    return both == 0x0101;
  }
  // Whether a new record is worth writing at all.
  virtual bool has_valid_values() const { return true; }
  // Settles the encoding before the size is computed for writing.
  virtual void identify_IO() {}
  virtual std::uint32_t compute_record_body_size() { return rec_length; }
  // The code the header carries in the file (data records may differ).
  virtual std::uint16_t get_code_for_writing() { return get_code(); }
  virtual void write(Binary_file_interface &file, bool big_body_sizes);
  virtual void write_body(Binary_file_interface &file) = 0;
  // Reads header and body, the body bounded by its stated length. The record
  // counts as loaded only when its body was read whole and consistent.
  virtual std::uint16_t read(Binary_file_interface &file, bool big_body_sizes);
  // read for a record whose header the caller has just read from the file
  // into this record's code and length, the file standing right after it.
  std::uint16_t read_after_header(Binary_file_interface &file, bool big_body_sizes);
  virtual bool read_body(Binary_file_interface &) { return flags.body_read; }

protected:
  void set_body_read(bool value) { flags.body_read = value; }

private:
  // The body of the record whose header starts at start, bounded by its length.
  void read_body_in_place(Binary_file_interface &file, bool big_body_sizes, std::uint32_t start);
};

// Stands for a record that is not in memory: writing it writes the header only.
class Binary_record_without_body : public Binary_record {
public:
  Binary_record_without_body(std::uint16_t code = 0, std::uint32_t length = 0) : Binary_record(code, length) {}
  bool in_memory() const override { return false; }
  std::uint32_t get_body_size() override { return rec_length; }
  void write_body(Binary_file_interface &) override {}
  std::uint16_t read(Binary_file_interface &file, bool big_body_sizes) override;

  // Bare headers stand in for every record not loaded: their blocks are reused.
  static void *operator new(std::size_t size) { return Recycled_blocks<Binary_record_without_body>::take(size); }
  static void operator delete(void *block, std::size_t size) noexcept {
    Recycled_blocks<Binary_record_without_body>::give(block, size);
  }
};

}  // namespace ORVEX
