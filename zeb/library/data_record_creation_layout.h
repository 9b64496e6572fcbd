#pragma once
// How a missing data record is created: record type, variable, units, time
// step of the values, span of one record and default quality.

#include "zeb/library/record_type_distinguisher.h"

#include <cstdint>

namespace ZEB {

class Record_code_clad {
  std::uint16_t code;

public:
  explicit Record_code_clad(std::uint16_t code_ = 0) : code(code_) {}
  std::uint16_t get() const { return code; }
  std::uint16_t set(std::uint16_t value) { return code = value; }
};

struct Data_record_creation_parameters {
  std::uint32_t variable_code;
  std::uint16_t record_type_code;
  std::uint32_t preferred_units_code;
  std::uint32_t time_step_units_code;
  std::uint32_t time_stamp_step_units_code;  // span of one record; 0: stamp not aligned
  std::uint8_t default_attribute_code;
};

class Data_record_creation_layout : public Record_type_distinguisher_interface, public Data_record_creation_parameters {
public:
  Record_code_clad record_type;

public:
  Data_record_creation_layout(std::uint16_t record_type_code_, std::uint32_t variable_code_,
                              std::uint32_t preferred_units_code_, std::uint32_t time_step_units_code_,
                              std::uint32_t time_stamp_step_units_code_, std::uint8_t default_attribute_code_)
      : Data_record_creation_parameters{variable_code_,        record_type_code_,           preferred_units_code_,
                                        time_step_units_code_, time_stamp_step_units_code_, default_attribute_code_},
        record_type(record_type_code_) {}
  std::uint16_t get_code() const final { return record_type_code; }
};

}  // namespace ZEB
