// A 100-year daily station file converted into a ZEB database, beside
// Python's ElementTree iterparse reading the same file and splitting and
// converting its data lines (nothing stored).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "convert/conversion_arguments.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Pellivant/engine/salus_import_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string testdata = SUITE_SOURCE_DIR "/programs/Pellivant/engine/testdata";

// The weather file is generated once, ahead of the timed loop, so neither its making nor Python's
// start for it enters a figure. Each turn then converts the file and runs the Python reader on the
// same path, which keeps both sides under the same machine load.
void BM_pellivant_100_years_vs_python_iterparse(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  const std::string source = folder / "century.wdb.xml";
  if (test_support::run_program({"/usr/bin/python3", testdata + "/make_wdb.py", source, "1921", "100"}).status != 0) {
    state.SkipWithError("make_wdb.py could not run");
    return;
  }
  VD::Conversion_arguments arguments;
  arguments.verbosity = 0;
  arguments.force = true;
  arguments.start_directory =
      ORVEX::OS::Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory);
  ORVEX::global_arguments = &arguments;
  // Ours and the Python peer take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  std::uint32_t lines = 0;
  for (auto _ : state) {
    // The database of the turn before is deleted ahead of the clock's start, so a turn begins
    // without a target and the deletion is not measured.
    std::filesystem::remove(folder.path() / "SYN01.ZEB");
    std::ostringstream log, errors;
    const auto start = Clock::now();
    {
      // The inner block ends the engine before the clock is read again, so whatever its destructor
      // does is part of the measured time.
      SALUS::Import_engine engine(arguments, log, errors);
      lines = engine.export_source(source);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The smallest time is kept: turns of 90, 80 and 85 ms count as 80.
    ours = std::min(ours, seconds);
    state.SetIterationTime(seconds);
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", testdata + "/read_wdb.py", source});
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    // A peer without a time ends the benchmark here, before the counters and the ratio row, so no
    // ratio is formed from the starting value 1e300.
    if (!peer) {
      state.SkipWithError("the Python peer failed or printed no time");
      return;
    }
    python = std::min(python, *peer);
  }
  ORVEX::global_arguments = nullptr;
  state.counters["lines"] = lines;
  state.counters["pellivant_ms"] = ours * 1000.0;
  state.counters["python_iterparse_ms"] = python * 1000.0;
  // Below 1 the conversion is the faster: 80 ms against 400 ms gives 0.2. The test for zero avoids
  // a division by it.
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf("Pellivant conversion of %u lines %.1f ms, Python iterparse read %.1f ms, ratio %.2f\n", lines,
              ours * 1000.0, python * 1000.0, python > 0 ? ours / python : 0.0);
  suite_benchmark::ratio_row("conversion of 100 daily years / Python iterparse reading them", ours * 1000.0,
                             {"Python iterparse reading them", python * 1000.0, "ms"}, suite_benchmark::at_most(0.35));
}

// Manual time makes the library report what SetIterationTime is given, which leaves the Python run
// out. The count is fixed at five because every iteration also starts a Python process.
BENCHMARK(BM_pellivant_100_years_vs_python_iterparse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
