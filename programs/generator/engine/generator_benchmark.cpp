// The generator as users run it, in one run each:
// - levels: Soil x Rotation (10 rotations) over 1,000 and 10,000 scenarios;
// - weather: Soil x Rotation x Weather (2 x 2) over a points table with one
//   weather database per point, at 1,000, 10,000 and 100,000 scenarios, the
//   generator program started as a user starts it, with its peak memory.
// The counter us_per_scenario should stay flat. Each weather row's tree is
// also built again bare, as the floor of the disk's work: the same folders,
// files and links made with one system call each, every file written under
// a working name and renamed into place as the generator does. Both trees
// are then removed, timed apart from the rows: the generator's by a
// recursive removal, the bare one by rm -rf. After the
// rows the weather rows' growth and their ratio to the floor are printed
// against their goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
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
  const double us = total_seconds * 1e6 / (static_cast<double>(scenarios) * static_cast<double>(state.iterations()));
  state.counters["us_per_scenario"] = benchmark::Counter(us);
  suite_benchmark::row("levels Soil x Rotation, " + std::to_string(scenarios) + " scenarios", us, "us a scenario");
}

BENCHMARK(generate)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A dBase III points table of LAT and LON fields (N 10.2).
std::string points_table(const std::vector<std::pair<double, double>> &points) {
  const auto u16 = [](std::string &out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
  };
  std::string table;
  table += '\x03';
  table += std::string{'\x7e', '\x01', '\x01'};
  const auto count = static_cast<std::uint32_t>(points.size());
  for (int shift = 0; shift < 32; shift += 8) table += static_cast<char>((count >> shift) & 0xFF);
  u16(table, 32 + 32 * 2 + 1);
  u16(table, 1 + 10 + 10);
  table += std::string(20, '\0');
  for (const char *name : {"LAT", "LON"}) {
    std::string field(32, '\0');
    field.replace(0, std::string(name).size(), name);
    field[11] = 'N';
    field[16] = 10;
    field[17] = 2;
    table += field;
  }
  table += '\r';
  for (const auto &[latitude, longitude] : points) {
    char row[32];
    std::snprintf(row, sizeof row, " %10.2f%10.2f", latitude, longitude);
    table += row;
  }
  return table + '\x1a';
}

// A tree as the generator left it: its folders (parents first), files (by
// their contents, kept once each) and links, relative to its root.
struct Tree {
  std::vector<fs::path> folders;
  std::vector<std::pair<fs::path, std::size_t>> files;  // and the index of the contents
  std::vector<std::pair<fs::path, fs::path>> links;     // and the target
  std::vector<std::string> contents;
};

Tree tree_of(const fs::path &root) {
  Tree tree;
  std::unordered_map<std::string, std::size_t> known;
  for (const auto &entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = entry.path().lexically_relative(root);
    if (entry.is_symlink()) {
      tree.links.emplace_back(relative, fs::read_symlink(entry.path()));
    } else if (entry.is_directory()) {
      tree.folders.push_back(relative);
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const auto [at, added] = known.emplace(std::move(bytes), tree.contents.size());
      if (added) tree.contents.push_back(at->first);
      tree.files.emplace_back(relative, at->second);
    }
  }
  return tree;
}

