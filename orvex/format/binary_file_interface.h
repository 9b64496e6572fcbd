#pragma once
// Typed binary file: scalars, arrays and strings with the file's own byte order.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ORVEX {

// Open modes of binary files (the callers pass 1, 2 or 3).
enum Binary_open_mode : std::int32_t {
  binary_mode_read = 1,
  binary_mode_write = 2,
  binary_mode_read_write = 3,
  binary_mode_binary = 0x20  // always added to the caller's mode
};

// String modes: bits 0-1 length prefix (0 none, 1 8-bit, 2 16-bit, 3 32-bit);
// bit 2 zero-terminated.
enum Binary_string_mode : std::uint8_t {
  string_no_prefix = 0,
  string_prefix_8 = 1,
  string_prefix_16 = 2,
  string_prefix_32 = 3,
  string_zero_terminated = 4
};

class Binary_file_interface {
public:
  virtual ~Binary_file_interface() = default;

  virtual std::int8_t write_sint8(std::int8_t value) = 0;
  virtual std::int16_t write_sint16(std::int16_t value) = 0;
  virtual std::int32_t write_sint32(std::int32_t value) = 0;
  virtual std::uint8_t write_uint8(std::uint8_t value) = 0;
  virtual std::uint16_t write_uint16(std::uint16_t value) = 0;
  virtual std::uint32_t write_uint32(std::uint32_t value) = 0;
  virtual double write_float64(double value) = 0;
  virtual float write_float32(float value) = 0;
  virtual const void *write(const void *buffer, std::size_t count) = 0;
  virtual const std::int16_t *write_int16_array(const std::int16_t *buffer, std::size_t count) = 0;
  virtual const float *write_float32_array(const float *buffer, std::size_t count) = 0;
  virtual const char *write_c_string(const char *text, std::uint8_t string_mode, std::uint32_t field_width) = 0;
  virtual const std::string &write_string(const std::string &text, std::uint8_t string_mode,
                                          std::uint32_t field_width) = 0;
  virtual const std::wstring &write_wstring(const std::wstring &text, std::uint8_t string_mode,
                                            std::uint32_t field_width) = 0;

  virtual std::int8_t read_sint8() = 0;
  virtual std::int16_t read_sint16() = 0;
  virtual std::int32_t read_sint32() = 0;
  virtual std::uint8_t read_uint8() = 0;
  virtual std::uint16_t read_uint16() = 0;
  virtual std::uint32_t read_uint32() = 0;
  virtual double read_float64() = 0;
  virtual float read_float32() = 0;
  virtual void *read(void *buffer, std::size_t count) = 0;
  virtual std::uint8_t *read_uint8_array(std::uint8_t *buffer, std::size_t count) = 0;
  virtual std::int16_t *read_sint16_array(std::int16_t *buffer, std::size_t count) = 0;
  virtual std::int32_t *read_sint32_array(std::int32_t *buffer, std::size_t count) = 0;
  virtual std::uint16_t *read_uint16_array(std::uint16_t *buffer, std::size_t count) = 0;
  virtual std::uint32_t *read_uint32_array(std::uint32_t *buffer, std::size_t count) = 0;
  virtual float *read_float32_array(float *buffer, std::size_t count) = 0;
  // Reads into a buffer of buffer_size bytes; the text is cut to fit and,
  // in zero-terminated mode (or whenever room remains), terminated.
  virtual char *read_c_string(char *buffer, std::size_t buffer_size, std::uint8_t string_mode,
                              std::uint32_t field_width) = 0;
  virtual std::string &read_string(std::string &text, std::uint8_t string_mode, std::uint32_t field_width) = 0;
  virtual std::wstring &read_wstring(std::wstring &text, std::uint8_t string_mode, std::uint32_t field_width) = 0;

  virtual std::iostream &write_raw(const void *buffer, std::size_t count) = 0;
  virtual std::iostream &read_raw(void *buffer, std::size_t count) = 0;

  virtual bool seek(std::uint32_t position, int direction = 0) = 0;
  virtual bool goto_EOF() = 0;
  virtual std::uint32_t get_file_length() = 0;
  virtual std::uint32_t tell() const = 0;
  virtual const std::string &get_file_name() const = 0;
  virtual std::int32_t get_open_mode() const = 0;
  virtual bool at_eof() = 0;
  virtual bool close() = 0;
  virtual bool goto_BOF() = 0;
  virtual std::iostream &provide_stream() = 0;
  virtual const std::int32_t *write_int32_array(const std::int32_t *buffer, std::size_t count) = 0;

  // Bounding of reads (used by record readers): while a limit is set, no read
  // passes the given absolute position; a read that would is refused, sets
  // the overrun state and delivers zeros.
  virtual void set_read_limit(std::uint32_t end_position) = 0;
  virtual void clear_read_limit() = 0;
  virtual bool overran() const = 0;
  // Bytes that may still be read before the limit (0xFFFFFFFF without one).
  virtual std::uint32_t bytes_to_limit() const = 0;
  // The next count bytes, moved past, when a read of them needs no file
  // access and no byte swapping (they lie read ahead, within the read limit,
  // the file in the machine's byte order); otherwise null, nothing moved,
  // and the caller reads them as usual.
  virtual const char *take_bytes_ahead(std::size_t) { return nullptr; }
  // Room for the next count bytes to be written, moved past, when they can
  // go straight among the bytes waiting to be written (no byte swapping, no
  // byte read ahead overwritten); otherwise null, nothing moved, and the
  // caller writes them as usual. The caller fills all count bytes before
  // the file's next transfer.
  virtual char *take_room_to_write(std::size_t) { return nullptr; }
};

}  // namespace ORVEX
