// The engine on a 6 x 6 grid of targets over 40 stations (an 8 x 5
// jittered layout, 500-900 m, 1981-2010, the 15 elements of mask ffff, 15 %
// of days missing), radius 100 km so that the 32 nearest are kept, both
// modes, against vectorised numpy/scipy reading the same ZEB files: both
// times (the two taking turns three times, each one's fastest kept), their
// ratio (below 1: the engine is faster), and whether both give the same
// values; numpy's time both by its own clock and as its whole process, from
// its start to its end, as the program's runs are timed. The grid is timed as users run it, the program started once
// per target on a response file of its own (as the front end starts it), each run reading its own sources and writing
// its progress lines to a file (the front end hands the program its own standard output, which no one drains through a
// pipe); beside it the same runs in this process, each over its own sources, and over sources shared by all runs, read
// once, as the numpy reference reads them. The goal: the grid as users run it within 1.5 x numpy's whole process.
// Beside it the station choice's reading of the sources' record headers against the mapped header walk of the same
// files, and where the runs' time goes: the runs in one process split into making them and filling their targets, the
// chosen stations' databases opened alone and opened and checked (every record's body read) alone, the program started
// and ended alone, and fresh memory as large as the chosen stations' files (as a run holding every chosen station's
// series would keep them) touched once per run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <memory_resource>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cmake/benchmark_main.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/large_block_memory.h"
#include "platform/os/random_access_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_headers.h"
#include "zeb/library/testdata/mapped_header_walk.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

constexpr int first_year = 1981, last_year = 2010;
constexpr std::int16_t radius_km = 100;

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

Geolocation place(double latitude, double longitude, double elevation, const std::string &name) {
  Geolocation point = target_point(float(elevation));
  point.latitude = float(latitude);
  point.longitude = float(longitude);
  point.station_name = name;
  return point;
}

