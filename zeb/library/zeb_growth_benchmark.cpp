// How the cost of a ZEB database grows with its size: databases of 1, 10,
// 100 and 1,000 years of 10 daily elements, each opened to read one value,
// opened to read every value, and opened to append one year; then 1,000
// years built by yearly appends, the database reopened for each year (as an
// import a year does), and 3,000 years appended year by year by one writer
// kept open, each against the same years written in one go; the yearly
// reopens against their floor, the file built walked as far as each open
// found it. At 10, 100 and 1,000 years an open (and an open that reads one
// value) is timed against its floor, the file mapped and each record's
// header visited, and against the same header walk of the file opened
// through its stream class and read as the open reads it (the part of the
// open that no indexing avoids), taking turns. Last, 10,000 new databases
// of one year are made one by one in one folder through the database door,
// as an importer of many stations makes them: the cost of the last 2,000
// beside the first 2,000's (each the fastest of three turns), which must not
// grow with the folder. After the rows the time per size, the growth per
// tenfold years and the goals are printed.

#include "cmake/benchmark_main.h"
#include "orvex/format/binary_file_fstream.h"
#include "orvex/format/record_frames.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"
#include "zeb/library/testdata/mapped_header_walk.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ZEB;
using Clock = std::chrono::steady_clock;

constexpr int elements = 10;
constexpr std::int16_t first_year = 1001;
const std::vector<int> sizes{1, 10, 100, 1000};

std::vector<Data_record_creation_layout> layouts() {
  std::vector<Data_record_creation_layout> result;
  for (int e = 0; e < elements; ++e)
    result.emplace_back(0x20, 0x01870001u + static_cast<std::uint32_t>(e), 0x0100, UT_day, UT_year, 0);
  return result;
}

// Stores the years' values of every element as whole records into an open file.
void store_years(Database_file_indexed &file, std::int16_t from, int years) {
  static const std::vector<Data_record_creation_layout> layout = layouts();
  std::vector<float> values;
  std::vector<std::uint8_t> qualities;
  for (std::int16_t year = from; year < from + years; ++year) {
    const double first = year * 1000.0 + 1;
    const std::uint16_t days = days_in_year_of(first);
    values.resize(days);
    qualities.assign(days, 0);
    for (const auto &l : layout) {
      for (std::uint16_t d = 0; d < days; ++d) values[d] = static_cast<float>(d) * 0.1f + year;
      bool created = false;
      Binary_data_record_cowl *record =
          file.locate_or_create_data_record(Time_query_single_date(first, UT_day, Time_query::at), l, created);
      record->store_values(0, values, qualities, false);
    }
  }
}

void write_in_one_go(const fs::path &path, int years) {
  platform::os::remove_file(path.string());
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  file.initialize();
  store_years(file, first_year, years);
  file.finish();
}

// Opens the database (a door's working file: the update is begun, and its
// copy made, by the caller, outside what is timed), appends the year and
// finishes; the seconds of the open (the file indexed) are added to opening,
// and the records it indexed to indexed, when they are given.
void append_year(const Write_access &access, std::int16_t year, double *opening = nullptr,
                 std::vector<std::size_t> *indexed = nullptr) {
  const auto start = Clock::now();
  Database_file_indexed file(access, false);
  file.initialize();
  if (opening) *opening += std::chrono::duration<double>(Clock::now() - start).count();
  if (indexed) indexed->push_back(file.record_count());
  store_years(file, year, 1);
  file.finish();
}

// The database of each size, written once.
const fs::path &database_of(int years) {
  static const test_support::Temporary_folder folder;
  static std::map<int, fs::path> made;
  auto found = made.find(years);
  if (found != made.end()) return found->second;
  const fs::path path = folder.path() / ("years_" + std::to_string(years) + ".zeb");
  write_in_one_go(path, years);
  return made.emplace(years, path).first->second;
}

// The file's bytes, to tell two databases apart.
std::string bytes_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path scratch_path() {
  static const test_support::Temporary_folder folder;
  return folder.path() / "scratch.zeb";
}

