// Writing and reading a database of 100 years of 10 daily elements (element by
// element, day by day over all elements, or by whole records), beside a
// raw sequential write and read of the same number of bytes.

#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/zeb_date_time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Every value read goes into an integer sum of its bits (and of its quality
// code): a floating-point sum would make each value wait for the adding of
// the last one (and its spill around every call), a cost of the benchmark
// that the raw read below does not pay.
std::uint64_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every value stored, then every value read back in the same order; seconds.
double zeb_write_read(const std::filesystem::path &path, Order order, std::uint64_t &checksum_out) {
  std::uint64_t checksum = 0;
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
            checksum += bits_of(file.get_value(0x20, l.variable_code, query, units, quality));
          }
        }
        continue;
      }
      for (const auto &l : layout) {
        if (whole_records) {
          const Binary_data_record_cowl *record =
              file.locate_data_record(0x20, l.variable_code, Time_query_single_date(first, UT_day, Time_query::at));
          if (!record) continue;
          for (const float value :
               record->stored_values().first(std::min<std::size_t>(days, record->stored_values().size())))
            checksum += bits_of(value);
          for (const std::uint8_t code : record->stored_qualities()) checksum += code;
        } else {
          for (std::uint16_t d = 0; d < days; ++d) {
            const Time_query_single_date query(first + d, UT_day, Time_query::at);
            std::uint32_t units = 0;
            checksum += bits_of(file.get_value(0x20, l.variable_code, query, units, quality));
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
double raw_write_read(const std::filesystem::path &path, std::uintmax_t bytes, std::uint64_t &checksum) {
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
  double zeb_seconds = 0, raw_seconds = 0;
  std::uint64_t checksum = 0;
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