// The floor: the tree made again under root with bare system calls, each
// file written under a working name and renamed into place; seconds, or -1
// when a call fails.
double build_bare(const Tree &tree, const fs::path &root) {
  const auto start = std::chrono::steady_clock::now();
  bool made = ::mkdir(root.c_str(), 0755) == 0;
  for (const fs::path &folder : tree.folders) made = made && ::mkdir((root / folder).c_str(), 0755) == 0;
  for (const auto &[file, contents] : tree.files) {
    const std::string final_name = (root / file).string(), working = final_name + ".tmp";
    const int descriptor = ::open(working.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const std::string &bytes = tree.contents[contents];
    made = made && descriptor >= 0 &&
           ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    made = descriptor >= 0 && ::close(descriptor) == 0 && made;
    made = made && ::rename(working.c_str(), final_name.c_str()) == 0;
  }
  for (const auto &[link, target] : tree.links) made = made && ::symlink(target.c_str(), (root / link).c_str()) == 0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return made ? seconds : -1;
}

// The weather rows' figures, by scenarios.
struct Weather_figures {
  double us_per_scenario = 0;
  double floor_us_per_scenario = 0;  // the same tree built bare (-1: the floor failed)
  double cpu_us_per_scenario = 0;    // the program's user and system time
  double peak_MB = 0;
  // Removing the two trees after the run, outside the row's figure: the
  // generator's by the library's recursive removal, the bare one by rm -rf.
  double removal_seconds = 0, rm_seconds = 0;
};
std::map<int, Weather_figures> weather_figures;

void generate_with_weather(benchmark::State &state) {
  const int scenarios = static_cast<int>(state.range(0));
  const int points = scenarios / 4;  // 2 soils x 2 rotations a point
  double total_seconds = 0, cpu_seconds = 0, floor_seconds = 0, removal_seconds = 0, rm_seconds = 0;
  long peak_kB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<test_support::Temporary_folder> folder(std::in_place);
    const fs::path root = folder->path();
    ::setenv("HOME", root.c_str(), 1);
    for (const char *soil : {"loam", "clay"})
      write(root / "Database/Soil" / (std::string(soil) + ".VD_soil"), "[soil]\n");
    for (const char *rotation : {"maize", "wheat"})
      write(root / "Database/Rotation" / (std::string(rotation) + ".VD_rotation"), "[rotation]\n");
    write(root / "Scenarios/study/template/.Verdano_scenario", "[scenario]\n");
    write(root / "Scenarios/study/levels.seclusion", "Soil\nRotation\nWeather\n");
    std::vector<std::pair<double, double>> table;
    fs::create_directories(root / "Database/Weather");
    for (int i = 0; i < points; ++i) {
      const double latitude = -28.0 - 0.05 * (i / 100), longitude = 31.0 + 0.05 * (i % 100);
      table.emplace_back(latitude, longitude);
      char name[64];
      std::snprintf(name, sizeof name, "%05.2fS%06.2fE.ZEB", -latitude, longitude);
      std::ofstream(root / "Database/Weather" / name, std::ios::binary) << std::string("ZEB\0", 4);
    }
    write(root / "Scenarios/study/points.dbf", points_table(table));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const test_support::Program_output run = test_support::run_program(
        {GENERATOR_PROGRAM, "--target=out", "--template=template", "--recognition=levels.seclusion", "points.dbf"},
        {false, (root / "errors.txt").string()}, (root / "Scenarios/study").string());
    total_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    peak_kB = std::max(peak_kB, run.peak_memory_kB);
    cpu_seconds += run.cpu_seconds;
    std::size_t leaves = 0;
    for (const auto &entry : fs::recursive_directory_iterator(root / "Scenarios/study/out"))
      if (entry.path().filename() == "run_V5.bat" && !entry.is_symlink() && entry.file_size() < 100) ++leaves;
    if (run.status != 0 || leaves != static_cast<std::size_t>(scenarios))
      state.SkipWithError(("the generator failed (exit " + std::to_string(run.status) + ", " + std::to_string(leaves) +
                           " scenario folders)")
                              .c_str());
    const double bare = build_bare(tree_of(root / "Scenarios/study/out"), root / "Scenarios/study/floor");
    floor_seconds = bare < 0 || floor_seconds < 0 ? -1 : floor_seconds + bare;
    auto removal_start = std::chrono::steady_clock::now();
    std::error_code ignored;
    fs::remove_all(root / "Scenarios/study/out", ignored);
    removal_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - removal_start).count();
    removal_start = std::chrono::steady_clock::now();
    test_support::run_program({"/bin/rm", "-rf", (root / "Scenarios/study/floor").string()});
    rm_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - removal_start).count();
    folder.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(scenarios) * static_cast<double>(state.iterations());
  const double us = total_seconds * 1e6 / runs, cpu_us = cpu_seconds * 1e6 / runs;
  state.counters["us_per_scenario"] = benchmark::Counter(us);
  state.counters["cpu_us_per_scenario"] = benchmark::Counter(cpu_us);
  state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak_kB) / 1024.0);
  weather_figures[scenarios] = {us,
                                floor_seconds < 0 ? -1 : floor_seconds * 1e6 / runs,
                                cpu_us,
                                static_cast<double>(peak_kB) / 1024.0,
                                removal_seconds / static_cast<double>(state.iterations()),
                                rm_seconds / static_cast<double>(state.iterations())};
}