std::uint64_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// Seconds per operation by operation and years.
std::map<std::string, std::map<int, double>> figures;
// The mapped header walk's fastest seconds, and the records it met, by years.
std::map<int, double> walk_figures;
std::map<int, std::size_t> walk_records;
// The records the yearly opens of one build by yearly appends indexed, by years.
std::map<int, std::size_t> records_opened;
// The floor of those opens: the file built mapped anew for each open and
// walked over as many records as that open found, by years; the fastest
// seconds of all the walks of one build.
std::map<int, double> reopen_walk_figures;
// The file built by yearly appends, measured once built: the fastest mapped
// header walk of it and of the file of the same bytes written in one go,
// and of its open for reading and for reading and writing.
struct Grown_file_figures {
  double walk = 1e300, one_go_walk = 1e300, read_only_open = 1e300, read_write_open = 1e300;
  std::size_t records = 0;
};
std::map<int, Grown_file_figures> grown_figures;

// Runs the operation until at least a quarter second has passed (at least
// three times); the seconds per run. prepare runs untimed before each.
template <typename Operation, typename Prepare>
double seconds_per_run(benchmark::State &state, Operation operation, Prepare prepare) {
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    while (runs < 3 || total < 0.25) {
      prepare();
      const auto start = Clock::now();
      operation();
      total += std::chrono::duration<double>(Clock::now() - start).count();
      ++runs;
    }
    state.SetIterationTime(total / runs);
  }
  return total / runs;
}

// Opens the database of the state's years for reading, runs read on it
// (the sum of the bits of what it read); the seconds per run under the operation's name.
void reading(benchmark::State &state, const char *operation,
             const std::function<std::uint64_t(Database_file_indexed &, int)> &read) {
  const int years = static_cast<int>(state.range(0));
  const fs::path &path = database_of(years);
  std::uint64_t checksum = 0;
  const double seconds = seconds_per_run(
      state,
      [&] {
        Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
        file.initialize();
        checksum += read(file, years);
      },
      [] {});
  benchmark::DoNotOptimize(checksum);
  figures[operation][years] = seconds;
}

float value_at(Database_file_indexed &file, std::uint32_t variable, double date) {
  ORVEX::Quality_clad quality(0);
  std::uint32_t units = 0;
  return file.get_value(0x20, variable, Time_query_single_date(date, UT_day, Time_query::at), units, quality);
}

void open_read_one(benchmark::State &state) {
  reading(state, "open and read one value", [](Database_file_indexed &file, int years) {
    return bits_of(value_at(file, 0x01870001u, (first_year + years / 2) * 1000.0 + 100));
  });
}

void read_all(benchmark::State &state) {
  static const std::vector<Data_record_creation_layout> layout = layouts();
  reading(state, "open and read every value", [](Database_file_indexed &file, int years) {
    std::uint64_t sum = 0;
    for (std::int16_t year = first_year; year < first_year + years; ++year) {
      const double first = year * 1000.0 + 1;
      const std::uint16_t days = days_in_year_of(first);
      for (const auto &l : layout)
        for (std::uint16_t d = 0; d < days; ++d) sum += bits_of(value_at(file, l.variable_code, first + d));
    }
    return sum;
  });
}

void append_one_year(benchmark::State &state) {
  const int years = static_cast<int>(state.range(0));
  const fs::path &path = database_of(years);
  const fs::path scratch = scratch_path();
  std::optional<zeb_test::Written_database> writing;
  const double seconds = seconds_per_run(
      state, [&] { append_year(writing->access(), static_cast<std::int16_t>(first_year + years)); },
      [&] {
        writing.reset();
        fs::copy_file(path, scratch, fs::copy_options::overwrite_existing);
        writing.emplace(scratch);
      });
  figures["open and append one year"][years] = seconds;
}

void write_all_in_one_go(benchmark::State &state) {
  const int years = static_cast<int>(state.range(0));
  const fs::path scratch = scratch_path();
  const double seconds = seconds_per_run(
      state, [&] { write_in_one_go(scratch, years); }, [] {});
  figures["write in one go"][years] = seconds;
}