// The values of one target database, every day of the period, for the codes.
struct Day_result {
  float value;
  int quality;
};
std::vector<Day_result> read_target(const std::string &name, const std::vector<std::uint32_t> &codes) {
  std::vector<Day_result> days;
  ZEB::Database_file_indexed file(name.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  for (const std::uint32_t code : codes)
    for (double date = first_year * 1000 + 1; date < (last_year + 1) * 1000; date = ZEB::add_days(date, 1)) {
      std::uint32_t units = celsius;
      ORVEX::Quality_clad quality(130);
      const float value = file.get_value(
          0x20, code, ZEB::Time_query_single_date(date, ZEB::UT_day, ZEB::Time_query::at), units, quality);
      days.push_back({value, int(quality.get_code())});
    }
  return days;
}

void BM_grid_against_numpy(benchmark::State &state) {
  ORVEX::Document_save door = test_support::fixture_door();
  test_support::Temporary_folder temporary;
  const std::vector<std::uint32_t> codes = selected_variable_codes(0xFFFF);
  std::uint32_t seed = 11;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65536.0;
  };
  // The stations: 8 columns by 5 rows about 13 km apart, moved by up to 3 km.
  std::vector<std::string> names;
  std::string json = "{\"radius\": " + number(radius_km) +
                     ", \"lapse\": true, \"first_year\": " + std::to_string(first_year) +
                     ", \"last_year\": " + std::to_string(last_year) + ", \"stations\": [";
  for (int s = 0; s < 40; ++s) {
    const Geolocation location =
        place(45.0 + 0.12 * (s / 8) + 0.05 * (next() - 0.5), 10.0 + 0.16 * (s % 8) + 0.07 * (next() - 0.5),
              500 + 400 * next(), "s" + std::to_string(s));
    const std::string name = (temporary.path() / ("s" + std::to_string(s) + ".ZEB")).string();
    zeb_test::Written_database writing(name.c_str());
    ZEB::Database_file_indexed file(writing.access(), false);
    file.initialize();
    for (const std::uint32_t code : codes) {
      const ZEB::Data_record_creation_layout layout(0x20, code, celsius, ZEB::UT_day, ZEB::UT_year, 0);
      for (double date = first_year * 1000 + 1; date < (last_year + 1) * 1000; date = ZEB::add_days(date, 1)) {
        const bool missing = next() < 0.15;
        ORVEX::Quality_clad quality(missing ? 130 : 0);
        bool created = false;
        file.set_value(float(10 + 10 * next()), ZEB::Time_query_single_date(date, ZEB::UT_day, ZEB::Time_query::at),
                       celsius, quality, layout, created, true);
      }
    }
    file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
    file.finish();
    names.push_back(name);
    json += std::string(s ? ", " : "") + "\"" + name + "\"";
  }
  // The targets: 6 x 6 within the layout.
  std::vector<Geolocation> targets;
  json += "], \"targets\": [";
  for (int t = 0; t < 36; ++t) {
    targets.push_back(place(45.03 + 0.085 * (t / 6), 10.05 + 0.2 * (t % 6), 600 + 10 * t, "t" + std::to_string(t)));
    const fs::path base = temporary.path() / ("numpy_t" + std::to_string(t));
    json += std::string(t ? ", " : "") + "{\"lat\": " + number(targets.back().latitude) +
            ", \"lon\": " + number(targets.back().longitude) + ", \"elev\": " + number(targets.back().elevation) +
            ", \"nearest\": \"" + base.string() + "_0.ZEB\", \"inverse_distance\": \"" + base.string() + "_1.ZEB\"}";
  }
  json += "]}";
  std::ofstream(temporary.path() / "grid.json") << json;
  const auto target_name = [&](const char *who, int t, int mode) {
    return (temporary.path() / (std::string(who) + "_t" + std::to_string(t) + "_" + std::to_string(mode) + ".ZEB"))
        .string();
  };

  // The response files of the program's runs, as the front end writes them.
  const auto response_name = [&](int t, int mode) {
    return (temporary.path() / ("t" + std::to_string(t) + "_" + std::to_string(mode) + ".rsp")).string();
  };
  for (int t = 0; t < 36; ++t)
    for (const int mode : {0, 1}) {
      ZEB_database_interpolate_data_record response;
      set_point_response(response, mode, radius_km, targets[std::size_t(t)], target_name("program", t, mode));
      response.source_mode = 1;
      response.source_ZEB_filenames = names;
      response.write(door, response_name(t, mode));
    }

  double engine_seconds = 0, own_seconds = 0, program_seconds = 0, numpy_seconds = 0, numpy_whole_seconds = 0;
  // Of the runs over their own sources: making each run (choosing its
  // stations, opening them, decoding their series and, over its own
  // sources, folding them into its target's values) and filling its target.
  double own_making_seconds = 0, own_filling_seconds = 0;
  std::string program_failure;
  std::size_t capped = 0;
  // The files each run chose (of the runs over shared sources).
  std::vector<std::vector<std::string>> chosen;
  for (auto _ : state) {
    // The 72 runs, over sources shared (who is "engine") or each over its own ("own").
    const auto run_all = [&](const char *who, Station_sources *shared) {
      const auto start = std::chrono::steady_clock::now();
      for (int t = 0; t < 36; ++t)
        for (const int mode : {0, 1}) {
          // The program's response, as it reads it, into a target of its own.
          ZEB_database_interpolate_data_record response;
          response.read(response_name(t, mode));
          response.target_ZEB_filename = target_name(who, t, mode);
          fs::remove(response.target_ZEB_filename);
          std::vector<std::string> omitted;
          std::ostringstream out, errors;
          const auto made_from = std::chrono::steady_clock::now();
          const std::unique_ptr<ZEB_database_interpolator> run =
              shared ? std::make_unique<ZEB_database_interpolator>(response, *shared, omitted, out, errors)
                     : std::make_unique<ZEB_database_interpolator>(response, codes, names, omitted, out, errors);
          if (shared && run->station_count() == ZEB_database_interpolator::max_stations) ++capped;
          if (shared) {
            chosen.emplace_back();
            for (const Station_database_point *station : run->get_stations())
              chosen.back().push_back(station->get_key());
          }
          const auto filled_from = std::chrono::steady_clock::now();
          run->fill();
          if (!shared) {
            own_making_seconds += std::chrono::duration<double>(filled_from - made_from).count();
            own_filling_seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - filled_from).count();
          }
        }
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    {
      const auto start = std::chrono::steady_clock::now();
      Station_sources sources(names, codes);
      run_all("engine", &sources);
      engine_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    own_making_seconds = own_filling_seconds = 0;
    own_seconds = run_all("own", nullptr);
    // The grid as users run it and the numpy reference take turns three
    // times, each side's fastest turn kept: on a machine whose speed moves,
    // both sides are taken at their best.
    program_seconds = numpy_seconds = numpy_whole_seconds = 1e300;
    for (int turn = 0; turn < 3; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      for (int t = 0; t < 36 && program_failure.empty(); ++t)
        for (const int mode : {0, 1}) {
          fs::remove(target_name("program", t, mode));
          const std::string response = response_name(t, mode);
          const test_support::Program_output run = test_support::run_program(
              {TARQUILLAN_PROGRAM, response, response}, {true, {}}, {}, {}, (temporary.path() / "run.out").string());
          if (run.status != 0) program_failure = "the program failed on " + response + ": " + run.output;
        }
      program_seconds =
          std::min(program_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!program_failure.empty()) {
        state.SkipWithError(program_failure.c_str());
        return;
      }
      std::string output;
      const auto numpy_start = std::chrono::steady_clock::now();
      const std::optional<double> reference =
          reference_seconds(std::string(SUITE_SOURCE_DIR) + "/programs/Tarquillan/engine/testdata/grid_reference.py",
                            (temporary.path() / "grid.json").string(), output);
      numpy_whole_seconds = std::min(
          numpy_whole_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - numpy_start).count());
      if (!reference) {
        state.SkipWithError(("the numpy reference did not run (python3-numpy, python3-scipy): " + output).c_str());
        return;
      }
      numpy_seconds = std::min(numpy_seconds, *reference);
    }
  }

  // Both give the same values: nearest identical, inverse distance within
  // float rounding; runs over shared sources and over their own write the same bytes.
  std::size_t compared = 0, differing = 0;
  const auto bytes = [](const std::string &name) {
    std::ostringstream text;
    text << std::ifstream(name, std::ios::binary).rdbuf();
    return text.str();
  };
  for (int t = 0; t < 36; ++t)
    for (const int mode : {0, 1}) {
      if (bytes(target_name("engine", t, mode)) != bytes(target_name("own", t, mode))) {
        std::printf("differs: target %d mode %d: the runs over shared sources and over their own\n", t, mode);
        ++differing;
      }
      if (bytes(target_name("engine", t, mode)) != bytes(target_name("program", t, mode))) {
        std::printf("differs: target %d mode %d: the runs over shared sources and the program's\n", t, mode);
        ++differing;
      }
      const std::vector<Day_result> engine = read_target(target_name("engine", t, mode), codes);
      const std::vector<Day_result> numpy = read_target(target_name("numpy", t, mode), codes);
      for (std::size_t d = 0; d < engine.size() && d < numpy.size(); ++d) {
        ++compared;
        const bool same_quality = (engine[d].quality >= 128) == (numpy[d].quality >= 128);
        const float tolerance = mode == 0 ? 0.0f : 1e-5f * std::max(1.0f, std::fabs(numpy[d].value));
        if (!same_quality || (numpy[d].quality < 128 && std::fabs(engine[d].value - numpy[d].value) > tolerance)) {
          if (differing < 5)
            std::printf("differs: target %d mode %d day %zu: engine %.9g (%d), numpy %.9g (%d)\n", t, mode, d,
                        engine[d].value, engine[d].quality, numpy[d].value, numpy[d].quality);
          ++differing;
        }
      }
      if (engine.size() != numpy.size()) ++differing;
    }
  // A floor of any run that reads its own sources: the chosen stations'
  // files read whole, once per run, into memory, and nothing done with them.
  double reading_seconds = 0;
  {
    std::vector<char> bytes;
    const auto start = std::chrono::steady_clock::now();
    for (const std::vector<std::string> &files : chosen)
      for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        bytes.resize(std::size_t(fs::file_size(file)));
        in.read(bytes.data(), std::streamsize(bytes.size()));
      }
    reading_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Two floors of a run as users run it: the program started and ended
  // (asked for its usage), once per run; and memory as large as the chosen
  // stations' files, as a run holding all their series would keep them,
  // taken fresh from the system and touched once per run.
  double start_seconds = 0, fresh_seconds = 0;
  {
    auto start = std::chrono::steady_clock::now();
    for (std::size_t run = 0; run < chosen.size(); ++run)
      if (test_support::run_program({TARQUILLAN_PROGRAM, "--help"}).status != 0) {
        state.SkipWithError("the program did not start");
        return;
      }
    start_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    std::uint64_t checksum = 0;
    for (const std::vector<std::string> &files : chosen) {
      std::size_t size = 0;
      for (const std::string &file : files) size += std::size_t(fs::file_size(file));
      std::pmr::memory_resource &memory = platform::os::large_block_memory();
      auto *bytes = static_cast<unsigned char *>(memory.allocate(size, 64));
      std::memset(bytes, 1, size);
      checksum += bytes[size / 2];
      memory.deallocate(bytes, size, 64);
    }
    benchmark::DoNotOptimize(checksum);
    fresh_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The chosen stations' databases opened as a run opens them (read whole
  // once, their records indexed), once per run, and nothing read from them.
  double opening_seconds = 0;
  {
    const auto start = std::chrono::steady_clock::now();
    for (const std::vector<std::string> &files : chosen)
      for (const std::string &file : files) open_whole_for_check(file);
    opening_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The same opens, each followed by the check a run makes of the opened
  // database: every record's body read as a run reads it, and let go.
  double checking_seconds = 0;
  {
    std::size_t records = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::vector<std::string> &files : chosen)
      for (const std::string &file : files) {
        if (ZEB::opened_database_fault(*open_whole_for_check(file),
                                       [&records](const ZEB::Binary_data_record_cowl &) { ++records; })) {
          state.SkipWithError(("a chosen station does not read whole: " + file).c_str());
          return;
        }
      }
    checking_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(records);
  }
  // The station choice's reading (the record headers of every source, as a
  // run reads them) beside its floor, each file mapped and its record
  // headers walked; taking turns 15 times, each side's fastest.
  // Beside them the floor of a walk that reads the file rather than mapping
  // it: one read of a few bytes at each record's header, nothing else made
  // of them.
  double choice_seconds = 1e300, walk_seconds = 1e300, read_walk_seconds = 1e300;
  {
    std::uint64_t checksum = 0;
    const auto read_walk = [](const std::string &name) {
      platform::os::Random_access_file file;
      if (!file.open(name)) return std::uint64_t{0};
      const std::uint64_t size = file.size_when_opened();
      std::uint64_t sum = 0;
      char bytes[64];
      for (std::uint64_t at = 0; size - at >= 6;) {
        const std::size_t count = std::size_t(std::min<std::uint64_t>(sizeof bytes, size - at));
        if (!file.read_at(at, bytes, count)) break;
        std::uint16_t code = 0;
        std::uint32_t length = 0;
        std::memcpy(&code, bytes, 2);
        std::memcpy(&length, bytes + 2, 4);
        sum += code;
        at += 6 + std::uint64_t(length);
        if (at > size) break;
      }
      return sum;
    };
    for (int turn = 0; turn < 15; ++turn) {
      auto start = std::chrono::steady_clock::now();
      for (const std::string &name : names) {
        std::string fault;
        if (const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(name, fault))
          checksum += std::uint64_t(headers->earliest_date_time);
      }
      choice_seconds =
          std::min(choice_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      start = std::chrono::steady_clock::now();
      for (const std::string &name : names) checksum += zeb_test::mapped_header_walk(name);
      walk_seconds =
          std::min(walk_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      start = std::chrono::steady_clock::now();
      for (const std::string &name : names) checksum += read_walk(name);
      read_walk_seconds =
          std::min(read_walk_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(checksum);
  }
  const auto to_numpy = [&](double seconds) { return numpy_seconds > 0 ? seconds / numpy_seconds : 0.0; };
  state.counters["engine_s"] = engine_seconds;
  state.counters["own_s"] = own_seconds;
  state.counters["program_s"] = program_seconds;
  state.counters["numpy_s"] = numpy_seconds;
  state.counters["reading_s"] = reading_seconds;
  state.counters["shared_ratio"] = to_numpy(engine_seconds);
  state.counters["numpy_whole_s"] = numpy_whole_seconds;
  state.counters["ratio"] = numpy_whole_seconds > 0 ? program_seconds / numpy_whole_seconds : 0.0;
  state.counters["goal"] = 1.5;
  std::printf("36 targets x 2 modes, %zu of 72 runs with the 32 nearest of 40 stations; numpy/scipy %.3f s\n", capped,
              numpy_seconds);
  std::printf("numpy/scipy's whole process, from its start to its end: %.3f s\n", numpy_whole_seconds);
  std::printf(
      "as users run it, the program once per target: %.3f s, ratio to numpy %.3f, to numpy's whole process %.3f "
      "(goal <= 1.5)\n",
      program_seconds, to_numpy(program_seconds),
      numpy_whole_seconds > 0 ? program_seconds / numpy_whole_seconds : 0.0);
  std::printf("the same runs in one process, each over its own sources: %.3f s, ratio to numpy %.3f\n", own_seconds,
              to_numpy(own_seconds));
  std::printf("the runs over sources shared by all, read once: %.3f s, ratio to numpy %.3f\n", engine_seconds,
              to_numpy(engine_seconds));
  std::printf("reading the chosen stations' files whole once per run, alone: %.3f s, ratio to numpy %.3f\n",
              reading_seconds, to_numpy(reading_seconds));
  std::printf(
      "the station choice's reading of the 40 sources' headers: %.2f ms, the mapped walk of them %.2f ms, "
      "ratio %.2f (goal <= 1.3)\n",
      choice_seconds * 1e3, walk_seconds * 1e3, choice_seconds / walk_seconds);
  std::printf("values compared %zu, differing %zu\n", compared, differing);
  // Where the time of the runs as users run them goes, from this run's
  // measurements: the program's starts, and of the same runs in one process
  // the station choice, the opens, the decoding of the stations' series and
  // the filling of the targets.
  const double choosing_seconds = choice_seconds * double(chosen.size());
  const double decoding_seconds = std::max(0.0, own_making_seconds - choosing_seconds - opening_seconds);
  const double bodies_seconds = std::max(0.0, checking_seconds - opening_seconds);
  const double folding_seconds = std::max(0.0, decoding_seconds - bodies_seconds);
  // What each run reads of its own before any value is taken: the choice,
  // the opens, every record's body read and its process.
  const double own_reading_seconds =
      choosing_seconds + opening_seconds + bodies_seconds + std::max(0.0, program_seconds - own_seconds);
  char why[2000];
  std::snprintf(
      why, sizeof why,
      "numpy takes %.3f s by its own clock, %.3f s as its whole process; the same runs in one process %.3f s, of "
      "which choosing the stations (the "
      "sources' headers) %.3f s, opening the chosen stations' databases %.3f s, decoding their series and "
      "folding them into the targets' values (the rest of making the runs) %.3f s, %.2f x numpy alone: the "
      "database library reading every record's body (as the check of each opened database does, alone) "
      "%.3f s, the days taken from the records and folded %.3f s (%.2f x numpy); writing the targets %.3f s "
      "(%.2f x numpy); "
      "the %zu program processes (started, reading their responses, ending) the other %.3f s; floors of "
      "the runs as users run them: reading the chosen files whole %.3f s, the program's starts alone %.3f "
      "s, fresh memory as large as the chosen files (as holding every chosen station's series would take) %.3f s; "
      "what each run reads of its own before any value is taken (the choice, the opens, every record's body read, "
      "its process) alone %.2f x numpy, where numpy reads each file once for all runs; with the folding and the "
      "writing, %.2f x numpy",
      numpy_seconds, numpy_whole_seconds, own_seconds, choosing_seconds, opening_seconds, decoding_seconds,
      to_numpy(decoding_seconds), bodies_seconds, folding_seconds, to_numpy(folding_seconds), own_filling_seconds,
      to_numpy(own_filling_seconds), chosen.size(), std::max(0.0, program_seconds - own_seconds), reading_seconds,
      start_seconds, fresh_seconds, to_numpy(own_reading_seconds),
      to_numpy(own_reading_seconds + folding_seconds + own_filling_seconds));
  const std::string users =
      "36 targets x 2 modes as users run them, the program once per target / numpy's whole process";
  const suite_benchmark::Floor numpy_whole{"numpy's whole process", numpy_whole_seconds * 1e3, "ms"};
  const bool users_met = numpy_whole_seconds > 0 && program_seconds / numpy_whole_seconds <= 1.5;
  suite_benchmark::ratio_row(users, program_seconds * 1e3, numpy_whole, suite_benchmark::at_most(1.5),
                             users_met ? "" : why);
  // The parts beside numpy's own clock, which starts after its interpreter and imports.
  const suite_benchmark::Floor numpy{"numpy by its own clock", numpy_seconds * 1e3, "ms"};
  const auto to_numpy_row = [&numpy](const std::string &label, double seconds) {
    suite_benchmark::ratio_row(label + " / numpy", seconds * 1e3, numpy);
  };
  to_numpy_row("the same runs as users run them, the program once per target", program_seconds);
  to_numpy_row("the same runs in one process, each over its own sources", own_seconds);
  to_numpy_row("the runs over sources shared by all, read once", engine_seconds);
  to_numpy_row("reading the chosen stations' files whole once per run, alone", reading_seconds);
  to_numpy_row("opening the chosen stations' databases once per run, alone", opening_seconds);
  to_numpy_row("the program started and ended once per run, alone", start_seconds);
  to_numpy_row("fresh memory as large as the chosen files once per run, alone", fresh_seconds);
  to_numpy_row("decoding the chosen stations' series once per run", decoding_seconds);
  to_numpy_row("of which reading every record's body, as the check of the opened database does", bodies_seconds);
  suite_benchmark::row("the station choice: the 40 sources' headers read", choice_seconds * 1e3, "ms");
  constexpr double choice_goal = 1.3;
  char choice_why[400];
  std::snprintf(choice_why, sizeof choice_why,
                "the choice takes each source's headers from its mapping as the walk does, and beyond the walk "
                "it opens and checks each source (its name and kind) and decodes its station: %.1f us a "
                "source; a walk that reads a few bytes at each header instead of mapping takes %.2f x the mapped walk",
                (choice_seconds - walk_seconds) * 1e6 / double(names.size()), read_walk_seconds / walk_seconds);
  suite_benchmark::ratio_row("the station choice / the mapped header walk of the same files", choice_seconds * 1e3,
                             {"the mapped header walk", walk_seconds * 1e3, "ms"},
                             suite_benchmark::at_most(choice_goal),
                             choice_seconds <= choice_goal * walk_seconds ? "" : choice_why);
  suite_benchmark::ratio_row("the header walk read through the file / the mapped header walk", read_walk_seconds * 1e3,
                             {"the mapped header walk", walk_seconds * 1e3, "ms"});
  suite_benchmark::row(
      "values differing from numpy's", static_cast<double>(differing), "values",
      suite_benchmark::at_most(0, {"numpy's values compared", static_cast<double>(compared), "values"}));
  if (differing != 0) state.SkipWithError("the engine and the numpy reference give different values");
}

}  // namespace

BENCHMARK(BM_grid_against_numpy)->Iterations(1)->Unit(benchmark::kSecond);
