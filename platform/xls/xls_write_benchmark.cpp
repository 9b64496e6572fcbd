// 100,000 cells (10,000 rows of a text and nine numbers) written as an .xls
// workbook by our writer, beside python3-xlwt writing the same cells.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/xls/workbook.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string testdata = SUITE_SOURCE_DIR "/platform/xls/testdata";
constexpr int rows = 10000;

// The reported time covers filling and saving our workbook; running xlwt lies outside it.
void BM_xls_write_100000_cells_vs_xlwt(benchmark::State &state) {
  const test_support::Temporary_folder folder;
  // Ours and xlwt take turns, each side's fastest turn counting.
  double ours = 1e300, python = 1e300;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      // The inner block destroys the workbook before the clock is read again, so freeing its cells
      // counts as part of our time.
      platform::xls::Workbook book;
      platform::xls::Worksheet &sheet = book.add_sheet(u"Sheet 1");
      for (std::uint32_t r = 0; r < rows; ++r) {
        sheet.text(r, 0, platform::xls::utf16_from_8bit("day " + std::to_string(r)));
        for (std::uint32_t c = 1; c < 10; ++c) sheet.number(r, c, r * 0.25 + c);
      }
      if (!book.save(folder / "ours.xls")) state.SkipWithError("our workbook could not be saved");
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ours = std::min(ours, seconds);
    state.SetIterationTime(seconds);
    const test_support::Program_output baseline = test_support::run_program(
        {"/usr/bin/python3", testdata + "/xlwt_cells.py", folder / "xlwt.xls", std::to_string(rows)});
    // The script times itself and prints the seconds, which keeps Python's start-up out of the
    // comparison if only the writing is timed there.
    const std::optional<double> peer = suite_benchmark::printed_seconds(baseline.status, baseline.output);
    if (!peer) {
      state.SkipWithError("xlwt failed or printed no time");
      return;
    }
    python = std::min(python, *peer);
  }
  state.counters["ours_ms"] = ours * 1000.0;
  state.counters["xlwt_ms"] = python * 1000.0;
  // A ratio below 1 means our writer was faster; 0 stands in when there is no time to divide by.
  state.counters["ratio"] = python > 0 ? ours / python : 0.0;
  std::printf("100000 cells: our writer %.1f ms, xlwt %.1f ms, ratio %.3f (xlwt/ours %.1f)\n", ours * 1000.0,
              python * 1000.0, python > 0 ? ours / python : 0.0, ours > 0 ? python / ours : 0.0);
  // The limit of 0.1 asks for a tenth of xlwt's time: 50 ms against its 500 ms just meets it.
  suite_benchmark::ratio_row("100,000 cells written / xlwt writing them", ours * 1000.0,
                             {"xlwt writing them", python * 1000.0, "ms"}, suite_benchmark::at_most(0.1));
}

// The count is fixed at five because every iteration also starts a Python process.
BENCHMARK(BM_xls_write_100000_cells_vs_xlwt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