Grown_file_figures measure_grown_file(const fs::path &grown, const fs::path &one_go);
double walks_as_opened(const fs::path &grown, const std::vector<std::size_t> &records);

void build_by_yearly_appends(benchmark::State &state) {
  const int years = static_cast<int>(state.range(0));
  const fs::path scratch = scratch_path();
  // The seconds of the yearly opens alone, over every run.
  double opening = 0;
  std::vector<std::size_t> indexed;
  int runs = 0;
  const double seconds = seconds_per_run(
      state,
      [&] {
        // One update for the build, the file reopened for each year.
        zeb_test::Written_database writing(scratch);
        for (int year = 0; year < years; ++year)
          append_year(writing.access(), static_cast<std::int16_t>(first_year + year), &opening, &indexed);
        ++runs;
      },
      [&] { platform::os::remove_file(scratch.string()); });
  // The same bytes as the database written in one go.
  if (bytes_of(scratch) != bytes_of(database_of(years)))
    state.SkipWithError("the database built by appends differs from the one written in one go");
  figures["build by yearly appends"][years] = seconds;
  if (runs > 0) figures["build by yearly appends: the opens alone"][years] = opening / runs;
  if (runs > 0) {
    std::size_t records = 0;
    for (const std::size_t found : indexed) records += found;
    records_opened[years] = records / static_cast<std::size_t>(runs);
    indexed.resize(std::min(indexed.size(), static_cast<std::size_t>(years)));  // the opens of one build
    reopen_walk_figures[years] = walks_as_opened(scratch, indexed);
  }
  const Grown_file_figures grown = measure_grown_file(scratch, database_of(years));
  grown_figures[years] = grown;
  const std::string row = std::to_string(years) + " years built by yearly appends";
  suite_benchmark::row(row + ": the mapped header walk of the file built", grown.walk * 1e6, "us");
  suite_benchmark::row(row + ": the mapped header walk of its bytes written in one go", grown.one_go_walk * 1e6, "us");
  suite_benchmark::row(row + ": an open of the file built for reading", grown.read_only_open * 1e6, "us");
  suite_benchmark::row(row + ": an open of the file built for reading and writing", grown.read_write_open * 1e6, "us");
}

using zeb_test::mapped_header_walk;

// The walk of an open's first pass: the file opened through its stream
// class and read as the open reads it, each record's header visited in the
// bytes read; the sum of the codes.
std::uint64_t stream_header_walk(const fs::path &path) {
  ORVEX::Binary_file_fstream file(path.string(), false, ORVEX::binary_mode_read);
  const std::uint64_t length = file.get_file_length_64();
  std::uint64_t sum = 0;
  if (file.good())
    ORVEX::walk_record_frames_of(file, length, true, [&](const ORVEX::Record_frame &frame, const char *) {
      sum += frame.header.rec_code;
      return true;
    });
  return sum;
}

// Runs the operation once, keeping in fastest the seconds it took when fewer.
template <typename Operation>
void keep_fastest(double &fastest, const Operation &operation) {
  const auto start = Clock::now();
  operation();
  fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
}

// The file built by appends beside the file of the same bytes written in
// one go: their mapped header walks, and the built file opened for reading
// and for reading and writing (the yearly opens' mode), taking turns 15
// times; each one's fastest run.
Grown_file_figures measure_grown_file(const fs::path &grown, const fs::path &one_go) {
  Grown_file_figures figures_of_file;
  std::uint64_t checksum = 0;
  for (int turn = 0; turn < 15; ++turn) {
    keep_fastest(figures_of_file.walk, [&] { checksum += mapped_header_walk(grown); });
    keep_fastest(figures_of_file.one_go_walk, [&] { checksum += mapped_header_walk(one_go); });
    keep_fastest(figures_of_file.read_only_open, [&] {
      Database_file_indexed file(grown.c_str(), ORVEX::binary_mode_read, false);
      file.initialize();
      figures_of_file.records = file.record_count();
    });
    // The update's working copy of the file opened as a writer opens it.
    zeb_test::Written_database writing(grown);
    keep_fastest(figures_of_file.read_write_open, [&] {
      Database_file_indexed file(writing.access(), false);
      file.initialize();
      figures_of_file.records = file.record_count();
    });
  }
  benchmark::DoNotOptimize(checksum);
  return figures_of_file;
}

