// A 100-year daily series file imported into a ZEB database, beside
// Python reading the same file's numbers (every number converted, nothing
// stored).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Dremmick/engine/dremmick_format_convertor.h"

namespace {

using Clock = std::chrono::steady_clock;

// One row per day of 100 years from 1901: a smooth yearly course with a
// little day-to-day change, -99 now and then.
int write_series(const std::string &path) {
  std::ofstream out(path, std::ios::binary);
  int rows = 0;
  for (int year = 1901; year <= 2000; ++year) {
    // The Gregorian rule: 25 of the years 1901 to 2000 are leap years, 2000 among them through the
    // division by 400, which gives 36525 rows.
    const int days = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
    for (int day = 1; day <= days; ++day, ++rows) {
      // Runs from 0 to 28, so the minimum stays within 8.0 to 16.4 and the maximum within 18.0 to
      // 29.2, at least 10 degrees above it.
      const int wave = (day * 7 + year * 13) % 29;
      char line[96];
      std::snprintf(line, sizeof line, "%d %d %.1f %.1f %.1f %.2f\n", year, day, 8.0 + wave * 0.3, 18.0 + wave * 0.4,
                    wave % 5 == 0 ? 4.5 + wave : 0.0, rows % 997 == 0 ? -99.0 : 12.0 + wave * 0.25);
      out << line;
    }
  }
  return rows;
}

void BM_dremmick_100_years_vs_python(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Keeps the run away from the user's own data folder.
  environment.set("XDG_DATA_HOME", (folder / "data_home"));
  const std::string series = folder / "century.sr";
  const int rows = write_series(series);
  // The columns under [FORMAT] must follow the order in which write_series prints them, since the
  // import assigns values by position.
  folder.write("century.st", "[SITE]\nCentury\n[LAT, LON and ALT]\n-35.3 149.1 580\n[WEATHER FILES]\n" + series +
                                 "\n[FORMAT]\nYEAR JDAY MIN MAX RAIN RAD\n[END]\n");
  const std::string response = folder / "convert.rsp";
  // Each import makes the database anew, as the first one does.
  const std::string database = folder / "century.ZEB";
  // Ours and the Python peer take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  for (auto _ : state) {
    // The import names its database after the series file, century.sr, so this is the file the
    // previous turn left. Removing it stays outside the timed part.
    std::filesystem::remove(database);
    // Written anew each turn because a successful run writes its record back to the response file.
    folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + (folder / "century.st") +
                                    "\nZEB_filename=" + database + "\n");
    std::ostringstream out, errors;
    const auto start = Clock::now();
    // Only this call lies between the two clock readings.
    if (Dremmick::run({response}, out, errors) != 0) {
      state.SkipWithError(("the import failed: " + errors.str()).c_str());
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours = std::min(ours, seconds);
    // Reported by hand, as UseManualTime expects, so neither the preparation nor the Python turn
    // counts.
    state.SetIterationTime(seconds);
    // The script times itself, which leaves the interpreter's start out of the comparison.
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", "-c",
                                   "import sys, time\n"
                                   "start = time.perf_counter()\n"
                                   "with open(sys.argv[1]) as f:\n"
                                   "    numbers = [float(x) for x in f.read().split()]\n"
                                   "rows = [numbers[i:i + 6] for i in range(0, len(numbers), 6)]\n"
                                   "print(time.perf_counter() - start)\n",
                                   series});
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    if (!peer) {
      state.SkipWithError("the Python peer failed or printed no time");
      return;
    }
    // The minimum is the turn least disturbed by other load; the starting 1e300 gives way to the
    // first one.
    python = std::min(python, *peer);
  }
  state.counters["rows"] = rows;
  state.counters["dremmick_ms"] = ours * 1000.0;
  state.counters["python_ms"] = python * 1000.0;
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf("Dremmick import of %d rows %.1f ms, Python reading its numbers %.1f ms, ratio %.2f\n", rows,
              ours * 1000.0, python * 1000.0, python > 0 ? ours / python : 0.0);
  // The import may take at most a fifth of Python's time: 10 ms against 60 ms, a ratio of 0.17,
  // passes, while 15 ms, a ratio of 0.25, does not.
  suite_benchmark::ratio_row("import of 100 daily years / Python reading its numbers", ours * 1000.0,
                             {"Python reading its numbers", python * 1000.0, "ms"}, suite_benchmark::at_most(0.2));
}

// A fixed count gives both sides exactly five turns.
BENCHMARK(BM_dremmick_100_years_vs_python)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
