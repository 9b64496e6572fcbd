#include "Plexadane/package_date.h"

namespace Plexadane {

Date::Date(std::int32_t code) : ORVEX::Date_clad_32(code) {}
Date::Date(const Date &other) : ORVEX::Date_clad_32(other), format_(other.format_) {}
Date &Date::operator=(const Date &other) {
  set_date32(int32_t(other.get_date32()));
  format_ = other.format_;
  return *this;
}

std::string Date::text_str() const {
  if (code() == 0) return "Date omitted";
  std::string text;
  append_to_string(text, &format_);
  return text;
}

void Date::format(std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY) {
  format_ = ORVEX::Date_format(ordering, style, separator, show_DOY);
}

}  // namespace Plexadane