// The floor of the yearly opens of a build: the file built mapped anew for
// each open and walked over the records that open found, the walks of one
// build taken three times; the fastest seconds of them all.
double walks_as_opened(const fs::path &grown, const std::vector<std::size_t> &records) {
  double fastest = 1e300;
  std::uint64_t checksum = 0;
  for (int turn = 0; turn < 3; ++turn)
    keep_fastest(fastest, [&] {
      for (const std::size_t found : records) checksum += mapped_header_walk(grown, found);
    });
  benchmark::DoNotOptimize(checksum);
  return fastest;
}

// An open (reading one value or none) beside the mapped header walk of the
// same file, taking turns 30 times at 1,000 years and more at fewer (as many
// more as the file is smaller: a small file's fastest run is found among
// many more runs of a few microseconds); each side's fastest run.
void open_vs_header_walk(benchmark::State &state, bool read_one) {
  const int years = static_cast<int>(state.range(0));
  const fs::path &path = database_of(years);
  double open_fastest = 1e300, walk_fastest = 1e300, stream_fastest = 1e300;
  std::size_t records = 0;
  std::uint64_t checksum = 0;
  const int turns = std::max(30, 30000 / std::max(years, 1));
  for (auto _ : state) {
    for (int turn = 0; turn < turns; ++turn) {
      // The part of the open no indexing avoids: the file opened through its
      // stream class and read, and the same walk of the headers in the bytes read.
      keep_fastest(stream_fastest, [&] { checksum += stream_header_walk(path); });
      keep_fastest(open_fastest, [&] {
        Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
        file.initialize();
        records = file.record_count();
        if (read_one) checksum += bits_of(value_at(file, 0x01870001u, (first_year + years / 2) * 1000.0 + 100));
      });
      keep_fastest(walk_fastest, [&] { checksum += mapped_header_walk(path); });
    }
    state.SetIterationTime(open_fastest);
  }
  benchmark::DoNotOptimize(checksum);
  walk_figures[years] = walk_fastest;
  walk_records[years] = records;
  const std::string what = read_one ? "open and read one value" : "open";
  const std::string row = what + ", " + std::to_string(years) + " years";
  constexpr double goal = 1.5;
  std::printf("%s: %.1f us, the mapped header walk %.1f us, ratio %.2f (goal <= %g)\n", row.c_str(), open_fastest * 1e6,
              walk_fastest * 1e6, open_fastest / walk_fastest, goal);
  suite_benchmark::row(row + ": the mapped header walk", walk_fastest * 1e6, "us");
  suite_benchmark::row(row + ": the header walk of the file opened through its stream", stream_fastest * 1e6, "us");
  // Why the walk's figure is out of reach, measured in this run.
  // The memory the index takes per record, in the blocks written at the open
  // and read back at its release: what the rest of the open waits on.
  const std::size_t index_bytes =
      sizeof(ORVEX::Binary_record_index_node_dynamic) + sizeof(void *) + Time_stamped_record_list::slot_bytes;
  const double rest = std::max(0.0, open_fastest - stream_fastest);
  char why[768];
  std::snprintf(why, sizeof why,
                "the same header walk of the file opened through its stream class (its bytes mapped, as the "
                "open takes them, behind the guard that turns a file cut under the mapping into a failed read) "
                "alone takes "
                "%.0f us, %.2f x the mapped walk, which leaves %.2f x for the rest; decoding the %zu records' "
                "header parts, indexing them and releasing the index take the other %.0f us, %.2f x, %.0f ns a "
                "record, about %zu bytes of index a record: its node, its place in the file's array and its slot "
                "in its variable's (its time-stamped entry made only when first reached, from the model of its "
                "span)",
                stream_fastest * 1e6, stream_fastest / walk_fastest,
                std::max(0.0, goal - stream_fastest / walk_fastest), records, rest * 1e6, rest / walk_fastest,
                records ? rest * 1e9 / double(records) : 0.0, index_bytes);
  suite_benchmark::row(row + " / the mapped header walk", open_fastest / walk_fastest, "x",
                       suite_benchmark::at_most(goal, {"the mapped header walk", walk_fastest * 1e6, "us"}),
                       open_fastest / walk_fastest <= goal ? "" : why);
}
void open_only(benchmark::State &state) { open_vs_header_walk(state, false); }
void open_and_read_one(benchmark::State &state) { open_vs_header_walk(state, true); }