BENCHMARK(generate_with_weather)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void report_goals() {
  if (weather_figures.size() < 2) return;
  double fastest = 1e300, slowest = 0, cpu_fastest = 1e300, cpu_slowest = 0;
  for (const auto &[scenarios, figures] : weather_figures) {
    fastest = std::min(fastest, figures.us_per_scenario);
    slowest = std::max(slowest, figures.us_per_scenario);
    cpu_fastest = std::min(cpu_fastest, figures.cpu_us_per_scenario);
    cpu_slowest = std::max(cpu_slowest, figures.cpu_us_per_scenario);
  }
  const Weather_figures &largest = weather_figures.rbegin()->second;
  std::printf("\ngeneration with a weather level, %d to %d scenarios:\n", weather_figures.begin()->first,
              weather_figures.rbegin()->first);
  std::printf("  us_per_scenario slowest/fastest %.2f (goal <= 1.5), slowest %.0f us\n", slowest / fastest, slowest);
  std::printf("  the program's processor time per scenario slowest/fastest %.2f, slowest %.0f us\n",
              cpu_slowest / cpu_fastest, cpu_slowest);
  std::printf("  peak memory at %d scenarios %.1f MB (goal < 50)\n", weather_figures.rbegin()->first, largest.peak_MB);
  for (const auto &[scenarios, figures] : weather_figures) {
    const std::string row = "with a weather level, " + std::to_string(scenarios) + " scenarios";
    suite_benchmark::row(row, figures.us_per_scenario, "us a scenario");
    // The benchmark's own cleanup, which its wall time holds beside the row.
    char removal[160];
    std::snprintf(removal, sizeof removal,
                  "not in the row's figure; the bare tree of the same shape removed by rm -rf %.2f s",
                  figures.rm_seconds);
    suite_benchmark::row(row + ": removing the generated tree afterwards", figures.removal_seconds, "s", std::nullopt,
                         removal);
    if (figures.floor_us_per_scenario < 0) {
      suite_benchmark::row_without_figure(row + " / the same tree built bare", "x", suite_benchmark::at_most(1.5),
                                          "the bare build failed");
      continue;
    }
    std::printf("  %d scenarios: %.0f us a scenario, the same tree built bare %.0f us, ratio %.2f (goal <= 1.5)\n",
                scenarios, figures.us_per_scenario, figures.floor_us_per_scenario,
                figures.us_per_scenario / figures.floor_us_per_scenario);
    suite_benchmark::row(row + ": the same tree built bare", figures.floor_us_per_scenario, "us a scenario");
    suite_benchmark::ratio_row(row + " / the same tree built bare", figures.us_per_scenario,
                               figures.floor_us_per_scenario, suite_benchmark::at_most(1.5));
  }
  suite_benchmark::row("with a weather level, slowest / fastest us a scenario", slowest / fastest, "x",
                       suite_benchmark::at_most(1.5));

  suite_benchmark::row("with a weather level, the program's processor time, slowest / fastest",
                       cpu_slowest / cpu_fastest, "x");
  suite_benchmark::row(
      "with a weather level, peak memory at " + std::to_string(weather_figures.rbegin()->first) + " scenarios",
      largest.peak_MB, "MB", suite_benchmark::below(50));
}
[[maybe_unused]] const bool reported = suite_benchmark::after_runs(report_goals);

}  // namespace
