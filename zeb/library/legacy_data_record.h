#pragma once
// The older library generation's data records and location record: the
// bytes of the current records for every layout this generation knows, with
// its rules: units codes read through the deprecated-units conversion,
// qualities in the older numbering, a date-time outside a series not valid,
// and a location record without screening height and comment.

#include "zeb/library/binary_data_record.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/legacy_std_codes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace legacy::ZEB {

// Data record codes (bit 6 clear), named after their bits: bits 4-5 the
// kind (value, vector, set), bits 2-3 the stamp (year, time, date,
// date-time), bit 1 no variable code, bit 0 no units code.
enum ZEB_data_record_code : std::uint16_t {
  ZEB_data_value_year_var_units = 0x00,
  ZEB_data_value_year_var = 0x01,
  ZEB_data_value_year_units = 0x02,
  ZEB_data_value_year = 0x03,
  ZEB_data_value_time_var_units = 0x04,
  ZEB_data_value_time_var = 0x05,
  ZEB_data_value_time_units = 0x06,
  ZEB_data_value_time = 0x07,
  ZEB_data_value_date_var_units = 0x08,
  ZEB_data_value_date_var = 0x09,
  ZEB_data_value_date_units = 0x0A,
  ZEB_data_value_date = 0x0B,
  ZEB_data_value_date_time_var_units = 0x0C,
  ZEB_data_value_date_time_var = 0x0D,
  ZEB_data_value_date_time_units = 0x0E,
  ZEB_data_value_date_time = 0x0F,
  ZEB_data_vector_year_var_units = 0x10,
  ZEB_data_vector_year_var = 0x11,
  ZEB_data_vector_year_units = 0x12,
  ZEB_data_vector_year = 0x13,
  ZEB_data_vector_time_var_units = 0x14,
  ZEB_data_vector_time_var = 0x15,
  ZEB_data_vector_time_units = 0x16,
  ZEB_data_vector_time = 0x17,
  ZEB_data_vector_date_var_units = 0x18,
  ZEB_data_vector_date_var = 0x19,
  ZEB_data_vector_date_units = 0x1A,
  ZEB_data_vector_date = 0x1B,
  ZEB_data_vector_date_time_var_units = 0x1C,
  ZEB_data_vector_date_time_var = 0x1D,
  ZEB_data_vector_date_time_units = 0x1E,
  ZEB_data_vector_date_time = 0x1F,
  ZEB_data_set_year_var_units = 0x20,
  ZEB_data_set_year_var = 0x21,
  ZEB_data_set_year_units = 0x22,
  ZEB_data_set_year = 0x23,
  ZEB_data_set_time_var_units = 0x24,
  ZEB_data_set_time_var = 0x25,
  ZEB_data_set_time_units = 0x26,
  ZEB_data_set_time = 0x27,
  ZEB_data_set_date_var_units = 0x28,
  ZEB_data_set_date_var = 0x29,
  ZEB_data_set_date_units = 0x2A,
  ZEB_data_set_date = 0x2B,
  ZEB_data_set_date_time_var_units = 0x2C,
  ZEB_data_set_date_time_var = 0x2D,
  ZEB_data_set_date_time_units = 0x2E,
  ZEB_data_set_date_time = 0x2F,
};

// A 16-bit record code and what its bits say.
class ZEB_smart_record_code : public ::ZEB::Record_type_distinguisher_interface {
  std::uint16_t code;

public:
  explicit ZEB_smart_record_code(std::uint16_t code_ = 0) : code(code_) {}
  std::uint16_t get_code() const override { return code; }
  std::uint16_t set_code(std::uint16_t value) { return code = value; }
  // The stamp a record of this code gets for the date-time: 1 January of its
  // year for year, date and date-time stamps (true), the date-time itself
  // for time stamps (false).
  bool get_timestamp(double date_time, double &stamp) const;
};

// How a data record is created: the current layout; the empty layout has a
// year stamp step and every other field 0.
class ZEB_data_record_creation_layout : public ::ZEB::Data_record_creation_layout {
public:
  ZEB_data_record_creation_layout();
  ZEB_data_record_creation_layout(std::uint16_t record_code, std::uint32_t variable_code, std::uint32_t preferred_units,
                                  std::uint32_t time_step, std::uint32_t stamp_step, std::uint8_t default_quality);
  // The oldest build's layout: an arbitrary time stamp flag in place of the
  // stamp step (off: a year's record, a day's for hourly steps).
  static ZEB_data_record_creation_layout with_arbitrary_time_stamp(std::uint16_t record_code,
                                                                   std::uint32_t variable_code,
                                                                   std::uint32_t preferred_units,
                                                                   std::uint32_t time_step, bool arbitrary_time_stamp,
                                                                   std::uint8_t default_quality);
  explicit ZEB_data_record_creation_layout(const ::ZEB::Data_record_creation_layout &other)
      : ::ZEB::Data_record_creation_layout(other) {}
};

