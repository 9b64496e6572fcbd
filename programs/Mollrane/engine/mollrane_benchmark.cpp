// Mollrane over scenario trees of 100, 1,000 and 10,000 scenarios (one daily
// database of a year each), run as users run it: the first run writes the
// format description, every later run reads it. The counter
// us_per_scenario should stay flat over the sizes and alike for first and
// later runs; after the rows the growth is printed against its goals. Each
// size runs five times on a tree of its own (the smallest, whose runs last a
// few tens of milliseconds, ten times), and its figure is the fastest run,
// so that a few slow moments of a loaded machine do not decide the growth.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// us per scenario by run ("first", "later") and scenarios.
std::map<std::string, std::map<int, double>> figures;
// Why a size gave no figure (its inputs not made, a run failed); empty while every size gave one.
std::string failure;

void collate(benchmark::State &state, bool later) {
  const int scenarios = static_cast<int>(state.range(0));
  double fastest_seconds = 1e300;
  // The size's run gives no figure, and the growth row none, with the cause.
  const auto refuse = [&](const std::string &cause) {
    state.SkipWithError(cause.c_str());
    if (failure.empty())
      failure = std::string(later ? "later" : "first") + " run, " + std::to_string(scenarios) + " scenarios: " + cause;
  };
  for (auto _ : state) {
    state.PauseTiming();
    test_support::Temporary_folder folder;
    const fs::path root = folder.path();
    const test_support::Program_output made = test_support::run_program(
        {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/examples/station_databases.py", (root / "st").string()});
    if (made.status != 0) {
      refuse("the station databases cannot be made (examples/station_databases.py failed)");
      return;
    }
    // One database, linked into every scenario's output folder.
    std::error_code error;
    for (int i = 0; i < scenarios && !error; ++i) {
      const fs::path output =
          root / "tree" / ("s" + std::to_string(i / 100)) / ("r" + std::to_string(i % 100)) / "Output";
      fs::create_directories(output, error);
      if (!error) fs::create_hard_link(root / "st/valley_plot.ZEB", output / "daily.ZEB", error);
    }
    if (error) {
      refuse("the scenarios' tree cannot be made: " + error.message());
      return;
    }
    const std::vector<std::string> words{MOLLRANE_PROGRAM, "-q", "daily.ZEB", "--captions:", "soil", "rotation"};
    const auto run = [&] {
      return test_support::run_program(words, {false, (root / "errors.txt").string()}, (root / "tree").string(), {},
                                       (root / "table.txt").string());
    };
    if (later && run().status != 0) {  // writes the description
      refuse("the first run failed");
      return;
    }
    // The tree made and the tables of the runs before on disk: the kernel's
    // writing them back, which it may put off for minutes, never runs
    // beside the run timed.
    ::sync();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const test_support::Program_output ran = run();
    fastest_seconds =
        std::min(fastest_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    const auto rows = fs::file_size(root / "table.txt", error);
    if (ran.status != 0 || error || rows < static_cast<std::uintmax_t>(scenarios) * 365) {
      refuse("the collation failed");
      return;
    }
    state.ResumeTiming();
  }
  const double us = fastest_seconds * 1e6 / static_cast<double>(scenarios);
  state.counters["us_per_scenario"] = benchmark::Counter(us);
  figures[later ? "later" : "first"][scenarios] = us;
}

void first_run(benchmark::State &state) { collate(state, false); }
void later_run(benchmark::State &state) { collate(state, true); }

BENCHMARK(first_run)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(first_run)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(later_run)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(later_run)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

void report_goals() {
  std::printf("\ncollation, us per scenario:\n");
  double fastest = 1e300, slowest = 0;
  std::string fastest_size;
  for (const auto &[run, by_size] : figures) {
    for (const auto &[scenarios, us] : by_size) {
      std::printf("  %s run, %d scenarios: %.1f us\n", run.c_str(), scenarios, us);
      const std::string size = run + " run, " + std::to_string(scenarios) + " scenarios";
      suite_benchmark::row("collation, " + size, us, "us a scenario");
      if (us < fastest) fastest_size = size;
      fastest = std::min(fastest, us);
      slowest = std::max(slowest, us);
    }
  }
  const std::string growth = "collation, slowest / fastest us a scenario over sizes and runs";
  if (!failure.empty()) {
    suite_benchmark::row_without_figure(
        growth, "x", suite_benchmark::at_most(1.5, {"the fastest size", suite_benchmark::no_figure(), "us a scenario"}),
        "no figure for the " + failure);
  } else if (fastest < 1e300) {
    std::printf("  slowest/fastest over sizes and runs, each the fastest of 5 runs or more, %.2f (goal <= 1.5)\n",
                slowest / fastest);
    suite_benchmark::row(growth, slowest / fastest, "x",
                         suite_benchmark::at_most(1.5, {"the fastest, the " + fastest_size, fastest, "us a scenario"}));
  }
}
[[maybe_unused]] const bool reported = suite_benchmark::after_runs(report_goals);

}  // namespace
