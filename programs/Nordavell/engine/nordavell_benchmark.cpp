// Importing 50 stations x 30 years of daily-by-month Canadian climate lines
// (maximum temperature) into one ZEB database per station, beside Python
// parsing the same fixed-width lines (every value and flag of every line,
// timed inside the interpreter). Both by the wall clock and by processor time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/chronometry/calendar.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Nordavell/engine/nordavell_convertor.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int stations = 50;
constexpr int years = 30;
constexpr int first_year = 1971;

void write_climate_file(const std::filesystem::path &path) {
  std::ofstream out(path, std::ios::binary);
  char group[16];
  for (int station = 0; station < stations; ++station)
    for (int year = first_year; year < first_year + years; ++year)
      for (int month = 1; month <= 12; ++month) {
        out << 3010000 + station << year << (month < 10 ? "0" : "") << month << "001";
        for (int day = 1; day <= 31; ++day) {
          const int value = (day * 37 + month * 11 + station) % 400 - 100;
          std::snprintf(group, sizeof group, "%c%05d%c", value < 0 ? '-' : '0', value < 0 ? -value : value,
                        day % 9 == 0 ? 'E' : ' ');
          out << group;
        }
        out << '\n';
      }
}

struct Seconds {
  double wall = -1;
  double processor = -1;
};

double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

Seconds python_seconds(const std::filesystem::path &file) {
  const test_support::Program_output run = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import sys, time\n"
       "start, processor = time.perf_counter(), time.process_time()\n"
       "total = 0.0\n"
       "with open(sys.argv[1]) as f:\n"
       "    for line in f:\n"
       "        line = line.rstrip('\\n')\n"
       "        station, year, month, element = line[0:7], int(line[7:11]), int(line[11:13]), "
       "int(line[13:16])\n"
       "        for i in range(31):\n"
       "            at = 16 + 7 * i\n"
       "            value = int(line[at + 1:at + 6]) * 0.1\n"
       "            if line[at] == '-': value = -value\n"
       "            flag = line[at + 6]\n"
       "            total += value\n"
       "print(time.perf_counter() - start, time.process_time() - processor)\n",
       file.string()});
  Seconds seconds;
  if (run.status != 0) return seconds;
  char *end = nullptr;
  seconds.wall = std::strtod(run.output.c_str(), &end);
  seconds.processor = std::strtod(end, nullptr);
  return seconds;
}

void BM_nordavell_import_vs_python(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  const auto source = folder.path() / "climate.txt";
  write_climate_file(source);
  double ours = 0, ours_processor = 0;
  for (auto _ : state) {
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".zeb") std::filesystem::remove(entry.path());
    const auto start = Clock::now();
    const double processor_start = processor_seconds();
    std::ostringstream out, errors;
    Nordavell::Nordavell_format_convertor convertor((folder.path() / "one.zeb").string(), source.string(), {}, out,
                                                    errors);
    const bool imported = convertor.import("all") && convertor.finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours_processor += processor_seconds() - processor_start;
    if (!imported) state.SkipWithError(("import failed: " + errors.str()).c_str());
    ours += seconds;
    state.SetIterationTime(seconds);
  }
  const Seconds python = python_seconds(source);
  const double runs = static_cast<double>(state.iterations());
  const double wall = ours / runs, processor = ours_processor / runs;
  const double wall_ratio = python.wall > 0 ? wall / python.wall : 0.0;
  const double processor_ratio = python.processor > 0 ? processor / python.processor : 0.0;
  state.counters["ours_ms"] = wall * 1000.0;
  state.counters["python_ms"] = python.wall * 1000.0;
  state.counters["ratio"] = wall_ratio;
  state.counters["processor_ratio"] = processor_ratio;
  std::printf(
      "Canadian daily lines into ZEB %.1f ms (processor %.1f ms), Python parse %.1f ms (processor %.1f ms); "
      "ratio ours / Python %.2f (processor %.2f)\n",
      wall * 1000.0, processor * 1000.0, python.wall * 1000.0, python.processor * 1000.0, wall_ratio, processor_ratio);
}

BENCHMARK(BM_nordavell_import_vs_python)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
