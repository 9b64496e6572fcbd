#include "orvex/parameters/data_record_weather_generator.h"

#include <cstdlib>
#include <memory>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/string/string_conversion.h"
#include "orvex/validate/valid_number.h"

namespace weather_generator::ORVEX {

VV_datetime64_entry::VV_datetime64_entry(std::string_view key_, legacy::ORVEX::Date_time_64 &date_time_,
                                         bool text_form_, int16_t two_digit_year_offset_, std::string_view caption_,
                                         std::string_view hint_)
    : VV_base_entry(key_, 30, caption_, hint_),
      date_time(date_time_),
      text_form(text_form_),
      two_digit_year_offset(two_digit_year_offset_) {}

VV_datetime64_entry::~VV_datetime64_entry() = default;

const char *VV_datetime64_entry::append_to_string(std::string &buffer) const {
  buffer += ORVEX_float64_to_str(date_time.get_datetime64(), 30);
  buffer += " (";
  date_time.append_to_string(buffer);
  return (buffer += ")").c_str();
}

bool VV_datetime64_entry::set_str(const char *text) {
  const char *value = text ? text : "";
  if (text_form)
    date_time.set_c_str(value);
  else
    date_time.set_datetime64(std::strtod(value, nullptr));
  if (two_digit_year_offset != 0)
    date_time.set_year(static_cast<int16_t>(date_time.get_year() % 100 + two_digit_year_offset));
  if (validation_status)
    *validation_status =
        ::is_number(value, Number_test::station_importers) ? ::ORVEX::good_status : ::ORVEX::missing_status;
  return true;
}

::ORVEX::VV_abstract_entry *Data_record::expect_datetime64(std::string_view key, legacy::ORVEX::Date_time_64 &date_time,
                                                           bool text_form, std::string_view caption,
                                                           std::string_view hint) {
  ::ORVEX::VV_Section *section = get_current_section();
  if (::ORVEX::VV_abstract_entry *existing = section->find_entry(key)) return existing;
  return section->append_entry(
      std::make_unique<VV_datetime64_entry>(key, date_time, text_form, get_two_digit_year_offset(), caption, hint));
}

}  // namespace weather_generator::ORVEX
