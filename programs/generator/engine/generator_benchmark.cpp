// The generator over 1,000 and 10,000 scenarios (Soil x Rotation, 10
// rotations) in one run each; the counter us_per_scenario should stay flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path &file, const std::string &text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void generate(benchmark::State &state) {
  const int scenarios = static_cast<int>(state.range(0));
  const int rotations = 10;
  double total_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test_support::Temporary_folder folder;
    ::setenv("HOME", folder.path().c_str(), 1);
    for (int s = 0; s < scenarios / rotations; ++s)
      write(folder.path() / "Database/Soil" / ("s" + std::to_string(s) + ".VD_soil"), "[soil]\n");
    for (int r = 0; r < rotations; ++r)
      write(folder.path() / "Database/Rotation" / ("r" + std::to_string(r) + ".VD_rotation"), "[rotation]\n");
    write(folder.path() / "levels.seclusion", "Soil\nRotation\n");
    const fs::path saved = fs::current_path();
    fs::current_path(folder.path());
    const std::vector<std::string> words{"--target=out", "--recognition=levels.seclusion"};
    std::ostringstream out, log;
    // The library parts' own log lines are kept out of the timing's output too.
    auto *saved_log = std::clog.rdbuf(log.rdbuf());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int status = generator::run(words, out, log);
    total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    std::clog.rdbuf(saved_log);
    fs::current_path(saved);
    if (status != 0) state.SkipWithError("the generator failed");
    state.ResumeTiming();
  }
  state.counters["us_per_scenario"] = benchmark::Counter(
      total_seconds * 1e6 / (static_cast<double>(scenarios) * static_cast<double>(state.iterations())));
}

BENCHMARK(generate)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
