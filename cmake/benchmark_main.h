#pragma once
// The main of a benchmark program that judges its figures as a whole: it runs
// the benchmarks as the library's own main does, then prints what the runs
// gathered, each figure beside its goal.

#include <benchmark/benchmark.h>

inline int run_benchmarks_then_report(int argc, char **argv, void (*report_goals)()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  report_goals();
  return 0;
}
