#pragma once
// The header part of every data record body: value count, time stamp, time
// step and variable code, and the time-step arithmetic of the data records.

#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/record_base.h"
#include "zeb/library/zeb_date_time.h"

#include <cstdint>
#include <cstring>

namespace ZEB {

// Where the fields of a record being written go: to the file field by field,
// or into bytes taken from it at once (in the machine's byte order).
struct Fields_to_file {
  ORVEX::Binary_file_interface &file;
  void uint8(std::uint8_t value) { file.write_uint8(value); }
  void uint16(std::uint16_t value) { file.write_uint16(value); }
  void uint32(std::uint32_t value) { file.write_uint32(value); }
  void float32(float value) { file.write_float32(value); }
  void float64(double value) { file.write_float64(value); }
};
struct Fields_to_bytes {
  char *at;
  template <typename T>
  void put(T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
  }
  void uint8(std::uint8_t value) { put(value); }
  void uint16(std::uint16_t value) { put(value); }
  void uint32(std::uint32_t value) { put(value); }
  void float32(float value) { put(value); }
  void float64(double value) { put(value); }
};

// Index returned for a date-time that has no index in the record.
constexpr std::int32_t no_index = -1;

// Seconds per index step of the stepped families (0x13nn seconds, 0x14nn
// minutes, 0x15nn hours, and single seconds, minutes, hours); 0 when the
// code is none of them or has no step.
std::int64_t sub_daily_step_seconds(std::uint32_t step);
// The index of the step that holds a date-time elapsed seconds after the
// stamp of a series stepped by step seconds (time step code time_step), or no_index.
inline std::int32_t sub_daily_index(std::uint32_t time_step, std::int64_t step, std::int64_t elapsed) {
  if (elapsed < 0) return no_index;
  const bool minutes_rule = (time_step >= UT_one_minute && time_step <= UT_60_minutes);
  const std::int64_t index = minutes_rule ? ((elapsed / 60) * 10 / (step / 60) + 5) / 10  // rounded half up
                                          : elapsed / step;
  return index > 0xFFFE ? no_index : static_cast<std::int32_t>(index);
}
// The value index of a date-time in a series stamped and stepped so, or no_index.
std::int32_t stepped_index(double time_stamp, std::uint32_t time_step, double date_time);
inline std::int32_t time_step_index(double time_stamp, std::uint32_t time_step, double date_time) {
  if (time_step == UT_day) {
    // Daily series, the most common, need no year arithmetic within a year.
    const std::int32_t from = date_part(time_stamp), to = date_part(date_time);
    if (from > 0 && to > 0 && from / 1000 == to / 1000) return to > from ? to - from : from - to;
  }
  return stepped_index(time_stamp, time_step, date_time);
}
// The date-time of the value at the index in a series stamped and stepped so.
double date_time_for_index(double time_stamp, std::uint32_t time_step, std::uint16_t index);

// Where a data record's values lie in time, from its header alone, so that
// the variable index tells without loading a record whether it holds a date-time.
struct Record_span {
  std::uint16_t code = 0;
  std::uint32_t time_step = 0;
  double time_stamp = 0;
  std::uint32_t count = 0;
  double end = 0;  // no date-time at or after it is held
  bool stepped = false;

  Record_span() = default;
  Record_span(std::uint16_t code, std::uint32_t time_step, double time_stamp, std::uint32_t count);
  // Whether the value for the date-time belongs to the record: a stepped
  // series holds its count of steps from its stamp (a year-stamped one only
  // within its year), a daily series the days to its final date, any other
  // record the day of its stamp. A record with room for one more step does
  // not hold that step: the next record's first value is not its.
  bool covers(double date_time) const {
    if (!(date_time >= time_stamp && date_time < end)) return false;
    return !stepped || covers_step(date_time);
  }
  // The date-time of the last value (a daily series: its final date).
  double last_date_time() const { return last; }
  // A series of steps counted by an index rule (not days, which span their year).
  bool is_stepped() const { return stepped; }

private:
  double last = 0;  // last_date_time, found with the end
  bool steps_by_index() const;
  bool covers_step(double date_time) const;
};

class Data_record_header : public Record_base {
public:
  bool has_num_values = false;
  bool has_year_stamp = false;
  bool has_date_stamp = false;
  bool has_time_stamp = false;
  bool has_time_step = false;
  bool has_variable = false;
  // Read freely; once the record is a file's, changed through the setters
  // below (get_header_changes).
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
  std::int32_t time_step_index(double date_time) const {
    return ZEB::time_step_index(time_stamp, time_step, date_time);
  }
  Record_span get_span() const;

