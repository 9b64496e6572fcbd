// The main of every benchmark program: the benchmarks run as Google
// Benchmark's own main runs them, then the reports registered with
// after_runs, then every row is printed in the one line form of
// benchmark_main.h.
#include "cmake/benchmark_main.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orvex/string/ascii.h"

namespace suite_benchmark {
namespace {

struct Row {
  std::string label, figure, unit, goal, met, floor, note;
};

std::vector<Row> &rows() {
  static std::vector<Row> made;
  return made;
}

// Google Benchmark runs a function again until its time is long enough: a
// row given again replaces the earlier one in its place.
void add(Row row) {
  for (Row &earlier : rows())
    if (earlier.label == row.label) {
      earlier = std::move(row);
      return;
    }
  rows().push_back(std::move(row));
}

std::vector<void (*)()> &reports() {
  static std::vector<void (*)()> made;
  return made;
}

std::string one_line(std::string text) {
  for (char &c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Four significant digits; whole numbers from 10,000 up.
std::string number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, value >= 1e4 || value <= -1e4 ? "%.0f" : "%.4g", value);
  return text;
}

// The console's lines as Google Benchmark prints them, and a row for each
// run that ended with an error, so that the table names it.
class Reporter : public benchmark::ConsoleReporter {
public:
  Reporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.error_occurred) row_without_figure(run.benchmark_name(), "", std::nullopt, "error: " + run.error_message);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

double no_figure() { return std::numeric_limits<double>::quiet_NaN(); }

std::optional<double> seconds_at(const char *&at) {
  const char *start = at;
  while (ORVEX::ascii::is_space(*start)) ++start;
  // Decimal digits, a point and an exponent only (no hexadecimal, no words).
  const char *text_end = start;
  while (ORVEX::ascii::is_digit(*text_end) || *text_end == '.' || *text_end == 'e' || *text_end == 'E' ||
         *text_end == '+' || *text_end == '-')
    ++text_end;
  char *end = nullptr;
  errno = 0;
  const double seconds = std::strtod(start, &end);
  if (end == start || end != text_end || errno != 0 || !std::isfinite(seconds) || seconds <= 0) return std::nullopt;
  // A blank or the end after the number (a script may print counts after it).
  if (*end && !ORVEX::ascii::is_space(*end)) return std::nullopt;
  at = end;
  return seconds;
}

std::optional<double> printed_seconds(int status, const std::string &output) {
  if (status != 0) return std::nullopt;
  const char *at = output.c_str();
  return seconds_at(at);
}

std::string Floor::text() const {
  if (name.empty()) return "-";  // a floor not named is none: the table fails its goal
  if (!std::isfinite(figure)) return name + ", no figure";
  return name + " " + number(figure) + (unit.empty() ? "" : " " + unit);
}

bool Limit::met_by(double figure) const {
  switch (bound) {
    case Bound::at_most:
      return figure <= limit;
    case Bound::below:
      return figure < limit;
    case Bound::at_least:
      return figure >= limit;
    case Bound::above:
      return figure > limit;
  }
  return false;
}

std::string Limit::text() const {
  const char *sign = bound == Bound::at_most    ? "<="
                     : bound == Bound::below    ? "<"
                     : bound == Bound::at_least ? ">="
                                                : ">";
  return std::string(sign) + " " + number(limit);
}

void row(const std::string &label, double figure, const std::string &unit, std::optional<Goal> goal,
         const std::string &note) {
  add({one_line(label), number(figure), one_line(unit), goal ? goal->text() : "-",
       goal ? (goal->met_by(figure) ? "yes" : "NO") : "-", goal ? one_line(goal->floor().text()) : "-",
       one_line(note)});
}

void row_without_figure(const std::string &label, const std::string &unit, std::optional<Goal> goal,
                        const std::string &why) {
  add({one_line(label), "-", one_line(unit), goal ? goal->text() : "-", "-",
       goal ? one_line(goal->floor().text()) : "-", one_line(why)});
}

void ratio_row(const std::string &label, double ours, const Floor &theirs, std::optional<Limit> goal,
               const std::string &note) {
  if (theirs.figure > 0) {
    const double ratio = ours / theirs.figure;
    add({one_line(label), number(ratio), "x", goal ? goal->text() : "-",
         goal ? (goal->met_by(ratio) ? "yes" : "NO") : "-", one_line(theirs.text()), one_line(note)});
  } else {
    Floor without = theirs;
    without.figure = no_figure();
    add({one_line(label), "-", "x", goal ? goal->text() : "-", "-", one_line(without.text()),
         one_line("the baseline gave no figure (did it run?)")});
  }
}

bool after_runs(void (*report)()) {
  reports().push_back(report);
  return true;
}

}  // namespace suite_benchmark

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  suite_benchmark::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (void (*report)() : suite_benchmark::reports()) report();
  std::printf("\n");
  for (const suite_benchmark::Row &row : suite_benchmark::rows())
    std::printf("@row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.label.c_str(), row.figure.c_str(), row.unit.c_str(),
                row.goal.c_str(), row.met.c_str(), row.floor.c_str(), row.note.c_str());
  return 0;
}
