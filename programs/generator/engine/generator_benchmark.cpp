// The generator as users run it, in one run each:
// - levels: Soil x Rotation (10 rotations) over 1,000 and 10,000 scenarios;
// - weather: Soil x Rotation x Weather (2 x 2) over a points table with one
//   weather database per point, at 1,000, 10,000 and 100,000 scenarios, the
//   generator program started as a user starts it, with its peak memory.
// The counter us_per_scenario should stay flat. Each weather row's tree is
// also built again bare, as the floor of the disk's work: the same folders,
// files and links made with one system call each, every file written under
// a working name and renamed into place as the generator does. After the
// rows the weather rows' growth and their ratio to the floor are printed
// against their goals.
// A run's folder, with its trees, is moved aside by one rename once the run
// is measured, and every folder moved aside is removed after the table is
// printed by a removal the program starts and does not wait for: removing a
// large tree takes far longer than making it, and no row, no later row and
// no runner should wait for that.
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
#include <utility>
#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

// The folders the benchmark is done with: each is moved by one rename into a
// folder of the benchmark's own (in the system's temporary folder, where the
// runs' folders are). Run by a runner of all benchmarks that names a folder
// of its own for them (SUITE_BENCHMARK_TRASH, in the same temporary folder),
// that folder takes them, and the runner removes it once its table is
// printed, so that no later benchmark runs beside the removal. Otherwise the
// program's folder is removed when the program ends, after its table is
// printed, by a removal it starts and does not wait for. The removal runs at
// the lowest processor and disk priority, its output to /dev/null and
// holding none of the program's descriptors, so that a runner reading the
// program's output ends with the program.
class Trash {
public:
  Trash() = default;
  Trash(const Trash &) = delete;
  Trash &operator=(const Trash &) = delete;
  ~Trash() { remove_later(); }

