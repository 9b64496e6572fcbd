/*
 * Supplies defaults that forward to the matching get_ functions and to set_c_str, so overriding
 * those changes both spellings.
 */
#include "orvex/chronometry/time.h"

namespace ORVEX {

uint32_t Time::hours_after_midnight() const { return get_hours_after_midnight(); }

uint32_t Time::minutes_after_midnight() const { return get_minutes_after_midnight(); }

uint32_t Time::seconds_after_midnight() const { return get_seconds_after_midnight(); }

double Time::set_string(const std::string &text, const Time_format *format) { return set_c_str(text.c_str(), format); }

}  // namespace ORVEX