// One writer kept open appends year by year, finishing each year as an
// importer does before its next year.
void build_by_appends_kept_open(benchmark::State &state) {
  const int years = static_cast<int>(state.range(0));
  const fs::path scratch = scratch_path();
  const double seconds = seconds_per_run(
      state,
      [&] {
        zeb_test::Written_database writing(scratch.c_str());
        Database_file_indexed file(writing.access(), false);
        file.initialize();
        for (int year = 0; year < years; ++year) {
          store_years(file, static_cast<std::int16_t>(first_year + year), 1);
          file.finish();
        }
      },
      [&] { platform::os::remove_file(scratch.string()); });
  // The same bytes as the database written in one go.
  if (bytes_of(scratch) != bytes_of(database_of(years)))
    state.SkipWithError("the database appended by a writer kept open differs from the one written in one go");
  figures["build by appends kept open"][years] = seconds;
}

// Many new databases in one folder: how many, and how many at each end are
// set side by side (the labels below say them in words).
constexpr int databases_in_folder = 10000, databases_compared = 2000;
// The seconds a database over the first and the last of them.
struct Folder_growth_figures {
  double first = 0, last = 0;
};
std::optional<Folder_growth_figures> folder_growth;

// One year of one daily element into a new database at path, through the
// door as an importer writes it; false with the cause.
bool make_new_database(const std::string &path, std::string &cause) {
  static const Data_record_creation_layout layout = layouts().front();
  std::optional<Database_update> update = Database_update::begin(
      path, Station_written::none("the benchmark's own database"),
      platform::os::Run_inputs::none("the benchmark reads no file"), cause, {.waiting = nullptr});
  if (!update) return false;
  {
    Database_file_indexed file(update->access(), false);
    file.initialize();
    const double first = first_year * 1000.0 + 1;
    const std::vector<float> values(days_in_year_of(first), 1.5f);
    const std::vector<std::uint8_t> qualities(values.size(), 0);
    bool created = false;
    file.locate_or_create_data_record(Time_query_single_date(first, UT_day, Time_query::at), layout, created)
        ->store_values(0, values, qualities, false);
    if (!file.finish()) {
      cause = "it cannot be written: " + platform::os::last_failure().text;
      return false;
    }
  }
  return update->put_in_place(cause);
}

// The databases made one after the other in a new folder, each timed; three
// turns, each in a folder of its own. Each end's figure is its fastest turn:
// the machine's load moves the turns, not the growth.
void new_databases_in_one_folder(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  double first = 1e300, last = 1e300, fastest = 1e300;
  for (auto _ : state) {
    for (int turn = 0; turn < 3; ++turn) {
      const test_support::Temporary_folder folder;
      double first_seconds = 0, last_seconds = 0, total = 0;
      for (int made = 0; made < count; ++made) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ZEB", made);
        std::string cause;
        const auto start = Clock::now();
        const bool written = make_new_database((folder.path() / name).string(), cause);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!written) {
          state.SkipWithError((std::string(name) + ": " + cause).c_str());
          return;
        }
        total += seconds;
        if (made < databases_compared) first_seconds += seconds;
        if (made >= count - databases_compared) last_seconds += seconds;
      }
      first = std::min(first, first_seconds / databases_compared);
      last = std::min(last, last_seconds / databases_compared);
      fastest = std::min(fastest, total);
    }
    state.SetIterationTime(fastest);
  }
  folder_growth = Folder_growth_figures{first, last};
}

