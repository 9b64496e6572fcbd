/*
 * Reads and writes a number of one of eight machine types through a type code and an untyped
 * pointer. Text from set_str and set_wstr becomes a float64 and goes on to set_value_as_float64,
 * which converts it to the bound type. The switches trust value_type to match the variable, which
 * bind ensures by setting both together. With no variable bound, reading gives 0, storing does
 * nothing and appending adds no text.
 */
#include "orvex/validate/number_keyed.h"

#include "orvex/string/string_conversion.h"

#include <cassert>
#include <cmath>
#include <cwchar>

namespace {

// The low 64 bits of a value truncated toward zero (0 for NaN and infinities),
// so that every integer type can cut it to its width without overflow.
uint64_t truncated_low_bits(double value) {
  const double truncated = std::trunc(value);
  // Converting NaN or an infinity to an integer is undefined in C++, so they leave here before any
  // cast.
  if (!std::isfinite(truncated)) return 0;
  constexpr double two_to_63 = 9223372036854775808.0;
  constexpr double two_to_64 = 18446744073709551616.0;
  // The upper bound is exclusive because 2^63 itself does not fit int64. Going through int64 gives
  // negative values their two's complement bits: -1 becomes 64 one bits, which a uint8 later cuts
  // to 255.
  if (truncated >= -two_to_63 && truncated < two_to_63) return static_cast<uint64_t>(static_cast<int64_t>(truncated));
  // Beyond 2^63 a double is a multiple of 2^11, so these steps are exact.
  double low = std::fmod(truncated, two_to_64);
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by 2^64 into
  // the range that uint64 can hold.
  if (low < 0) low += two_to_64;
  return static_cast<uint64_t>(low);
}

}  // namespace

namespace ORVEX {

Number_keyed::~Number_keyed() = default;

bool Number_keyed::set_str(const char *text) {
  if (!text) return false;
  // Text takes the float64 way for integers too, so "2.9" stored in an int16 gives 2.
  set_value_as_float64(ORVEX_str_to_float64(text));
  return true;
}

bool Number_keyed::set_wstr(const wchar_t *text) {
  if (!text) return false;
  set_value_as_float64(ORVEX_wstr_to_float64(text));
  return true;
}

bool Number_keyed::is_key(const std::string &key_string) const {
  // With asserts on, a key of the other width stops the program; with NDEBUG the next line answers
  // false instead.
  assert(!key_is_wide);
  if (key_is_wide || !narrow_key) return false;
  return key_string == narrow_key;
}

bool Number_keyed::is_key(const std::wstring &key_string) const {
  assert(key_is_wide);
  if (!key_is_wide || !wide_key) return false;
  return key_string == wide_key;
}

double Number_keyed::get_value_as_float64() const {
  if (!value) return 0.0;
  switch (value_type) {
    case uint8_type:
      return *static_cast<const uint8_t *>(value);
    case uint16_type:
      return *static_cast<const uint16_t *>(value);
    case uint32_type:
      return *static_cast<const uint32_t *>(value);
    case int8_type:
      return *static_cast<const int8_t *>(value);
    case int16_type:
      return *static_cast<const int16_t *>(value);
    case int32_type:
      return *static_cast<const int32_t *>(value);
    case float32_type:
      return *static_cast<const float *>(value);
    case float64_type:
      return *static_cast<const double *>(value);
    default:
      return 0.0;
  }
}

double Number_keyed::set_value_as_float64(double new_value) {
  if (!value) return 0.0;
  // Only the integer cases use these bits. The float cases store new_value itself, so fractions,
  // NaN and infinities are not lost to truncation.
  const uint64_t bits = truncated_low_bits(new_value);
  switch (value_type) {
    case uint8_type:
      *static_cast<uint8_t *>(value) = static_cast<uint8_t>(bits);
      break;
    case uint16_type:
      *static_cast<uint16_t *>(value) = static_cast<uint16_t>(bits);
      break;
    case uint32_type:
      *static_cast<uint32_t *>(value) = static_cast<uint32_t>(bits);
      break;
    case int8_type:
      *static_cast<int8_t *>(value) = static_cast<int8_t>(bits);
      break;
    case int16_type:
      *static_cast<int16_t *>(value) = static_cast<int16_t>(bits);
      break;
    case int32_type:
      *static_cast<int32_t *>(value) = static_cast<int32_t>(bits);
      break;
    case float32_type:
      *static_cast<float *>(value) = static_cast<float>(new_value);
      break;
    case float64_type:
      *static_cast<double *>(value) = new_value;
      break;
    default:
      break;
  }
  // Reading the variable back shows the caller what was really kept: 40000 stored in an int16
  // answers 40000 - 65536 = -25536.
  return get_value_as_float64();
}

const char *Number_keyed::append_value_to(std::string &buffer, int8_t decimals, uint8_t radix) const {
  if (radix == 0) radix = 10;
  // Negative decimals count as 0, since the cast to uint8 would turn -1 into 255 places.
  const auto places = static_cast<uint8_t>(decimals < 0 ? 0 : decimals);
  if (!value) return buffer.c_str();
  switch (value_type) {
    case uint8_type:
      ORVEX_append_uint8_to_string(*static_cast<const uint8_t *>(value), buffer, radix, 0, ' ');
      break;
    case uint16_type:
      ORVEX_append_uint16_to_string(*static_cast<const uint16_t *>(value), buffer, radix, 0, ' ');
      break;
    case uint32_type:
      ORVEX_append_uint32_to_string(*static_cast<const uint32_t *>(value), buffer, radix, 0, ' ');
      break;
    case int8_type:
      ORVEX_append_int8_to_string(*static_cast<const int8_t *>(value), buffer, radix, 0, ' ');
      break;
    case int16_type:
      ORVEX_append_int16_to_string(*static_cast<const int16_t *>(value), buffer, radix, 0, ' ');
      break;
    case int32_type:
      ORVEX_append_int32_to_string(*static_cast<const int32_t *>(value), buffer, radix, 0, ' ');
      break;
    case float32_type:
      ORVEX_append_float32_to_string(*static_cast<const float *>(value), places, buffer, 0, ' ');
      break;
    case float64_type:
      ORVEX_append_float64_to_string(*static_cast<const double *>(value), places, buffer, 0, ' ');
      break;
    default:
      break;
  }
  // The pointer belongs to buffer and holds only until the buffer is next changed.
  return buffer.c_str();
}

const char *Number_keyed::set_key(const char *key) {
  // Just the pointer is kept, so the key text must outlive this object. Clearing the other width
  // leaves one key in force.
  narrow_key = key;
  wide_key = nullptr;
  key_is_wide = false;
  return key;
}

const wchar_t *Number_keyed::set_key(const wchar_t *key) {
  wide_key = key;
  narrow_key = nullptr;
  key_is_wide = true;
  return key;
}

}  // namespace ORVEX