  // Moves folder aside; seconds, or -1 when it could not be moved (it is
  // then where it was).
  double take(const fs::path &folder) {
    const auto start = std::chrono::steady_clock::now();
    if (path_.empty()) {
      const char *runners = std::getenv("SUITE_BENCHMARK_TRASH");
      const fs::path within = runners && *runners ? fs::path(runners) : fs::temp_directory_path();
      std::string pattern = (within / "generator-benchmark-trash-XXXXXX").string();
      if (!::mkdtemp(pattern.data())) return -1;
      path_ = pattern;
      left_to_runner = within != fs::temp_directory_path();
    }
    const fs::path aside = path_ / std::to_string(taken_);
    if (::rename(folder.c_str(), aside.c_str()) != 0) return -1;
    ++taken_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

private:
  void remove_later() {
    // The runner's folder is removed by the runner.
    if (path_.empty() || left_to_runner) return;
    const fs::path path = std::exchange(path_, {});
    std::fflush(nullptr);
    std::cout.flush();
    // Where the removal cannot be started, the program removes its trash
    // itself rather than leave it behind.
    if (taken_ == 0 || !start_removal(path)) {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  }

  // Starts rm -rf of path as no child of the program: the first child starts
  // the removal and ends at once, and is waited for. True once rm runs.
  static bool start_removal(const fs::path &path) {
    int started[2];  // closed by rm's start, or given a byte when it failed
    if (::pipe2(started, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(started[0]);
      ::setsid();
      const pid_t removal = ::fork();
      if (removal != 0) ::_exit(removal < 0 ? 1 : 0);
      const int null = ::open("/dev/null", O_RDWR);
      for (int descriptor = 0; descriptor <= 2 && null >= 0; ++descriptor) ::dup2(null, descriptor);
      const auto writer = static_cast<unsigned>(started[1]);
      if (writer > 3) ::close_range(3, writer - 1, 0);
      ::close_range(writer + 1, ~0U, 0);
      if (null >= 0 && ::chdir("/") == 0) {
        ::setpriority(PRIO_PROCESS, 0, 19);
#ifdef SYS_ioprio_set
        constexpr int who_process = 1, idle_class = 3, class_shift = 13;
        ::syscall(SYS_ioprio_set, who_process, 0, idle_class << class_shift);
#endif
        char rm[] = "rm", rf[] = "-rf", end[] = "--";
        char *const words[] = {rm, rf, end, const_cast<char *>(path.c_str()), nullptr};
        ::execv("/bin/rm", words);
      }
      const char failed = 1;
      [[maybe_unused]] const ssize_t told = ::write(started[1], &failed, 1);
      ::_exit(127);
    }
    ::close(started[1]);
    int status = 1;
    const bool forked =
        child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    char failed = 0;
    ssize_t got = 0;
    do got = ::read(started[0], &failed, 1);
    while (got < 0 && errno == EINTR);
    ::close(started[0]);
    return forked && got == 0;
  }

  fs::path path_;  // empty until a folder is taken
  int taken_ = 0;
  bool left_to_runner = false;  // path_ lies in the runner's folder
};

Trash &trash() {
  static Trash trash;
  return trash;
}

void generate(benchmark::State &state) {
  const int scenarios = static_cast<int>(state.range(0));
  const int rotations = 10;
  double total_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test_support::Temporary_folder folder;
    const fs::path root = folder.path() / "run";  // moved aside once run
    ::setenv("HOME", root.c_str(), 1);
    for (int s = 0; s < scenarios / rotations; ++s)
      write(root / "Database/Soil" / ("s" + std::to_string(s) + ".VD_soil"), "[soil]\n");
    for (int r = 0; r < rotations; ++r)
      write(root / "Database/Rotation" / ("r" + std::to_string(r) + ".VD_rotation"), "[rotation]\n");
    write(root / "levels.seclusion", "Soil\nRotation\n");
    const fs::path saved = fs::current_path();
    fs::current_path(root);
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
    trash().take(root);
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
  // Moving the run's folder, with the generator's tree and the bare one,
  // aside after the run, outside the row's figure (-1: it could not be
  // moved, and was removed in the run).
  double moved_aside_seconds = 0;
  double removal_seconds = 0;  // the run's removal where the folder could not be moved aside
};
std::map<int, Weather_figures> weather_figures;

void generate_with_weather(benchmark::State &state) {
  const int scenarios = static_cast<int>(state.range(0));
  const int points = scenarios / 4;  // 2 soils x 2 rotations a point
  double total_seconds = 0, cpu_seconds = 0, floor_seconds = 0, moved_aside_seconds = 0, removal_seconds = 0;
  long peak_kB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<test_support::Temporary_folder> folder(std::in_place);
    // The run's folder, moved aside once run: the temporary folder keeps its
    // name, so that no folder another program makes under that name is
    // removed in its place.
    const fs::path root = folder->path() / "run";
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
    const test_support::Program_output run = test_support::run_program_measured(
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
    const double moved = trash().take(root);
    moved_aside_seconds = moved < 0 || moved_aside_seconds < 0 ? -1 : moved_aside_seconds + moved;
    const auto removal_start = std::chrono::steady_clock::now();
    folder.reset();
    removal_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - removal_start).count();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(scenarios) * static_cast<double>(state.iterations());
  const double us = total_seconds * 1e6 / runs, cpu_us = cpu_seconds * 1e6 / runs;
  state.counters["us_per_scenario"] = benchmark::Counter(us);
  state.counters["cpu_us_per_scenario"] = benchmark::Counter(cpu_us);
  state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak_kB) / 1024.0);
  weather_figures[scenarios] = {
      us,
      floor_seconds < 0 ? -1 : floor_seconds * 1e6 / runs,
      cpu_us,
      static_cast<double>(peak_kB) / 1024.0,
      moved_aside_seconds < 0 ? -1 : moved_aside_seconds / static_cast<double>(state.iterations()),
      removal_seconds / static_cast<double>(state.iterations())};
}

BENCHMARK(generate_with_weather)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void report_goals() {
  if (weather_figures.size() < 2) return;
  double fastest = 1e300, slowest = 0, cpu_fastest = 1e300, cpu_slowest = 0;
  int fastest_scenarios = 0;
  for (const auto &[scenarios, figures] : weather_figures) {
    if (figures.us_per_scenario < fastest) fastest_scenarios = scenarios;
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
  const auto compared_peak = weather_figures.find(10000);
  std::printf("  peak memory at %d scenarios %.1f MB", weather_figures.rbegin()->first, largest.peak_MB);
  if (compared_peak != weather_figures.end() && weather_figures.rbegin()->first > compared_peak->first)
    std::printf(", %.2f x the peak at %d scenarios (goal <= 1.5)", largest.peak_MB / compared_peak->second.peak_MB,
                compared_peak->first);
  std::printf("\n");
  for (const auto &[scenarios, figures] : weather_figures) {
    const std::string row = "with a weather level, " + std::to_string(scenarios) + " scenarios";
    suite_benchmark::row(row, figures.us_per_scenario, "us a scenario");
    // The benchmark's own cleanup, outside the row's figure.
    if (figures.moved_aside_seconds < 0) {
      char removal[160];
      std::snprintf(removal, sizeof removal,
                    "not in the row's figure; could not be moved aside, so removed in the run: %.2f s",
                    figures.removal_seconds);
      suite_benchmark::row_without_figure(row + ": moving its trees aside afterwards", "s", std::nullopt, removal);
    } else {
      suite_benchmark::row(row + ": moving its trees aside afterwards", figures.moved_aside_seconds, "s", std::nullopt,
                           "not in the row's figure; one rename of the run's folder, with the generated tree and the "
                           "bare one; their removal goes on after the table, not waited for");
    }
    if (figures.floor_us_per_scenario < 0) {
      suite_benchmark::row_without_figure(
          row + " / the same tree built bare", "x",
          suite_benchmark::at_most(1.5, {"the same tree built bare", suite_benchmark::no_figure(), "us a scenario"}),
          "the bare build failed");
      continue;
    }
    std::printf("  %d scenarios: %.0f us a scenario, the same tree built bare %.0f us, ratio %.2f (goal <= 1.5)\n",
                scenarios, figures.us_per_scenario, figures.floor_us_per_scenario,
                figures.us_per_scenario / figures.floor_us_per_scenario);
    suite_benchmark::row(row + ": the same tree built bare", figures.floor_us_per_scenario, "us a scenario");
    suite_benchmark::ratio_row(row + " / the same tree built bare", figures.us_per_scenario,
                               {"the same tree built bare", figures.floor_us_per_scenario, "us a scenario"},
                               suite_benchmark::at_most(1.5));
  }
  suite_benchmark::row(
      "with a weather level, slowest / fastest us a scenario", slowest / fastest, "x",
      suite_benchmark::at_most(
          1.5, {"the fastest size, " + std::to_string(fastest_scenarios) + " scenarios", fastest, "us a scenario"}));

  suite_benchmark::row("with a weather level, the program's processor time, slowest / fastest",
                       cpu_slowest / cpu_fastest, "x");
  const std::string peak =
      "with a weather level, peak memory at " + std::to_string(weather_figures.rbegin()->first) + " scenarios";
  suite_benchmark::row(peak, largest.peak_MB, "MB");
  if (compared_peak != weather_figures.end() && weather_figures.rbegin()->first > compared_peak->first) {
    // The scenarios come from a points table of a quarter as many rows, which
    // the run holds whole: what the peak gains a row of the table.
    constexpr double goal = 1.5;
    const double added_points = (weather_figures.rbegin()->first - compared_peak->first) / 4.0;
    const double bytes_a_point = (largest.peak_MB - compared_peak->second.peak_MB) * 1024 * 1024 / added_points;
    char why[320];
    std::snprintf(
        why, sizeof why,
        "the run holds its points table (a row for every 4 scenarios, packed) and the weather level's file "
        "names (one a row), and the peak gains %.0f bytes a row from %d to %d scenarios, where 1.5 x its peak at "
        "the first allows %.0f",
        bytes_a_point, compared_peak->first, weather_figures.rbegin()->first,
        (goal - 1) * compared_peak->second.peak_MB * 1024 * 1024 / added_points);
    const bool met = largest.peak_MB <= goal * compared_peak->second.peak_MB;
    suite_benchmark::ratio_row(
        peak + " / the peak at " + std::to_string(compared_peak->first) + " scenarios", largest.peak_MB,
        {"the peak at " + std::to_string(compared_peak->first) + " scenarios", compared_peak->second.peak_MB, "MB"},
        suite_benchmark::at_most(goal), met ? "" : why);
  }
}
[[maybe_unused]] const bool reported = suite_benchmark::after_runs(report_goals);

}  // namespace
