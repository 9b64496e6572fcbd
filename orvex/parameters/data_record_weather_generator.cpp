/*
 * Binds dates to the lines of a parameter record. An entry keeps a reference to the caller's date
 * object, parses a line's text into it and, when the record has a two-digit-year offset, then
 * moves the year into that century. The expect functions search the current section for the key
 * first and create an entry only when there is none, giving it the offset the record reports at
 * that moment.
 */
#include "orvex/parameters/data_record_weather_generator.h"

#include <cstdlib>
#include <memory>

#include "orvex/chronometry/date_abstract.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/string/string_conversion.h"
#include "orvex/validate/valid_number.h"

namespace weather_generator::ORVEX {

// Only a reference to date_time_ is kept, so the caller's object must outlive the entry. The 30 is
// what get_max_strlen reports.
VV_datetime64_entry::VV_datetime64_entry(std::string_view key_, legacy::ORVEX::Date_time_64 &date_time_,
                                         bool text_form_, int16_t two_digit_year_offset_, std::string_view caption_,
                                         std::string_view hint_)
    : VV_base_entry(key_, 30, caption_, hint_),
      date_time(date_time_),
      text_form(text_form_),
      two_digit_year_offset(two_digit_year_offset_) {}

VV_datetime64_entry::~VV_datetime64_entry() = default;

// Appends after whatever buffer already holds. The returned pointer belongs to buffer and is valid
// only until buffer changes.
const char *VV_datetime64_entry::append_to_string(std::string &buffer) const {
  buffer += ORVEX_float64_to_str(date_time.get_datetime64(), 30);
  buffer += " (";
  date_time.append_to_string(buffer);
  return (buffer += ")").c_str();
}

bool VV_datetime64_entry::set_str(const char *text) {
  // Null becomes an empty text here because strtod needs a real string.
  const char *value = text ? text : "";
  if (text_form)
    date_time.set_c_str(value);
  else
    date_time.set_datetime64(std::strtod(value, nullptr));
  // Must follow the parse, since it reworks the year just stored. With offset 1900, 5001 is year 5
  // and becomes 1905001.
  if (two_digit_year_offset != 0)
    date_time.set_year(static_cast<int16_t>(date_time.get_year() % 100 + two_digit_year_offset));
  // The status judges the text, not the stored value: 1e3 stores 1000 yet gives missing_status.
  if (validation_status)
    *validation_status =
        ::is_number(value, Number_test::station_importers) ? ::ORVEX::good_status : ::ORVEX::missing_status;
  return true;
}

::ORVEX::VV_abstract_entry *Data_record::expect_datetime64(std::string_view key, legacy::ORVEX::Date_time_64 &date_time,
                                                           bool text_form, std::string_view caption,
                                                           std::string_view hint) {
  ::ORVEX::VV_Section *section = get_current_section();
  // For a repeated key the other arguments are ignored; a different date_time passed with it stays
  // unbound.
  if (::ORVEX::VV_abstract_entry *existing = section->find_entry(key)) return existing;
  return section->append_entry(
      std::make_unique<VV_datetime64_entry>(key, date_time, text_form, get_two_digit_year_offset(), caption, hint));
}

// The base receives the same date, so the reference kept here lets set_str alter the year the base
// has stored.
VV_date_entry::VV_date_entry(std::string_view key_, ::ORVEX::Date_abstract &date_, uint8_t form_,
                             int16_t two_digit_year_offset_, std::string_view caption_, std::string_view hint_)
    : ::ORVEX::VV_date_entry(key_, date_, form_, caption_, hint_),
      date(date_),
      two_digit_year_offset(two_digit_year_offset_) {}

bool VV_date_entry::set_str(const char *text) {
  const bool read = ::ORVEX::VV_date_entry::set_str(text);
  // Offset 1900 turns 2004060 into 1904060, while 1997 comes out unchanged because 97 + 1900 is
  // 1997.
  if (two_digit_year_offset != 0) date.set_year(static_cast<int16_t>(date.get_year() % 100 + two_digit_year_offset));
  return read;
}

::ORVEX::VV_abstract_entry *Data_record::expect_date(std::string_view key, ::ORVEX::Date_abstract &date, uint8_t form,
                                                     std::string_view caption, std::string_view hint) {
  ::ORVEX::VV_Section *section = get_current_section();
  if (::ORVEX::VV_abstract_entry *existing = section->find_entry(key)) return existing;
  return section->append_entry(
      std::make_unique<VV_date_entry>(key, date, form, get_two_digit_year_offset(), caption, hint));
}

bool Data_record::expect_parameter_units(::ORVEX::Valid_number &number, ::ORVEX::Bidirectional_list &entries) {
  if (!number.get_alt_units_codes()) return false;
  // A number whose key is depth gets depth_units and depth_units_shown.
  const std::string units_key = number.get_key() + "_units";
  entries.append(new ::ORVEX::VV_units_entry(units_key, number.ref_units_code()));
  entries.append(new ::ORVEX::VV_units_entry(units_key + "_shown", number.ref_shown_units_code()));
  return true;
}

}  // namespace weather_generator::ORVEX
