// The engine on 32 stations of 30 years of 15 daily elements, both modes,
// against the numpy reference on the same points: the ratio of the
// engine's time to the reference's (below 1: the engine is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

// Nine significant digits are enough to bring any float back exactly, so a station value read from
// the JSON, once rounded to float, is the one written to the database. The coordinates pass
// through here too, rounded to nine digits.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Each drawn value goes both into a station's database and into one JSON text, so that the engine
// and the reference work on the same series. Writing them comes before the timing loop and counts
// in neither time.
void BM_interpolation_against_numpy(benchmark::State &state) {
  test_support::Temporary_folder temporary;
  const std::vector<std::uint32_t> codes = selected_variable_codes(0xFFFF);
  const Geolocation target = target_point(150);
  std::vector<std::string> names;
  // A fixed seed: the series are the same at every run, so that ratios can be compared.
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    // The unsigned product wraps modulo 2^32, as the generator needs. Bits 8 to 23 make the
    // result, from 0 up to but not including 1.
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65536.0;
  };
  std::string json = "{\"target\": {\"lat\": " + number(target.latitude) + ", \"lon\": " + number(target.longitude) +
                     ", \"elev\": " + number(target.elevation) + "}, \"radius\": 200, \"lapse\": true, \"stations\": [";
  for (int s = 0; s < 32; ++s) {
    // Stations lie 3, 8, ... 158 km north, all inside the radius of 200, at elevations from 0 to
    // 1240.
    Geolocation location = north_of_target(3 + 5 * s, float(40 * s), "s" + std::to_string(s));
    zeb_test::Written_database writing(temporary.path() / ("s" + std::to_string(s) + ".ZEB"));
    ZEB::Database_file_indexed file(writing.access(), false);
    file.initialize();
    json += std::string(s ? ", " : "") + "{\"lat\": " + number(location.latitude) +
            ", \"lon\": " + number(location.longitude) + ", \"elev\": " + number(location.elevation) +
            ", \"series\": {";
    for (std::size_t c = 0; c < codes.size(); ++c) {
      const ZEB::Data_record_creation_layout layout(0x20, codes[c], celsius, ZEB::UT_day, ZEB::UT_year, 0);
      char key[16];
      std::snprintf(key, sizeof key, "%x", static_cast<unsigned>(codes[c]));
      json += std::string(c ? ", " : "") + "\"" + key + "\": {";
      bool first = true;
      // Dates are year * 1000 + day of the year: 1981001 is the first day and 2010365 the last
      // below the bound. add_days carries over the year's end, where adding 1 would give day 366
      // of a common year.
      for (double date = 1981001; date < 2011000; date = ZEB::add_days(date, 1)) {
        // About one day in twenty is missing: quality 130 in the database, null in the JSON. The
        // value is drawn even then, so every day takes two numbers from the sequence.
        const bool missing = next() < 0.05;
        const float value = float(10 + 10 * next());
        ORVEX::Quality_clad quality(missing ? 130 : 0);
        bool created = false;
        file.set_value(value, ZEB::Time_query_single_date(date, ZEB::UT_day, ZEB::Time_query::at), celsius, quality,
                       layout, created, true);
        json += std::string(first ? "" : ", ") + "\"" + std::to_string(std::int32_t(date)) +
                "\": " + (missing ? std::string("null") : number(value));
        first = false;
      }
      json += "}";
    }
    json += "}}";
    file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
    file.finish();
    names.push_back((temporary.path() / ("s" + std::to_string(s) + ".ZEB")).string());
  }
  json += "]}";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // reference opens it.
  std::ofstream(temporary.path() / "input.json") << json;

  double engine_seconds = 0, numpy_seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const int mode : {0, 1}) {
      ZEB_database_interpolate_data_record response;
      response.interpolation_mode.set(mode);
      response.within_radius = 200;
      response.target_mode = 1;
      response.geolocation = target;
      response.target_ZEB_filename = (temporary.path() / ("target" + std::to_string(mode) + ".ZEB")).string();
      // The name is the same at every pass, so a target left by an earlier one goes first;
      // removing a file that does not exist is no error.
      fs::remove(response.target_ZEB_filename);
      std::vector<std::string> omitted;
      std::ostringstream out, errors;
      ZEB_database_interpolator run(response, codes, names, omitted, out, errors);
      run.fill();
    }
    // Assigned, not summed: both modes of one pass, read before the reference starts.
    engine_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string output;
    const std::optional<double> reference = reference_seconds(
        std::string(SUITE_SOURCE_DIR) + "/programs/Tarquillan/engine/testdata/interpolation_reference.py",
        (temporary.path() / "input.json").string(), output);
    if (!reference) {
      state.SkipWithError("the numpy reference did not run (python3-numpy)");
      return;
    }
    numpy_seconds = *reference;
  }
  state.counters["engine_s"] = engine_seconds;
  state.counters["numpy_s"] = numpy_seconds;
  // For example, 0.5 s against 2 s gives 0.25; 0 stands for a reference time of zero, not for a
  // fast engine.
  state.counters["ratio"] = numpy_seconds > 0 ? engine_seconds / numpy_seconds : 0;
  std::printf("engine %.3f s, numpy %.3f s, ratio %.3f\n", engine_seconds, numpy_seconds,
              numpy_seconds > 0 ? engine_seconds / numpy_seconds : 0.0);
  suite_benchmark::ratio_row("one target over 32 stations, both modes / numpy", engine_seconds * 1000.0,
                             {"numpy", numpy_seconds * 1000.0, "ms"});
}

}  // namespace

// With the count fixed at one, the library does not call the function again to find a count, which
// would write all the stations anew.
BENCHMARK(BM_interpolation_against_numpy)->Iterations(1)->Unit(benchmark::kSecond);
