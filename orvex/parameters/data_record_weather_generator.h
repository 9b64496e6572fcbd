#pragma once
// The data record of the weather-generator converter's library generation:
// the same record with a hook for years written with two digits, which its
// date-time entries take when they are declared, and that generation's
// date-time entry, with its date entry and units entries.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace legacy::ORVEX {
class Date_time_64;
}

namespace ORVEX {
class Bidirectional_list;
class Valid_number;
}  // namespace ORVEX

namespace weather_generator::ORVEX {

// A date-time bound to a line: read as text through the date-time's own date
// and time formats (text form) or as a number, written as the number with 30
// decimals followed by the text form in parentheses.
class VV_datetime64_entry : public ::ORVEX::VV_base_entry {
public:
  // A year offset other than 0 replaces the century of every year read.
  VV_datetime64_entry(std::string_view key, legacy::ORVEX::Date_time_64 &date_time, bool text_form,
                      int16_t two_digit_year_offset, std::string_view caption = {}, std::string_view hint = {});
  ~VV_datetime64_entry() override;

  const char *append_to_string(std::string &buffer) const override;
  // Number form: a text without a leading number reads as 0. A bound status
  // becomes "number" when the text passes this generation's number test,
  // else "not a number". True.
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return ::ORVEX::VV_type::date; }

private:
  legacy::ORVEX::Date_time_64 &date_time;
  bool text_form;
  int16_t two_digit_year_offset;
};

// A date bound to a line as the newest build reads it; a year offset other
// than 0 then replaces the century of the year read, as the date-time entry
// of this generation does.
class VV_date_entry : public ::ORVEX::VV_date_entry {
public:
  VV_date_entry(std::string_view key, ::ORVEX::Date_abstract &date, uint8_t form, int16_t two_digit_year_offset,
                std::string_view caption = {}, std::string_view hint = {});
  bool set_str(const char *text) override;

private:
  ::ORVEX::Date_abstract &date;
  int16_t two_digit_year_offset;
};

class Data_record : public ::ORVEX::Data_record {
public:
  using ::ORVEX::Data_record::Data_record;

  // The number that a year read with two digits is added to; 0 leaves the
  // years as read. A record of files with two-digit years overrides it.
  virtual int16_t get_two_digit_year_offset() const { return 0; }

  // The entry of key in the current section, or a new one taking the
  // record's two-digit-year offset (the first declaration wins).
  ::ORVEX::VV_abstract_entry *expect_datetime64(std::string_view key, legacy::ORVEX::Date_time_64 &date_time,
                                                bool text_form, std::string_view caption = {},
                                                std::string_view hint = {});
  ::ORVEX::VV_abstract_entry *expect_date(std::string_view key, ::ORVEX::Date_abstract &date, uint8_t form = 0,
                                          std::string_view caption = {}, std::string_view hint = {});
  // When the number's units are shown: key_units (its stored units) and
  // key_units_shown (its shown units), appended to entries as they are,
  // without looking for earlier entries of the keys. Returns whether they
  // were appended.
  bool expect_parameter_units(::ORVEX::Valid_number &number, ::ORVEX::Bidirectional_list &entries);
};

}  // namespace weather_generator::ORVEX
