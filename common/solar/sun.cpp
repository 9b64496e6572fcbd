/*
 * Computes the sun's position for a moment and the sunrise, sunset and day length of its day.
 * Sun_geometry does the shared work: recompute stores the angles, then sets sunrise and sunset
 * from the declination just stored. Sun takes its moment from a temporal kept elsewhere and reads
 * day lengths from a table filled on first use. Sun_date_owning holds its own date-time, a YYYYDDD
 * date with the time of day as its fraction, and advances or replaces it before recomputing.
 */
#include "common/solar/sun.h"

#include <algorithm>
#include <cmath>

#include "orvex/chronometry/date_clad_32.h"

namespace {

constexpr double radians_to_degrees = 57.29578;
constexpr double degrees_to_radians = 0.017453293;
constexpr double half_pi = 1.5707963267948966;
constexpr double pi = 3.141592653589793;

// Declination term of the day-of-year formula with the given amplitude.
double sine_of_declination(double amplitude, uint16_t day_of_year) {
  const double b = 0.0172 * static_cast<double>(day_of_year);
  return amplitude * std::sin(4.869 + b + 0.03345 * std::sin(6.224 + b));
}

// Rounding can push a sine just past 1 or -1, where asin would return NaN.
double clamped_asin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

}  // namespace

Sun_geometry::Sun_geometry(const Geocoordinate &geocoordinate_) : geocoordinate(geocoordinate_), sunrise(0), sunset(0) {
  sunrise.set_now();
  sunset.set_now();
}

double Sun_geometry::latitude_radians() const {
  return static_cast<double>(geocoordinate.latitude) * degrees_to_radians;
}

double Sun_geometry::calc_position(uint16_t day_of_year, float minutes_after_midnight, double &declination,
                                   double &elevation, double &azimuth, double &hour_angle) const {
  declination = clamped_asin(sine_of_declination(0.39785, day_of_year));
  // The sun turns one degree in 4 minutes, hence 0.25. 09:00 is 540 minutes and gives +45 degrees,
  // noon gives 0, and afternoons are negative.
  hour_angle = -(static_cast<double>(minutes_after_midnight) - 720.0) * 0.25 * degrees_to_radians;
  const double phi = latitude_radians();
  elevation = clamped_asin(std::cos(phi) * std::cos(declination) * std::cos(hour_angle) +
                           std::sin(phi) * std::sin(declination));
  const double cos_elevation = std::cos(elevation);
  azimuth = std::fabs(cos_elevation) < 1e-12
                ? 0.0  // the sun straight overhead
                : clamped_asin(std::cos(declination) * std::sin(hour_angle) / cos_elevation);
  return hour_angle;
}

double Sun_geometry::calc_solar_noon_of(uint16_t day_of_year) const {
  const double f = (0.9856 * static_cast<double>(day_of_year) + 279.575) * pi / 180.0;
  const double equation_of_time =
      (-104.7 * std::sin(f) + 596.2 * std::sin(2 * f) + 4.3 * std::sin(3 * f) - 12.7 * std::sin(4 * f) -
       429.3 * std::cos(f) - 2.0 * std::cos(2 * f) + 19.3 * std::cos(3 * f)) /
      3600.0;
  const double longitude = static_cast<double>(geocoordinate.longitude);
  const double longitude_correction = (static_cast<double>(static_cast<int32_t>(longitude)) - longitude) / 15.0;
  return 12.0 - longitude_correction - equation_of_time;
}

bool Sun_geometry::calc_sunrise_sunset_of(uint16_t day_of_year) {
  const double phi = latitude_radians();
  const double denominator = std::cos(phi) * std::cos(declination_rad);
  // Half-day length in hours; a sun that never rises gives 0, one that never
  // sets 12.
  double half_day = 0.0;
  if (std::fabs(denominator) < 1e-12) {
    half_day = (std::sin(phi) * std::sin(declination_rad) > 0.0) ? 12.0 : 0.0;
  } else {
    // x is the cosine of the half-day hour angle. The two bounds are tested first so that the root
    // stays real and above 0; at the equator x is 0, the angle 90 degrees and half_day 6 hours.
    const double x = -std::sin(phi) * std::sin(declination_rad) / denominator;
    if (x >= 1.0)
      half_day = 0.0;
    else if (x <= -1.0)
      half_day = 12.0;
    else
      half_day = (half_pi - std::atan(x / std::sqrt(1.0 - x * x))) * 180.0 * (1.0 / pi) * (1.0 / 15.0);
  }
  const double noon = calc_solar_noon_of(day_of_year);
  // Times that would fall outside the day are held at its ends.
  const auto seconds = [](double hours) { return static_cast<uint32_t>(std::clamp(hours * 3600.0, 0.0, 86399.0)); };
  // With noon at 12.24 and a half day of 12, sunset would be at 24.24 hours or 87264 s and is held
  // at 86399; sunrise falls at 0.24 hours.
  sunrise.set_S(seconds(noon - half_day));
  sunset.set_S(seconds(noon + half_day));
  return true;
}