void each_size(benchmark::internal::Benchmark *benchmark) {
  for (const int years : sizes) benchmark->Arg(years);
}

BENCHMARK(open_read_one)->Apply(each_size)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(read_all)->Apply(each_size)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(append_one_year)->Apply(each_size)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(write_all_in_one_go)->Apply(each_size)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(open_only)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(open_and_read_one)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(build_by_yearly_appends)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(write_all_in_one_go)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(build_by_appends_kept_open)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(new_databases_in_one_folder)
    ->Arg(databases_in_folder)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor of the yearly opens as the file they built sets it: its mapped
// header walk a record, walked in turn with other work as each yearly open
// comes after the appends, against the walk of the open rows (walk_per_record,
// the same file walked in turn with its own opens) and the same bytes written
// in one go walked alike; how many records the opens indexed and the seconds
// of the write in one go scale it. Empty when not measured.
std::string grown_file_reason(std::size_t indexed, double one_go, double walk_per_record) {
  const auto grown = grown_figures.find(1000);
  if (grown == grown_figures.end() || grown->second.records == 0 || one_go <= 0) return {};
  const Grown_file_figures &built = grown->second;
  const double per_record = built.walk / double(built.records);
  char text[400];
  std::snprintf(text, sizeof text,
                "; walked in turn with other work, as each yearly open comes after appends, the file they built "
                "takes %.0f ns a record (%.2f x the open rows' walk; its bytes written in one go %.0f ns), at which "
                "the opens alone would take %.0f x; opened for reading and writing it takes %.2f x its open for "
                "reading",
                per_record * 1e9, per_record / walk_per_record, built.one_go_walk / double(built.records) * 1e9,
                per_record * double(indexed) / one_go, built.read_write_open / built.read_only_open);
  return text;
}

