#pragma once
// What a benchmark program reports beside Google Benchmark's own lines: its
// rows, each a figure with its unit and, where it has one, its goal. Every
// benchmark program links the shared main (benchmark_main.cpp), which runs
// the benchmarks, then the reports registered with after_runs, then prints
// every row in the one line form that scripts/benchmark reads:
//
//   @row<TAB>label<TAB>figure<TAB>unit<TAB>goal<TAB>met<TAB>note
//
// goal is "<= 1.4", "< 50", ">= 7" or "-" (none); met is "yes", "NO" or "-"
// (no goal, or no figure); figure is "-" when the run gave none, and the
// note then says why. A run that ended with an error is a row of its own.

#include <optional>
#include <string>

namespace suite_benchmark {

// A bound a figure is held to.
struct Goal {
  enum class Bound { at_most, below, at_least, above };
  Bound bound;
  double limit;
  bool met_by(double figure) const;
  std::string text() const;  // "<= 1.4"
};
inline Goal at_most(double limit) { return {Goal::Bound::at_most, limit}; }
inline Goal below(double limit) { return {Goal::Bound::below, limit}; }
inline Goal at_least(double limit) { return {Goal::Bound::at_least, limit}; }
inline Goal above(double limit) { return {Goal::Bound::above, limit}; }

// A row of the program's table; a row of the same label given again replaces
// it (the last run counts). Tabs and line ends in the texts become blanks.
void row(const std::string &label, double figure, const std::string &unit, std::optional<Goal> goal = {},
         const std::string &note = {});
// A row whose figure the run could not give, and why.
void row_without_figure(const std::string &label, const std::string &unit, std::optional<Goal> goal,
                        const std::string &why);
// The row of ours / theirs (unit "x"); without a figure, saying the baseline
// gave no time, when theirs is not above 0.
void ratio_row(const std::string &label, double ours, double theirs, std::optional<Goal> goal = {});

// Runs the report after every benchmark has run, before the rows are printed;
// true, so that a file can register it as a static's initializer.
bool after_runs(void (*report)());

}  // namespace suite_benchmark
