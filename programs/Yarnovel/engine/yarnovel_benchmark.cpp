// Indexing a national-size horizon table (200,000 rows of 171 columns, made
// at run time) against Python's csv module reading the same file; the
// counter python_over_ours is how many times faster the indexer is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "USDA/NRCS/survey_records.h"
#include "USDA/NRCS/table_indexer.h"
#include "cmake/benchmark_main.h"
#include "orvex/OS/seclusion.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Also the count the Python script must print; the row text at the end of the benchmark states it
// separately.
constexpr int rows = 200000;

// Throws log output away but reports it as written, so the stream stays good and no disk or
// terminal time enters the measurement.
class Null_buffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

// Writes one key-like column, the filler columns and two key columns, which adds up to the
// layout's size. Binary mode keeps the \r\n line ends as written on any platform.
std::string make_table(const test_support::Temporary_folder &folder) {
  const std::string path = folder / "chorizon.txt";
  std::ofstream out(path, std::ios::binary);
  const std::size_t columns = USDA_NRCS::CHorizon_record::layout().size();
  for (int row = 0; row < rows; ++row) {
    out << "\"H" << row % 7 << "\"";
    for (std::size_t column = 1; column + 2 < columns; ++column) {
      // Every fifth column is quoted text, so both readers meet quoted and bare fields.
      if (column % 5 == 0)
        out << "|\"text " << column << "\"";
      else
        out << '|' << (row + column) % 100 << ".5";
    }
    // Three rows in a row share the first key. The second is unique but out of order, as 7919 has
    // no factor in common with 200000: rows 0 and 1 get 9000000 and 9007919. The product must fit
    // an int, which holds up to about 271,000 rows.
    out << "|\"" << 1000000 + row / 3 << "\"|\"" << 9000000 + row * 7919 % rows << "\"\r\n";
  }
  return path;
}

void BM_index_horizon_table(benchmark::State &state) {
  test_support::Temporary_folder folder;
  const std::string table = make_table(folder);
  const std::string script =
      "import csv, sys\n"
      "keys = []\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    for row in csv.reader(f, delimiter='|', quotechar='\"'):\n"
      "        keys.append((row[170], row[169]))\n"
      "print(len(keys))\n";
  const std::string script_path = folder.write("read.py", script);
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  Null_buffer null_buffer;
  std::ostream log(&null_buffer);
  double ours = 0.0, python = 0.0;
  for (auto _ : state) {
    // Each run builds its index from nothing, and the removal happens before the clock starts.
    std::filesystem::remove_all(folder / "index");
    const auto start = std::chrono::steady_clock::now();
    // The constructor call is the whole of the timed work; 170 and 169 are the columns the script
    // collects as well.
    const USDA_NRCS::STATSGO2_SSURGO::Table_indexer index(table, "chorizon", "chkey", 170, 169, folder / "index",
                                                          nullptr, &all, log, log);
    const auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(index.count());
    // This span includes the start of the interpreter.
    const auto read = test_support::run_program({"/usr/bin/python3", script_path, table});
    const auto end = std::chrono::steady_clock::now();
    // Without this check a Python that failed to start would count as a very fast one.
    if (read.output != std::to_string(rows) + "\n") state.SkipWithError("python3 did not read the table");
    ours += std::chrono::duration<double>(middle - start).count();
    python += std::chrono::duration<double>(end - middle).count();
    // Only the indexer's time is reported as the iteration time; Python's appears in the counters
    // alone.
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
  state.counters["python_csv_s"] = python / static_cast<double>(state.iterations());
  state.counters["python_over_ours"] = ours > 0 ? python / ours : 0.0;
  const double runs = static_cast<double>(state.iterations());
  suite_benchmark::ratio_row("indexing 200,000 horizon rows / Python csv reading them", ours / runs * 1000.0,
                             {"Python csv reading them", python / runs * 1000.0, "ms"});
}

}  // namespace

// UseManualTime takes the time set in the loop, and the fixed three iterations limit how often the
// slow Python run is repeated.
BENCHMARK(BM_index_horizon_table)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
