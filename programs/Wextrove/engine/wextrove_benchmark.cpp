// The gridded converter's extraction: 100 points x 365 days of a 0.5 degree
// global daily grid read through the time series, against ncks extracting
// the same points and python3-netcdf4 reading them; prints both ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cmake/benchmark_main.h"
#include "netCDF/file_georeferenced.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "platform/os/process.h"

namespace {

namespace fs = std::filesystem;

const std::string script = std::string(SUITE_SOURCE_DIR) + "/programs/Wextrove/engine/testdata/benchmark_grid.py";

struct Point {
  float latitude, longitude;
  int latitude_index, longitude_index;
};

// 100 points spread over the globe, on cell centres.
std::vector<Point> points() {
  std::vector<Point> made;
  for (int k = 0; k < 100; ++k) {
    const int i = (k * 37) % 360;
    const int j = (k * 71) % 720;
    float longitude = 0.25f + 0.5f * static_cast<float>(j);
    if (longitude > 180.0f) longitude -= 360.0f;
    made.push_back({89.75f - 0.5f * static_cast<float>(i), longitude, i, j});
  }
  return made;
}

const fs::path &grid_file() {
  static const fs::path file = [] {
    const fs::path folder = fs::temp_directory_path() / "wextrove_benchmark";
    fs::create_directories(folder);
    const fs::path made = folder / "tmmx_2010.nc";
    if (!fs::exists(made) && platform::os::run_process({"/usr/bin/python3", "-B", script, "make", made.string()}) != 0)
      std::cerr << "error: could not make the grid (python3-netcdf4)" << std::endl;
    return made;
  }();
  return file;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and python3-netcdf4 take turns five times, and each side's figure is
// its fastest turn: neither is decided by a slow moment of the machine or by
// a grid the benchmarks before pushed out of the page cache, which only the
// first turn reads from disk.
constexpr int turns = 5;

void Extraction_against_ncks_and_python(benchmark::State &state) {
  const fs::path &grid = grid_file();
  const std::vector<Point> where = points();
  const fs::path list = grid.parent_path() / "points.txt";
  {
    std::ofstream points_file(list);
    for (const Point &point : where) points_file << point.latitude << " " << point.longitude << "\n";
  }
  double ours = 1e300, python = 1e300;
  double total = 0.0;
  bool python_ran = true;
  for (auto _ : state) {
    for (int turn = 0; turn < turns; ++turn) {
      auto start = std::chrono::steady_clock::now();
      netCDF::File_georeferenced_time_series series(grid.string(), 1, 0x200, "air_temperature", "lat", "lon", 1900001,
                                                    0x1900, false, std::cerr);
      total = 0.0;
      for (const Point &point : where) {
        ORVEX::Date_clad_32 day(2010001);
        for (int d = 0; d < 365; ++d, day.inc_day(1)) {
          ORVEX::Quality_clad quality(0);
          total += series.get_value_at(point.latitude, point.longitude, day, 0x200, quality);
        }
      }
      benchmark::DoNotOptimize(total);
      ours = std::min(ours, seconds_since(start));
      start = std::chrono::steady_clock::now();
      // A failed turn counts for no time: the row then says python3-netcdf4 failed.
      if (platform::os::run_process_to_file({"/usr/bin/python3", "-B", script, "read", grid.string(), list.string()},
                                            (grid.parent_path() / "python_sum.txt").string()) == 0)
        python = std::min(python, seconds_since(start));
      else
        python_ran = false;
    }
  }
  // ncks: one extraction of the 365 values per point.
  const fs::path out = grid.parent_path() / "ncks_point.nc";
  const auto start = std::chrono::steady_clock::now();
  bool ncks_ran = true;
  for (const Point &point : where) {
    fs::remove(out);
    ncks_ran = platform::os::run_process(
                   {"ncks", "-O", "-h", "-v", "air_temperature", "-d", "lat," + std::to_string(point.latitude_index),
                    "-d", "lon," + std::to_string(point.longitude_index), grid.string(), out.string()}) == 0 &&
               ncks_ran;
  }
  const double ncks = seconds_since(start);
  std::string python_sum;
  std::ifstream(grid.parent_path() / "python_sum.txt") >> python_sum;
  state.counters["ours_s"] = ours;
  state.counters["ncks_s"] = ncks;
  // Python's fastest turn, of those that ran to their end (none: 0).
  if (!python_ran) python = 0.0;
  state.counters["python_s"] = python;
  std::printf("100 points x 365 days, the fastest of %d turns: ours %.3f s, ncks %.3f s%s, python3-netcdf4 %.3f s%s\n",
              turns, ours, ncks, ncks_ran ? "" : " (failed)", python, python_ran ? "" : " (failed)");
  std::printf("ratio ncks / ours: %.1f\n", ncks / ours);
  if (python_ran)
    std::printf("ratio python3-netcdf4 / ours: %.1f\nratio ours / python3-netcdf4: %.2f\n", python / ours,
                ours / python);
  std::printf("sum of the values: ours %.1f, python3-netcdf4 %s\n", total, python_sum.c_str());
  // Both sides must have read the same values (their sums alike but for float rounding).
  char *parsed_to = nullptr;
  const double python_total = std::strtod(python_sum.c_str(), &parsed_to);
  const bool same_values = parsed_to != python_sum.c_str() && std::abs(python_total - total) <= 1e-6 * std::abs(total);
  const std::string row = "extraction of 100 points x 365 days / python3-netcdf4";
  if (python_ran && same_values)
    suite_benchmark::ratio_row(row, ours * 1000.0, {"python3-netcdf4", python * 1000.0, "ms"},
                               suite_benchmark::at_most(0.2));
  else
    suite_benchmark::row_without_figure(
        row, "x", suite_benchmark::at_most(0.2, {"python3-netcdf4", suite_benchmark::no_figure(), "ms"}),
        python_ran ? "python3-netcdf4 read other values than ours" : "python3-netcdf4 failed");
  if (ncks_ran)
    suite_benchmark::ratio_row("ncks extracting the same points / ours", ncks * 1000.0,
                               {"our extraction", ours * 1000.0, "ms"});
  else
    suite_benchmark::row_without_figure("ncks extracting the same points / ours", "x", {}, "ncks failed");
}

BENCHMARK(Extraction_against_ncks_and_python)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
