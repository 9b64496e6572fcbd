// Importing 50 stations x 30 years of daily-by-month Canadian climate lines
// (maximum temperature) into one ZEB database per station, beside Python
// parsing the same fixed-width lines (every value and flag of every line,
// timed inside the interpreter). Both by the wall clock and by processor time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/chronometry/calendar.h"
#include "platform/os/testdata/python_comparison.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Nordavell/engine/nordavell_convertor.h"

namespace {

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

// Python parsing the same fixed-width lines: every value and flag.
const char *const python_script =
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
    "print(time.perf_counter() - start, time.process_time() - processor)\n";

void BM_nordavell_import_vs_python(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  const auto source = folder.path() / "climate.txt";
  write_climate_file(source);
  // Ours and the Python script take turns, each side's fastest turn counting.
  test_support::Python_comparison ours;
  test_support::Seconds python = test_support::no_turn_yet;
  for (auto _ : state) {
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".zeb") std::filesystem::remove(entry.path());
    ours.time(state, [&] {
      std::ostringstream out, errors;
      Nordavell::Nordavell_format_convertor convertor((folder.path() / "one.zeb").string(), source.string(), {}, out,
                                                      errors);
      if (!(convertor.import("all") && convertor.finish()))
        state.SkipWithError(("import failed: " + errors.str()).c_str());
    });
    python = test_support::fastest_of(python, test_support::python_seconds(python_script, source.string()));
  }
  ours.report(state, python, "python_ms", "Canadian daily lines into ZEB", "Python parse",
              suite_benchmark::at_most(0.1));
}

BENCHMARK(BM_nordavell_import_vs_python)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
