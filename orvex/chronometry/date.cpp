/*
 * Gives the date interfaces their default behaviour by forwarding to their virtual operations, so
 * a class that supplies the setters and steps gets the operators and the std::string overload as
 * well.
 */
#include "orvex/chronometry/date.h"

namespace ORVEX {

double Date_const::get_time64() const { return 0.0; }

bool Date_const::is_last_DOY() const { return get_DOY() == days_in_year(); }

bool Date_const::is_last_DOM() const { return get_DOM() == days_in_month(); }

double Date::dec_year(int16_t years) { return inc_year(static_cast<int16_t>(-years)); }

double Date::dec_month(int16_t months) { return inc_month(static_cast<int16_t>(-months)); }

double Date::set_string(const std::string &text, const Date_format *format) { return set_c_str(text.c_str(), format); }

// Carries the value over as a float64, so the source may be any Temporal and the target keeps its
// own storage.
double Date::operator=(const Temporal &other) { return set_datetime64(other.get_datetime64()); }

double Date::operator++() { return inc_day(1); }

double Date::operator--() { return dec_day(1); }

double Date::operator+=(int16_t days) { return inc_day(days); }

double Date::operator-=(int16_t days) { return dec_day(days); }

}  // namespace ORVEX
