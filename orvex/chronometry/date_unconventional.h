#pragma once
// A date that answers leap-year, year-length and day-count questions by one
// of the calendars that gridded climate files declare.

#include <cstdint>
#include <optional>
#include <string_view>

#include "orvex/chronometry/date_clad_32.h"

namespace ORVEX {

class Date_unconventional : public Date_clad_32 {
public:
  enum Calendar : int32_t {
    calendar_none = 0,                 // "ISO8601", "none"
    calendar_proleptic_gregorian = 1,  // "proleptic_gregorian"
    calendar_gregorian = 2,            // "gregorian", "standard"
    calendar_365_day = 3,              // "noleap", "365_day"
    calendar_366_day = 4,              // "all_leap", "366_day"
    calendar_360_day = 5,              // "360_day"
    calendar_julian = 6,               // "julian" (also spelled "julien")
  };

  // The other date's year, month and day of month carried into the calendar.
  Date_unconventional(const Date_const &other, int32_t calendar);
  Date_unconventional(const Date_unconventional &other) = default;
  Date_unconventional &operator=(const Date_unconventional &other) = default;
  ~Date_unconventional() override;
  using Date_abstract::operator=;

  bool is_leap_year_of(int16_t year) const override;
  uint16_t days_in_year_of(int16_t year) const override;
  // Counted in this date's calendar: the other date is carried into it first.
  uint32_t days_between(const Date_const &other, bool inclusive) const override;

  int32_t get_calendar() const { return calendar; }
  void set_calendar(int32_t calendar_) { calendar = calendar_; }

  // The calendar that a calendar attribute names; none when unknown.
  static std::optional<Calendar> calendar_of(std::string_view attribute);

private:
  int32_t calendar;
};

}  // namespace ORVEX
