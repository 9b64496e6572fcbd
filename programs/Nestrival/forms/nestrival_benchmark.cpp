// Opening a 100-year daily database in the editor (grid model and first
// paint) against reading the same days through the weather database alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "common/weather/weather_zeb_database.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "programs/Nestrival/forms/glimmerholt.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/database_edit.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"
#include "zeb/library/vd_database_file_indexed.h"
#include "zeb/library/zeb_date_time.h"

namespace {

using Clock = std::chrono::steady_clock;
// Carries the result of the plain reads over to the editor benchmark. It stays 0 when the reads
// have not run, for example when a filter leaves them out.
double read_ms = 0;  // per run, of the last run of the plain reads

// Call it after the timing loop, with a start taken just before it: 600 ms over 3 iterations gives
// 200.
double ms_per_run(Clock::time_point start, const benchmark::State &state) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
         static_cast<double>(state.iterations());
}

constexpr std::uint32_t tmax = 0x02870001, tmin = 0x03870001, precip = 0x05820001;
// Runs parallel to units: index k must name the same element in both arrays, for the writing and
// the reading alike.
constexpr std::uint32_t variables[] = {tmax, tmin, precip};
constexpr std::uint32_t units[] = {0x0100, 0x0100, 0x2043};

// The static local is built on the first call only, so both benchmarks share one file and
// whichever runs first pays for writing it.
const std::filesystem::path &century_database() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "nestrival_benchmark_century.ZEB";
    // Clears a file left by an earlier run, so that the writing starts from nothing.
    std::filesystem::remove(file);
    // Written as the editor writes, through the editors' door.
    ZEB::Database_edit::Refused refused;
    std::optional<ZEB::Database_edit> edit = ZEB::Database_edit::open(file.string(), refused);
    std::optional<ZEB::Database_edit::Change> change = edit ? edit->change(refused) : std::nullopt;
    if (!change) return file;  // the benchmarks then find no database to open
    ZEB::Database_file_indexed &database = edit->database();
    // Dates are year * 1000 + day of year. The last one written is 2000366, as 2000 is a leap
    // year; the next, 2001001, ends the loop after 36525 days.
    for (double date = 1901001.0; date < 2001000.0; date = ZEB::add_days(date, 1)) {
      const ZEB::Time_query_single_date query(date, ZEB::UT_day, ZEB::Time_query::at);
      for (int k = 0; k < 3; ++k) {
        const ZEB::Data_record_creation_layout layout(0x20, variables[k], units[k], ZEB::UT_day, ZEB::UT_year, 0);
        ORVEX::Quality_clad quality(k);
        bool created = false;
        // The value depends on the day of the year alone: day 1 gives 0.05 and day 366 gives 18.3,
        // for all three elements.
        database.set_value(float(std::int32_t(date) % 1000) / 20.0f, query, units[k], quality, layout, created, false);
      }
    }
    std::string cause;
    change->commit(cause);
    return file;
  }();
  return path;
}

// Every day of every element read through the weather database.
void BM_read_through_weather_database(benchmark::State &state) {
  // Fetched before the clock starts, so that creating the database is not timed.
  const std::string path = century_database().string();
  const auto start = Clock::now();
  for (auto _ : state) {
    // Opened anew in each iteration, so the figure includes opening the file as well as reading
    // it.
    Weather_ZEB_database database(path.c_str(), ORVEX::binary_mode_read, 0, nullptr);
    VD_ZEB::Database_file_indexed &file = *database.get_database();
    double sum = 0;
    for (double date = 1901001.0; date < 2001000.0; date = ZEB::add_days(date, 1))
      for (int k = 0; k < 3; ++k) {
        std::uint32_t read_units = units[k];
        ORVEX::Quality_clad quality(191);
        sum += file.get_value(0x20, variables[k], ZEB::Time_query_single_date(date, ZEB::UT_day, ZEB::Time_query::at),
                              read_units, quality);
      }
    // Keeps the compiler from dropping the reads, whose sum is otherwise unused.
    benchmark::DoNotOptimize(sum);
  }
  read_ms = ms_per_run(start, state);
  suite_benchmark::row("every day of 100 years read through the weather database", read_ms, "ms");
}
// Registered ahead of the editor benchmark, because benchmarks run in registration order by
// default and that one needs read_ms.
BENCHMARK(BM_read_through_weather_database)->Unit(benchmark::kMillisecond);

// The editor opens the database, builds the grid of every day and paints.
void BM_open_editor_and_paint(benchmark::State &state) {
  // Application setup stays outside the timed part.
  platform::forms::ensure_application();
  const std::string path = century_database().string();
  const std::string picture = (std::filesystem::temp_directory_path() / "nestrival_benchmark.png").string();
  std::ostringstream log;
  const auto start = Clock::now();
  for (auto _ : state) {
    Nestrival::Glimmerholt editor(Nestrival::Suite_programs{}, log);
    if (!editor.open(path)) state.SkipWithError("cannot open the database");
    editor.render_png(picture);
  }
  const double ms = ms_per_run(start, state);
  suite_benchmark::row("the editor opening 100 daily years and painting", ms, "ms");
  // Without a time for the reads there is nothing to divide by, so the ratio row is left out.
  if (read_ms > 0)
    suite_benchmark::ratio_row("the same / reading the days through the weather database", ms,
                               {"reading the days through the weather database", read_ms, "ms"});
}
BENCHMARK(BM_open_editor_and_paint)->Unit(benchmark::kMillisecond);

}  // namespace