bool Sun_geometry::recompute(uint16_t day_of_year, float minutes_after_midnight) {
  double hour_angle = 0.0;
  calc_position(day_of_year, minutes_after_midnight, declination_rad, elevation_rad, azimuth_rad, hour_angle);
  declination_deg = declination_rad * radians_to_degrees;
  elevation_deg = elevation_rad * radians_to_degrees;
  azimuth_deg = azimuth_rad * radians_to_degrees;
  const double hour_angle_deg = hour_angle * radians_to_degrees;
  if (azimuth_deg * hour_angle_deg < 0.0) azimuth_deg = -azimuth_deg;
  return calc_sunrise_sunset_of(day_of_year);
}

Sun::Sun(const ORVEX::Temporal &temporal_, const Geocoordinate &geocoordinate_)
    : Sun_geometry(geocoordinate_), temporal(temporal_) {}

bool Sun::tabulate_day_lengths() {
  day_length_by_DOY[0] = 0.0;
  for (uint16_t day = 1; day < day_length_by_DOY.size(); ++day) day_length_by_DOY[day] = calc_day_length(day);
  day_lengths_tabulated = true;
  return true;
}

double Sun::get_day_length(uint16_t day_of_year) {
  // The table is filled once. After a change of latitude tabulate_day_lengths has to be called
  // again, or the old lengths stay.
  if (!day_lengths_tabulated) tabulate_day_lengths();
  if (day_of_year == 0) day_of_year = temporal.get_DOY();
  return day_of_year < day_length_by_DOY.size() ? day_length_by_DOY[day_of_year] : 0.0;
}

double Sun::calc_day_length(uint16_t day_of_year) const {
  const double s = sine_of_declination(0.3979, day_of_year);
  const double c = 1.0 - s * s;
  if (c <= 0.0) return 0.0;
  const double phi = latitude_radians();
  const double cos_phi = std::cos(phi);
  if (std::fabs(cos_phi) < 1e-12)  // at a pole the sun is up while it is on the pole's side of the equator
    return (s * phi > 0.0) ? 24.0 : 0.0;
  const double x = -s * std::sin(phi) / (cos_phi * std::sqrt(c));  // cosine of the half-day hour angle
  const double g = 1.0 - x * x;
  // This is the arc cosine of x, and 7.64 is about 24 / pi: at the equator x is 0 and 1.5708 *
  // 7.64 gives 12.0 hours.
  if (g > 0.0) return (half_pi - std::atan(x / std::sqrt(g))) * 7.64;
  return x < 0.0 ? 24.0 : 0.0;  // midnight sun, or polar night
}

bool Sun::update() {
  const float minutes = static_cast<float>(temporal.get_minutes_after_midnight());
  const uint16_t day = temporal.get_DOY();
  day_length = get_day_length(day);
  return recompute(day, minutes);
}

Sun_date_owning::Sun_date_owning(uint32_t time_step_seconds, const Geocoordinate &geocoordinate_)
    : Sun_geometry(geocoordinate_), date_time(0.0), time_step(time_step_seconds) {}

bool Sun_date_owning::recompute_held() {
  // A false from the hook does not stop the recomputation; it only makes the answer false.
  const bool prepared = before_recompute();
  // The fraction is the time of day: 2023246.75 gives 0.75 * 1440 = 1080 minutes, or 18:00.
  const double fraction = date_time.get_datetime64() - std::floor(date_time.get_datetime64());
  const bool computed = recompute(date_time.get_DOY(), static_cast<float>(fraction * 1440.0));
  return prepared && computed;
}

double Sun_date_owning::date_time_after(double value, uint32_t time_step_seconds) {
  const int32_t date = static_cast<int32_t>(value);
  // Rounding to whole seconds keeps the error of the stored fraction from growing step by step.
  double seconds = std::round((value - date) * 86400.0) + static_cast<double>(time_step_seconds);
  const auto days = static_cast<int32_t>(seconds / 86400.0);
  seconds -= static_cast<double>(days) * 86400.0;
  ORVEX::Date_clad_32 day(date);
  // The carry goes through the calendar, as adding 1 to 2023365 would not reach 2024001. From
  // 2023365.75 a step of 43200 s makes 108000 s: one day and 21600 s, so 2024001.25.
  if (days != 0) day.inc_day(days);
  return static_cast<double>(day.get_date32()) + seconds / 86400.0;
}

bool Sun_date_owning::update() {
  date_time.set_datetime64(date_time_after(date_time.get_datetime64(), time_step));
  return recompute_held();
}

bool Sun_date_owning::update_to_date(int32_t date) {
  // Only the date is compared, so a different time of day held on the same date is left alone.
  if (static_cast<int32_t>(date_time.get_datetime64()) == date) return false;
  date_time.set_datetime64(static_cast<double>(date) + 0.5);
  return recompute_held();
}

bool Sun_date_owning::update_to_date_time(double value) {
  date_time.set_datetime64(value);
  return recompute_held();
}
