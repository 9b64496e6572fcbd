#pragma once
// A data record whose entries are declared at run time, one per field of a
// table, each bound to the next free variable of a pool of its kind. The
// pools start with 20 texts, 200 floats, 200 integers and 20 flags and grow
// when a table needs more; a variable never moves, so the entries bound to
// it stay valid.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "orvex/dbase/data_record_console.h"

namespace ORVEX {

class Generic_data_record : public console::Data_record {
public:
  static constexpr std::size_t initial_strings = 20;
  static constexpr std::size_t initial_floats = 200;
  static constexpr std::size_t initial_integers = 200;
  static constexpr std::size_t initial_flags = 20;

  explicit Generic_data_record(std::string_view primary_section_name);
  ~Generic_data_record() override;

  // Declare an entry bound to the next free variable of the pool in the
  // current section and count it; an existing entry of the key is returned
  // instead, and no variable is taken.
  VV_abstract_entry *expect_next_string(std::string_view key, std::uint16_t max_length);
  VV_abstract_entry *expect_next_float32(std::string_view key);
  VV_abstract_entry *expect_next_int32(std::string_view key);
  VV_abstract_entry *expect_next_bool(std::string_view key, VV_bool_entry::Form form);

  // The pools; the first count of each are in use.
  std::deque<std::string> strings;
  std::uint16_t string_count = 0;
  std::deque<float> floats;
  std::uint16_t float_count = 0;
  std::deque<std::int32_t> integers;
  std::uint16_t integer_count = 0;
  std::deque<bool> flags;
  std::uint16_t flag_count = 0;
};

}  // namespace ORVEX
