// The calibrator's weather over 30 years of daily weather, beside reading
// the same days' elements through the suite's weather database.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "cmake/benchmark_main.h"
#include "common/weather/daily_weather_access.h"
#include "common/weather/weather_test_support.h"
#include "common/weather/weather_zeb_database.h"
#include "orvex/chronometry/date_clad_32.h"
#include "programs/Tollimer/engine/weather/weather.h"
#include "programs/Tollimer/engine/weather/weather_value_digest.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int first_year = 1991;
constexpr int years = 30;

// Fills the file with made-up weather and returns the number of days written: 30 * 365 plus 8 leap
// days = 10958. The database object ends with the function, before the timed turns open the same
// path.
int write_years(const std::string &path) {
  ::Weather_ZEB_database database(path.c_str(), 3, 0, nullptr);
  using L = Common_weather_creators;
  int days = 0;
  for (int year = first_year; year < first_year + years; ++year) {
    // The full leap year rule matters because 2000 lies in the range: it is divisible by 100 but
    // also by 400, so it has 366 days.
    const int length = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
    for (int day = 1; day <= length; ++day, ++days) {
      const int32_t date = year * 1000 + day;
      // A repeatable number from 0 to 28. Day 1 of 1991 gives (7 + 25883) % 29 = 22, hence a
      // maximum of 26, a minimum of 9.6, radiation of 21.2 and precipitation of 2. The maximum
      // stays at least 12 above the minimum, as their gap is 12 + 0.2 * wave.
      const double wave = (day * 7 + year * 13) % 29;
      weather_test::store(*database.get_database(), L::max_air_temperature, date, 15.0 + wave * 0.5);
      weather_test::store(*database.get_database(), L::min_air_temperature, date, 3.0 + wave * 0.3);
      weather_test::store(*database.get_database(), L::solar_radiation, date, 8.0 + wave * 0.6);
      weather_test::store(*database.get_database(), L::precipitation, date, wave > 20 ? wave - 20 : 0.0);
    }
  }
  return days;
}

void BM_weather_30_years_vs_plain_reads(benchmark::State &state) {
  const weather_test::Temp_file file("thirty_years.zeb");
  const int days = write_years(file.path.string());
  // The model and the plain reads take turns, each side's fastest turn counting.
  double ours = 1e300, plain = 1e300, checksum = 0;
  // Both sides open the file anew inside their timed stretch, so each bears the cost of opening.
  // Only the model's time goes to the benchmark as iteration time; the plain reads show up in the
  // counters and the printed line.
  for (auto _ : state) {
    auto start = Clock::now();
    {
      // The inner block destroys the weather and its database before the clock is read, so their
      // teardown is timed too.
      Tollimer::Weather_ZEB_database database(file.path.string());
      Tollimer::Weather weather(&database, nullptr, true, true, true);
      ORVEX::Date_clad_32 date(first_year * 1000 + 1);
      for (int i = 0; i < days; ++i, date.inc_day(1)) {
        weather.set_date(date.get_date32());
        // Index 12 is step 13, which Hourly_values can work out without filling the whole day. No
        // hourly radiation is read here, so its split into hours stays pending and untimed.
        checksum += weather.get_air_temperature_max() + weather.get_air_temperature_min() +
                    weather.get_weather_hours()->get_hourly_temperature(12);
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours = std::min(ours, seconds);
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
    plain = std::min(plain, std::chrono::duration<double>(Clock::now() - start).count());
  }
  // The sum depends on the values read by both sides, so using it keeps the compiler from dropping
  // the reads.
  benchmark::DoNotOptimize(checksum);
  state.counters["weather_ms"] = ours * 1000.0;
  state.counters["plain_ms"] = plain * 1000.0;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0.0;
  std::printf("weather model over %d days %.1f ms, plain reads of the same elements %.1f ms, ratio %.2f\n", days,
              ours * 1000.0, plain * 1000.0, plain > 0 ? ours / plain : 0.0);
  suite_benchmark::ratio_row("weather model over 30 daily years / plain reads of the same elements", ours * 1000.0,
                             {"plain reads of the same elements", plain * 1000.0, "ms"}, suite_benchmark::at_most(2));
  // Worked out after the loop, so the digests add nothing to either time.
  const auto [as_timed, all_asked] =
      Tollimer::weather_digest::model_digests(file.path.string(), first_year * 1000 + 1, days, true);
  std::printf("digests of the model's values: as timed %016llx, every element asked %016llx\n",
              static_cast<unsigned long long>(as_timed), static_cast<unsigned long long>(all_asked));
}
// Manual time makes the SetIterationTime call in the loop necessary. Five iterations mean that
// each side's result is the fastest of five turns.
BENCHMARK(BM_weather_30_years_vs_plain_reads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