// What a series answers for a date-time it holds no index for: quality not
// valid (128), or, in the vendor importer's build, the record's quality (130
// when it holds per-value qualities).
enum class Outside_series_answer : std::uint8_t { not_valid, record_quality };

// The value rules of this generation over a current data record class.
template <typename Current>
class Older_data_record : public Current {
public:
  Outside_series_answer outside_answer = Outside_series_answer::not_valid;
  // The oldest build's index rule: steps counted in multiples (seconds,
  // minutes or hours by N) have no index.
  bool step_multiples_indexed = true;

public:
  using Current::Current;
  Older_data_record(const ::ZEB::Data_record_creation_layout &layout, double date_time)
      : Current(layout, date_time, false) {}
  Older_data_record(const Older_data_record &other) = default;

  std::unique_ptr<::ZEB::Record_base> clone() const override { return std::make_unique<Older_data_record>(*this); }
  // Reads the current bytes; the units code through convert_depricated_units.
  bool read_body(::ORVEX::Binary_file_interface &file) override {
    const bool read = Current::read_body(file);
    this->units_code = convert_depricated_units(this->units_code);
    return read;
  }

  // The value index of the date-time, or -1.
  std::int32_t older_time_step_index(double date_time) const;
  // The value for the date-time with its quality (series: by index; other
  // records: the stamp's value); 0 and quality 128 when it holds none.
  float get_value(std::uint8_t &quality, double date_time) const;
  // Stores the value when the stored quality is not better than the new one
  // (or with override); otherwise quality receives the stored quality and
  // the stored value is returned.
  float set_value(float value, std::uint8_t &quality, double date_time, bool override_safety);
  using Current::set_value;  // the current record's form, with its quality object
  float get_at(std::int32_t index, std::uint8_t &quality) const;
  float set_at(std::int32_t index, float value, std::uint8_t &quality, bool override_safety);
  // Fills the layout from the record (stamp step 0).
  void get_creation_layout(ZEB_data_record_creation_layout &layout) const;
};

extern template class Older_data_record<::ZEB::Binary_data_record_clad>;
extern template class Older_data_record<::ZEB::Vector_data_record>;

using ZEB_data_record = Older_data_record<::ZEB::Binary_data_record_clad>;

class ZEB_vector_data_record : public Older_data_record<::ZEB::Vector_data_record> {
public:
  using Older_data_record<::ZEB::Vector_data_record>::Older_data_record;
  std::unique_ptr<::ZEB::Record_base> clone() const override { return std::make_unique<ZEB_vector_data_record>(*this); }
  using ::ZEB::Vector_data_record::set;
  // Marks the record modified and stores the value at the index.
  void set(std::uint16_t index, float value);
};

// A new record of this generation for the layout (a vector for vector codes).
std::unique_ptr<::ZEB::Binary_data_record_clad> make_data_record(const ::ZEB::Data_record_creation_layout &layout,
                                                                 double date_time);

// The location record (0x5C) of this generation: the current geolocation
// record's bytes for the six parts it knows (bits 0x01-0x20). Screening
// height (0x80) and comment (0x40) written by the current library are read
// past and dropped, never written.
class ZEB_location_record : public ::ZEB::Geolocation_record {
public:
  static constexpr std::uint32_t known_parts = 0x3F;
  static constexpr std::size_t max_name_length = 256;
  static constexpr std::size_t max_station_name_length = 1024;

  // All six parts present.
  ZEB_location_record();
  explicit ZEB_location_record(const Geolocation &location);
  ZEB_location_record(const ZEB_location_record &other) = default;
  std::unique_ptr<::ZEB::Record_base> clone() const override { return std::make_unique<ZEB_location_record>(*this); }

  bool read_body(::ORVEX::Binary_file_interface &file) override;

  // Each stores the text without trailing blanks and marks its part present
  // when the text is not empty.
  void set_station_ID_code(const std::string &text);
  void set_country_name(const std::string &text);
  void set_state_name(const std::string &text);
  void set_county_name(const std::string &text);
  void set_station_name(const std::string &text);
  static double DMS_to_decimal_degrees(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60.0 + seconds / 3600.0;
  }
  std::uint32_t available_data() const { return geolocation.presence; }
};

}  // namespace legacy::ZEB
