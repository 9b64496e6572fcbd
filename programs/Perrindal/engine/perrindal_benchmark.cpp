// A 100-year DSSAT weather file imported into a ZEB database, beside Python
// splitting the same file (every daily line split and its numbers
// converted, nothing stored).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Perrindal/engine/icasa_convertor.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string testdata = SUITE_SOURCE_DIR "/programs/Perrindal/engine/testdata";

// Each turn times one import in this process and then runs the Python script on the same file. The
// fastest turn of each side goes into the ratio, which keeps a single slow turn from deciding it.
void BM_perrindal_100_years_vs_python_split(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Moves the data home into the temporary folder, so that settings kept there by an import stay
  // apart from those of the user who runs the benchmark.
  environment.set("XDG_DATA_HOME", folder / "data_home");
  const std::string weather_file = folder / "GENR0001.WTH";
  // The weather file is made once, ahead of the loop, and its cost is in neither time.
  if (test_support::run_program({"/usr/bin/python3", testdata + "/make_wth.py", weather_file, "1901", "100"}).status !=
      0) {
    state.SkipWithError("make_wth.py could not run");
    return;
  }
  const std::string response = folder / "convert.rsp";
  // Ours and the Python peer take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  int records = 0;
  for (auto _ : state) {
    // Every timed import makes its database anew.
    const std::string database = folder / "out.zeb";
    std::filesystem::remove(database);
    folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + weather_file +
                                    "\nZEB_filename=" + database + "\n[years]\noffset=1900\n");
    const char *argv[] = {"Perrindal", response.c_str()};
    std::ostringstream out, errors;
    const auto start = Clock::now();
    {
      // The inner block ends the convertor's life before the clock is read again, so its
      // destructor counts as import time, as does the release of the globals.
      ICASA_Convertor convertor(2, argv, out, errors);
      records = convertor.convert();
      ZEB::release_suite_globals();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours = std::min(ours, seconds);
    // Reports the import's seconds alone; the Python run further down is in the same loop but
    // stays out of the reported time.
    state.SetIterationTime(seconds);
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", testdata + "/split_wth.py", weather_file});
    // The peer is measured by the seconds it prints, not by how long its process took from here.
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    if (!peer) {
      state.SkipWithError("the Python peer failed or printed no time");
      return;
    }
    python = std::min(python, *peer);
  }
  state.counters["records"] = records;
  state.counters["perrindal_ms"] = ours * 1000.0;
  state.counters["python_split_ms"] = python * 1000.0;
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf("Perrindal import of %d daily records %.1f ms, Python split %.1f ms, ratio %.2f\n", records,
              ours * 1000.0, python * 1000.0, python > 0 ? ours / python : 0.0);
  // The import may take at most a fifth of Python's time: 80 ms against 500 ms is a ratio of 0.16
  // and passes, 120 ms is 0.24 and does not.
  suite_benchmark::ratio_row("import of 100 daily years into a new database / Python split", ours * 1000.0,
                             {"Python split", python * 1000.0, "ms"}, suite_benchmark::at_most(0.2));
}

// Manual time makes the benchmark use what SetIterationTime was given, and the fixed count gives
// each side five turns.
BENCHMARK(BM_perrindal_100_years_vs_python_split)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
