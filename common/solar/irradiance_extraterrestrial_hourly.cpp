/*
 * Turns each hour's zenith angle and each day's distance factor into irradiances, then derives the
 * hours' shares and the day's mean from them. The tables are written by update alone and the
 * queries only look them up, so the day and hour tables passed in must be filled before it runs.
 * Hourly totals and irradiances are scaled from the energy in J m-2, while the shares have a table
 * of their own. The daily totals come from the hourly mean here; the base class keeps its separate
 * table.
 */
#include "common/solar/irradiance_extraterrestrial_hourly.h"

#include <cmath>

namespace VD {

namespace {
constexpr double half_pi = 1.5707963267948966;
// The range is checked before the cast, since converting a negative or too large double to uint8_t
// is undefined. 11.9 gives 11; -0.5, 24.0 and NaN give 24, which the hourly getters answer with 0.
uint8_t hour_index(double hour) { return (hour >= 0.0 && hour < 24.0) ? static_cast<uint8_t>(hour) : 24; }
}  // namespace

Solar_radiation_extraterrestrial_hourly::Solar_radiation_extraterrestrial_hourly(
    const Geocoordinate &site, const Solar_day_table &solar_day_table_, const Sun_hours &zenith_table_,
    const ORVEX::Date_const_abstract &today_)
    : Solar_radiation_extraterrestrial_daily(site, today_),
      solar_day_table(solar_day_table_),
      zenith_table(zenith_table_),
      today(today_) {}

bool Solar_radiation_extraterrestrial_hourly::compute_day(uint16_t day) {
  const double dr = solar_day_table.relative_distance[day];
  double sum = 0.0;
  for (int hour = 0; hour < 24; ++hour) {
    // The sun on or below the horizon gives nothing (cos of a half pi is not exactly 0).
    const double zenith = zenith_table.zenith[day][hour];
    const double value = zenith < half_pi ? dr * dr * 1360.0 * std::cos(zenith) : 0.0;
    irradiance[day][hour] = value > 0.0 ? value : 0.0;
    sum += irradiance[day][hour];
  }
  // The shares need the finished sum, hence a second pass. A day without sun has sum 0, and the
  // test avoids 0 / 0.
  for (int hour = 0; hour < 24; ++hour) fraction[day][hour] = sum > 0.0 ? irradiance[day][hour] / sum : 0.0;
  // Dividing by 24 and not by the daylight hours lets the mean times 86400 return the sum of the
  // hourly energies.
  daily_mean[day] = sum * (1.0 / 24.0);
  return true;
}

bool Solar_radiation_extraterrestrial_hourly::update() {
  bool result = Solar_radiation_extraterrestrial_daily::update();
  // compute_day stands left of && so that it runs even after an earlier failure.
  for (uint16_t day = 1; day <= 366; ++day) result = compute_day(day) && result;
  return result;
}

// Index 0 is never filled, so a miss such as day 367 reads a stored 0 and needs no branch in the
// callers.
uint16_t Solar_radiation_extraterrestrial_hourly::day_index(uint16_t day_of_year) const {
  if (day_of_year == 0) day_of_year = today.get_DOY();
  return day_of_year <= 366 ? day_of_year : 0;
}

double Solar_radiation_extraterrestrial_hourly::get_daily_mean_irradiance(uint16_t day_of_year) const {
  return daily_mean[day_index(day_of_year)];
}

double Solar_radiation_extraterrestrial_hourly::get_MJ_per_m2_day(uint16_t day_of_year) const {
  return get_daily_mean_irradiance(day_of_year) * 86400.0 * 0.000001;
}

double Solar_radiation_extraterrestrial_hourly::get_J_per_m2_day(uint16_t day_of_year) const {
  return get_daily_mean_irradiance(day_of_year) * 86400.0;
}

double Solar_radiation_extraterrestrial_hourly::get_hourly_fraction(uint16_t day_of_year, uint8_t hour) const {
  return hour < 24 ? fraction[day_index(day_of_year)][hour] : 0.0;
}

double Solar_radiation_extraterrestrial_hourly::get_hourly_fraction_today(uint8_t hour) const {
  return get_hourly_fraction(0, hour);
}

double Solar_radiation_extraterrestrial_hourly::get_hourly_energy(uint16_t day_of_year, uint8_t hour) const {
  return hour < 24 ? irradiance[day_index(day_of_year)][hour] * 3600.0 : 0.0;
}

double Solar_radiation_extraterrestrial_hourly::get_hourly_total(uint16_t day_of_year, uint8_t hour) const {
  return get_hourly_energy(day_of_year, hour) * 0.000001;
}

double Solar_radiation_extraterrestrial_hourly::get_hourly_irradiance(uint16_t day_of_year, uint8_t hour) const {
  return get_hourly_energy(day_of_year, hour) * (1.0 / 3600.0);
}

double Solar_radiation_extraterrestrial_hourly::hourly_query_1(uint16_t day_of_year, double hour) const {
  return get_hourly_fraction(day_of_year, hour_index(hour));
}
double Solar_radiation_extraterrestrial_hourly::hourly_query_2(double hour) const {
  return get_hourly_fraction_today(hour_index(hour));
}
double Solar_radiation_extraterrestrial_hourly::hourly_query_3(uint16_t day_of_year, double hour) const {
  return get_hourly_total(day_of_year, hour_index(hour));
}
double Solar_radiation_extraterrestrial_hourly::hourly_query_4(uint16_t day_of_year, double hour) const {
  return get_hourly_energy(day_of_year, hour_index(hour));
}
double Solar_radiation_extraterrestrial_hourly::hourly_query_5(uint16_t day_of_year, double hour) const {
  return get_hourly_irradiance(day_of_year, hour_index(hour));
}

}  // namespace VD