void report_goals() {
  for (const auto &[operation, by_size] : figures) {
    std::printf("\n%s, 10 daily elements:\n", operation.c_str());
    double previous = 0;
    for (const auto &[years, seconds] : by_size) {
      std::printf("  %4d years: %10.1f us", years, seconds * 1e6);
      suite_benchmark::row(operation + ", " + std::to_string(years) + " years", seconds * 1e6, "us");
      if (previous > 0) std::printf("   x %.2f for x 10 years", seconds / previous);
      std::printf("\n");
      previous = seconds;
    }
  }
  // A way of building the years beside the write in one go of as many, held
  // to the goal when it has one; why when the goal is not met (a measurement
  // of the same run), or nothing.
  const auto against_one_go = [](const char *operation, int years, const std::string &label, std::optional<double> goal,
                                 const auto &why) {
    const auto &built = figures[operation];
    const auto &one_go = figures["write in one go"];
    if (!built.count(years) || !one_go.count(years)) return;
    const double ratio = built.at(years) / one_go.at(years);
    std::printf("%s: %.1f ms, %.2f x the write in one go", label.c_str(), built.at(years) * 1e3, ratio);
    if (goal) std::printf(" (goal <= %g)", *goal);
    std::printf("\n");
    const suite_benchmark::Floor written{"the write in one go", one_go.at(years) * 1e3, "ms"};
    const std::optional<suite_benchmark::Limit> limit =
        goal ? std::optional(suite_benchmark::at_most(*goal)) : std::nullopt;
    suite_benchmark::ratio_row(label + " / written in one go", built.at(years) * 1e3, written, limit,
                               one_go.at(years) > 0 && (!goal || ratio > *goal) ? why(one_go.at(years)) : "");
  };
  against_one_go("build by yearly appends", 1000, "1,000 years built by yearly appends, reopened each year",
                 std::nullopt, [](double one_go) {
                   const auto &opens = figures["build by yearly appends: the opens alone"];
                   if (!opens.count(1000)) return std::string();
                   const double built = figures["build by yearly appends"].at(1000);
                   const double rest = std::max(0.0, built - opens.at(1000));
                   char text[320];
                   std::snprintf(text, sizeof text,
                                 "the 1,000 opens alone take %.0f ms, %.0f x the write in one go (each open walks and "
                                 "indexes every record of the file so far",
                                 opens.at(1000) * 1e3, opens.at(1000) / one_go);
                   std::string why = text;
                   // The cost of a record indexed against the mapped header walk's, both of this run.
                   const std::size_t indexed = records_opened.count(1000) ? records_opened.at(1000) : 0;
                   if (indexed > 0 && walk_figures.count(1000) && walk_records[1000] > 0) {
                     const double per_record = opens.at(1000) / double(indexed);
                     const double walk_per_record = walk_figures.at(1000) / double(walk_records.at(1000));
                     std::snprintf(text, sizeof text,
                                   ": %zu records in all, %.0f ns a record, %.2f x the mapped header walk's %.0f ns a "
                                   "record at 1,000 years; at the walk's cost the opens would take %.0f x",
                                   indexed, per_record * 1e9, per_record / walk_per_record, walk_per_record * 1e9,
                                   walk_per_record * double(indexed) / one_go);
                     why += text;
                     why += grown_file_reason(indexed, one_go, walk_per_record);
                   }
                   std::snprintf(text, sizeof text,
                                 "); the appends and finishes without the opens take %.0f ms, %.1f x", rest * 1e3,
                                 rest / one_go);
                   return why + text;
                 });
  // The yearly opens beside their floor: the file built walked as far as each open found it.
  {
    const std::string reopens = "1,000 years built by yearly appends, reopened each year: the opens alone";
    const auto &opens = figures["build by yearly appends: the opens alone"];
    const auto walks = reopen_walk_figures.find(1000);
    if (opens.count(1000) && walks != reopen_walk_figures.end()) {
      std::printf("%s: %.1f ms, the walks of the file as each open found it %.1f ms, ratio %.2f (goal <= 1.3)\n",
                  reopens.c_str(), opens.at(1000) * 1e3, walks->second * 1e3, opens.at(1000) / walks->second);
      suite_benchmark::row(reopens + ": the walks of the file as each open found it", walks->second * 1e3, "ms");
      suite_benchmark::ratio_row(reopens + " / the walks of the file as each open found it", opens.at(1000) * 1e3,
                                 {"the walks of the file as each open found it", walks->second * 1e3, "ms"},
                                 suite_benchmark::at_most(1.3));
    }
  }
  against_one_go("build by appends kept open", 3000, "3,000 years appended year by year by a writer kept open", 1.0,
                 [](double) { return std::string(); });
  // The cost of a new database must not grow with the databases already in its folder.
  const std::string in_folder = "10,000 new databases in one folder";
  if (folder_growth) {
    std::printf(
        "\n%s, one by one through the door, each end's fastest of 3 turns: the first 2,000 %.3f ms a "
        "database, the last 2,000 %.3f ms, ratio %.2f (goal <= 1.5)\n",
        in_folder.c_str(), folder_growth->first * 1e3, folder_growth->last * 1e3,
        folder_growth->first > 0 ? folder_growth->last / folder_growth->first : 0.0);
    suite_benchmark::row(in_folder + ": the first 2,000", folder_growth->first * 1e3, "ms a database");
    suite_benchmark::row(in_folder + ": the last 2,000", folder_growth->last * 1e3, "ms a database");
    suite_benchmark::ratio_row(in_folder + ": the last 2,000 / the first 2,000", folder_growth->last * 1e3,
                               {"the first 2,000", folder_growth->first * 1e3, "ms a database"},
                               suite_benchmark::at_most(1.5));
  } else {
    suite_benchmark::row_without_figure(
        in_folder + ": the last 2,000 / the first 2,000", "x",
        suite_benchmark::at_most(1.5, {"the first 2,000", suite_benchmark::no_figure(), "ms a database"}),
        "the databases were not all made");
  }
}
[[maybe_unused]] const bool reported = suite_benchmark::after_runs(report_goals);

}  // namespace
