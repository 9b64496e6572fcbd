#pragma once
// Tests derived from a 16-bit ZEB record code.

#include <cstdint>

namespace ZEB {

class Record_type_distinguisher_interface {
public:
  virtual ~Record_type_distinguisher_interface() = default;
  virtual std::uint16_t get_code() const = 0;

  bool is_standard() const { return (get_code() & 0x80) == 0; }
  bool is_data_record() const { return (get_code() & 0x40) == 0; }
  bool is_control() const { return (get_code() & 0x60) == 0x40; }
  bool is_global_control() const { return (get_code() & 0x70) == 0x50; }
  // Bits 4-6: 0 scalar, 1 vector, 2 data set (float32), 3 data set (16-bit).
  std::uint8_t value_kind() const { return static_cast<std::uint8_t>((get_code() >> 4) & 7); }
  // Bits 2-3: 0 year, 1 time of day, 2 date, 3 date and time.
  std::uint8_t time_stamp_form() const { return static_cast<std::uint8_t>((get_code() >> 2) & 3); }
  bool has_no_variable_code() const { return (get_code() & 0x02) != 0; }
  bool has_no_units_code() const { return (get_code() & 0x01) != 0; }
  bool is_data_set() const {
    const auto kind = value_kind();
    return is_data_record() && (kind == 2 || kind == 3);
  }
};

}  // namespace ZEB
