/*
 * Answers daily irradiance from a table indexed directly by day of year, which the first valid
 * query fills for all days in one pass.
 */
#include "common/solar/extraterrestrial_solar_irradiance_day.h"

#include "common/solar/irradiance_extraterrestrial.h"

Extraterrestrial_solar_irradiance_day::Extraterrestrial_solar_irradiance_day(std::uint32_t units_code_,
                                                                             const Geocoordinate &geocoordinate_)
    : Sun_date_owning(86400, geocoordinate_), Extraterrestrial_solar_irradiance(units_code_, 86400) {}

double Extraterrestrial_solar_irradiance_day::irradiance(std::uint16_t day_of_year) {
  // Tested before the fill, so a query for day 0 or 367 neither indexes the table nor fixes the
  // latitude.
  if (day_of_year == 0 || day_of_year >= table.size()) return 0.0;
  if (!computed) {
    const double latitude = geocoordinate.latitude;
    for (std::uint16_t day = 1; day < table.size(); ++day)
      table[day] = VD::daily_extraterrestrial_radiation(latitude, day);
    computed = true;
  }
  return table[day_of_year];
}