  std::uint32_t get_time_step() const { return time_step; }
  std::uint32_t get_variable_code() const { return variable_code; }
  double get_time_stamp() const { return time_stamp; }
  // The fields changed as get_header_changes counts them.
  void set_time_step(std::uint32_t step) {
    time_step = step;
    note_header_change();
  }
  void set_variable_code(std::uint32_t code) {
    variable_code = code;
    note_header_change();
  }
  void set_time_stamp(double stamp) {
    time_stamp = stamp;
    note_header_change();
  }

protected:
  // Reads the header fields; count receives the value count (1 without one).
  // False when the time stamp is no date-time (NaN, or beyond a 16-bit year).
  bool read_header_part(ORVEX::Binary_file_interface &file, std::uint16_t &count);
  // read_header_part's fields from bytes already taken from the file
  // (header_part_size of them), once identify_IO has set the fields' flags.
  bool read_header_part_from(const char *bytes, std::uint16_t &count);
  // Where the time stamp lies in the header part, and its bytes (none for a
  // record without a stamp).
  std::uint32_t time_stamp_offset() const { return has_num_values ? 2 : 0; }
  std::uint32_t time_stamp_bytes() const {
    return has_year_stamp ? 2 : (has_date_stamp ? 4 : 0) + (has_time_stamp ? 4 : 0);
  }
  // The time stamp alone, as read_header_part_from reads it from its bytes
  // (time_stamp_bytes of them, from time_stamp_offset); false as it answers
  // for a stamp that is no date-time. Counts no change of the header.
  bool read_time_stamp_from(const char *bytes);
  std::uint32_t header_part_size() const {
    return (has_num_values ? 2 : 0) + (has_year_stamp ? 2 : 0) + (has_date_stamp ? 4 : 0) + (has_time_stamp ? 4 : 0) +
           (has_time_step ? 4 : 0) + (has_variable ? 4 : 0);
  }
  // The header part's fields in file order (header_part_size bytes).
  template <typename Fields>
  void put_header_part(Fields &fields) const {
    if (has_num_values) fields.uint16(static_cast<std::uint16_t>(get_num_values()));
    if (has_year_stamp) {
      fields.uint16(static_cast<std::uint16_t>(year_of(time_stamp)));
    } else if (has_date_stamp && has_time_stamp) {
      fields.float64(time_stamp);
    } else {
      if (has_date_stamp) fields.uint32(static_cast<std::uint32_t>(date_part(time_stamp)));
      if (has_time_stamp) {
        const std::uint32_t seconds = seconds_of_day(time_stamp);
        fields.uint32(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
      }
    }
    if (has_time_step) fields.uint32(time_step);
    if (has_variable) fields.uint32(variable_code);
  }

private:
  // read_header_part's fields, from the file or from its bytes read ahead.
  template <typename Fields>
  bool read_header_fields(Fields fields, std::uint16_t &count);
  template <typename Fields>
  void read_time_stamp_field(Fields &fields);
};

// The time stamp of a new record from the layout for the date-time (a
// record spanning a year, say, is stamped on 1 January of its year).
double layout_time_stamp(const Data_record_creation_layout &layout, double first_date_time);

// Values a new record from a layout is prepared for (0: none).
std::uint16_t presized_value_count(std::uint32_t time_step, std::uint32_t record_span, double first_date_time);

}  // namespace ZEB
