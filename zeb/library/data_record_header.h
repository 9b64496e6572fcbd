#pragma once
// The header part of every data record body: value count, time stamp, time
// step and variable code, and the time-step arithmetic of the data records.

#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/record_base.h"

#include <cstdint>

namespace ZEB {

// Time-step units codes that the data records know by name.
enum Time_step_code : std::uint32_t {
  UT_week = 0x1100,
  UT_fortnight = 0x1140,
  UT_month = 0x1200,
  UT_quarter = 0x1210,
  UT_trimester = 0x1215,
  UT_biannum = 0x1219,
  UT_second = 0x1600,
  UT_minute = 0x1700,
  UT_hour = 0x1800,
  UT_day = 0x1900,
  UT_year = 0x1A00,
  UT_decade = 0x1A01,
  UT_century = 0x1A02,
  UT_millenium = 0x1A03
};

// Index returned for a date-time that has no index in the record.
constexpr std::int32_t no_index = -1;

class Data_record_header : public Record_base {
public:
  bool has_num_values = false;
  bool has_year_stamp = false;
  bool has_date_stamp = false;
  bool has_time_stamp = false;
  bool has_time_step = false;
  bool has_variable = false;
  std::uint32_t time_step = 0;
  std::uint32_t variable_code = 0;
  double time_stamp = 0;

public:
  explicit Data_record_header(std::uint16_t code);
  Data_record_header(const Data_record_header &other) = default;
  Data_record_header(const Data_record_creation_layout &layout, double first_date_time);

  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Data_record_header>(*this); }
  void identify_IO() override;
  std::uint32_t compute_record_body_size() override;
  // The number of values (a bare header has none).
  virtual std::uint32_t get_num_values() const { return 0; }

  double get_final_time_series_date() const;
  double get_final_time_series_time() const;
  bool contains_time_step(std::uint32_t variable, double date_time) const;
  double get_date_time_for_index(std::uint16_t index) const;
  // The value index for a date-time, or no_index.
  std::int32_t time_step_index(double date_time) const;

  std::uint32_t get_time_step() const { return time_step; }
  std::uint32_t get_variable_code() const { return variable_code; }
  double get_time_stamp() const { return time_stamp; }

protected:
  // Reads the header fields; count receives the value count (1 without one).
  void read_header_part(ORVEX::Binary_file_interface &file, std::uint16_t &count);
  std::uint32_t header_part_size() const;
};

// Values a new record from a layout is prepared for (0: none).
std::uint16_t presized_value_count(std::uint32_t time_step, std::uint32_t record_span, double first_date_time);

}  // namespace ZEB
