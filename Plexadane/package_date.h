#pragma once
// Dates of the bound-control package: the library's calendar (one leap rule
// and one day arithmetic for all) with the format each date carries, and a
// date-time as the date code plus the fraction of the day.

#include <cstdint>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"

namespace Plexadane {

class Date : public ORVEX::Date_clad_32 {
public:
  // Code 0 (no date) unless given; the format 83, 0x84, "/", no day of year.
  explicit Date(std::int32_t code = 0);
  Date(const Date &other);
  Date &operator=(const Date &other);

  std::int32_t code() const { return int32_t(get_date32()); }
  // The date's text in its own format; "Date omitted" for code 0.
  std::string text_str() const;
  void format(std::uint16_t ordering, std::uint16_t style, char separator, bool show_DOY);
  const ORVEX::Date_format &own_format() const { return format_; }
  bool is_relative() const override { return (format_.styles & ORVEX::Date_format::relative) != 0; }

private:
  ORVEX::Date_format format_{83, 0x84, '/', false};
};

// Date code and day fraction in one number.
class Date_time_64 {
public:
  explicit Date_time_64(double value = 0) : value_(value) {}
  double get_datetime64() const { return value_; }
  void set_datetime64(double value) { value_ = value; }
  std::int32_t get_date32() const { return std::int32_t(value_); }

private:
  double value_;
};

}  // namespace Plexadane
