// Writing and reading a database of 100 years of 10 daily elements (element by
// element, day by day over all elements, or by whole records), beside a
// raw sequential write and read of the same number of bytes. The value by
// value rows also do the same job with a flat store of the benchmark's own
// (the floor: what one check and an array index cost) and, when the netCDF C
// library was found, with a classic netCDF file written and read one value
// per call (the peer), in the layout a netCDF user gives that order. The
// columns take turns within each iteration (45 for the value by value rows,
// 15 for whole records), and each column's figure is its fastest iteration:
// the machine's load moves every column alike. Within an iteration each
// column's job runs once untimed right before its timed run, so that no
// column is timed on the processor's caches and predictors as the column
// before it left them (the peer's thousands of file calls, above all).
// Beside the times, callgrind counts the instructions of a call (a get, a
// set into a new database, a set into records already on file), which do
// not move with the load, and, to show where a call's go, the visit of the
// values alone, the visit making the caller's query of each value and the
// quality and units a get answers.

#include "cmake/benchmark_main.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifdef ZEB_BENCHMARK_NETCDF
#include <netcdf.h>
#endif

namespace {

using namespace ZEB;
using Clock = std::chrono::steady_clock;

constexpr int years = 100;
constexpr int elements = 10;
constexpr std::int16_t first_year = 1921;

std::uint32_t variable_of(int element) { return 0x01870001u + static_cast<std::uint32_t>(element); }

std::vector<Data_record_creation_layout> layouts() {
  std::vector<Data_record_creation_layout> result;
  for (int e = 0; e < elements; ++e) result.emplace_back(0x20, variable_of(e), 0x0100, UT_day, UT_year, 0);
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
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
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

// The update's door alone, as the ZEB rows pass it: its lock taken, a working
// file made beside the database and put in place by rename, the lock file
// removed; an empty database written and opened again; seconds.
double door_write_read(const std::filesystem::path &path) {
  std::filesystem::remove(path);
  const auto start = Clock::now();
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
  }
  {
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The values in the order's visit, as the ZEB rows visit them: call(element,
// the year's first date, the day within the year, the day number from the
// first year's first day) for each; false as soon as a call answers false.
template <typename Call>
bool visit_values(Order order, Call &&call) {
  std::size_t year_start = 0;
  for (std::int16_t year = first_year; year < first_year + years; ++year) {
    const double first = year * 1000.0 + 1;
    const std::uint16_t days = days_in_year_of(first);
    if (order == Order::day_by_day) {
      for (std::uint16_t d = 0; d < days; ++d)
        for (int e = 0; e < elements; ++e)
          if (!call(e, first, d, year_start + d)) return false;
    } else {
      for (int e = 0; e < elements; ++e)
        for (std::uint16_t d = 0; d < days; ++d)
          if (!call(e, first, d, year_start + d)) return false;
    }
    year_start += days;
  }
  return true;
}

// The floor: records in a map by (variable, year), each with its first and
// last date and flat arrays of values and qualities. A set or get checks the
// record cached for its variable (variable and date range) and indexes the
// arrays; the file is written with one write and read with one read.
class Flat_store {
public:
  void set(std::uint32_t variable, double date, float value, std::uint8_t quality) {
    Cached &cached = cache[variable % cache_slots];
    if (!(cached.variable == variable && date >= cached.first && date <= cached.last))
      cached = cache_of(variable, made(variable, date));
    const auto at = static_cast<std::size_t>(date - cached.first);
    cached.values[at] = value;
    cached.qualities[at] = quality;
  }
  // The value and its quality; quality 255 and 0 when none is stored.
  float get(std::uint32_t variable, double date, std::uint8_t &quality) {
    Cached &cached = cache[variable % cache_slots];
    if (!(cached.variable == variable && date >= cached.first && date <= cached.last)) {
      const auto found = records.find({variable, year_of(date)});
      if (found == records.end()) {
        quality = 255;
        return 0.0f;
      }
      cached = cache_of(variable, found->second);
    }
    const auto at = static_cast<std::size_t>(date - cached.first);
    quality = cached.qualities[at];
    return cached.values[at];
  }
  bool write(const std::filesystem::path &path) const {
    std::vector<char> bytes;
    for (const auto &[key, record] : records) {
      const Header header{key.first, key.second, static_cast<std::uint16_t>(record.values.size()), record.first,
                          record.last};
      append(bytes, &header, sizeof header);
      append(bytes, record.values.data(), record.values.size() * sizeof(float));
      append(bytes, record.qualities.data(), record.qualities.size());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
  }
  bool read(const std::filesystem::path &path) {
    records.clear();
    cache = {};
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return false;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    for (std::size_t at = 0; at + sizeof(Header) <= bytes.size();) {
      Header header;
      std::memcpy(&header, bytes.data() + at, sizeof header);
      at += sizeof header;
      const std::size_t count = header.count;
      if (bytes.size() - at < count * (sizeof(float) + 1)) return false;
      Record &record = records[{header.variable, header.year}];
      record.first = header.first;
      record.last = header.last;
      record.values.resize(count);
      std::memcpy(record.values.data(), bytes.data() + at, count * sizeof(float));
      at += count * sizeof(float);
      record.qualities.assign(bytes.data() + at, bytes.data() + at + count);
      at += count;
    }
    return true;
  }

private:
  struct Record {
    double first = 0;
    double last = 0;
    std::vector<float> values;
    std::vector<std::uint8_t> qualities;
  };
  struct Header {
    std::uint32_t variable;
    std::int16_t year;
    std::uint16_t count;
    double first;
    double last;
  };
  struct Cached {
    std::uint32_t variable = 0;
    double first = 1;
    double last = 0;
    float *values = nullptr;
    std::uint8_t *qualities = nullptr;
  };
  static constexpr std::size_t cache_slots = 16;
  static std::int16_t year_of(double date) { return static_cast<std::int16_t>(date / 1000.0); }
  static Cached cache_of(std::uint32_t variable, Record &record) {
    return {variable, record.first, record.last, record.values.data(), record.qualities.data()};
  }
  Record &made(std::uint32_t variable, double date) {
    const std::int16_t year = year_of(date);
    Record &record = records[{variable, year}];
    if (record.values.empty()) {
      record.first = year * 1000.0 + 1;
      const std::uint16_t days = days_in_year_of(record.first);
      record.last = record.first + days - 1;
      record.values.assign(days, 0.0f);
      record.qualities.assign(days, 255);
    }
    return record;
  }
  static void append(std::vector<char> &bytes, const void *data, std::size_t size) {
    const char *from = static_cast<const char *>(data);
    bytes.insert(bytes.end(), from, from + size);
  }
  std::map<std::pair<std::uint32_t, std::int16_t>, Record> records;
  std::array<Cached, cache_slots> cache{};
};

// The ZEB job with the flat store; seconds.
double floor_write_read(const std::filesystem::path &path, Order order, std::uint64_t &checksum_out) {
  std::uint64_t checksum = 0;
  std::filesystem::remove(path);
  const auto start = Clock::now();
  {
    Flat_store store;
    visit_values(order, [&](int e, double first, std::uint16_t d, std::size_t) {
      store.set(variable_of(e), first + d, static_cast<float>(d) * 0.1f, 0);
      return true;
    });
    if (!store.write(path)) return -1;
  }
  {
    Flat_store store;
    if (!store.read(path)) return -1;
    visit_values(order, [&](int e, double first, std::uint16_t d, std::size_t) {
      std::uint8_t quality = 0;
      checksum += bits_of(store.get(variable_of(e), first + d, quality));
      checksum += quality;
      return true;
    });
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  checksum_out += checksum;
  return seconds;
}

#ifdef ZEB_BENCHMARK_NETCDF
// The ZEB job with a classic netCDF file, one call per value, in the layout
// its user gives the order: one variable over (element, day) for element by
// element, over (day, element) for day by day, so that each call moves on
// within the variable; seconds, or -1 when a call fails.
double peer_write_read(const std::filesystem::path &path, Order order, std::uint64_t &checksum_out) {
  std::uint64_t checksum = 0;
  std::filesystem::remove(path);
  std::size_t total_days = 0;
  for (std::int16_t year = first_year; year < first_year + years; ++year)
    total_days += days_in_year_of(year * 1000.0 + 1);
  const bool day_first = order == Order::day_by_day;
  // The value's place in the variable.
  const auto place = [day_first](int e, std::size_t day) {
    return day_first ? std::array<std::size_t, 2>{day, static_cast<std::size_t>(e)}
                     : std::array<std::size_t, 2>{static_cast<std::size_t>(e), day};
  };
  int ncid = 0, variable = 0;
  const auto start = Clock::now();
  {
    int dimensions[2] = {}, old_fill = 0;
    if (nc_create(path.c_str(), NC_CLOBBER, &ncid) != NC_NOERR) return -1;
    int &day_dimension = dimensions[day_first ? 0 : 1], &element_dimension = dimensions[day_first ? 1 : 0];
    bool made = nc_set_fill(ncid, NC_NOFILL, &old_fill) == NC_NOERR &&
                nc_def_dim(ncid, "element", elements, &element_dimension) == NC_NOERR &&
                nc_def_dim(ncid, "day", total_days, &day_dimension) == NC_NOERR &&
                nc_def_var(ncid, "value", NC_FLOAT, 2, dimensions, &variable) == NC_NOERR;
    made = made && nc_enddef(ncid) == NC_NOERR &&
           visit_values(order, [&](int e, double, std::uint16_t d, std::size_t day) {
             const float value = static_cast<float>(d) * 0.1f;
             return nc_put_var1_float(ncid, variable, place(e, day).data(), &value) == NC_NOERR;
           });
    if (nc_close(ncid) != NC_NOERR || !made) return -1;
  }
  {
    if (nc_open(path.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return -1;
    const bool opened = nc_inq_varid(ncid, "value", &variable) == NC_NOERR;
    const bool read = opened && visit_values(order, [&](int e, double, std::uint16_t, std::size_t day) {
                        float value = 0;
                        if (nc_get_var1_float(ncid, variable, place(e, day).data(), &value) != NC_NOERR) return false;
                        checksum += bits_of(value);
                        return true;
                      });
    if (nc_close(ncid) != NC_NOERR || !read) return -1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  checksum_out += checksum;
  return seconds;
}
#endif

// The digest of a file's bytes (FNV-1a), printed so that builds can be compared byte for byte.
unsigned long long digest_of(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::uint64_t digest = 0xCBF29CE484222325ull;
  for (std::istreambuf_iterator<char> at(in), end; at != end; ++at)
    digest = (digest ^ static_cast<unsigned char>(*at)) * 0x100000001B3ull;
  return digest;
}

double fastest(const std::vector<double> &values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// ---- instructions per call --------------------------------------------------

// The calls callgrind counts, each in a function of its own that it is told
// to count (never inlined nor folded into another, so that its name stays): every value of the
// years, element by element, one call each with the query its caller makes.
constexpr int counted_years = 10;

template <typename Call>
void each_counted_value(Call &&call) {
  const auto layout = layouts();
  for (std::int16_t year = first_year; year < first_year + counted_years; ++year) {
    const double first = year * 1000.0 + 1;
    const std::uint16_t days = days_in_year_of(first);
    for (const auto &l : layout)
      for (std::uint16_t d = 0; d < days; ++d) call(l, first + d, static_cast<float>(d) * 0.1f);
  }
}

void set_every_value(Database_file_indexed &file) {
  ORVEX::Quality_clad quality(0);
  each_counted_value([&](const Data_record_creation_layout &l, double date, float value) {
    quality.set_code(0);
    bool created = false;
    file.set_value(value, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, quality, l, created, false);
  });
}
[[gnu::noipa]] void counted_new_sets(Database_file_indexed &file) { set_every_value(file); }
[[gnu::noipa]] void counted_updates(Database_file_indexed &file) { set_every_value(file); }

// The same calls into the floor's flat store.
[[gnu::noipa]] void counted_floor_sets(Flat_store &store) {
  each_counted_value([&](const Data_record_creation_layout &l, double date, float value) {
    store.set(l.variable_code, date, value, 0);
  });
}
[[gnu::noipa]] std::uint64_t counted_floor_gets(Flat_store &store) {
  std::uint64_t checksum = 0;
  each_counted_value([&](const Data_record_creation_layout &l, double date, float) {
    std::uint8_t quality = 0;
    checksum += bits_of(store.get(l.variable_code, date, quality)) + quality;
  });
  return checksum;
}

std::uint64_t get_every_value(Database_file_indexed &file) {
  ORVEX::Quality_clad quality(0);
  std::uint64_t checksum = 0;
  each_counted_value([&](const Data_record_creation_layout &l, double date, float) {
    std::uint32_t units = 0;
    checksum += bits_of(
        file.get_value(0x20, l.variable_code, Time_query_single_date(date, UT_day, Time_query::at), units, quality));
  });
  return checksum;
}
[[gnu::noipa]] std::uint64_t counted_gets(Database_file_indexed &file) { return get_every_value(file); }
// The same gets again, every record now loaded: what loading took is the difference.
[[gnu::noipa]] std::uint64_t counted_loaded_gets(Database_file_indexed &file) { return get_every_value(file); }

// What every counted call's caller pays outside the call: the visit of the
// values alone, and the visit making the query of each value.
template <bool making_queries>
std::uint64_t visit_counted_values() {
  std::uint64_t checksum = 0;
  each_counted_value([&](const Data_record_creation_layout &l, double date, float) {
    checksum += l.variable_code;
    benchmark::DoNotOptimize(date);
    if constexpr (making_queries) {
      const Time_query_single_date query(date, UT_day, Time_query::at);
      benchmark::DoNotOptimize(query);
    }
  });
  return checksum;
}
[[gnu::noipa]] std::uint64_t counted_visits() { return visit_counted_values<false>(); }
[[gnu::noipa]] std::uint64_t counted_queries() { return visit_counted_values<true>(); }

// The database the gets read, with the conversion into the units asked that
// a get makes open to the count below.
struct Database_answering : Database_file_indexed {
  using Database_file::stored_in_units;
  using Database_file_indexed::Database_file_indexed;
};

// What a get answers beside its value, alone: the quality set and the value
// given in the units asked (none: the record's), as the get does it.
[[gnu::noipa]] std::uint64_t counted_answers(Database_answering &file) {
  ORVEX::Quality_clad quality(0);
  std::uint64_t checksum = 0;
  each_counted_value([&](const Data_record_creation_layout &l, double date, float) {
    std::uint32_t units = 0;
    benchmark::DoNotOptimize(date);
    quality.set_code_fast(0);
    // A stored value of the caller's making would add its making to the count.
    checksum += bits_of(file.stored_in_units(1.0f, l.preferred_units_code, units));
    benchmark::DoNotOptimize(quality);
  });
  return checksum;
}

// A set of every value into a new database, then into the records now on
// file, then a get of every value, and the same sets and gets of the flat
// store; callgrind is told which function to count.
void run_counted_calls(const std::filesystem::path &path) {
  std::filesystem::remove(path);
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    counted_new_sets(file);
  }
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file_indexed file(writing.access(), false);
    file.initialize();
    counted_updates(file);
  }
  Database_answering file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  benchmark::DoNotOptimize(counted_gets(file));
  benchmark::DoNotOptimize(counted_loaded_gets(file));
  benchmark::DoNotOptimize(counted_answers(file));
  Flat_store store;
  counted_floor_sets(store);
  benchmark::DoNotOptimize(counted_floor_gets(store));
  benchmark::DoNotOptimize(counted_visits());
  benchmark::DoNotOptimize(counted_queries());
}

// The instructions a call of ZEB and of the floor, as counted (none when valgrind did not run).
struct Instructions {
  std::optional<double> get, loaded_get, made, updated, floor_get, floor_set, visit, query, answer;
};
Instructions counted;

// The instructions per call callgrind counts in the function; none when
// valgrind cannot run.
std::optional<double> instructions_per_call(const std::filesystem::path &folder, const char *function) {
  const std::filesystem::path out = folder / "callgrind.out";
  std::filesystem::remove(out);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const test_support::Program_output run = test_support::run_program(
      {"/usr/bin/env", "ZEB_BENCHMARK_COUNTING=" + (folder / "counted.zeb").string(), "valgrind", "--tool=callgrind",
       "--callgrind-out-file=" + out.string(), std::string("--toggle-collect=*") + function + "*", self,
       "--benchmark_filter=BM_zeb_instructions_per_call"});
  if (run.status != 0) {
    std::printf("  valgrind did not run: %s\n", run.output.c_str());
    return std::nullopt;
  }
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
      const double instructions = std::strtod(line.c_str() + line.find(':') + 1, nullptr);
      std::size_t calls = 0;
      each_counted_value([&](const Data_record_creation_layout &, double, float) { ++calls; });
      return instructions / static_cast<double>(calls);
    }
  return std::nullopt;
}

void BM_zeb_instructions_per_call(benchmark::State &state) {
  if (const char *counting = std::getenv("ZEB_BENCHMARK_COUNTING")) {
    for (auto _ : state) run_counted_calls(counting);
    return;
  }
  const test_support::Temporary_folder folder;
  for (auto _ : state) {
    counted.made = instructions_per_call(folder.path(), "counted_new_sets");
    counted.updated = instructions_per_call(folder.path(), "counted_updates");
    counted.get = instructions_per_call(folder.path(), "counted_gets");
    counted.loaded_get = instructions_per_call(folder.path(), "counted_loaded_gets");
    counted.floor_set = instructions_per_call(folder.path(), "counted_floor_sets");
    counted.floor_get = instructions_per_call(folder.path(), "counted_floor_gets");
    counted.visit = instructions_per_call(folder.path(), "counted_visits");
    counted.query = instructions_per_call(folder.path(), "counted_queries");
    counted.answer = instructions_per_call(folder.path(), "counted_answers");
  }
  // A count's row, held to the goal beside the flat store's count of the
  // same call when a goal is given.
  const auto report = [](const char *label, const std::optional<double> &figure, std::optional<double> goal,
                         const char *floor_name = "", const std::optional<double> &floor = {},
                         const std::string &why = {}) {
    const std::optional<suite_benchmark::Goal> bound =
        goal ? std::optional(suite_benchmark::at_most(
                   *goal, {floor_name, floor ? *floor : suite_benchmark::no_figure(), "instructions a call"}))
             : std::nullopt;
    if (figure) {
      std::printf("  %s: %.1f instructions a call\n", label, *figure);
      suite_benchmark::row(label, *figure, "instructions a call", bound, bound && bound->met_by(*figure) ? "" : why);
    } else {
      suite_benchmark::row_without_figure(label, "instructions a call", bound,
                                          "valgrind did not run (is it installed?)");
    }
  };
  // Where a call's instructions go, from this run's counts: the caller's
  // query, loading each record at its first value (a get), the call's own
  // work and the flat store's, each without the visit.
  const auto split = [](const std::optional<double> &call, const std::optional<double> &floor, double goal, bool get) {
    if (!call || !floor || !counted.visit || !counted.query || !counted.answer || (get && !counted.loaded_get))
      return std::string();
    const double loading = get ? *call - *counted.loaded_get : 0;
    const double own = *call - *counted.query - loading;
    const double flat = *floor - *counted.visit;
    const double answer = *counted.answer - *counted.visit;
    char text[760];
    int at = std::snprintf(text, sizeof text,
                           "of the %.1f, the visit of the values takes %.1f and the caller's Time_query_single_date "
                           "%.1f",
                           *call, *counted.visit, *counted.query - *counted.visit);
    if (get)
      at += std::snprintf(text + at, sizeof text - std::size_t(at),
                          ", loading each record at its first value %.1f (the same gets once every record is "
                          "loaded take %.1f)",
                          loading, *counted.loaded_get);
    at += std::snprintf(text + at, sizeof text - std::size_t(at), "; the call's own %.1f against the flat store's %.1f",
                        own, flat);
    if (get)
      std::snprintf(text + at, sizeof text - std::size_t(at),
                    "; beyond the flat store's work, the quality and units it answers take %.1f, the other %.1f "
                    "are the checks that the variable's shortcut still serves beyond the flat store's own, each a "
                    "load, a compare and a branch (its slot's key, the file's record changes, the record's count of "
                    "changes to what a get reads from it, the quality's own code, per-value qualities) and making "
                    "the record current; within the goal the call's own would be %.1f, leaving %.1f for those "
                    "checks; all counted in this run",
                    answer, own - flat - answer, goal - *counted.query - loading,
                    goal - *counted.query - loading - flat - answer);
    else
      std::snprintf(text + at, sizeof text - std::size_t(at),
                    "; the other %.1f are the checks that the variable's shortcut still serves (its slot's key, the "
                    "file's record changes, the day's bound, the record's header changes, window and being loaded), "
                    "of the quality and of the units; all counted in this run",
                    own - flat);
    return std::string(text);
  };
  std::printf(
      "ZEB value by value, instructions a call (callgrind, %d years x %d elements, the caller's query "
      "included); the database's digest %016llx:\n",
      counted_years, elements, digest_of(folder.path() / "counted.zeb"));
  report("a get of a value on file", counted.get, 50, "the flat store's get", counted.floor_get,
         split(counted.get, counted.floor_get, 50, true));
  report("a set of a value into a new database", counted.made, 65, "the flat store's set", counted.floor_set,
         split(counted.made, counted.floor_set, 65, false));
  report("a set of a value into a record already on file", counted.updated, 70, "the flat store's set",
         counted.floor_set);
  report("a get of a value on file, its record already loaded", counted.loaded_get, std::nullopt);
  report("the floor (a flat store): a get", counted.floor_get, std::nullopt);
  report("the floor (a flat store): a set", counted.floor_set, std::nullopt);
  report("the visit of the values alone", counted.visit, std::nullopt);
  report("the visit making the caller's query of each value", counted.query, std::nullopt);
  report("the visit giving a get's quality and units alone", counted.answer, std::nullopt);
}

// Figures of a row: the iterations' times, in milliseconds.
struct Figures {
  std::vector<double> zeb, raw, floor, peer, door;
};

// A column's time and figure beside ZEB's, as counters, a printed line and the row of the figure.
void report_column(benchmark::State &state, const std::string &column, const std::string &row, const char *label,
                   double ms, const char *figure_name, double figure, const char *unit, suite_benchmark::Goal goal,
                   const std::string &why = {}) {
  state.counters[column + "_ms"] = ms;
  state.counters[figure_name] = figure;
  std::printf("  %s %.3f ms: ZEB %.2f %s (goal %s: %s)\n", label, ms, figure, unit, goal.text().c_str(),
              goal.met_by(figure) ? "met" : "NOT met");
  suite_benchmark::row(row, figure, unit, goal, goal.met_by(figure) ? "" : why);
}

void run(benchmark::State &state, Order order, const char *name) {
  const test_support::Temporary_folder folder;
  const auto zeb_path = folder.path() / "db.zeb";
  const auto raw_path = folder.path() / "raw.bin";
  const auto floor_path = folder.path() / "floor.bin";
  const auto peer_path = folder.path() / "peer.nc";
  const auto door_path = folder.path() / "door.zeb";
  const bool value_by_value = order != Order::whole_records;
#ifdef ZEB_BENCHMARK_NETCDF
  const bool with_peer = value_by_value;
#else
  const bool with_peer = false;
#endif
  Figures figures;
  std::uint64_t checksum = 0;
  // A column's job run twice in a row: the seconds of the second run, with
  // its sum of the values read (each run reads them all); -1 when a run
  // failed or the two read different values.
  const auto after_a_warm_up = [](auto &&job, std::uint64_t &sum) {
    std::uint64_t warm_up_sum = 0;
    if (job(warm_up_sum) < 0) return -1.0;
    sum = 0;
    const double seconds = job(sum);
    return sum == warm_up_sum ? seconds : -1.0;
  };
  for (auto _ : state) {
    // Every column reads the same values (and, but the peer, the same qualities).
    std::uint64_t zeb_sum = 0, floor_sum = 0, peer_sum = 0, raw_sum = 0, no_sum = 0;
    const double zeb =
        after_a_warm_up([&](std::uint64_t &sum) { return zeb_write_read(zeb_path, order, sum); }, zeb_sum);
    const auto zeb_bytes = std::filesystem::file_size(zeb_path);
    const double raw =
        after_a_warm_up([&](std::uint64_t &sum) { return raw_write_read(raw_path, zeb_bytes, sum); }, raw_sum);
    checksum += raw_sum;
    const double door = after_a_warm_up([&](std::uint64_t &) { return door_write_read(door_path); }, no_sum);
    if (zeb < 0 || raw < 0 || door < 0) {
      state.SkipWithError("ZEB, the raw write or the door read back other values in their second run");
      return;
    }
    figures.zeb.push_back(zeb * 1000.0);
    figures.raw.push_back(raw * 1000.0);
    figures.door.push_back(door * 1000.0);
    // A column's figure; false (the row skipped) when it did not read back what ZEB read.
    const auto take = [&](std::vector<double> &column, double seconds, std::uint64_t sum, const char *failure) {
      if (seconds < 0 || sum != zeb_sum) {
        state.SkipWithError(failure);
        return false;
      }
      column.push_back(seconds * 1000.0);
      return true;
    };
    if (value_by_value) {
      const double flat =
          after_a_warm_up([&](std::uint64_t &sum) { return floor_write_read(floor_path, order, sum); }, floor_sum);
      if (!take(figures.floor, flat, floor_sum, "the floor's store did not read back what ZEB read")) return;
    }
#ifdef ZEB_BENCHMARK_NETCDF
    if (with_peer) {
      const double peer =
          after_a_warm_up([&](std::uint64_t &sum) { return peer_write_read(peer_path, order, sum); }, peer_sum);
      if (!take(figures.peer, peer, peer_sum, "the netCDF peer did not write and read back what ZEB read")) return;
    }
#endif
    checksum += zeb_sum + floor_sum + peer_sum;
    state.SetIterationTime(zeb);
  }
  benchmark::DoNotOptimize(checksum);
  const double zeb_ms = fastest(figures.zeb), raw_ms = fastest(figures.raw);
  const double raw_ratio = raw_ms > 0 ? zeb_ms / raw_ms : 0.0;
  state.counters["zeb_ms"] = zeb_ms;
  state.counters["raw_ms"] = raw_ms;
  state.counters["ratio"] = raw_ratio;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(zeb_path));
  std::printf("%s: the database's digest %016llx\n", name, digest_of(zeb_path));
  std::printf("%s: ZEB write+read %.3f ms, raw write+read %.3f ms, ratio %.2f", name, zeb_ms, raw_ms, raw_ratio);
  const std::string row = std::string(name) + ": ZEB write and read";
  const suite_benchmark::Floor raw{"raw write and read of the same bytes", raw_ms, "ms"};
  if (!value_by_value) {
    std::printf(" (goal <= 1: %s)\n", raw_ratio <= 1.0 ? "met" : "NOT met");
    // What the raw floor does not pay: the update's door, which a database
    // written in place without it would lose to a run cut short.
    const double door_ms = fastest(figures.door);
    char why[400];
    std::snprintf(why, sizeof why,
                  "ZEB writes through the update's door (its lock file made and removed, a working file made beside "
                  "and put in place by rename), which alone, an empty database written and opened, takes %.3f ms; "
                  "the raw write goes in place with no lock: without the door ZEB takes %.2f x raw",
                  door_ms, raw_ms > 0 ? (zeb_ms - door_ms) / raw_ms : 0.0);
    std::printf("  the update's door alone %.3f ms\n", door_ms);
    suite_benchmark::ratio_row(row + " / raw write and read", zeb_ms, raw, suite_benchmark::at_most(1.0),
                               raw_ratio <= 1.0 ? std::string() : std::string(why));
    return;
  }
  std::printf("\n");
  suite_benchmark::ratio_row(row + " / raw write and read", zeb_ms, raw);
  const double floor_ms = fastest(figures.floor);
  const double floor_ratio = floor_ms > 0 ? zeb_ms / floor_ms : 0.0;
  // What the floor does not pay, from this run: the instructions of ZEB's
  // calls as callgrind counted them (the caller's queries among them, which
  // ZEB's interface asks for and the flat store does without), and the
  // update's door, which a database written in place would lose to a run
  // cut short.
  const double door_ms = fastest(figures.door);
  std::printf("  the update's door alone %.3f ms\n", door_ms);
  std::string why;
  if (counted.get && counted.made && counted.floor_get && counted.floor_set && counted.query && counted.visit) {
    const double zeb_calls = *counted.get + *counted.made, floor_calls = *counted.floor_get + *counted.floor_set;
    char text[700];
    std::snprintf(text, sizeof text,
                  "ZEB's calls take %.2f x the flat store's instructions (a get %.0f, a new value %.0f; the flat "
                  "store's %.0f and %.0f), %.0f of ZEB's %.0f a value written and read being the caller's two "
                  "queries; the update's door alone (its lock file made and removed, a working file made beside and "
                  "put in place by rename, an empty database written and opened) takes %.3f ms, which the flat "
                  "store's write in place does not pay: without the door ZEB takes %.2f x the floor",
                  floor_calls > 0 ? zeb_calls / floor_calls : 0.0, *counted.get, *counted.made, *counted.floor_get,
                  *counted.floor_set, 2 * (*counted.query - *counted.visit), zeb_calls, door_ms,
                  floor_ms > 0 ? (zeb_ms - door_ms) / floor_ms : 0.0);
    why = text;
  }
  report_column(state, "floor", row + " / the floor (a flat store)", "floor (flat store)", floor_ms, "floor_ratio",
                floor_ratio, "x the floor", suite_benchmark::at_most(1.4, {"the flat store", floor_ms, "ms"}), why);
  if (!with_peer) {
    std::printf("  netCDF peer: not built (the netCDF C library was not found)\n");
    suite_benchmark::row_without_figure(
        std::string(name) + ": faster than netCDF classic", "x",
        suite_benchmark::at_least(7, {"netCDF classic, the same layout", suite_benchmark::no_figure(), "ms"}),
        "not built: the netCDF C library was not found");
    return;
  }
  const double peer_ms = fastest(figures.peer);
  const double peer_speedup = zeb_ms > 0 ? peer_ms / zeb_ms : 0.0;
  // Why 7 x stays out of reach, from this run's times: how near the flat
  // store ZEB would have to come.
  char peer_why[320];
  std::snprintf(peer_why, sizeof peer_why,
                "netCDF takes %.1f ms, ZEB %.1f ms, the flat store %.1f ms (%.1f x faster than netCDF): 7 x needs "
                "ZEB within %.2f x the flat store, it is at %.2f x (the instruction rows say where a call's go)",
                peer_ms, zeb_ms, floor_ms, floor_ms > 0 ? peer_ms / floor_ms : 0.0,
                floor_ms > 0 ? peer_ms / 7 / floor_ms : 0.0, floor_ratio);
  report_column(state, "peer",
                std::string(name) + ": faster than netCDF classic, one variable over " +
                    (order == Order::day_by_day ? "(day, element)" : "(element, day)"),
                "netCDF classic peer", peer_ms, "peer_speedup", peer_speedup, "x faster",
                suite_benchmark::at_least(7, {"netCDF classic, the same layout", peer_ms, "ms"}), peer_why);
}

void BM_zeb_value_by_value_vs_raw(benchmark::State &state) {
  run(state, Order::element_by_element, "value by value, element by element");
}
void BM_zeb_day_by_day_vs_raw(benchmark::State &state) {
  run(state, Order::day_by_day, "value by value, day by day, all elements");
}
void BM_zeb_whole_records_vs_raw(benchmark::State &state) { run(state, Order::whole_records, "whole records"); }

// The instructions are counted first, so that the value rows can say what their floor's costs.
BENCHMARK(BM_zeb_instructions_per_call)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_zeb_value_by_value_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(45);
BENCHMARK(BM_zeb_day_by_day_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(45);
BENCHMARK(BM_zeb_whole_records_vs_raw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
