// Importing 100 years of 10 daily columns from a tab-separated table through
// a tabular format description into a ZEB database, beside Python's csv
// module parsing the same file (its reading and conversion of every field to
// a number, timed inside the interpreter). Both are timed by the clock of
// the wall and by the processor time they take (the fairer measure on a
// busy machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int years = 100;
constexpr int elements = 10;
constexpr int first_year = 1921;

// The description: year, day of year and ten elements of distinct variables.
std::string description() {
  std::string text = "[format]\ndescription=benchmark\ncolumn:count=" + std::to_string(elements + 2) +
                     "\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
                     "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
                     "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n";
  for (int e = 0; e < elements; ++e) {
    char variable[16];
    std::snprintf(variable, sizeof variable, "%X", 0x01870001u + static_cast<unsigned>(e));
    text += "[column:" + std::to_string(e + 3) + "]\nname=e" + std::to_string(e) +
            "\ndata_type=float32\nunits=mm\nvariable_code=" + variable + "\n";
  }
  return text;
}

void write_table(const std::filesystem::path &path) {
  std::ofstream out(path, std::ios::binary);
  out << "year\tdoy";
  for (int e = 0; e < elements; ++e) out << "\te" << e;
  out << '\n';
  for (int year = first_year; year < first_year + years; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int day = 1; day <= (leap ? 366 : 365); ++day) {
      out << year << '\t' << day;
      for (int e = 0; e < elements; ++e) out << '\t' << (day * 7 + e * 13) % 400 / 10.0;
      out << '\n';
    }
  }
}

struct Seconds {
  double wall = -1;
  double processor = -1;
};

double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Seconds Python's csv module takes to read the file and convert every
// field, as the interpreter itself times them; negative when it cannot run.
Seconds python_csv_seconds(const std::filesystem::path &table) {
  const test_support::Program_output run =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import csv, sys, time\n"
                                 "start, processor = time.perf_counter(), time.process_time()\n"
                                 "with open(sys.argv[1], newline='') as f:\n"
                                 "    rows = csv.reader(f, delimiter='\\t')\n"
                                 "    next(rows)\n"
                                 "    total = 0.0\n"
                                 "    for row in rows:\n"
                                 "        values = [float(field) for field in row]\n"
                                 "        total += values[-1]\n"
                                 "print(time.perf_counter() - start, time.process_time() - processor)\n",
                                 table.string()});
  Seconds seconds;
  if (run.status != 0) return seconds;
  char *end = nullptr;
  seconds.wall = std::strtod(run.output.c_str(), &end);
  seconds.processor = std::strtod(end, nullptr);
  return seconds;
}

void BM_tdf_import_vs_python_csv(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  const auto table = folder.path() / "daily.txt";
  const auto format = folder.path() / "daily.TDF";
  const auto database = folder.path() / "daily.ZEB";
  write_table(table);
  tdf_test::write_text(format, description());
  double ours = 0, ours_processor = 0;
  for (auto _ : state) {
    std::filesystem::remove(database);
    const auto start = Clock::now();
    const double processor_start = processor_seconds();
    const tdf_test::Run run = tdf_test::run_convertor({"import", table.string(), database.string(), format.string()});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours_processor += processor_seconds() - processor_start;
    if (run.result != 0) state.SkipWithError(("import failed: " + run.errors).c_str());
    ours += seconds;
    state.SetIterationTime(seconds);
  }
  const Seconds python = python_csv_seconds(table);
  const double runs = static_cast<double>(state.iterations());
  const double wall = ours / runs, processor = ours_processor / runs;
  const double wall_ratio = python.wall > 0 ? wall / python.wall : 0.0;
  const double processor_ratio = python.processor > 0 ? processor / python.processor : 0.0;
  state.counters["ours_ms"] = wall * 1000.0;
  state.counters["python_csv_ms"] = python.wall * 1000.0;
  state.counters["ratio"] = wall_ratio;
  state.counters["processor_ratio"] = processor_ratio;
  std::printf(
      "TDF import into ZEB %.1f ms (processor %.1f ms), Python csv parse %.1f ms (processor %.1f ms); "
      "ratio ours / Python %.2f (processor %.2f)\n",
      wall * 1000.0, processor * 1000.0, python.wall * 1000.0, python.processor * 1000.0, wall_ratio, processor_ratio);
}

BENCHMARK(BM_tdf_import_vs_python_csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
