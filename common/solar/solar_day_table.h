#pragma once
// Solar geometry of every day of the year: declination, relative earth-sun
// distance factor and the time of solar noon.

#include <array>

struct Solar_day_table {
  // Fills days 1 to 366. Solar noon is corrected by the difference of the two
  // longitudes (degrees, or any unit of which 15 make an hour); passing the
  // same value twice leaves only the equation of time.
  Solar_day_table(double first_longitude, double second_longitude);

  std::array<double, 367> sin_declination{};  // by day of year; element 0 is not filled
  std::array<double, 367> declination{};      // radians
  std::array<double, 367> relative_distance{};
  std::array<double, 367> solar_noon{};  // hours
};

// The sun's zenith and azimuth angles (radians) at the end of every hour of
// every day of the year at one latitude, from a solar day table.
class Sun_hours {
public:
  // The day table must outlive this one.
  Sun_hours(const Solar_day_table &days, double latitude_degrees);

  const Solar_day_table &days;
  std::array<std::array<double, 24>, 367> zenith{};  // by day of year (1 to 366) and hour (0 to 23)
  std::array<std::array<double, 24>, 367> azimuth{};
};
