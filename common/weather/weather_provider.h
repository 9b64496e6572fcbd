#pragma once
// The complete set of daily weather elements of one location: every element
// object, the wiring of the calculators to the elements they estimate from,
// the season of the day, and the daily update of them all.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "common/solar/irradiance_extraterrestrial.h"
#include "common/weather/aerodynamics.h"
#include "common/weather/air_temperature.h"
#include "common/weather/atmospheric_pressure.h"
#include "common/weather/dew_point_temperature.h"
#include "common/weather/et_reference.h"
#include "common/weather/humidity_specific.h"
#include "common/weather/latent_heat_vaporization.h"
#include "common/weather/location_parameters.h"
#include "common/weather/precipitation.h"
#include "common/weather/psychrometric_constant.h"
#include "common/weather/relative_humidity.h"
#include "common/weather/season.h"
#include "common/weather/solar_radiation.h"
#include "common/weather/vapor_pressure.h"
#include "common/weather/vapor_pressure_calculators.h"
#include "common/weather/vapor_pressure_saturation_slope.h"
#include "common/weather/wind_speed.h"
#include "orvex/chronometry/date_abstract.h"
#include "orvex/geocoordinates/geocoordinate.h"

class Weather_provider {
public:
  // The date, the site and the extraterrestrial radiation must outlive the
  // provider; only the date's day of year and the site's latitude and
  // elevation are read. Without location parameters the provider creates
  // its own, with the default coefficients. errors receives what the
  // elements refuse (it must outlive the provider).
  Weather_provider(const ORVEX::Date_const_abstract &today, const Geocoordinate &geocoordinate,
                   double wind_measurement_height,
                   const VD::Solar_radiation_extraterrestrial &extraterrestrial_radiation,
                   Location_parameters *location_parameters, std::ostream &errors);
  virtual ~Weather_provider();
  Weather_provider(const Weather_provider &) = delete;
  Weather_provider &operator=(const Weather_provider &) = delete;

  // Invalidates every listed element: unless absolutely, measured,
  // calculated, interpolated and other real values stay.
  virtual bool invalidate_all(bool absolutely);
  // Sets the season and brings every element up to date for the day; true
  // when a listed element is valid and the slope and the aerodynamic
  // resistances updated.
  virtual bool update();
  // Starts a new day: every element forgets the value it held, so that
  // nothing of the day before is carried into the new day's estimates. Call
  // it before the day's values are stored.
  void forget_day();

  // The season of a day of year at a latitude (degrees; 0 counts as north).
  static Season season_of(uint16_t day_of_year, double latitude);

  const ORVEX::Date_const_abstract &today;
  const Geocoordinate &geocoordinate;

private:
  std::unique_ptr<Location_parameters> owned_location_parameters;

public:
  Location_parameters *const location_parameters;
  Vapor_pressure_deficit_max_calculator::Parameters *const vapor_pressure_deficit_parameters;
  const Location_parameters::Solar_radiation *const solar_radiation_parameters;
  const VD::Solar_radiation_extraterrestrial &extraterrestrial_radiation;
  Season season = winter;

  Precipitation precipitation;
  Air_temperature_maximum air_temperature_max;
  Air_temperature_minimum air_temperature_min;
  Air_temperature_average_calculator air_temperature_avg;
  Solar_radiation_with_Quorbish_Campbell_estimation_parameter solar_radiation;
  Dew_point_temperature_maximum_calculator dew_point_temperature_max;
  Dew_point_temperature_minimum_calculator dew_point_temperature_min;
  Dew_point_temperature_average_calculator dew_point_temperature_avg;
  Relative_humidity_maximum_calculator relative_humidity_max;
  Relative_humidity_minimum_calculator relative_humidity_min;
  Relative_humidity_calculator relative_humidity_avg;
  Wind_speed wind_speed;
  Atmospheric_pressure atmospheric_pressure;
  Vapor_pressure_deficit_fullday_calculator vapor_pressure_deficit_fullday;
  Vapor_pressure_deficit_daytime_calculator vapor_pressure_deficit_daytime;
  Vapor_pressure_deficit_max_calculator vapor_pressure_deficit_max;
  Vapor_pressure_daytime_calculator vapor_pressure_daytime;
  Vapor_pressure_nighttime_calculator vapor_pressure_nighttime;
  Vapor_pressure_actual_calculator vapor_pressure_actual;
  Latent_heat_vaporization_calculator latent_heat_vaporization;
  Vapor_pressure_saturation_slope_calculator vapor_pressure_saturation_slope;
  Psychrometric_constant_calculator psychrometric_constant;
  Aerodynamics aerodynamics;
  ET_Reference ET_reference;
  Humidity_specific_calculator humidity_specific;

  // The elements that update and invalidate_all walk, in their order.
  const std::array<VD::Parameter_float64 *, 21> elements;
};
