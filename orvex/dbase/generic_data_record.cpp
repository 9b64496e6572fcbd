#include "orvex/dbase/generic_data_record.h"

#include <limits>

namespace ORVEX {

namespace {

// The pool's next free variable, the pool grown by one when it is full; none
// when the count cannot grow further.
template <typename T>
T *next_free(std::deque<T> &pool, std::uint16_t count) {
  if (count == std::numeric_limits<std::uint16_t>::max()) return nullptr;
  if (count >= pool.size()) pool.emplace_back();
  return &pool[count];
}

// Declares through declare (bound to the next free variable) unless the key
// exists; counts the variable when the new entry took it.
template <typename T, typename Declare>
VV_abstract_entry *declare_next(Data_record &record, std::deque<T> &pool, std::uint16_t &count, std::string_view key,
                                Declare &&declare) {
  if (VV_abstract_entry *existing = record.get_current_section()->find_entry(key)) return existing;
  T *variable = next_free(pool, count);
  if (!variable) return nullptr;
  VV_abstract_entry *entry = declare(*variable);
  if (entry) ++count;
  return entry;
}

}  // namespace

Generic_data_record::Generic_data_record(std::string_view primary_section_name)
    : console::Data_record(primary_section_name),
      strings(initial_strings),
      floats(initial_floats, 0.0f),
      integers(initial_integers, 0),
      flags(initial_flags, false) {}

// The entries refer to the pools: they go first.
Generic_data_record::~Generic_data_record() { delete_structure(); }

VV_abstract_entry *Generic_data_record::expect_next_string(std::string_view key, std::uint16_t max_length) {
  return declare_next(*this, strings, string_count, key,
                      [&](std::string &variable) { return expect_string(key, variable, max_length); });
}

VV_abstract_entry *Generic_data_record::expect_next_float32(std::string_view key) {
  return declare_next(*this, floats, float_count, key, [&](float &variable) { return expect_float32(key, variable); });
}

VV_abstract_entry *Generic_data_record::expect_next_int32(std::string_view key) {
  return declare_next(*this, integers, integer_count, key,
                      [&](std::int32_t &variable) { return expect_int32(key, variable); });
}

VV_abstract_entry *Generic_data_record::expect_next_bool(std::string_view key, VV_bool_entry::Form form) {
  return declare_next(*this, flags, flag_count, key, [&](bool &variable) { return expect_bool(key, variable, form); });
}

}  // namespace ORVEX
