// Importing 100 years of 10 daily columns from a tab-separated table through
// a tabular format description into a ZEB database, beside Python's csv
// module parsing the same file (its reading and conversion of every field to
// a number, timed inside the interpreter). Two tables: the best case, every
// day and every value there in the stored units, and one as real files come,
// with a missing value every fifth day, a column in inches and days left
// out. Both are timed by the clock of the wall and by the processor time they
// take; the goal, a ratio of 0.2 at most on both, is judged on the fastest
// run of each (the fairer measure on a busy machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/python_comparison.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

constexpr int years = 100;
constexpr int elements = 10;
constexpr int first_year = 1921;

// The tables' two kinds: every day and value there in millimetres, or as
// real files come.
enum class Table { best_case, real_file };

// The description: year, day of year and ten elements of distinct
// variables; in the real file the first is precipitation in inches.
std::string description(Table table) {
  std::string text = "[format]\ndescription=benchmark\ncolumn:count=" + std::to_string(elements + 2) +
                     "\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
                     "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
                     "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n";
  for (int e = 0; e < elements; ++e) {
    const bool inches = table == Table::real_file && e == 0;
    char variable[16];
    std::snprintf(variable, sizeof variable, "%X", inches ? 0x05820001u : 0x01870001u + static_cast<unsigned>(e));
    text += "[column:" + std::to_string(e + 3) + "]\nname=e" + std::to_string(e) +
            "\ndata_type=float32\nunits=" + (inches ? "in" : "mm") + "\nvariable_code=" + variable + "\n";
  }
  return text;
}

// The real file: on every fifth day one element (each in turn) holds the
// missing marker, and two days of every 61 are left out.
void write_table(const std::filesystem::path &path, Table table) {
  const bool real = table == Table::real_file;
  std::ofstream out(path, std::ios::binary);
  out << "year\tdoy";
  for (int e = 0; e < elements; ++e) out << "\te" << e;
  out << '\n';
  long line = 0;
  for (int year = first_year; year < first_year + years; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int day = 1; day <= (leap ? 366 : 365); ++day) {
      ++line;
      if (real && line % 61 >= 59) continue;
      out << year << '\t' << day;
      for (int e = 0; e < elements; ++e) {
        if (real && line % 5 == 0 && (line / 5) % elements == e)
          out << "\t-99";
        else if (real && e == 0)
          out << '\t' << (day * 7) % 400 / 1000.0;
        else
          out << '\t' << (day * 7 + e * 13) % 400 / 10.0;
      }
      out << '\n';
    }
  }
}

// Python's csv module reading the file and converting every field.
const char *const python_csv_script =
    "import csv, sys, time\n"
    "start, processor = time.perf_counter(), time.process_time()\n"
    "with open(sys.argv[1], newline='') as f:\n"
    "    rows = csv.reader(f, delimiter='\\t')\n"
    "    next(rows)\n"
    "    total = 0.0\n"
    "    for row in rows:\n"
    "        values = [float(field) for field in row]\n"
    "        total += values[-1]\n"
    "print(time.perf_counter() - start, time.process_time() - processor)\n";

void tdf_import_vs_python_csv(benchmark::State &state, Table table) {
  const test_support::Temporary_folder folder;
  const auto text = folder.path() / "daily.txt";
  const auto format = folder.path() / "daily.TDF";
  const auto database = folder.path() / "daily.ZEB";
  write_table(text, table);
  tdf_test::write_text(format, description(table));
  test_support::Python_comparison ours;
  double fastest = 0;  // of our runs, seconds
  for (auto _ : state) {
    std::filesystem::remove(database);
    const auto start = std::chrono::steady_clock::now();
    ours.time(state, [&] {
      const tdf_test::Run run = tdf_test::run_convertor({"import", text.string(), database.string(), format.string()});
      if (run.result != 0) state.SkipWithError(("import failed: " + run.errors).c_str());
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fastest == 0 || seconds < fastest) fastest = seconds;
  }
  // Python as often; one run alone swings with the machine's load and the
  // core it lands on, so the goal is judged on the fastest of each. A turn
  // that failed or printed no time gives the rows no figure.
  test_support::Seconds python = test_support::no_turn_yet;
  for (std::int64_t run = 0; run < state.iterations(); ++run)
    python = test_support::fastest_of(python, test_support::python_seconds(python_csv_script, text.string()));
  const double python_fastest = python.wall;
  const char *label = table == Table::best_case ? "TDF import into ZEB, every value there"
                                                : "TDF import into ZEB, a real file (missing values, inches, gaps)";
  ours.report(state, python, "python_csv_ms", label, "Python csv parse");
  const double ratio = python_fastest > 0 ? fastest / python_fastest : suite_benchmark::no_figure();
  if (python_fastest > 0)
    std::printf("  the fastest of %lld runs: ours %.1f ms, Python %.1f ms; ratio %.2f (goal <= 0.2)\n",
                static_cast<long long>(state.iterations()), fastest * 1000.0, python_fastest * 1000.0, ratio);
  else
    std::printf("  the fastest of %lld runs: ours %.1f ms, Python: a turn failed or printed no time\n",
                static_cast<long long>(state.iterations()), fastest * 1000.0);
  state.counters["ratio"] = ratio;
  state.counters["goal"] = 0.2;
  const std::string row = std::string(label) + " / Python csv parse, the fastest of " +
                          std::to_string(state.iterations()) + " runs of each";
  const suite_benchmark::Floor python_floor{"Python csv parse, the fastest run",
                                            python_fastest > 0 ? python_fastest * 1000.0 : suite_benchmark::no_figure(),
                                            "ms"};
  if (python_fastest > 0)
    suite_benchmark::row(row, ratio, "x", suite_benchmark::at_most(0.2, python_floor));
  else
    suite_benchmark::row_without_figure(row, "x", suite_benchmark::at_most(0.2, python_floor),
                                        "a Python turn failed or printed no time");
}
void BM_tdf_import_vs_python_csv(benchmark::State &state) { tdf_import_vs_python_csv(state, Table::best_case); }
void BM_tdf_import_of_a_real_file_vs_python_csv(benchmark::State &state) {
  tdf_import_vs_python_csv(state, Table::real_file);
}
BENCHMARK(BM_tdf_import_vs_python_csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_tdf_import_of_a_real_file_vs_python_csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
