#pragma once
// What a benchmark program reports beside Google Benchmark's own lines: its
// rows, each a figure with its unit and, where it has one, its goal and the
// floor the goal is judged against. Every benchmark program links the shared
// main (benchmark_main.cpp), which runs the benchmarks, then the reports
// registered with after_runs, then prints every row in the one line form
// that scripts/benchmark reads:
//
//   @row<TAB>label<TAB>figure<TAB>unit<TAB>goal<TAB>met<TAB>floor<TAB>note
//
// goal is "<= 1.4", "< 50", ">= 7" or "-" (none); met is "yes", "NO" or "-"
// (no goal, or no figure); floor is the floor or peer the goal is judged
// against with its own figure from the same run ("mapped header walk 766
// us"), or "-" for a row that has neither goal nor floor; figure is "-" when
// the run gave none, and the note then says why. A run that ended with an
// error is a row of its own.

#include <optional>
#include <string>
#include <utility>

namespace suite_benchmark {

// What a goal is judged against: a floor or a peer measured in the same run,
// named, with its figure (not a number, as no_figure, when it gave none).
struct Floor {
  std::string name;
  double figure;
  std::string unit;
  std::string text() const;  // "mapped header walk 766 us"
};
// The figure of a floor that gave none.
double no_figure();

// A bound alone, without what it is judged against: what a ratio row takes,
// its floor being the one it divides by.
struct Limit {
  enum class Bound { at_most, below, at_least, above };
  Bound bound;
  double limit;
  bool met_by(double figure) const;
  std::string text() const;  // "<= 1.4"
};
inline Limit at_most(double limit) { return {Limit::Bound::at_most, limit}; }
inline Limit below(double limit) { return {Limit::Bound::below, limit}; }
inline Limit at_least(double limit) { return {Limit::Bound::at_least, limit}; }
inline Limit above(double limit) { return {Limit::Bound::above, limit}; }

// A bound a figure is held to, with the floor it is judged against: a goal
// cannot be made without one.
class Goal {
public:
  Goal(Limit limit, Floor floor) : limit_(limit), floor_(std::move(floor)) {}
  bool met_by(double figure) const { return limit_.met_by(figure); }
  std::string text() const { return limit_.text(); }
  const Floor &floor() const { return floor_; }

private:
  Limit limit_;
  Floor floor_;
};
inline Goal at_most(double limit, Floor floor) { return {at_most(limit), std::move(floor)}; }
inline Goal below(double limit, Floor floor) { return {below(limit), std::move(floor)}; }
inline Goal at_least(double limit, Floor floor) { return {at_least(limit), std::move(floor)}; }
inline Goal above(double limit, Floor floor) { return {above(limit), std::move(floor)}; }

// A row of the program's table; a row of the same label given again replaces
// it (the last run counts). Tabs and line ends in the texts become blanks.
void row(const std::string &label, double figure, const std::string &unit, std::optional<Goal> goal = {},
         const std::string &note = {});
// A row whose figure the run could not give, and why.
void row_without_figure(const std::string &label, const std::string &unit, std::optional<Goal> goal,
                        const std::string &why);
// The row of ours / theirs (unit "x"), ours in theirs' unit, theirs shown as
// its floor; without a figure, saying the baseline gave no figure, when
// theirs is not above 0.
void ratio_row(const std::string &label, double ours, const Floor &theirs, std::optional<Limit> goal = {},
               const std::string &note = {});

// The seconds a peer's script printed first on its output (its own clock):
// none when it ended otherwise than well or printed no number of seconds
// above 0 first, so that a failed peer's turn gives its row no figure.
std::optional<double> printed_seconds(int status, const std::string &output);
// The number of seconds printed at `at` (blanks before it passed over), a
// decimal number, finite and above 0, that a blank or the end follows; `at`
// then stands after it. None otherwise, `at` unmoved.
std::optional<double> seconds_at(const char *&at);

// Runs the report after every benchmark has run, before the rows are printed;
// true, so that a file can register it as a static's initializer.
bool after_runs(void (*report)());

}  // namespace suite_benchmark
