/*
 * Computes the radiation above the atmosphere from latitude and day of year, and keeps a year of
 * such values for one site. update fills the table, and the daily queries read from it, so update
 * has to run before them and again for a new latitude to count.
 */
#include "common/solar/irradiance_extraterrestrial.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace VD {

double daily_extraterrestrial_radiation(double latitude_degrees, uint16_t day_of_year) {
  const double day_angle = 0.01721420632103996 * static_cast<double>(day_of_year);  // 2 pi / 365
  const double declination = 0.409 * std::sin(day_angle - 1.39);
  const double inverse_distance = 1.0 + 0.0334 * std::cos(day_angle);
  const double latitude = latitude_degrees * 0.017453293;
  double w = -std::tan(latitude) * std::tan(declination);
  // Near the poles the product leaves the range of acos, which would return NaN. At 80 degrees on
  // day 172, w is about -2.46 and becomes -1, a sun that never sets; on day 355 it becomes 1, a
  // sun that never rises.
  if (w < -1.0) w = -1.0;
  if (w > 1.0) w = 1.0;
  const double sunset_hour_angle = std::acos(w);
  // 118.08 = 24 x 60 x 0.082, the solar constant over a day.
  const double radiation = (sunset_hour_angle * std::sin(latitude) * std::sin(declination) +
                            std::cos(latitude) * std::cos(declination) * std::sin(sunset_hour_angle)) *
                           (118.08 * inverse_distance) * 0.3183098861837907;
  // Keeps the result above zero in polar night.
  return std::max(radiation, 0.0001);
}

double Solar_radiation_extraterrestrial::hourly_query_1(uint16_t, double) const { return 0.0; }
double Solar_radiation_extraterrestrial::hourly_query_2(double) const { return 0.0; }
double Solar_radiation_extraterrestrial::hourly_query_3(uint16_t, double) const { return 0.0; }

Solar_radiation_extraterrestrial_daily::Solar_radiation_extraterrestrial_daily(
    const Geocoordinate &site_, const ORVEX::Date_const_abstract &current_date_)
    : site(site_), current_date(current_date_) {}

bool Solar_radiation_extraterrestrial_daily::update() {
  const double latitude = site.latitude;
  for (uint16_t day = 1; day < table.size(); ++day) table[day] = daily_extraterrestrial_radiation(latitude, day);
  return true;
}

double Solar_radiation_extraterrestrial_daily::get_MJ_per_m2_day(uint16_t day_of_year) const {
  // Day 0 stands for the current date. The range test comes after this replacement and so covers
  // both ways of giving the day.
  if (day_of_year == 0) day_of_year = current_date.get_DOY();
  return day_of_year < table.size() ? table[day_of_year] : 0.0;
}

double Solar_radiation_extraterrestrial_daily::get_J_per_m2_day(uint16_t day_of_year) const {
  return get_MJ_per_m2_day(day_of_year) * 1000000.0;
}

double Solar_radiation_extraterrestrial_daily::hourly_query_4(uint16_t, double) const {
  // Stops a build with assertions enabled; with NDEBUG defined the caller gets not_provided
  // instead.
  assert(false);
  return not_provided;
}

double Solar_radiation_extraterrestrial_daily::hourly_query_5(uint16_t, double) const {
  assert(false);
  return not_provided;
}

}  // namespace VD
