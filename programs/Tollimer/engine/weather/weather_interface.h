#pragma once
// The crop submodel's view of the weather: one day of weather elements (°C,
// m, MJ/m², kPa, m per day) and a few neighbouring days.

#include <cstdint>
#include <string>

namespace Tollimer {

class Weather_current_interface {
public:
  virtual ~Weather_current_interface() = default;
  virtual int32_t get_date_value() const = 0;
  virtual double get_air_temperature_max() = 0;
  virtual double get_air_temperature_min() = 0;
  virtual bool is_available() const = 0;
  // Hour index 0 (the hour ending at 01:00) ... 23.
  virtual double get_hourly_temperature(int32_t hour_index) = 0;
};

class Weather_for_crop_interface : public Weather_current_interface {
public:
  // 1 spring, 2 summer, 3 fall, 4 winter.
  virtual uint8_t get_season_quarter() = 0;
  // Of another date (YYYYDDD; 0: the current one).
  virtual double get_air_temperature_max_of(int32_t date) = 0;
  virtual double get_air_temperature_min_of(int32_t date) = 0;
  virtual double get_vapor_pressure_deficit_max(int32_t &quality) = 0;
  virtual double get_air_temperature_avg() = 0;
  // Hours; 0: the current day.
  virtual double get_day_length(uint16_t day_of_year) = 0;
  virtual double get_vapor_pressure_deficit_daytime() = 0;
  virtual double get_solar_radiation() = 0;
  virtual double get_cloud_cover() const = 0;  // fraction
  // Moves the weather to the date; answers the date.
  virtual int32_t set_date(int32_t date) = 0;
};

class Weather_interface : public Weather_for_crop_interface {
public:
  virtual const char *get_description(std::string &text) = 0;
  virtual double get_elevation_m() const = 0;
  virtual double get_precipitation_m() const = 0;
  virtual double get_air_temperature_daytime() = 0;
  virtual double get_snow_storage() const = 0;  // m of water
  virtual double get_preset_value() const = 0;
  virtual double get_wind_speed_m_per_day() const = 0;
  virtual double get_extraterrestrial_radiation() = 0;
  // 1.35 · min(solar / clear-sky radiation, 1) − 0.35.
  virtual double get_cloudiness_factor(double clear_sky_radiation) = 0;
  virtual double get_net_shortwave_radiation(double albedo) = 0;
  virtual double get_vapor_pressure_actual() = 0;
  virtual double get_atmospheric_pressure() = 0;
  virtual double get_vapor_pressure_deficit_fullday(int32_t &quality) = 0;
  virtual double get_precipitation_of(int32_t date) = 0;
  virtual double get_air_temperature_min_tomorrow() = 0;
  virtual double get_relative_humidity_min_tomorrow() = 0;
  virtual double get_relative_humidity_max_tomorrow() = 0;
};

}  // namespace Tollimer
