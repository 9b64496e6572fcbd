// The calibrator's weather over 30 years of daily weather, beside reading
// the same days' elements through the suite's weather database.

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdio>

#include "common/weather/daily_weather_access.h"
#include "common/weather/weather_test_support.h"
#include "common/weather/weather_zeb_database.h"
#include "orvex/chronometry/date_clad_32.h"
#include "programs/Tollimer/engine/weather/weather.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int first_year = 1991;
constexpr int years = 30;

int write_years(const std::string &path) {
  ::Weather_ZEB_database database(path.c_str(), 3, 0, nullptr);
  using L = Common_weather_creators;
  int days = 0;
  for (int year = first_year; year < first_year + years; ++year) {
    const int length = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
    for (int day = 1; day <= length; ++day, ++days) {
      const int32_t date = year * 1000 + day;
      const double wave = (day * 7 + year * 13) % 29;
      weather_test::store(*database.get_database(), L::max_air_temperature, date, 15.0 + wave * 0.5);
      weather_test::store(*database.get_database(), L::min_air_temperature, date, 3.0 + wave * 0.3);
      weather_test::store(*database.get_database(), L::solar_radiation, date, 8.0 + wave * 0.6);
      weather_test::store(*database.get_database(), L::precipitation, date, wave > 20 ? wave - 20 : 0.0);
    }
  }
  return days;
}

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

void add_state(Digest &digest, const Tollimer::Weather_parameter &parameter) {
  digest.add(parameter.value);
  digest.add(parameter.quality);
  digest.add(static_cast<int32_t>(parameter.changed));
}

// The values the model gives over the days, to compare builds bit for bit:
// first as the timed run reads them, with the state of every element of the
// day; then with every element of the day asked for.
std::pair<uint64_t, uint64_t> model_digests(const std::string &path, int days) {
  Digest as_timed, all_asked;
  for (int pass = 0; pass < 2; ++pass) {
    Digest &digest = pass == 0 ? as_timed : all_asked;
    Tollimer::Weather_ZEB_database database(path);
    Tollimer::Weather weather(&database, nullptr, true, true, true);
    ORVEX::Date_clad_32 date(first_year * 1000 + 1);
    for (int i = 0; i < days; ++i, date.inc_day(1)) {
      weather.set_date(date.get_date32());
      digest.add(weather.get_air_temperature_max());
      digest.add(weather.get_air_temperature_min());
      digest.add(weather.get_weather_hours()->get_hourly_temperature(12));
      if (pass == 1) {
        int32_t quality = 0;
        for (double value : {weather.get_relative_humidity_max(quality),
                             static_cast<double>(quality),
                             weather.get_relative_humidity_min(quality),
                             static_cast<double>(quality),
                             weather.get_dew_point_temperature_max(quality),
                             static_cast<double>(quality),
                             weather.get_dew_point_temperature_min(quality),
                             static_cast<double>(quality),
                             weather.get_vapor_pressure_deficit_max(quality),
                             static_cast<double>(quality),
                             weather.get_vapor_pressure_max(quality),
                             static_cast<double>(quality),
                             weather.get_vapor_pressure_min(quality),
                             static_cast<double>(quality),
                             weather.get_vapor_pressure_deficit_fullday(quality),
                             static_cast<double>(quality),
                             weather.get_vapor_pressure_actual(),
                             weather.get_atmospheric_pressure(),
                             weather.get_vapor_pressure_deficit_daytime(),
                             weather.get_solar_radiation(),
                             weather.get_precipitation_m(),
                             weather.get_wind_speed_m_per_day(),
                             weather.get_snow_storage(),
                             weather.get_cloud_cover(),
                             weather.get_air_temperature_avg(),
                             weather.get_air_temperature_daytime()})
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

void BM_weather_30_years_vs_plain_reads(benchmark::State &state) {
  const weather_test::Temp_file file("thirty_years.zeb");
  const int days = write_years(file.path.string());
  double ours = 0, plain = 0, checksum = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    {
      Tollimer::Weather_ZEB_database database(file.path.string());
      Tollimer::Weather weather(&database, nullptr, true, true, true);
      ORVEX::Date_clad_32 date(first_year * 1000 + 1);
      for (int i = 0; i < days; ++i, date.inc_day(1)) {
        weather.set_date(date.get_date32());
        checksum += weather.get_air_temperature_max() + weather.get_air_temperature_min() +
                    weather.get_weather_hours()->get_hourly_temperature(12);
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours += seconds;
    state.SetIterationTime(seconds);
    start = Clock::now();
    {
      ::Weather_ZEB_database database(file.path.c_str(), 1, 0, nullptr);
      ORVEX::Date_clad_32 date(first_year * 1000 + 1);
      // The elements the weather model loads each day, and tomorrow's minimum.
      const std::pair<uint32_t, uint32_t> elements[] = {
          {0x05820001, 0x2000}, {0x02870001, 0x100},      {0x03870001, 0x100}, {0x05860201, 0x28804C06},
          {0x02870002, 0x100},  {0x03870002, 0x100},      {0x01870002, 0x100}, {0x02830001, 3},
          {0x03830001, 3},      {0x01A20001, 0x16802000}, {0x01830605, 0x5803}};
      for (int i = 0; i < days; ++i, date.inc_day(1)) {
        ORVEX::Quality_clad quality(130);
        for (const auto &[variable, units] : elements)
          checksum += daily_weather::read_value(*database.get_database(), variable, date.get_date32(), units, quality);
        checksum +=
            daily_weather::read_value(*database.get_database(), 0x03870001, date.get_date32() + 1, 0x100, quality);
      }
    }
    plain += std::chrono::duration<double>(Clock::now() - start).count();
  }
  benchmark::DoNotOptimize(checksum);
  const double n = static_cast<double>(state.iterations());
  state.counters["weather_ms"] = ours / n * 1000.0;
  state.counters["plain_ms"] = plain / n * 1000.0;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0.0;
  std::printf("weather model over %d days %.1f ms, plain reads of the same elements %.1f ms, ratio %.2f\n", days,
              ours / n * 1000.0, plain / n * 1000.0, plain > 0 ? ours / plain : 0.0);
  const auto [as_timed, all_asked] = model_digests(file.path.string(), days);
  std::printf("digests of the model's values: as timed %016llx, every element asked %016llx\n",
              static_cast<unsigned long long>(as_timed), static_cast<unsigned long long>(all_asked));
}
BENCHMARK(BM_weather_30_years_vs_plain_reads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
