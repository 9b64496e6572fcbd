#pragma once
// Binary file with name, byte order and open mode; scalar, array and string
// transfers expressed through two byte-transfer primitives.

#include "orvex/format/binary_file_interface.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ORVEX {

class Binary_file_abstract : public Binary_file_interface {
protected:
  std::string file_name;
  bool endian_swapping;
  std::int32_t mode;

public:
  Binary_file_abstract(const std::string &file_name, bool big_endian, std::int32_t mode);

  std::int8_t write_sint8(std::int8_t value) override;
  std::int16_t write_sint16(std::int16_t value) override;
  std::int32_t write_sint32(std::int32_t value) override;
  std::uint8_t write_uint8(std::uint8_t value) override;
  std::uint16_t write_uint16(std::uint16_t value) override;
  std::uint32_t write_uint32(std::uint32_t value) override;
  double write_float64(double value) override;
  float write_float32(float value) override;
  const void *write(const void *buffer, std::size_t count) override;
  const std::int16_t *write_int16_array(const std::int16_t *buffer, std::size_t count) override;
  const std::int32_t *write_int32_array(const std::int32_t *buffer, std::size_t count) override;
  const float *write_float32_array(const float *buffer, std::size_t count) override;
  const char *write_c_string(const char *text, std::uint8_t string_mode, std::uint32_t field_width) override;
  const std::string &write_string(const std::string &text, std::uint8_t string_mode,
                                  std::uint32_t field_width) override;
  const std::wstring &write_wstring(const std::wstring &text, std::uint8_t string_mode,
                                    std::uint32_t field_width) override;

  std::int8_t read_sint8() override;
  std::int16_t read_sint16() override;
  std::int32_t read_sint32() override;
  std::uint8_t read_uint8() override;
  std::uint16_t read_uint16() override;
  std::uint32_t read_uint32() override;
  double read_float64() override;
  float read_float32() override;
  void *read(void *buffer, std::size_t count) override;
  std::uint8_t *read_uint8_array(std::uint8_t *buffer, std::size_t count) override;
  std::int16_t *read_sint16_array(std::int16_t *buffer, std::size_t count) override;
  std::int32_t *read_sint32_array(std::int32_t *buffer, std::size_t count) override;
  std::uint16_t *read_uint16_array(std::uint16_t *buffer, std::size_t count) override;
  std::uint32_t *read_uint32_array(std::uint32_t *buffer, std::size_t count) override;
  float *read_float32_array(float *buffer, std::size_t count) override;
  char *read_c_string(char *buffer, std::size_t buffer_size, std::uint8_t string_mode,
                      std::uint32_t field_width) override;
  std::string &read_string(std::string &text, std::uint8_t string_mode, std::uint32_t field_width) override;
  std::wstring &read_wstring(std::wstring &text, std::uint8_t string_mode, std::uint32_t field_width) override;

  const std::string &get_file_name() const override { return file_name; }
  std::int32_t get_open_mode() const override { return mode; }
  bool is_endian_swapping() const { return endian_swapping; }

protected:
  // Moves count bytes from the buffer into the file, as is.
  virtual void put_bytes(const void *buffer, std::size_t count) = 0;
  // Moves count bytes from the file into the buffer, as is; false (and the
  // buffer zero-filled) when they could not all be read.
  virtual bool get_bytes(void *buffer, std::size_t count) = 0;

  // Scalars through put_bytes and get_bytes, swapped as the byte order asks.
  template <typename T>
  T put_scalar(T value) {
    const T stored = endian_swapping ? byte_swapped(value) : value;
    put_bytes(&stored, sizeof(T));
    return value;
  }
  template <typename T>
  T get_scalar() {
    T value{};
    if (!get_bytes(&value, sizeof(T))) return T{};
    return endian_swapping ? byte_swapped(value) : value;
  }
  template <typename T>
  static T byte_swapped(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

private:
  void write_text_bytes(const char *bytes, std::size_t length, std::uint8_t string_mode, std::uint32_t field_width);
  // Reads per the string mode; each byte read is handed to append.
  template <typename Append>
  void read_text_bytes(std::uint8_t string_mode, std::uint32_t field_width, Append append);
};

}  // namespace ORVEX
