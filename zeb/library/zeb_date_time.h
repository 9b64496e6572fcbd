#pragma once
// Date-time numbers (YYYYDDD plus day fraction) as the data records step them.

#include <cstdint>

namespace ZEB {

inline std::int32_t date_part(double date_time) { return static_cast<std::int32_t>(date_time); }
// Whether a date-time read from a file can be taken apart as YYYYDDD.fraction
// (finite, its year within 16 bits): anything else is refused before its date part is taken.
inline bool is_storable_date_time(double date_time) { return date_time > -32768000.0 && date_time < 32768000.0; }
inline std::int16_t year_of(double date_time) { return static_cast<std::int16_t>(date_part(date_time) / 1000); }
std::uint16_t day_of_year_of(double date_time);
std::uint8_t month_of(double date_time);
std::uint16_t days_in_year_of(double date_time);
// Seconds after midnight of the time of day, rounded to the whole second.
std::uint32_t seconds_of_day(double date_time);
double make_date_time(std::int32_t date, std::uint32_t seconds_after_midnight);
// Calendar steps; the time of day is kept.
double add_days(double date_time, std::int32_t days);
double add_months(double date_time, std::int32_t months);
double add_years(double date_time, std::int32_t years);
// Adds seconds, carrying whole days into the date.
double add_seconds(double date_time, std::int64_t seconds);
// Signed days from the date of from to the date of to.
std::int32_t days_from_to(double from, double to);
// Signed whole seconds from one date-time to the other.
std::int64_t seconds_from_to(double from, double to);

}  // namespace ZEB
