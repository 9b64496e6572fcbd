/*
 * Steps the simulated date and derives day length, extraterrestrial radiation and sky state from
 * it. Both date moves, one step or a jump, commit the old day before changing date_time, then drop
 * the cached solar position, reset the day and start it. Day lengths, radiation and solar position
 * are worked out at first request and kept. The sky update relies on that order, because the daily
 * reset marks cloud cover as missing so that it is estimated again.
 */
#include "programs/Tollimer/engine/weather/sun_sky.h"

#include <algorithm>
#include <cmath>

#include "common/solar/irradiance_extraterrestrial.h"
#include "orvex/chronometry/date_clad_32.h"

namespace Tollimer {

namespace {
constexpr double pi = 3.141592653589793;
}

// The site stays a reference, so a geolocation passed in must outlive this object.
Sun::Sun(const Geolocation *geolocation, int32_t time_step_seconds_)
    : site(geolocation != nullptr ? *geolocation : own_site),
      position(static_cast<uint32_t>(time_step_seconds_), site),
      time_step_seconds(time_step_seconds_) {
  own_site.latitude = 0.0f;
  own_site.longitude = 0.0f;
  own_site.elevation = 0.0f;
}

int32_t Sun::get_month() const {
  ORVEX::Date_clad_32 date(get_date_value());
  return date.get_month();
}

double Sun::date_time_after_step(double from) const {
  // Daily steps from noon: within a year, the next day's number at noon.
  const auto date = static_cast<int32_t>(from);
  const int32_t day = date % 1000;
  // 2023172.5 becomes 2023173.5 without calendar work. Day 365 is left to the general routine,
  // since the next day is 366 or a new year.
  if (position.get_time_step() == 86400 && date > 0 && day >= 1 && day < 365 && from == static_cast<double>(date) + 0.5)
    return static_cast<double>(date + 1) + 0.5;
  return Sun_date_owning::date_time_after(from, position.get_time_step());
}

bool Sun::advance_time_step() {
  commit_day(get_date_value());
  date_time = date_time_after_step(date_time);
  position_current = false;
  reset_day();
  return start_day();
}

// The position is computed when it is asked for (few runs need it daily).
bool Sun::start_day() {
  position_current = false;
  return true;
}

const Sun_date_owning &Sun::current_position() const {
  // Any code that changes date_time must clear this flag, or the elevation stays that of the old
  // date.
  if (!position_current) {
    position.update_to_date_time(date_time);
    position_current = true;
  }
  return position;
}

bool Sun::change_date(int32_t date) {
  if (date == get_date_value()) return false;
  // Runs while date_time still holds the old day.
  commit_day(get_date_value());
  date_time = static_cast<double>(date) + 0.5;
  position_current = false;
  reset_day();
  start_day();
  return true;
}

double Sun::get_day_length(uint16_t day_of_year) {
  if (!day_length_filled) {
    const double latitude = get_latitude_rad();
    for (int day = 1; day <= 366; ++day) {
      const double b = 0.0172 * day;
      const double sin_declination = 0.3979 * std::sin(b + 4.869 + 0.03345 * std::sin(b + 6.224));
      // cos φ ≥ 0 for every latitude; at a pole rounding can make it negative.
      const double denominator = std::sqrt(1.0 - sin_declination * sin_declination) * std::max(std::cos(latitude), 0.0);
      const double numerator = -std::sin(latitude) * sin_declination;
      // Beyond the polar circles the sun stays up (c ≤ -1) or down (c ≥ 1).
      const double c = std::fabs(denominator) < 1e-12 ? (numerator > 0 ? 2.0 : -2.0) : numerator / denominator;
      // These bounds come first because the root below needs |c| < 1. The last branch is arccos(c)
      // times about 24/π: c = 0 gives 12.0 hours.
      if (c >= 1.0)
        day_length[day] = 0.0;
      else if (c <= -1.0)
        day_length[day] = 24.0;
      else
        day_length[day] = (pi / 2.0 - std::atan(c / std::sqrt(1.0 - c * c))) * 7.64;
    }
    day_length_filled = true;
  }
  if (day_of_year == 0) day_of_year = get_day_of_year();
  return day_of_year <= 366 ? day_length[day_of_year] : 0.0;
}

// The general product for a day would be 118.1088, so the daily case sets 118.08 explicitly.
Solar_irradiance::Solar_irradiance(uint32_t units_code, int32_t time_step_seconds)
    : solar_constant(units_code == 0x28804C06 && time_step_seconds == 86400 ? 118.08
                                                                            : 1367.0 * time_step_seconds * 1e-6) {}

Solar_irradiance_day::Solar_irradiance_day(uint32_t units_code, const Geolocation *geolocation)
    : Sun(geolocation, 86400), irradiance(units_code, 86400) {}

void Solar_irradiance_day::fill_extraterrestrial_radiation_table() {
  for (uint16_t day = 1; day <= 366; ++day)
    extraterrestrial[day] = VD::daily_extraterrestrial_radiation(site.latitude, day);
  table_filled = true;
}

double Solar_irradiance_day::get_extraterrestrial_radiation(uint16_t day_of_year) {
  if (!table_filled) fill_extraterrestrial_radiation_table();
  return day_of_year >= 1 && day_of_year <= 366 ? extraterrestrial[day_of_year] : 0.0001;
}

void Sky::update_sky(double air_temperature, double extraterrestrial_radiation, double solar_radiation, bool snowed) {
  Sun::start_day();
  if (snowed) {
    snow_albedo = 0.85;
  } else {
    const double a = snow_albedo;
    // The band is chosen by the albedo before the decay: 0.65 still takes the factor 0.95 and ends
    // at 0.6175.
    if (a > 0.64)
      snow_albedo = a * 0.95;
    else if (a > 0.42)
      snow_albedo = a * 0.965;
    else if (a > 0.35)
      snow_albedo = a * 0.98;
    else
      snow_albedo = std::max(a * 0.99, 0.3);
  }
  albedo = snow_albedo;
  if (cloud_cover_quality >= 128) {
    const double ratio =
        extraterrestrial_radiation > 0.0 ? std::clamp(solar_radiation / extraterrestrial_radiation, 0.4, 0.75) : 0.4;
    // A ratio of 0.5 gives 0.665; the clamped ends 0.4 and 0.75 give 0.998 and 0. The quality of 4
    // then keeps this cover until the next reset.
    cloud_cover = std::clamp(2.33 - 3.33 * ratio, 0.0, 1.0);
    cloud_cover_quality = 4;
  }
  const double clear = 0.72 + 0.005 * air_temperature;
  // Clouds count as black for 0.84 of their cover: at 10 °C and cover 0.5, 0.58 · 0.77 + 0.42 =
  // 0.8666.
  sky_emissivity = (1.0 - 0.84 * cloud_cover) * clear + 0.84 * cloud_cover;
}

}  // namespace Tollimer
