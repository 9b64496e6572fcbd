#pragma once
// Digests of the values the calibrator's weather model gives, for the
// benchmarks to compare builds bit for bit.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "orvex/chronometry/date_clad_32.h"
#include "programs/Tollimer/engine/weather/weather.h"

namespace Tollimer::weather_digest {

// FNV-1a over the bits of the values given.
class Digest {
public:
  void add(double value) { add_bits(std::bit_cast<uint64_t>(value)); }
  void add(int32_t value) { add_bits(static_cast<uint32_t>(value)); }
  uint64_t get() const { return hash; }

private:
  void add_bits(uint64_t bits) {
    for (int i = 0; i < 8; ++i, bits >>= 8) hash = (hash ^ (bits & 0xFF)) * 0x100000001B3ull;
  }
  uint64_t hash = 0xCBF29CE484222325ull;
};

inline void add_state(Digest &digest, const Tollimer::Weather_parameter &parameter) {
  digest.add(parameter.value);
  digest.add(parameter.quality);
  digest.add(static_cast<int32_t>(parameter.changed));
}

// The values the model gives over the days from the first date, to compare
// builds bit for bit: first with the temperatures asked (as the benchmarks
// read them) and the state of every element of the day; then with every
// element of the day asked for.
inline std::pair<uint64_t, uint64_t> model_digests(const std::string &path, int32_t first_date, int days,
                                                   bool measured_override) {
  Digest as_timed, all_asked;
  for (int pass = 0; pass < 2; ++pass) {
    Digest &digest = pass == 0 ? as_timed : all_asked;
    Tollimer::Weather_ZEB_database database(path);
    Tollimer::Weather weather(&database, nullptr, true, true, measured_override);
    ORVEX::Date_clad_32 date(first_date);
    for (int i = 0; i < days; ++i, date.inc_day(1)) {
      weather.set_date(date.get_date32());
      digest.add(weather.get_air_temperature_max());
      digest.add(weather.get_air_temperature_min());
      digest.add(weather.get_weather_hours()->get_hourly_temperature(12));
      if (pass == 1) {
        // The elements with a code, each followed by its code.
        using Coded = double (Tollimer::Weather::*)(int32_t &);
        for (const Coded coded : {static_cast<Coded>(&Tollimer::Weather::get_relative_humidity_max),
                                  static_cast<Coded>(&Tollimer::Weather::get_relative_humidity_min),
                                  static_cast<Coded>(&Tollimer::Weather::get_dew_point_temperature_max),
                                  static_cast<Coded>(&Tollimer::Weather::get_dew_point_temperature_min),
                                  static_cast<Coded>(&Tollimer::Weather::get_vapor_pressure_deficit_max),
                                  static_cast<Coded>(&Tollimer::Weather::get_vapor_pressure_max),
                                  static_cast<Coded>(&Tollimer::Weather::get_vapor_pressure_min),
                                  static_cast<Coded>(&Tollimer::Weather::get_vapor_pressure_deficit_fullday)}) {
          int32_t quality = 0;
          digest.add((weather.*coded)(quality));
          digest.add(static_cast<double>(quality));
        }
        for (double value :
             {weather.get_vapor_pressure_actual(), weather.get_atmospheric_pressure(),
              weather.get_vapor_pressure_deficit_daytime(), weather.get_solar_radiation(),
              weather.get_precipitation_m(), weather.get_wind_speed_m_per_day(), weather.get_snow_storage(),
              weather.get_cloud_cover(), weather.get_air_temperature_avg(), weather.get_air_temperature_daytime()})
          digest.add(value);
        for (int32_t hour = 0; hour < 24; ++hour) digest.add(weather.get_weather_hours()->get_hourly_temperature(hour));
      }
      for (const Tollimer::Weather_parameter *parameter : std::initializer_list<const Tollimer::Weather_parameter *>{
               &weather.vapor_pressure_deficit_max, &weather.vapor_pressure_max, &weather.vapor_pressure_min,
               &weather.air_temperature_max, &weather.air_temperature_min, &weather.dew_point_temperature_max,
               &weather.dew_point_temperature_avg, &weather.relative_humidity_max, &weather.relative_humidity_min,
               &weather.dew_point_temperature_min, &weather.vapor_pressure_actual,
               &weather.vapor_pressure_deficit_fullday})
        add_state(digest, *parameter);
    }
    digest.add(static_cast<int32_t>(database.get_held_count()));
  }
  return {as_timed.get(), all_asked.get()};
}

}  // namespace Tollimer::weather_digest
