#include "orvex/format/binary_file_abstract.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace ORVEX {

namespace {

constexpr std::uint32_t prefix_size(std::uint8_t string_mode) {
  switch (string_mode & 3) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

Binary_file_abstract::Binary_file_abstract(const std::string &file_name_, bool big_endian, std::int32_t mode_)
    : file_name(file_name_),
      endian_swapping(big_endian != (std::endian::native == std::endian::big)),
      mode(mode_ | binary_mode_binary) {}

std::int8_t Binary_file_abstract::write_sint8(std::int8_t value) { return put_scalar(value); }
std::int16_t Binary_file_abstract::write_sint16(std::int16_t value) { return put_scalar(value); }
std::int32_t Binary_file_abstract::write_sint32(std::int32_t value) { return put_scalar(value); }
std::uint8_t Binary_file_abstract::write_uint8(std::uint8_t value) { return put_scalar(value); }
std::uint16_t Binary_file_abstract::write_uint16(std::uint16_t value) { return put_scalar(value); }
std::uint32_t Binary_file_abstract::write_uint32(std::uint32_t value) { return put_scalar(value); }
double Binary_file_abstract::write_float64(double value) { return put_scalar(value); }
float Binary_file_abstract::write_float32(float value) { return put_scalar(value); }

const void *Binary_file_abstract::write(const void *buffer, std::size_t count) {
  put_bytes(buffer, count);
  return buffer;
}

const std::int16_t *Binary_file_abstract::write_int16_array(const std::int16_t *buffer, std::size_t count) {
  put_bytes(buffer, count * sizeof(std::int16_t));
  return buffer;
}

const std::int32_t *Binary_file_abstract::write_int32_array(const std::int32_t *buffer, std::size_t count) {
  put_bytes(buffer, count * sizeof(std::int32_t));
  return buffer;
}

const float *Binary_file_abstract::write_float32_array(const float *buffer, std::size_t count) {
  if (!endian_swapping) {
    put_bytes(buffer, count * sizeof(float));
    return buffer;
  }
  std::vector<float> converted(buffer, buffer + count);
  for (float &value : converted) value = byte_swapped(value);
  put_bytes(converted.data(), count * sizeof(float));
  return buffer;
}

void Binary_file_abstract::write_text_bytes(const char *bytes, std::size_t length, std::uint8_t string_mode,
                                            std::uint32_t field_width) {
  std::uint64_t count = length;
  switch (string_mode & 3) {
    case 1:
      count = std::min<std::uint64_t>(count, 0xFF);
      write_uint8(static_cast<std::uint8_t>(count));
      break;
    case 2:
      count = std::min<std::uint64_t>(count, 0xFFFF);
      write_uint16(static_cast<std::uint16_t>(count));
      break;
    case 3:
      count = std::min<std::uint64_t>(count, 0xFFFFFFFFu);
      write_uint32(static_cast<std::uint32_t>(count));
      break;
    default:
      break;
  }
  if (field_width) {
    const std::uint32_t prefix = prefix_size(string_mode);
    const std::uint64_t room = field_width > prefix ? field_width - prefix : 0;
    const std::uint64_t written = std::min(count, room);
    put_bytes(bytes, static_cast<std::size_t>(written));
    const std::vector<char> padding(static_cast<std::size_t>(room - written), '\0');
    if (!padding.empty()) put_bytes(padding.data(), padding.size());
  } else {
    put_bytes(bytes, static_cast<std::size_t>(count));
    if (string_mode & string_zero_terminated) write_uint8(0);
  }
}

const char *Binary_file_abstract::write_c_string(const char *text, std::uint8_t string_mode,
                                                 std::uint32_t field_width) {
  const char *safe = text ? text : "";
  write_text_bytes(safe, std::strlen(safe), string_mode, field_width);
  return text;
}

const std::string &Binary_file_abstract::write_string(const std::string &text, std::uint8_t string_mode,
                                                      std::uint32_t field_width) {
  write_text_bytes(text.data(), text.size(), string_mode, field_width);
  return text;
}

const std::wstring &Binary_file_abstract::write_wstring(const std::wstring &text, std::uint8_t string_mode,
                                                        std::uint32_t field_width) {
  std::string narrow(text.size(), '\0');
  std::transform(text.begin(), text.end(), narrow.begin(),
                 [](wchar_t c) { return static_cast<char>(static_cast<unsigned char>(c & 0xFF)); });
  write_text_bytes(narrow.data(), narrow.size(), string_mode, field_width);
  return text;
}

std::int8_t Binary_file_abstract::read_sint8() { return get_scalar<std::int8_t>(); }
std::int16_t Binary_file_abstract::read_sint16() { return get_scalar<std::int16_t>(); }
std::int32_t Binary_file_abstract::read_sint32() { return get_scalar<std::int32_t>(); }
std::uint8_t Binary_file_abstract::read_uint8() { return get_scalar<std::uint8_t>(); }
std::uint16_t Binary_file_abstract::read_uint16() { return get_scalar<std::uint16_t>(); }
std::uint32_t Binary_file_abstract::read_uint32() { return get_scalar<std::uint32_t>(); }
double Binary_file_abstract::read_float64() { return get_scalar<double>(); }
float Binary_file_abstract::read_float32() { return get_scalar<float>(); }

void *Binary_file_abstract::read(void *buffer, std::size_t count) {
  get_bytes(buffer, count);
  return buffer;
}
std::uint8_t *Binary_file_abstract::read_uint8_array(std::uint8_t *buffer, std::size_t count) {
  get_bytes(buffer, count);
  return buffer;
}
std::int16_t *Binary_file_abstract::read_sint16_array(std::int16_t *buffer, std::size_t count) {
  get_bytes(buffer, count * sizeof(*buffer));
  return buffer;
}
std::int32_t *Binary_file_abstract::read_sint32_array(std::int32_t *buffer, std::size_t count) {
  get_bytes(buffer, count * sizeof(*buffer));
  return buffer;
}
std::uint16_t *Binary_file_abstract::read_uint16_array(std::uint16_t *buffer, std::size_t count) {
  get_bytes(buffer, count * sizeof(*buffer));
  return buffer;
}
std::uint32_t *Binary_file_abstract::read_uint32_array(std::uint32_t *buffer, std::size_t count) {
  get_bytes(buffer, count * sizeof(*buffer));
  return buffer;
}
float *Binary_file_abstract::read_float32_array(float *buffer, std::size_t count) {
  get_bytes(buffer, count * sizeof(float));
  if (endian_swapping)
    for (std::size_t i = 0; i < count; ++i) buffer[i] = byte_swapped(buffer[i]);
  return buffer;
}

template <typename Append>
void Binary_file_abstract::read_text_bytes(std::uint8_t string_mode, std::uint32_t field_width, Append append) {
  constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = field_width ? field_width : unlimited;
  std::uint64_t count = unlimited;
  switch (string_mode & 3) {
    case 1:
      count = read_uint8();
      break;
    case 2:
      count = read_uint16();
      break;
    case 3:
      count = read_uint32();
      break;
    default:
      break;
  }
  const std::uint32_t prefix = prefix_size(string_mode);
  std::uint64_t room = limit == unlimited ? unlimited : (limit > prefix ? limit - prefix : 0);
  const bool zero_terminated = (string_mode & string_zero_terminated) != 0;
  for (std::uint64_t read_count = 0; read_count < count && room > 0; ++read_count, --room) {
    char byte = 0;
    if (!get_bytes(&byte, 1)) break;
    if (byte == 0) {
      if (zero_terminated) break;
      continue;
    }
    append(byte);
  }
}

std::string &Binary_file_abstract::read_string(std::string &text, std::uint8_t string_mode, std::uint32_t field_width) {
  read_text_bytes(string_mode, field_width, [&text](char c) { text.push_back(c); });
  return text;
}

std::wstring &Binary_file_abstract::read_wstring(std::wstring &text, std::uint8_t string_mode,
                                                 std::uint32_t field_width) {
  read_text_bytes(string_mode, field_width,
                  [&text](char c) { text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c))); });
  return text;
}

char *Binary_file_abstract::read_c_string(char *buffer, std::size_t buffer_size, std::uint8_t string_mode,
                                          std::uint32_t field_width) {
  std::string text;
  read_string(text, string_mode, field_width);
  if (!buffer || buffer_size == 0) return buffer;
  const std::size_t copied = std::min(text.size(), buffer_size - 1);
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return buffer;
}

}  // namespace ORVEX
