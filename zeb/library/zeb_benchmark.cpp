// Writing and reading a database of 100 years of 10 daily elements (element by
// element, day by day over all elements, or by whole records), beside a
// raw sequential write and read of the same number of bytes.

#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/zeb_date_time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace {

using namespace ZEB;
using Clock = std::chrono::steady_clock;

constexpr int years = 100;
constexpr int elements = 10;
constexpr std::int16_t first_year = 1921;

std::vector<Data_record_creation_layout> layouts() {
  std::vector<Data_record_creation_layout> result;
  for (int e = 0; e < elements; ++e)
    result.emplace_back(0x20, 0x01870001u + static_cast<std::uint32_t>(e), 0x0100, UT_day, UT_year, 0);
  return result;
}

// How the benchmark visits the values: each element's year value by value,
// each day's values of all elements (as importers store a row), or each
// element's year as one record.
enum class Order { element_by_element, day_by_day, whole_records };

// The sum of a record's values and quality codes, every one read. Four
// partial sums of the values and an integer sum of the codes, so that the
// adding does not wait on itself value after value (the raw read below
// touches its bytes at no such cost).
double record_sum(std::span<const float> values, std::span<const std::uint8_t> qualities) {
  double partial[4] = {0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 4 <= values.size(); i += 4)
    for (int lane = 0; lane < 4; ++lane) partial[lane] += values[i + lane];
  for (; i < values.size(); ++i) partial[0] += values[i];
  std::uint32_t codes = 0;
  for (const std::uint8_t code : qualities) codes += code;
  return partial[0] + partial[1] + partial[2] + partial[3] + codes;
}

// Every value stored, then every value read back in the same order; seconds.
// The values read are summed in a local (not through the reference, which
// would make every addition wait for the last one's store).
double zeb_write_read(const std::filesystem::path &path, Order order, double &checksum_out) {
  double checksum = 0;
  const bool whole_records = order == Order::whole_records;
  std::filesystem::remove(path);
  const auto layout = layouts();
  ORVEX::Quality_clad quality(0);
  std::vector<float> year_values;
  std::vector<std::uint8_t> year_qualities;
  const auto start = Clock::now();
  {
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read_write, false);
    file.initialize();
    for (std::int16_t year = first_year; year < first_year + years; ++year) {
      const double first = year * 1000.0 + 1;
      const std::uint16_t days = days_in_year_of(first);
      if (order == Order::day_by_day) {
        for (std::uint16_t d = 0; d < days; ++d) {
          const Time_query_single_date query(first + d, UT_day, Time_query::at);
          for (const auto &l : layout) {
            quality.set_code(0);
            bool created = false;
            file.set_value(static_cast<float>(d) * 0.1f, query, 0x0100, quality, l, created, false);
          }
        }
        continue;
      }
      for (const auto &l : layout) {
        if (whole_records) {
          bool created = false;
          Binary_data_record_cowl *record =
              file.locate_or_create_data_record(Time_query_single_date(first, UT_day, Time_query::at), l, created);
          // The year's values and qualities at once.
          year_values.resize(days);
          year_qualities.assign(days, 0);
          for (std::uint16_t d = 0; d < days; ++d) year_values[d] = static_cast<float>(d) * 0.1f;
          record->store_values(0, year_values, year_qualities, false);
        } else {
          // A query per value, as the importers and exporters write it; within
          // a year, day d is the first day plus d.
          for (std::uint16_t d = 0; d < days; ++d) {
            const Time_query_single_date query(first + d, UT_day, Time_query::at);
            quality.set_code(0);
            bool created = false;
            file.set_value(static_cast<float>(d) * 0.1f, query, 0x0100, quality, l, created, false);
          }
        }
      }
    }
  }
  {
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    for (std::int16_t year = first_year; year < first_year + years; ++year) {
      const double first = year * 1000.0 + 1;
      const std::uint16_t days = days_in_year_of(first);
      if (order == Order::day_by_day) {
        for (std::uint16_t d = 0; d < days; ++d) {
          const Time_query_single_date query(first + d, UT_day, Time_query::at);
          for (const auto &l : layout) {
            std::uint32_t units = 0;
            checksum += file.get_value(0x20, l.variable_code, query, units, quality);
          }
        }
        continue;
      }
      for (const auto &l : layout) {
        if (whole_records) {
          const Binary_data_record_cowl *record =
              file.locate_data_record(0x20, l.variable_code, Time_query_single_date(first, UT_day, Time_query::at));
          if (!record) continue;
          checksum +=
              record_sum(record->stored_values().first(std::min<std::size_t>(days, record->stored_values().size())),
                         record->stored_qualities());
        } else {
          for (std::uint16_t d = 0; d < days; ++d) {
            const Time_query_single_date query(first + d, UT_day, Time_query::at);
            std::uint32_t units = 0;
            checksum += file.get_value(0x20, l.variable_code, query, units, quality);
          }
        }
      }
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  checksum_out += checksum;
  return seconds;
}

// The same number of bytes written and read back sequentially in record-sized blocks; seconds.
double raw_write_read(const std::filesystem::path &path, std::uintmax_t bytes, double &checksum) {
  std::filesystem::remove(path);
  constexpr std::size_t block_size = 1481;  // about one daily record
  std::vector<char> block(block_size, 'x');
  const auto start = Clock::now();
  {
    std::ofstream out(path, std::ios::binary);
    for (std::uintmax_t written = 0; written < bytes; written += block_size)
      out.write(block.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(block_size, bytes - written)));
  }
  {
    std::ifstream in(path, std::ios::binary);
    while (in.read(block.data(), block_size) || in.gcount() > 0) checksum += block[0];
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void run(benchmark::State &state, Order order, const char *name) {
  const test_support::Temporary_folder folder;
  const auto zeb_path = folder.path() / "db.zeb";
  const auto raw_path = folder.path() / "raw.bin";
  double zeb_seconds = 0, raw_seconds = 0, checksum = 0;
  for (auto _ : state) {
    const double zeb = zeb_write_read(zeb_path, order, checksum);
    const double raw = raw_write_read(raw_path, std::filesystem::file_size(zeb_path), checksum);
    zeb_seconds += zeb;
    raw_seconds += raw;
    state.SetIterationTime(zeb);
  }
  benchmark::DoNotOptimize(checksum);
  const double n = static_cast<double>(state.iterations());
  state.counters["zeb_ms"] = zeb_seconds / n * 1000.0;
  state.counters["raw_ms"] = raw_seconds / n * 1000.0;
  state.counters["ratio"] = raw_seconds > 0 ? zeb_seconds / raw_seconds : 0.0;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(zeb_path));
  std::printf("%s: ZEB write+read %.3f ms, raw write+read %.3f ms, ratio %.2f\n", name, zeb_seconds / n * 1000.0,
              raw_seconds / n * 1000.0, raw_seconds > 0 ? zeb_seconds / raw_seconds : 0.0);
}

void BM_zeb_value_by_value_vs_raw(benchmark::State &state) {
  run(state, Order::element_by_element, "value by value, element by element");
}
void BM_zeb_day_by_day_vs_raw(benchmark::State &state) {
  run(state, Order::day_by_day, "value by value, day by day, all elements");
}
void BM_zeb_whole_records_vs_raw(benchmark::State &state) { run(state, Order::whole_records, "whole records"); }

BENCHMARK(BM_zeb_value_by_value_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_zeb_day_by_day_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_zeb_whole_records_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
