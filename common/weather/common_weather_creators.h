#pragma once
// How the daily records of the weather elements are created in a ZEB file
// when a value is stored for an element and year that the file lacks.

#include <array>
#include <cstdint>

#include "zeb/library/data_record_creation_layout.h"

class Common_weather_creators {
public:
  // Positions of the layouts in the table.
  enum Layout : std::size_t {
    max_air_temperature = 0,
    min_air_temperature = 1,
    avg_air_temperature = 2,
    obs_air_temperature = 3,
    solar_radiation = 4,
    isothermal_longwave_net_radiation = 5,
    net_radiation = 6,
    max_relative_humidity = 7,
    min_relative_humidity = 8,
    avg_relative_humidity = 9,
    precipitation = 10,
    max_dew_point_temperature = 11,
    min_dew_point_temperature = 12,
    avg_dew_point_temperature = 13,
    wind_speed = 14,
    wind_direction = 15,
    cloud_cover = 16,
    pot_evapotranspiration = 17,
    ref_ET_penman_monteith = 18,
    daytime_vapor_pressure_deficit = 19,
    fullday_vapor_pressure_deficit = 20,
    unused_vapor_pressure = 21,
    snow_depth = 22,
    snow_fall = 23,
    humidity_specific = 24,
    count = 25
  };

  // Every layout: daily values in records of one year, with the quality
  // code as default attribute.
  explicit Common_weather_creators(std::uint8_t default_quality_code);

  const ZEB::Data_record_creation_layout &operator[](Layout which) const { return layouts[which]; }
  // The layout whose records a value of the variable code belongs to (a
  // day's average solar radiation goes to the daily sum), or none.
  const ZEB::Data_record_creation_layout *find_creation_layout(std::uint32_t variable_code) const;

private:
  std::array<ZEB::Data_record_creation_layout, count> layouts;
};

// The table the whole program shares, built on first use with quality 1
// (calculated).
const Common_weather_creators &common_weather_creators();
