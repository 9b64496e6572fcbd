#pragma once
// The sun seen from one site: declination, elevation and azimuth for a day
// of year and time of day, day length, solar noon, sunrise and sunset.

#include <array>
#include <cstdint>

#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/temporal.h"
#include "orvex/chronometry/time_second_cowl.h"
#include "orvex/geocoordinates/geocoordinate.h"

// The computations that every build of the sun shares.
class Sun_geometry {
public:
  // The geocoordinate must outlive the object.
  explicit Sun_geometry(const Geocoordinate &geocoordinate);
  virtual ~Sun_geometry() = default;

  // Declination, elevation, azimuth and hour angle (radians) of a day of year
  // at a number of minutes after midnight; answers the hour angle.
  double calc_position(uint16_t day_of_year, float minutes_after_midnight, double &declination, double &elevation,
                       double &azimuth, double &hour_angle) const;
  // Hours after midnight of solar noon on a day of year.
  double calc_solar_noon_of(uint16_t day_of_year) const;
  // Sets sunrise and sunset of a day of year from the stored declination.
  bool calc_sunrise_sunset_of(uint16_t day_of_year);

  const Geocoordinate &geocoordinate;
  double azimuth_deg = 0.0;  // signed like the hour angle
  double azimuth_rad = 0.0;  // as computed
  double elevation_deg = 0.0;
  double elevation_rad = 0.0;
  double declination_deg = 0.0;
  double declination_rad = 0.0;
  ORVEX::Time_second_clad sunrise;  // seconds after midnight, local solar time
  ORVEX::Time_second_clad sunset;

protected:
  // Position, angles in degrees, sunrise and sunset of a moment.
  bool recompute(uint16_t day_of_year, float minutes_after_midnight);
  double latitude_radians() const;
};

// The sun of a temporal value that its user keeps current, with a table of
// the day lengths of the year.
class Sun : public Sun_geometry {
public:
  // Both referenced objects must outlive the sun.
  Sun(const ORVEX::Temporal &temporal, const Geocoordinate &geocoordinate);

  // Recomputes every result for the temporal's day of year and time of day.
  virtual bool update();

  // Day length in hours of a day of year (0: the temporal's day); fills the
  // table on first use, for the latitude the site holds then.
  double get_day_length(uint16_t day_of_year);
  bool tabulate_day_lengths();
  // Hours of daylight: 0 when the sun stays below the horizon all day, 24
  // when it stays above it.
  double calc_day_length(uint16_t day_of_year) const;
  // Solar noon, sunrise and sunset of the temporal's day.
  double calc_solar_noon() const { return calc_solar_noon_of(temporal.get_DOY()); }
  bool calc_sunrise_sunset() { return calc_sunrise_sunset_of(temporal.get_DOY()); }

  const ORVEX::Temporal &temporal;
  bool day_lengths_tabulated = false;
  std::array<double, 367> day_length_by_DOY{};  // hours, by day of year; element 0 is 0
  double day_length = 12.0;                     // hours, of the day last updated
};

// The sun of a date-time that it holds itself, advanced by a fixed time step.
class Sun_date_owning : public Sun_geometry {
public:
  Sun_date_owning(uint32_t time_step_seconds, const Geocoordinate &geocoordinate);

  // Advances the date-time by the time step, then recomputes.
  virtual bool update();
  // The date-time a time step (seconds) after another; whole days of the
  // step carry into the date, across the end of a year.
  static double date_time_after(double date_time, uint32_t time_step_seconds);
  // The date (YYYYDDD) at 12:00; false, and nothing done, when it is the date
  // held already.
  virtual bool update_to_date(int32_t date);
  virtual bool update_to_date_time(double date_time);
  // Called before every recomputation; a derived class may add its own work.
  virtual bool before_recompute() { return true; }

  const ORVEX::Date_time_clad<double> &get_date_time() const { return date_time; }
  uint32_t get_time_step() const { return time_step; }

private:
  bool recompute_held();

  ORVEX::Date_time_clad<double> date_time;  // 0 until the first update
  uint32_t time_step;                       // seconds
};
