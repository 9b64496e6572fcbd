// A 100-year daily export of 10 columns (year, day of year and eight
// variables) to a text table by Falvenor_debug, beside Python's csv module
// writing the same rows from memory. The two take turns ten times and each
// side's figure is its fastest turn, so that a slow moment of the machine
// decides neither.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Four temperatures (degrees C) and four water amounts (mm).
constexpr const char *variables[] = {"2870001", "3870001", "1870001", "870001",
                                     "5820001", "5830003", "5830004", "820003"};

// Builds one description that serves the import and the export alike. Loop index i becomes column
// i + 3 and name v(i + 1): i = 0 gives [column:3], v1 and the first variable code. Indexes 0 to 3
// are in degrees C, 4 to 7 in mm, so the order of the variables array has to match this split.
std::string century_TDF() {
  std::string text =
      "[format]\ncolumn:count=10\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
      "[detail_lines]\ntime_step_units=d\n"
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n";
  // The degree sign and the C are two literals because C is a hexadecimal digit: joined, "\xB0C"
  // would be read as one escape.
  for (int i = 0; i < 8; ++i)
    text += "[column:" + std::to_string(i + 3) + "]\nname=v" + std::to_string(i + 1) +
            "\ndata_type=float32\nprecision=1\nunits=" +
            (i < 4 ? "\xB0"
                     "C"
                   : "mm") +
            "\nvariable_code=" + variables[i] + "\n";
  return text;
}

// One row per day of 100 years from 1901; the rows written.
int write_table(const std::string &path) {
  // Binary mode keeps the line ends as written. The stream is closed when the function returns, so
  // the table is complete before the import starts.
  std::ofstream out(path, std::ios::binary);
  out << "year\tdoy\tv1\tv2\tv3\tv4\tv5\tv6\tv7\tv8\n";
  int rows = 0;
  for (int year = 1901; year <= 2000; ++year) {
    // Division by 4 is enough in this range: 2000 is a leap year and 1900 lies outside. That gives
    // 25 * 366 + 75 * 365 = 36525 rows.
    const int days = year % 4 == 0 ? 366 : 365;
    for (int day = 1; day <= days; ++day, ++rows) {
      // A repeatable pattern from 0 to 28 in place of random data. Day 1 of 1901 gives 24720 % 29
      // = 12, so v1 is 18.0 + 4.8 = 22.8, and v5 is 0.0 because 12 is no multiple of 5. The Python
      // script below repeats the same formulas, so a change here has to be made there too.
      const int wave = (day * 7 + year * 13) % 29;
      char line[160];
      std::snprintf(line, sizeof line, "%d\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", year, day,
                    18.0 + wave * 0.4, 8.0 + wave * 0.3, 13.0 + wave * 0.2, 5.0 + wave * 0.1,
                    wave % 5 == 0 ? 4.5 + wave : 0.0, wave * 0.5, wave * 0.25, 1.0 + wave);
      out << line;
    }
  }
  return rows;
}

void BM_falvenor_export_100_years_vs_python_csv(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  folder.write("century.TDF", century_TDF());
  const int rows = write_table(folder / "century.txt");
  // The import runs once, outside the timing, and leaves century.ZEB, named after the table, for
  // the exports to read.
  const test_support::Program_output imported = test_support::run_program(
      {FALVENOR_DEBUG_PROGRAM, "import", "century.TDF", "target_filename=century.txt"}, {}, folder.path().string());
  if (imported.status != 0) {
    state.SkipWithError("the import of the table failed");
    return;
  }
  // Starting values far above a real time, so that the first turn replaces them.
  double ours = 1e300, python = 1e300, python_whole = 1e300;
  for (auto _ : state) {
    // The clock covers the whole export process, its start and its reading of the database
    // included.
    const auto start = Clock::now();
    const test_support::Program_output exported = test_support::run_program(
        {FALVENOR_DEBUG_PROGRAM, "export", "century.ZEB", "century.TDF", "target_filename=out.txt"}, {},
        folder.path().string());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (exported.status != 0) {
      state.SkipWithError("the export failed");
      return;
    }
    ours = std::min(ours, seconds);
    // Only the export's time goes to the benchmark library; Python's turn is kept in the local
    // minimums.
    state.SetIterationTime(seconds);
    const auto python_start = Clock::now();
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", "-c",
                                   "import csv, sys, time\n"
                                   "rows = []\n"
                                   "for year in range(1901, 2001):\n"
                                   "    for day in range(1, (366 if year % 4 == 0 else 365) + 1):\n"
                                   "        w = (day * 7 + year * 13) % 29\n"
                                   "        rows.append([year, day] + [round(v, 1) for v in (18 + w * 0.4, "
                                   "8 + w * 0.3, 13 + w * 0.2, 5 + w * 0.1, 4.5 + w if w % 5 == 0 else 0.0, "
                                   "w * 0.5, w * 0.25, 1.0 + w)])\n"
                                   "start = time.perf_counter()\n"
                                   "with open(sys.argv[1], 'w', newline='') as f:\n"
                                   "    out = csv.writer(f, delimiter='\\t')\n"
                                   "    out.writerow(['year', 'doy'] + ['v%d' % i for i in range(1, 9)])\n"
                                   "    out.writerows(rows)\n"
                                   "print(time.perf_counter() - start)\n",
                                   folder / "python.txt"});
    const double python_whole_seconds = std::chrono::duration<double>(Clock::now() - python_start).count();
    // Python's own clock of its writing; a run that gives none failed.
    const std::optional<double> python_seconds = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    // The minimums are updated after this check, so a failed Python run cannot leave a time in
    // them.
    if (!python_seconds) {
      state.SkipWithError("Python's csv writing failed");
      return;
    }
    python_whole = std::min(python_whole, python_whole_seconds);
    python = std::min(python, *python_seconds);
  }
  state.counters["rows"] = rows;
  state.counters["falvenor_ms"] = ours * 1000.0;
  state.counters["python_csv_ms"] = python * 1000.0;
  state.counters["python_whole_run_ms"] = python_whole * 1000.0;
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf(
      "Falvenor_debug export of %d rows x 10 columns %.1f ms (whole run), Python csv writing them %.1f ms "
      "(whole Python run %.1f ms), ratio %.2f\n",
      rows, ours * 1000.0, python * 1000.0, python_whole * 1000.0, python > 0 ? ours / python : 0.0);
  // The row with the limit compares a whole export process with Python's writing alone, since the
  // script starts its clock after the rows are built. The second row sets the same figure against
  // the whole Python process and passes no limit.
  suite_benchmark::ratio_row("export of 100 daily years, 10 columns / Python csv writing them", ours * 1000.0,
                             {"Python csv writing them", python * 1000.0, "ms"}, suite_benchmark::at_most(0.4));
  suite_benchmark::ratio_row("the same / the whole Python run", ours * 1000.0,
                             {"the whole Python run", python_whole * 1000.0, "ms"});
}

// Manual timing relies on the loop setting a time in each turn, and the fixed count makes the ten
// turns.
BENCHMARK(BM_falvenor_export_100_years_vs_python_csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
