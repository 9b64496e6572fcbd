// A 50-year daily station export imported into a ZEB database, beside
// Python's csv module reading the same file (every date and number
// converted, nothing stored).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Hobrenna/engine/hobrenna_convertor.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string testdata = SUITE_SOURCE_DIR "/programs/Hobrenna/engine/testdata";

// Times a whole import against the Python reader in the same loop, so that a change in the
// machine's load touches both sides, and reports the ratio of the two fastest turns.
void BM_hobrenna_50_years_vs_python_csv(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data_home");
  const std::string export_file = folder / "export.csv";
  if (test_support::run_program(
          {"/usr/bin/python3", testdata + "/make_export.py", export_file, "comma", "years", "1971", "50"})
          .status != 0) {
    state.SkipWithError("make_export.py could not run");
    return;
  }
  const std::string response = folder / "convert.rsp";
  // Ours and the Python peer take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  int lines = 0;
  for (auto _ : state) {
    // Without this, every turn after the first would import into a database that already holds the
    // 50 years, which is different work.
    std::filesystem::remove(folder / "out.zeb");
    folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + export_file +
                                    "\nZEB_filename=" + (folder / "out.zeb") + "\n");
    const char *argv[] = {"Hobrenna", response.c_str()};
    std::ostringstream out, errors;
    const auto start = Clock::now();
    {
      // The inner block puts the convertor's destruction and the release of the globals inside the
      // measured time, so work left to the clean-up counts too.
      Hobrenna_Convertor convertor(2, argv, out, errors);
      lines = convertor.convert();
      ZEB::release_suite_globals();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours = std::min(ours, seconds);
    // The loop body also runs Python, so the time is handed over by hand; this needs UseManualTime
    // in the registration at the end.
    state.SetIterationTime(seconds);
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", testdata + "/read_export.py", export_file});
    // The peer's figure is the time its script prints, not the time of the whole process; without
    // a printed figure there is nothing to compare, and the benchmark stops.
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    if (!peer) {
      state.SkipWithError("the Python peer failed or printed no time");
      return;
    }
    python = std::min(python, *peer);
  }
  state.counters["lines"] = lines;
  state.counters["hobrenna_ms"] = ours * 1000.0;
  state.counters["python_csv_ms"] = python * 1000.0;
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf("Hobrenna import of %d lines %.1f ms, Python csv read %.1f ms, ratio %.2f\n", lines, ours * 1000.0,
              python * 1000.0, python > 0 ? ours / python : 0.0);
  // The bound of 0.2 asks for the import to take at most a fifth of Python's time: 20 ms against
  // 100 ms just meets it.
  suite_benchmark::ratio_row("import of 50 daily years / Python csv reading them", ours * 1000.0,
                             {"Python csv reading them", python * 1000.0, "ms"}, suite_benchmark::at_most(0.2));
}

BENCHMARK(BM_hobrenna_50_years_vs_python_csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
