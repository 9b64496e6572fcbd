// One phenology test over 30 years of daily weather (a season a year) beside
// reading the same elements of the same days straight through the weather
// database; the second benchmark reports the ratio of the two (the goal is
// at most 2).

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "orvex/parameters/item_walk.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/weather/weather_database.h"
#include "programs/Tollimer/engine/weather/weather_test_fixture.h"
#include "programs/Tollimer/engine/weather/weather_value_digest.h"

namespace {

using Clock = std::chrono::steady_clock;
using Element = Tollimer::Weather_ZEB_database::Element;

constexpr int first_year = 1991;
constexpr int years = 30;

// Writes a synthetic weather station as CSV and converts it to the database file whose path both
// benchmarks use.
struct Fixture {
  Fixture() {
    std::ostringstream csv;
    csv << "year,doy,tmax,tmin,srad,rhmax,rhmin,wind_m_s\n";
    for (int year = first_year; year < first_year + years; ++year) {
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      for (int doy = 1; doy <= (leap ? 366 : 365); ++doy) {
        // The wave is lowest near day 19 and highest near day 201, so tmax runs from 11 to 29 and
        // tmin from 1 to 15. Their gap, 12 + 2 * wave, stays between 10 and 14, which keeps the
        // maximum above the minimum on each day.
        const double wave = std::sin(2 * M_PI * (doy - 110) / 365.0);
        csv << year << ',' << doy << ',' << 20 + 9 * wave << ',' << 8 + 7 * wave << ',' << 12 + 10 * wave
            << ",90,45,2.5\n";
      }
    }
    const std::string csv_path = folder.write("station.csv", csv.str());
    database = folder / "station.zeb";
    Tollimer::weather_fixture::write_zeb_from_csv(csv_path, database, {});
  }
  test_support::Temporary_folder folder;
  std::string database;
};

// Built on the first call and then kept, so both benchmarks read the same weather.
Fixture &fixture() {
  static Fixture made;
  return made;
}

double direct_seconds = 0;  // per iteration, of the last direct run

void direct_reads(benchmark::State &state) {
  const Element elements[] = {Element::air_temperature_max,   Element::air_temperature_min,   Element::solar_radiation,
                              Element::relative_humidity_max, Element::relative_humidity_min, Element::wind_speed};
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Constructed anew in each iteration, so setting up the reader is part of the measured time.
    Tollimer::Weather_ZEB_database database(fixture().database, 1, 0);
    double sum = 0;
    for (int year = first_year; year < first_year + years; ++year) {
      // Must agree with the rule the fixture wrote the file by, or the loop would skip a day or
      // ask for one that has no row. 1991 to 2020 holds 8 leap years, 2000 among them by the 400
      // rule, which gives 30 * 365 + 8 = 10958 days, the count passed to model_digests below.
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      for (int doy = 1; doy <= (leap ? 366 : 365); ++doy)
        for (const Element element : elements) {
          int32_t quality = 0;
          // Dates are year * 1000 + day of year: day 32 of 1991 is 1991032.
          sum += database.get(element, quality, year * 1000 + doy);
        }
    }
    benchmark::DoNotOptimize(sum);
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  direct_seconds = total / static_cast<double>(runs);
}
// Registered ahead of test_phenology, which divides by the direct_seconds left behind here.
BENCHMARK(direct_reads)->Unit(benchmark::kMillisecond);

void test_phenology(benchmark::State &state) {
  // Set back to its start value inside the loop, so the printed digest covers the last iteration
  // and does not depend on how many ran.
  uint64_t digest = 0;
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so the old one is saved first and put back
  // after the loop.
  std::filesystem::current_path(fixture().folder.path());  // for "calibration.log"
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Tollimer::Crop_calibration::Parameters record;
    record.ZEB_filename.assign(fixture().database);
    record.observed_data_mode.set(Tollimer::Crop_calibration::Observed_data_mode_labeled::experimental_measurment_mode);
    for (int year = first_year; year < first_year + years; ++year) {
      auto *season = new Tollimer::Crop_calibration::Season_phenology();
      // Days 100, 115, 170 and 250 put emergence 15, flowering 70 and maturity 150 days after
      // planting, all within one calendar year.
      season->planting_date.set_date32(year * 1000 + 100);
      season->emergence_date.set_date32(year * 1000 + 115);
      season->begin_flowering_date.set_date32(year * 1000 + 170);
      season->maturity_date.set_date32(year * 1000 + 250);
      record.phenology_observed.append(season);
    }
    Tollimer::Crop_calibration calibration(record);
    benchmark::DoNotOptimize(calibration.test_phenology());
    // The clock stops before the digest, so hashing stays out of the ratio, while building the
    // record counts.
    total += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
    // The seasons' errors, to compare builds bit for bit.
    digest = 0xCBF29CE484222325ull;
    ORVEX::for_each_item(record.phenology_observed, [&](ORVEX::Item *item) {
      const auto *season = static_cast<const Tollimer::Crop_calibration::Season_phenology *>(item);
      // Each error is hashed by its bit pattern, lowest byte first, so the result does not depend
      // on byte order in memory, and even 0.0 and -0.0 differ.
      for (const float error : season->DOY_error)
        for (uint32_t bits = std::bit_cast<uint32_t>(error), i = 0; i < 4; ++i, bits >>= 8)
          digest = (digest ^ (bits & 0xFF)) * 0x100000001B3ull;
      // Keeps an untested season apart from a tested one with the same errors.
      digest = (digest ^ static_cast<uint64_t>(season->tested)) * 0x100000001B3ull;
    });
  }
  std::filesystem::current_path(previous);
  const double seconds = total / static_cast<double>(runs);
  // direct_seconds is still 0 if direct_reads has not run, for instance when a filter selects this
  // benchmark alone; the counter is then left out instead of dividing by zero.
  if (direct_seconds > 0) state.counters["ratio_to_direct_reads"] = seconds / direct_seconds;
  suite_benchmark::ratio_row("phenology test over 30 years / direct reads of its weather", seconds * 1000.0,
                             {"direct reads of its weather", direct_seconds * 1000.0, "ms"},
                             suite_benchmark::at_most(2));
  std::printf("digest of the seasons' errors %016llx\n", static_cast<unsigned long long>(digest));
  // The weather the test runs on, as the calibrator makes it (no measured
  // override), every element asked.
  const auto [as_tested, all_asked] =
      Tollimer::weather_digest::model_digests(fixture().database, first_year * 1000 + 1, 10958, false);
  std::printf("digests of the weather's values: as tested %016llx, every element asked %016llx\n",
              static_cast<unsigned long long>(as_tested), static_cast<unsigned long long>(all_asked));
}
BENCHMARK(test_phenology)->Unit(benchmark::kMillisecond);

}  // namespace
