#pragma once
// The date being simulated and the sun of the station (day lengths, solar
// elevation), the daily extraterrestrial radiation, and the sky (snow albedo,
// cloud cover, emissivity) that the weather model builds on. Angles radians
// unless said, radiation MJ/m² per day, day lengths hours.

#include <array>
#include <cstdint>

#include "common/solar/sun.h"
#include "orvex/chronometry/date_abstract.h"
#include "orvex/geocoordinates/geolocation.h"

namespace Tollimer {

class Sun {
public:
  // geolocation: not owned, may be null (then latitude and longitude 0).
  Sun(const Geolocation *geolocation, int32_t time_step_seconds);
  virtual ~Sun() = default;
  Sun(const Sun &) = delete;
  Sun &operator=(const Sun &) = delete;

  // Date moves: commit the day being left, move, reset, start the new day.
  virtual bool advance_time_step();
  // The date and time a step after the given one (as advance_time_step
  // steps the current one).
  double date_time_after_step(double from) const;
  virtual double get_date_time() const { return date_time; }
  virtual int32_t get_date_value() const { return static_cast<int32_t>(get_date_time()); }
  virtual int32_t get_year() const { return get_date_value() / 1000; }
  virtual int32_t get_month() const;
  virtual uint16_t get_day_of_year() const { return static_cast<uint16_t>(get_date_value() % 1000); }
  virtual int32_t get_time_step_seconds() const { return time_step_seconds; }
  // The day starts: the solar position follows the held date-time.
  virtual bool start_day();
  virtual void reset_day() {}
  virtual void commit_day(int32_t date) { (void)date; }
  // To the date at 12:00; false, nothing done, when it is the current date.
  virtual bool change_date(int32_t date);
  virtual bool change_date_to(const ORVEX::Date_const_abstract &date) { return change_date(date.get_date32()); }

  // 0: the current date's day of year. 0 hours through a polar night, 24
  // through a polar day.
  double get_day_length(uint16_t day_of_year = 0);
  double get_solar_elevation_rad() const { return current_position().elevation_deg * 0.017453293; }
  double get_latitude_rad() const { return site.latitude * 0.017453293; }

  const Geolocation &site;  // the database's geolocation, or `own_site`

private:
  Geolocation own_site;  // latitude, longitude and elevation 0

protected:
  // Declination, elevation, azimuth of the held date-time, brought to it
  // when asked for.
  const Sun_date_owning &current_position() const;
  double date_time = 0.0;  // 0 until the first date
  mutable Sun_date_owning position;
  mutable bool position_current = false;
  int32_t time_step_seconds;
  std::array<double, 367> day_length{};  // hours by day of year; entry 0 is 0
  bool day_length_filled = false;
};

// The solar constant of a radiation unit and time step.
class Solar_irradiance {
public:
  Solar_irradiance(uint32_t units_code, int32_t time_step_seconds);
  double solar_constant;  // 118.08 for MJ/m² per day
};

class Solar_irradiance_day : public Sun {
public:
  Solar_irradiance_day(uint32_t units_code, const Geolocation *geolocation);

  // Days 1 to 366, at least 0.0001 (also through a polar night).
  double get_extraterrestrial_radiation(uint16_t day_of_year);
  double get_extraterrestrial_radiation_today() { return get_extraterrestrial_radiation(get_day_of_year()); }
  void fill_extraterrestrial_radiation_table();

  Solar_irradiance irradiance;

private:
  bool table_filled = false;
  std::array<double, 367> extraterrestrial{};
};

class Sky : public Solar_irradiance_day {
public:
  using Solar_irradiance_day::Solar_irradiance_day;

  void reset_day() override { cloud_cover_quality = 191; }
  // The day's sky from its mean air temperature (°C), extraterrestrial and
  // solar radiation and whether it snowed.
  virtual void update_sky(double air_temperature, double extraterrestrial_radiation, double solar_radiation,
                          bool snowed);
  virtual double get_cloud_cover() const { return cloud_cover; }
  virtual int32_t &get_cloud_cover_quality() { return cloud_cover_quality; }

  double get_albedo() const { return albedo; }
  double get_sky_emissivity() const { return sky_emissivity; }
  double get_net_shortwave(double albedo_, double radiation) const { return (1.0 - albedo_) * radiation; }

  double snow_albedo = 0.3;
  double albedo = 0.3;
  double sky_emissivity = 0.0;
  double cloud_cover = 0.0;  // fraction
  int32_t cloud_cover_quality = 128;
};

}  // namespace Tollimer
