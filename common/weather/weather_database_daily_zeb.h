#pragma once
// The daily weather source of a run over a ZEB file: at the start of every
// day it reads the day's stored weather elements into a weather provider.

#include <cstdint>

#include "common/simulation/simulation_element.h"
#include "common/weather/air_temperature.h"
#include "orvex/chronometry/temporal.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/validate/parameter_cowl_t.h"
#include "zeb/library/vd_database_file_indexed.h"

class Weather_provider;

// What a weather source tells about the days next to the current one.
class Weather_spanning_interface {
public:
  virtual ~Weather_spanning_interface() = default;
  virtual bool get_parameter_on(VD::Parameter_float64 &parameter, uint32_t variable_code,
                                const ORVEX::Temporal &date) = 0;
  virtual double get_air_temperature_min_tomorrow() const = 0;
  virtual double get_air_temperature_max_yesterday() const = 0;
};

namespace VD {

class Weather_database_daily : public virtual Weather_spanning_interface {
public:
  ~Weather_database_daily() override = default;
  virtual bool get_geolocation(Geolocation &geolocation) const = 0;
  virtual bool set_weather_provider(Weather_provider *provider) = 0;
  virtual Weather_provider *get_weather_provider() const = 0;
  virtual bool set_date(int32_t date) = 0;
};

class Weather_database_daily_ZEB : public Simulation_element_abstract, public virtual Weather_database_daily {
public:
  // The database must outlive this object; today is the run's current date.
  // Substitution of other years' data is switched on when asked for with a
  // first year; a cut-off date (YYYYDDD) makes later data count as absent.
  Weather_database_daily_ZEB(VD_ZEB::Database_file_indexed &database, const int32_t &today, bool substitute,
                             int16_t substitution_first_year, int16_t substitution_second_year,
                             uint8_t substitution_increment, int32_t cutoff_date);

  bool set_weather_provider(Weather_provider *provider) override;
  Weather_provider *get_weather_provider() const override { return weather_provider; }
  // Copies the file's geolocation; false (argument unchanged) without one.
  bool get_geolocation(Geolocation &geolocation) const override;
  // Forgets what the provider held and reads the day (the override date
  // when set, else today) into it, and tomorrow's minimum temperature.
  int32_t start_day() override;
  // Keeps the day's maximum air temperature for tomorrow.
  bool end_day() override;
  bool get_parameter_on(VD::Parameter_float64 &parameter, uint32_t variable_code, const ORVEX::Temporal &date) override;
  // °C; the day's own minimum (forecasted) when the file ends before tomorrow.
  double get_air_temperature_min_tomorrow() const override { return air_temperature_min_tomorrow.get_amount(); }
  double get_air_temperature_max_yesterday() const override { return air_temperature_max_yesterday; }
  bool set_date(int32_t date) override;

protected:
  VD_ZEB::Database_file_indexed &database;
  Weather_provider *weather_provider = nullptr;  // not owned
  int32_t override_date = 0;
  double air_temperature_max_yesterday = 0.0;  // °C
  Air_temperature_minimum air_temperature_min_tomorrow;
};

}  // namespace VD
