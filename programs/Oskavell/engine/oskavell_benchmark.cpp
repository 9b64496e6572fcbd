// Ten weather stations of 30 daily years each translated into ZEB databases,
// beside Python's json module loading the same file and writing its daily
// values as tab-separated text.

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
#include "programs/Oskavell/engine/ace_verdano_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
// The build hands in SUITE_SOURCE_DIR as a string literal joined to the path here, so the scripts
// are found whatever the working directory is.
const std::string testdata = SUITE_SOURCE_DIR "/programs/Oskavell/engine/testdata";

// The data set is written once, before the timed loop, so making it costs neither side anything.
void BM_oskavell_10_stations_30_years_vs_python_json(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  const std::string source = folder / "stations.json";
  if (test_support::run_program(
          {"/usr/bin/python3", testdata + "/ace_translation_fixture.py", source, "benchmark", "10"})
          .status != 0) {
    state.SkipWithError("ace_translation_fixture.py could not run");
    return;
  }
  // Ours and the Python peer take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  for (auto _ : state) {
    // Without this, turns after the first would translate into a project that already has its
    // databases and soil files, which is different work from making them.
    std::filesystem::remove_all(folder.path() / "project");
    std::ostringstream out, errors;
    // The clock starts after the old project is gone and the streams exist, so only the
    // translation is measured.
    const auto start = Clock::now();
    const int status = Oskavell::run({source, folder / "project"}, out, errors);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status != 0) {
      state.SkipWithError(errors.str().c_str());
      return;
    }
    ours = std::min(ours, seconds);
    state.SetIterationTime(seconds);
    const test_support::Program_output baseline =
        test_support::run_program({"/usr/bin/python3", testdata + "/ace_to_tsv.py", source, folder / "values.tsv"});
    // The peer's time is the one its script prints, not the time around the whole process.
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    if (!peer) {
      state.SkipWithError("the Python peer failed or printed no time");
      return;
    }
    python = std::min(python, *peer);
  }
  const auto bytes = static_cast<double>(std::filesystem::file_size(source));
  state.counters["oskavell_ms"] = ours * 1000.0;
  state.counters["python_json_ms"] = python * 1000.0;
  // Below 1 means the translator is faster: 100 ms against Python's 500 ms gives 0.2, which is
  // just the bound handed to ratio_row below.
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf(
      "Oskavell translation of %.1f MB (10 stations x 30 years) %.1f ms, Python json load + TSV %.1f ms, "
      "ratio %.2f\n",
      bytes / 1e6, ours * 1000.0, python * 1000.0, python > 0 ? ours / python : 0.0);
  suite_benchmark::ratio_row("translation of 10 stations x 30 years / Python json load and TSV", ours * 1000.0,
                             {"Python json load and TSV", python * 1000.0, "ms"}, suite_benchmark::at_most(0.2));
}

// The time comes from SetIterationTime, so neither the removal of the project nor the Python turn
// counts; the fixed five turns are what the two minima are taken over.
BENCHMARK(BM_oskavell_10_stations_30_years_vs_python_json)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
