#pragma once
// The bits of a 16-bit ZEB record code and the time-step codes of data
// records, named once; tests derived from a record code.

#include <cstdint>

namespace ZEB {

// Record code bits:
//   bit 7     0x80  set: a non-standard record
//   bit 6     0x40  set: not a data record (control and definition records)
//   bits 4-6  0x70  kind of a data record (Record_kind)
//   bits 2-3  0x0C  form of its time stamp (Time_stamp_form)
//   bit 1     0x02  set: no variable code is stored
//   bit 0     0x01  set: no units code is stored
constexpr std::uint16_t record_code_non_standard = 0x80;
constexpr std::uint16_t record_code_not_data = 0x40;
constexpr std::uint16_t record_code_kind_bits = 0x70;
constexpr std::uint16_t record_code_stamp_bits = 0x0C;
constexpr std::uint16_t record_code_no_variable = 0x02;
constexpr std::uint16_t record_code_no_units = 0x01;
// Control records are not data records whose bit 5 is clear; global ones have bit 4 set too.
constexpr std::uint16_t record_code_control_bits = 0x60;
constexpr std::uint16_t record_code_global_control_bits = 0x70;
constexpr std::uint16_t record_code_global_control = 0x50;

enum Record_kind : std::uint8_t {
  kind_single_value = 0,
  kind_vector = 1,
  kind_data_set = 2,          // a time series of float32 values
  kind_data_set_float16 = 3,  // a time series stored as 16-bit floats
};
// The code bits of the 16-bit kind: a data-set code ORed with them is its 16-bit form.
constexpr std::uint16_t record_code_float16_set = kind_data_set_float16 << 4;

enum Time_stamp_form : std::uint8_t { stamp_year = 0, stamp_time = 1, stamp_date = 2, stamp_date_time = 3 };

constexpr std::uint8_t value_kind_of(std::uint16_t code) { return static_cast<std::uint8_t>((code >> 4) & 7); }
constexpr std::uint8_t time_stamp_form_of(std::uint16_t code) { return static_cast<std::uint8_t>((code >> 2) & 3); }
constexpr bool is_data_code(std::uint16_t code) { return (code & record_code_not_data) == 0; }
// The two series kinds differ in their lowest bit alone: one mask test.
constexpr bool is_data_set_kind(std::uint8_t kind) { return (kind & ~1u) == kind_data_set; }
static_assert(kind_data_set_float16 == (kind_data_set | 1));
// Whether the code's kind is a series: the kind bits above the lowest, one mask test on the code.
constexpr bool is_data_set_code(std::uint16_t code) {
  return (code & (record_code_kind_bits & ~(1u << 4))) == kind_data_set << 4;
}
constexpr bool data_set_code_test_holds() {
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
    if (is_data_set_code(static_cast<std::uint16_t>(code)) !=
        is_data_set_kind(value_kind_of(static_cast<std::uint16_t>(code))))
      return false;
  return true;
}
static_assert(data_set_code_test_holds());
// The code with the kind replaced.
constexpr std::uint16_t with_kind(std::uint16_t code, Record_kind kind) {
  return static_cast<std::uint16_t>((code & ~record_code_kind_bits) | (kind << 4));
}

// Time-step units codes that the data records know by name. The stepped
// families count n = code - base seconds (0x1301-0x133C), minutes
// (0x1401-0x143C) or hours (0x1501-0x1518).
enum Time_step_code : std::uint32_t {
  UT_week = 0x1100,
  UT_fortnight = 0x1140,
  UT_month = 0x1200,
  UT_quarter = 0x1210,
  UT_trimester = 0x1215,
  UT_biannum = 0x1219,
  UT_seconds_base = 0x1300,
  UT_one_second = 0x1301,
  UT_30_seconds = 0x131E,
  UT_60_seconds = 0x133C,
  UT_minutes_base = 0x1400,
  UT_one_minute = 0x1401,
  UT_10_minutes = 0x140A,
  UT_15_minutes = 0x140F,
  UT_30_minutes = 0x141E,
  UT_60_minutes = 0x143C,
  UT_hours_base = 0x1500,
  UT_one_hour = 0x1501,
  UT_24_hours = 0x1518,
  UT_second = 0x1600,
  UT_thousand_values = 0x1643,  // 1000 values per record, no step
  UT_minute = 0x1700,
  UT_hour = 0x1800,
  UT_day = 0x1900,
  UT_year = 0x1A00,
  UT_decade = 0x1A01,
  UT_century = 0x1A02,
  UT_millenium = 0x1A03,
  // A series whose time step reads above this is taken as daily.
  UT_last_known = 0x1F00,
};

class Record_type_distinguisher_interface {
public:
  virtual ~Record_type_distinguisher_interface() = default;
  virtual std::uint16_t get_code() const = 0;

  bool is_standard() const { return (get_code() & record_code_non_standard) == 0; }
  bool is_data_record() const { return is_data_code(get_code()); }
  bool is_control() const { return (get_code() & record_code_control_bits) == record_code_not_data; }
  bool is_global_control() const {
    return (get_code() & record_code_global_control_bits) == record_code_global_control;
  }
  std::uint8_t value_kind() const { return value_kind_of(get_code()); }
  std::uint8_t time_stamp_form() const { return time_stamp_form_of(get_code()); }
  bool has_no_variable_code() const { return (get_code() & record_code_no_variable) != 0; }
  bool has_no_units_code() const { return (get_code() & record_code_no_units) != 0; }
  bool is_data_set() const { return is_data_record() && is_data_set_kind(value_kind()); }
};

}  // namespace ZEB
