#pragma once
// Benchmark support: our run timed by the wall clock and by processor time
// beside a Python script doing the same work, which times itself inside the
// interpreter (it prints its wall and processor seconds), and the ratios
// reported as counters and one line.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"

namespace test_support {

struct Seconds {
  double wall = -1;
  double processor = -1;
};

inline double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Runs the script on the file; its two printed numbers of seconds (its wall
// clock's, then its processor's), both negative when it cannot run or either
// is no number of seconds.
inline Seconds python_seconds(const std::string &script, const std::string &file) {
  const Program_output run = run_program({"/usr/bin/python3", "-c", script, file});
  if (run.status != 0) return {};
  const char *at = run.output.c_str();
  const std::optional<double> wall = suite_benchmark::seconds_at(at);
  const std::optional<double> processor = wall ? suite_benchmark::seconds_at(at) : std::nullopt;
  if (!processor) return {};
  return {*wall, *processor};
}

// The script's turns taken so far before the first.
inline constexpr Seconds no_turn_yet{1e300, 1e300};
// The turns so far (kept) and one more: each clock's fastest; failed
// (negative) from the first turn that failed on, so that a failed turn gives
// the row no figure.
inline Seconds fastest_of(const Seconds &kept, const Seconds &turn) {
  if (kept.wall < 0 || !(turn.wall > 0)) return Seconds{};
  return {std::min(kept.wall, turn.wall), std::min(kept.processor, turn.processor)};
}

// Keeps the fastest iteration of our run and reports it against Python's.
class Python_comparison {
public:
  // Times one run of ours (the benchmark's manual time).
  template <typename Run>
  void time(benchmark::State &state, Run run) {
    const auto start = std::chrono::steady_clock::now();
    const double processor_start = processor_seconds();
    run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor = std::min(processor, processor_seconds() - processor_start);
    wall = std::min(wall, seconds);
    state.SetIterationTime(seconds);
  }
  // The counters ours_ms, <python_counter>, ratio and processor_ratio (the
  // last three not a number when a Python turn failed), a line "<ours> … ms,
  // <theirs> … ms; ratio ours / Python …", and the rows of both ratios beside
  // Python's times, the wall clock's held to the goal when one is given;
  // both without a figure, saying why, when a Python turn failed.
  void report(benchmark::State &state, const Seconds &python, const char *python_counter, const char *ours_label,
              const char *python_label, std::optional<suite_benchmark::Limit> goal = {}) const {
    const double ours = wall, ours_processor = processor;
    const bool ran = python.wall > 0 && python.processor > 0;
    const double none = suite_benchmark::no_figure();
    const double wall_ratio = ran ? ours / python.wall : none;
    const double processor_ratio = ran ? ours_processor / python.processor : none;
    state.counters["ours_ms"] = ours * 1000.0;
    state.counters[python_counter] = ran ? python.wall * 1000.0 : none;
    state.counters["ratio"] = wall_ratio;
    state.counters["processor_ratio"] = processor_ratio;
    constexpr const char *failed = "a Python turn failed or printed no time";
    if (ran)
      std::printf(
          "%s %.1f ms (processor %.1f ms), %s %.1f ms (processor %.1f ms); ratio ours / Python %.2f "
          "(processor %.2f)\n",
          ours_label, ours * 1000.0, ours_processor * 1000.0, python_label, python.wall * 1000.0,
          python.processor * 1000.0, wall_ratio, processor_ratio);
    else
      std::printf("%s %.1f ms (processor %.1f ms), %s: %s\n", ours_label, ours * 1000.0, ours_processor * 1000.0,
                  python_label, failed);
    const std::string label = std::string(ours_label) + " / " + python_label;
    const std::string processor_label = std::string(python_label) + ", processor time";
    if (ran) {
      suite_benchmark::ratio_row(label + " (wall clock)", ours * 1000.0, {python_label, python.wall * 1000.0, "ms"},
                                 goal);
      suite_benchmark::ratio_row(label + " (processor time)", ours_processor * 1000.0,
                                 {processor_label, python.processor * 1000.0, "ms"});
      return;
    }
    std::optional<suite_benchmark::Goal> held;
    if (goal) held.emplace(*goal, suite_benchmark::Floor{python_label, none, "ms"});
    suite_benchmark::row_without_figure(label + " (wall clock)", "x", held, failed);
    suite_benchmark::row_without_figure(label + " (processor time)", "x", std::nullopt, failed);
  }

private:
  double wall = 1e300;
  double processor = 1e300;
};

}  // namespace test_support
