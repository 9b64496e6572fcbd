/*
 * Answers leap-year and year-length questions by a chosen climate calendar. calendar_of turns an
 * attribute into a calendar number, the constructor carries year, month and day across, and
 * days_between does the same for the other date so that both are counted alike. The overrides read
 * the calendar member at each call, so set_calendar changes later answers.
 */
#include "orvex/chronometry/date_unconventional.h"

#include <algorithm>
#include <array>
#include <utility>

#include "orvex/chronometry/calendar.h"

namespace ORVEX {

Date_unconventional::Date_unconventional(const Date_const &other, int32_t calendar_)
    : Date_clad_32(0), calendar(calendar_) {
  // The base is built before calendar is set, so the date is stored here in the body, where
  // virtual calls already reach this class's overrides.
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  other.gregorian(year, month, day);
  set_YMD(year, month, day);
  const uint8_t longest = date_days_in_month(year, month);
  set_YMD(year, month, std::min(day, longest));
}

Date_unconventional::~Date_unconventional() = default;

bool Date_unconventional::is_leap_year_of(int16_t year) const {
  switch (calendar) {
    case calendar_365_day:
    case calendar_360_day:
      return false;
    case calendar_366_day:
      return true;
    case calendar_julian:
      return year % 4 == 0;
    // Numbers outside the enum, which set_calendar accepts, also end here.
    default:
      return date_leap_year(year);
  }
}

uint16_t Date_unconventional::days_in_year_of(int16_t year) const {
  switch (calendar) {
    case calendar_365_day:
      return 365;
    case calendar_366_day:
      return 366;
    case calendar_360_day:
      return 360;
    case calendar_julian:
      return is_leap_year_of(year) ? 366 : 365;
    default:
      return date_days_in_year(year);
  }
}

uint32_t Date_unconventional::days_between(const Date_const &other, bool inclusive) const {
  const Date_unconventional carried(other, calendar);
  // The qualified call matters: a plain one would dispatch back to this override and recurse
  // without end.
  return Date_clad_32::days_between(carried, inclusive);
}

std::optional<Date_unconventional::Calendar> Date_unconventional::calendar_of(std::string_view attribute) {
  // Matching is exact, case included. A spare array slot would hold an empty name and so match an
  // empty attribute.
  static constexpr std::array<std::pair<std::string_view, Calendar>, 12> names{{
      {"ISO8601", calendar_none},
      {"none", calendar_none},
      {"proleptic_gregorian", calendar_proleptic_gregorian},
      {"gregorian", calendar_gregorian},
      {"standard", calendar_gregorian},
      {"noleap", calendar_365_day},
      {"365_day", calendar_365_day},
      {"all_leap", calendar_366_day},
      {"366_day", calendar_366_day},
      {"360_day", calendar_360_day},
      {"julian", calendar_julian},
      {"julien", calendar_julian},
  }};
  for (const auto &[name, kind] : names)
    if (name == attribute) return kind;
  return std::nullopt;
}

}  // namespace ORVEX
