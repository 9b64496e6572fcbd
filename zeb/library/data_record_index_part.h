#pragma once
// What the variable index needs of a data record on file: the header part and
// the number of values, the body checked as a full read checks it, the values
// themselves left unread (so it holds no value storage of its own).

#include <cstdint>
#include <vector>

#include "zeb/library/binary_data_record.h"

namespace ZEB {

class Data_record_index_part : public Binary_data_record_cowl {
  std::vector<float> no_values;
  std::uint32_t count = 0;

public:
  explicit Data_record_index_part(std::uint16_t code) : Binary_data_record_cowl(no_values, code) {}
  std::uint32_t get_num_values() const override { return value_kind() == kind_single_value ? 1 : count; }
  bool read_body(ORVEX::Binary_file_interface &file) override {
    std::uint16_t announced = 0;
    std::uint64_t needed = 0;
    if (!read_body_start(file, announced, needed)) return false;
    count = announced;
    return value_kind() == kind_single_value || !(attribute & attribute_markers) || needed + announced <= rec_length;
  }
};

}  // namespace ZEB
