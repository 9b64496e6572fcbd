/*
 * Computes the sun's daily geometry and, from it, the zenith and azimuth at the end of each hour.
 * Both tables are filled once, in the constructors, and Sun_hours reads declination and solar noon
 * from the day table, so that one must be complete first.
 */
#include "common/solar/solar_day_table.h"

#include <cmath>

namespace {
constexpr double pi = 3.141592653589793;
constexpr double half_pi = pi / 2.0;
}  // namespace

Solar_day_table::Solar_day_table(double first_longitude, double second_longitude) {
  for (int day = 1; day <= 366; ++day) {
    const double J = static_cast<double>(day);
    const double D = 0.0172 * J;
    sin_declination[day] = 0.39785 * std::sin(D + 4.869 + 0.03345 * std::sin(D + 6.224));
    declination[day] = std::asin(sin_declination[day]);
    relative_distance[day] = 1.0 + 0.0334 * std::cos(0.01721 * J - 0.0552);
    const double F = (0.9856 * J + 279.575) * pi / 180.0;
    const double equation_of_time_seconds = -104.7 * std::sin(F) + 596.2 * std::sin(2 * F) + 4.3 * std::sin(3 * F) -
                                            12.7 * std::sin(4 * F) - 429.3 * std::cos(F) - 2 * std::cos(2 * F) +
                                            19.3 * std::cos(3 * F);
    // Both corrections are in hours: 15 degrees make one, and on day 42 an equation of time near
    // -852 s moves noon from 12.0 to about 12.24.
    solar_noon[day] = 12.0 - (second_longitude - first_longitude) / 15.0 - equation_of_time_seconds / 3600.0;
  }
}

Sun_hours::Sun_hours(const Solar_day_table &days_, double latitude_degrees) : days(days_) {
  const double phi = latitude_degrees * 0.017453293;
  const double sin_phi = std::sin(phi);
  const double cos_phi = std::cos(phi);
  for (int day = 1; day <= 366; ++day) {
    const double delta = days.declination[day];
    const double noon = days.solar_noon[day];
    for (int hour = 0; hour < 24; ++hour) {
      const double end_of_hour = static_cast<double>(hour + 1);
      // 0.2618 is 15 degrees in radians, the sun's turn in an hour, and s is the sine of its
      // elevation.
      const double s = sin_phi * std::sin(delta) + cos_phi * std::cos(delta) * std::cos((end_of_hour - noon) * 0.2618);
      // fmin keeps a sine rounded to just above 1 from making asin return NaN.
      const double z = s < 0.0 ? half_pi : half_pi - std::asin(std::fmin(s, 1.0));
      double x = 0.0;
      const double divisor = std::sin(z) * cos_phi;
      if (z < half_pi && std::fabs(divisor) > 1e-12)  // the sun straight overhead, or a pole, has no azimuth here
        x = (sin_phi * std::cos(z) - std::sin(delta)) / divisor;
      if (end_of_hour > 12.0) x = -x;
      if (std::fabs(x) > 1.0) x = 0.9999;
      double r = std::sqrt(1.0 - x * x);
      // An x of 1 or -1 makes the root 0, which would divide by zero below.
      if (std::fabs(r) <= 0.00001) r = 0.000001;
      zenith[day][hour] = z;
      azimuth[day][hour] = (end_of_hour < 12.0 ? half_pi : 3.0 * half_pi) - std::atan(x / r);
    }
  }
}
