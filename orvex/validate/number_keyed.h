#pragma once
// A key (narrow or wide text) bound to a number variable of one of eight
// machine types that lives in its owner; the number is read and written as a
// float64 or as text without the caller knowing its type.

#include <cstdint>
#include <string>

namespace ORVEX {

class Number_keyed {
public:
  // Type codes of the bound number.
  enum Value_type : uint32_t {
    uint8_type = 1,
    uint16_type = 2,
    uint32_type = 3,
    int8_type = 4,
    int16_type = 5,
    int32_type = 6,
    float32_type = 7,
    float64_type = 8
  };

protected:
  uint32_t value_type = float64_type;
  void *value = nullptr;              // owned by the caller
  const char *narrow_key = nullptr;   // owned by the caller
  const wchar_t *wide_key = nullptr;  // owned by the caller
  bool key_is_wide = false;

public:
  Number_keyed() = default;
  virtual ~Number_keyed();

  // Reads the leading decimal number of the text (0 when there is none) and
  // stores it; false only for a null text.
  virtual bool set_str(const char *text);
  virtual bool set_wstr(const wchar_t *text);
  // Same length and characters as the key; the key must be of the same width.
  virtual bool is_key(const std::string &key_string) const;
  virtual bool is_key(const std::wstring &key_string) const;

  double get_value_as_float64() const;
  // Integer types take the value truncated toward zero and cut to their
  // width; float32 the nearest float. Answers the value as it now reads.
  double set_value_as_float64(double new_value);
  // Integers in the radix (10 when 0), floats with the decimals; no padding.
  const char *append_value_to(std::string &buffer, int8_t decimals, uint8_t radix) const;
  const char *set_key(const char *key);
  const wchar_t *set_key(const wchar_t *key);

  uint32_t get_value_type() const { return value_type; }

protected:
  void bind(uint8_t &variable) { bind_variable(uint8_type, &variable); }
  void bind(uint16_t &variable) { bind_variable(uint16_type, &variable); }
  void bind(uint32_t &variable) { bind_variable(uint32_type, &variable); }
  void bind(int8_t &variable) { bind_variable(int8_type, &variable); }
  void bind(int16_t &variable) { bind_variable(int16_type, &variable); }
  void bind(int32_t &variable) { bind_variable(int32_type, &variable); }
  void bind(float &variable) { bind_variable(float32_type, &variable); }
  void bind(double &variable) { bind_variable(float64_type, &variable); }

private:
  void bind_variable(uint32_t type, void *variable) {
    value_type = type;
    value = variable;
  }
};

}  // namespace ORVEX
