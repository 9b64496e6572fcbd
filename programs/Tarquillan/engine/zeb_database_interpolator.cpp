#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <span>
#include <typeinfo>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geodesy/great_circle.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "platform/os/large_block_memory.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace {

constexpr std::uint8_t quality_interpolated = 2;
constexpr std::uint8_t quality_missing = 130;
constexpr std::uint8_t first_not_valid_quality = 128;
constexpr double lapse_rate_per_meter = 0.0065;

std::string date_text(double date_time) {
  std::string text;
  ORVEX::Date_clad_32(static_cast<std::int32_t>(std::trunc(date_time))).append_to_string(text);
  return text;
}

std::string hexadecimal(std::uint32_t code) {
  char text[12];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
  return text;
}

// The lapse rate's change of an air temperature from the station's elevation to the target's.
float lapse_offset(const Geolocation &station, const Geolocation &target) {
  return static_cast<float>(lapse_rate_per_meter * (double(station.elevation) - double(target.elevation)));
}

std::int32_t year_of(double date_time) { return static_cast<std::int32_t>(std::trunc(date_time)) / 1000; }

// A field of the stations log in double quotes, a quote inside doubled, so
// that a tab-separated reader takes it back as it was.
std::string quoted_field(const std::string &text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

}  // namespace

bool is_air_temperature(std::uint32_t variable_code) {
  return variable_code == 0x02870001 || variable_code == 0x03870001 || variable_code == 0x01870001 ||
         variable_code == 0x00870001;
}

namespace {

constexpr std::size_t year_slots = 366;  // the days of a year, by day of the year less 1

// The days of a year as bits, 64 to a word: slot s is bit s % 64 of word s / 64.
using Day_words = std::array<std::uint64_t, (year_slots + 63) / 64>;

// Whether any of the slots first to first + count - 1 (within the year) is
// marked; marks them all.
bool mark_slots(Day_words &marks, std::size_t first, std::size_t count) {
  bool any = false;
  for (std::size_t slot = first, end = first + count; slot < end;) {
    const std::size_t word = slot / 64, from = slot % 64, to = std::min<std::size_t>(64, from + (end - slot));
    const std::uint64_t bits = (to - from == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1)) << from;
    any |= (marks[word] & bits) != 0;
    marks[word] |= bits;
    slot += to - from;
  }
  return any;
}

// The days of a year's bytes as bits, eight at a time from the slot on: a
// flag counts when it is 1 (flags are 0 or 1), a quality when its bit 0x80
// is clear (a valid quality is below 128).
void pack_days(const std::uint8_t *bytes, bool qualities, std::size_t slot, Day_words &words) {
  for (; slot < year_slots; slot += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + slot, std::min<std::size_t>(8, year_slots - slot));
    const std::uint64_t ones = qualities ? (~eight >> 7) & 0x0101010101010101u : eight & 0x0101010101010101u;
    // Byte j's low bit to bit j: the products of the eight bytes meet, without carries, in the top byte.
    std::uint64_t bits = (ones * 0x0102040810204080u) >> 56;
    if (slot + 8 > year_slots) bits &= (std::uint64_t{1} << (year_slots - slot)) - 1;
    words[slot / 64] |= bits << (slot % 64);
  }
}

Day_words packed_days(const std::uint8_t *bytes, bool qualities) {
  Day_words words{};
  std::size_t slot = 0;
#if defined(__SSE2__)
  // A quality's bit 0x80 is the top bit of its byte: sixteen days at once.
  if (qualities)
    for (; slot + 16 <= year_slots; slot += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + slot));
      const auto not_valid = static_cast<std::uint16_t>(_mm_movemask_epi8(sixteen));
      words[slot / 64] |= std::uint64_t(static_cast<std::uint16_t>(~not_valid)) << (slot % 64);
    }
#endif
  pack_days(bytes, qualities, slot, words);
  return words;
}

// The days whose flag (0 or 1) is 1.
Day_words day_words(const std::uint8_t *flags) { return packed_days(flags, false); }

// The days whose quality is valid.
Day_words valid_quality_days(const std::uint8_t *qualities) { return packed_days(qualities, true); }

bool has_day(const Day_words &words, std::size_t slot) { return (words[slot / 64] >> (slot % 64)) & 1u; }

// Marks the days whose quality is valid.
void mark_valid(std::uint8_t *__restrict valid, const std::uint8_t *__restrict qualities, std::size_t days) {
  for (std::size_t j = 0; j < days; ++j) valid[j] |= static_cast<std::uint8_t>(qualities[j] < first_not_valid_quality);
}

// The days' values and qualities into a year's block, each value 0 where
// its quality is not valid. The qualities may be the block's own.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void take_days(const float *__restrict from, const std::uint8_t *from_qualities, std::size_t days,
               float *__restrict values, std::uint8_t *qualities) {
  if (qualities != from_qualities) std::memcpy(qualities, from_qualities, days);
  for (std::size_t j = 0; j < days; ++j) {
    // All bits of the value, or none: one pass over the days, no branch.
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(qualities[j] < first_not_valid_quality);
    values[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(from[j]) & keep);
  }
}

// One year of a station's series: its records' values and qualities by day
// (missing where none holds the day).
struct Station_year {
  Station_year() { qualities.fill(quality_missing); }
  std::array<float, year_slots> values{};  // 0 where the quality is not valid
  std::array<std::uint8_t, year_slots> qualities;
};

// A station's daily series of one variable, in the 32-bit form of the
// record code: the units of its first record and whether its records are
// plain daily series in those units alone, taken as they are; by year its
// values and the days as bits, each kind in one block for all years.
// The years' blocks come from the memory of the sources' series.
struct Station_series {
  explicit Station_series(std::pmr::memory_resource *memory) : blocks(memory), part_days(memory), valid_days(memory) {}
  std::uint32_t first_units = 0;
  bool plain = true;
  std::vector<std::int32_t> years;  // in order
  std::pmr::vector<Station_year> blocks;
  std::pmr::vector<Day_words> part_days;   // where the quality is valid
  std::pmr::vector<Day_words> valid_days;  // where some record holds a valid value
  std::vector<std::uint8_t> overlapped;    // two records hold a day
};

}  // namespace

struct Station_database_point::Daily_series {
  explicit Daily_series(std::pmr::memory_resource &memory_) : memory(&memory_) {}
  std::pmr::memory_resource *memory;                                         // of the series' blocks
  std::map<std::pair<std::uint16_t, std::uint32_t>, Station_series> series;  // by 32-bit code and variable
  std::string progress;  // the lines that say its records as they are read
};

Station_database_point::Station_database_point(std::string key_, const std::string &file_name_,
                                               const ZEB::Database_headers &headers)
    : key(std::move(key_)), file_name(file_name_) {
  // A location record that holds only an identifier gives no place.
  if (headers.geolocation && (headers.geolocation->presence & Geolocation::geocoordinate_present)) {
    location = *headers.geolocation;
    geolocated = true;
  }
  earliest_date = headers.earliest_date_time;
  latest_date = headers.latest_date_time;
  earliest_year = year_of(earliest_date);
  latest_year = year_of(latest_date);
}

ZEB::Database_file_indexed &Station_database_point::database() {
  // Read whole once already: opened again as it was.
  if (!file) {
    file =
        std::make_unique<ZEB::Database_file_indexed>(file_name.c_str(), ZEB::Read_mode(ORVEX::binary_mode_read), false);
    file->initialize();
  }
  return *file;
}

Station_database_point::~Station_database_point() = default;

namespace {

// Whether a run takes the record: a daily record of a selected variable
// (the target is filled day by day).
bool takes_record(const ZEB::Binary_data_record_cowl &record, const std::vector<std::uint32_t> &codes) {
  return std::find(codes.begin(), codes.end(), record.get_variable_code()) != codes.end() &&
         record.get_time_step() == ZEB::UT_day;
}

// Whether the record holds a data set (a series), whatever its storage.
bool is_data_set(const ZEB::Binary_data_record_cowl &record) {
  return ZEB::is_data_set_kind(ZEB::value_kind_of(record.get_code()));
}

// The record's series: the 32-bit form of its code (a data set's) and its variable.
std::pair<std::uint16_t, std::uint32_t> series_of(const ZEB::Binary_data_record_cowl &record) {
  const std::uint16_t code = record.get_code();
  return {is_data_set(record) ? ZEB::with_kind(code, ZEB::kind_data_set) : code, record.get_variable_code()};
}

// The date and time of the record's first value (0 when it holds none).
double first_date_time(const ZEB::Binary_data_record_cowl &record) {
  return record.stored_values().empty() ? 0.0 : record.get_date_time_for_index(0);
}

// Whether the record's whole days, of a plain series in the series' units,
// are taken as they are; first is first_date_time of the record.
bool is_plain(const ZEB::Binary_data_record_cowl &record, std::uint32_t series_units, double first) {
  return is_data_set(record) && record.get_units_code() == series_units &&
         (record.stored_values().empty() || first == std::trunc(first));
}

// The quality of the record's index: its own, else the record's common one
// (missing past the qualities it has).
std::uint8_t quality_at(const ZEB::Binary_data_record_cowl &record, std::size_t i) {
  const std::span<const std::uint8_t> own = record.stored_qualities();
  return own.empty() ? record.attribute : i < own.size() ? own[i] : quality_missing;
}

// Where the year stands among items in order of year (year_of gives an
// item's): its index, and whether an item of it is there. Records mostly
// come in order of year, so the last item is tried first.
template <typename Items, typename Year_of>
std::pair<std::size_t, bool> place_of_year(const Items &items, std::int32_t year, Year_of year_of) {
  if (!items.empty() && year_of(items.back()) == year) return {items.size() - 1, true};
  const auto at = items.empty() || year_of(items.back()) < year
                      ? items.end()
                      : std::lower_bound(items.begin(), items.end(), year,
                                         [&](const auto &one, std::int32_t other) { return year_of(one) < other; });
  return {static_cast<std::size_t>(at - items.begin()), at != items.end() && year_of(*at) == year};
}

// Consecutive days of a record within one year: slot the day of the year
// less 1, from the record's index of the first.
struct Year_run {
  std::int32_t year;
  std::size_t slot, from, days;
};

// The runs of a record's days within the years, each record's in turn.
class Record_runs {
public:
  // first: first_date_time of the record.
  const std::vector<Year_run> &of(const ZEB::Binary_data_record_cowl &record, double first) {
    // Day by day from the first date (checked at the last), else by the date of each index.
    runs.clear();
    const auto count = static_cast<std::int32_t>(record.stored_values().size());
    if (count > 0) {
      std::int32_t date = static_cast<std::int32_t>(std::trunc(first));
      for (std::int32_t i = 0; i < count;) {
        const std::int32_t left = ZEB::days_in_year_of(double(date)) - date % 1000 + 1;
        const std::int32_t run = std::min(count - i, std::max(left, 1));
        runs.push_back({date, i, run});
        i += run;
        date = (date / 1000 + 1) * 1000 + 1;
      }
      const std::int32_t last = runs.back().first_date + runs.back().count - 1;
      if (double(last) != std::trunc(record.get_date_time_for_index(static_cast<std::uint16_t>(count - 1)))) {
        runs.clear();
        for (std::int32_t i = 0; i < count; ++i) {
          const auto date_of_index =
              static_cast<std::int32_t>(std::trunc(record.get_date_time_for_index(static_cast<std::uint16_t>(i))));
          if (!runs.empty() && date_of_index == runs.back().first_date + runs.back().count)
            ++runs.back().count;
          else
            runs.push_back({date_of_index, i, 1});
        }
      }
    }
    in_years.clear();
    for (const Run &each : runs) {
      const std::int32_t year = each.first_date / 1000;
      const std::int32_t day = each.first_date - year * 1000;
      const std::int32_t first_day = std::max(day, 1);
      const std::int32_t last_day = std::min(day + each.count - 1, std::int32_t{year_slots});
      if (first_day > last_day) continue;
      in_years.push_back({year, static_cast<std::size_t>(first_day - 1),
                          static_cast<std::size_t>(each.start + first_day - day),
                          static_cast<std::size_t>(last_day - first_day + 1)});
    }
    return in_years;
  }

private:
  // Consecutive days of a record from one index on.
  struct Run {
    std::int32_t first_date, start, count;
  };
  std::vector<Run> runs;
  std::vector<Year_run> in_years;
};

// The lines that say a station's records as they are read, each start date
// written as text once (its records start on a few dates, one a year).
class Progress_lines {
public:
  // The start date a record's line says.
  static std::int32_t start_of(const ZEB::Binary_data_record_cowl &record) {
    return static_cast<std::int32_t>(std::trunc(record.get_time_stamp()));
  }
  void add(std::string &progress, const std::string &key, const ZEB::Binary_data_record_cowl &record) {
    add(progress, key, start_of(record));
  }
  void add(std::string &progress, const std::string &key, std::int32_t start) {
    if (key != lines_key) {
      lines.clear();
      lines_key = key;
    }
    auto line = lines.find(start);
    if (line == lines.end()) {
      auto text = start_texts.find(start);
      if (text == start_texts.end()) text = start_texts.emplace(start, date_text(start)).first;
      line = lines.emplace(start, key + '\t' + text->second + '\r').first;
    }
    progress += line->second;
  }

private:
  std::map<std::int32_t, std::string> start_texts;  // of every key
  // The line of each start date, of the key they were made with.
  std::map<std::int32_t, std::string> lines;
  std::string lines_key;
};

// The days' values and qualities of a run into a year's arrays from the
// run's slot on, each value 0 where its quality is not valid.
void take_run(const ZEB::Binary_data_record_cowl &record, const Year_run &run, float *values, std::uint8_t *qualities) {
  const std::span<const float> stored = record.stored_values();
  const std::span<const std::uint8_t> own = record.stored_qualities();
  if (own.size() >= run.from + run.days) {
    take_days(stored.data() + run.from, own.data() + run.from, run.days, values + run.slot, qualities + run.slot);
  } else {
    for (std::size_t j = 0; j < run.days; ++j) qualities[run.slot + j] = quality_at(record, run.from + j);
    take_days(stored.data() + run.from, qualities + run.slot, run.days, values + run.slot, qualities + run.slot);
  }
}

// Takes a station's daily records of the variables, one at a time, into its
// series, by year whatever the period: a run takes the years of its own
// period. finish settles the days of each year once all are taken.
class Daily_series_reader {
public:
  Daily_series_reader(const Station_database_point &station_, const std::vector<std::uint32_t> &codes_,
                      Station_database_point::Daily_series &daily_)
      : station(station_), codes(codes_), daily(daily_) {}

  void take(const ZEB::Binary_data_record_cowl &record) {
    if (!takes_record(record, codes)) return;
    progress.add(daily.progress, station.get_key(), record);
    const std::pair<std::uint16_t, std::uint32_t> codes_of = series_of(record);
    const auto [place, first] = read.try_emplace(codes_of);
    Series_being_read &being_read = place->second;
    if (first) {
      being_read.series = &daily.series.try_emplace(codes_of, daily.memory).first->second;
      being_read.series->first_units = record.get_units_code();
      being_read.reserve(years_held);
    }
    Station_series &series = *being_read.series;
    const double first_date = first_date_time(record);
    if (!is_plain(record, series.first_units, first_date)) series.plain = false;
    for (const Year_run &each : runs.of(record, first_date)) {
      const std::size_t index = being_read.block_of(each.year);
      Station_year &block = series.blocks[index];
      // Two records holding a day: which one answers is the lookup's to say.
      if (mark_slots(being_read.held[index], each.slot, each.days) || series.overlapped[index]) {
        const auto [at, first_overlap] = being_read.overlapped_valid.try_emplace(each.year);
        std::array<std::uint8_t, year_slots> &valid = at->second;
        // What the records before held, each day by one of them.
        if (first_overlap)
          for (std::size_t j = 0; j < year_slots; ++j)
            valid[j] = static_cast<std::uint8_t>(block.qualities[j] < first_not_valid_quality);
        const std::span<const std::uint8_t> own = record.stored_qualities();
        if (own.size() >= each.from + each.days)
          mark_valid(valid.data() + each.slot, own.data() + each.from, each.days);
        else
          for (std::size_t j = 0; j < each.days; ++j)
            if (quality_at(record, each.from + j) < first_not_valid_quality) valid[each.slot + j] = 1;
        series.overlapped[index] = 1;
        continue;
      }
      take_run(record, each, block.values.data(), block.qualities.data());
    }
  }

  void finish() {
    // The days at which each year takes part, for weighing, and at which its records hold a valid value.
    for (auto &[key, being_read] : read) {
      Station_series &series = *being_read.series;
      series.part_days.reserve(series.blocks.size());
      series.valid_days.reserve(series.blocks.size());
      for (std::size_t index = 0; index < series.blocks.size(); ++index) {
        series.part_days.push_back(valid_quality_days(series.blocks[index].qualities.data()));
        const auto overlapped = being_read.overlapped_valid.find(series.years[index]);
        series.valid_days.push_back(overlapped == being_read.overlapped_valid.end()
                                        ? series.part_days.back()
                                        : day_words(overlapped->second.data()));
      }
    }
  }

private:
  // A series as it is read: by year what its records hold and, once two
  // records hold a day of the year, where they hold valid values (until
  // then, where the year's block holds a valid quality).
  struct Series_being_read {
    Station_series *series = nullptr;
    std::vector<Day_words> held;
    std::map<std::int32_t, std::array<std::uint8_t, year_slots>> overlapped_valid;
    void reserve(std::size_t years) {
      series->years.reserve(years);
      series->blocks.reserve(years);
      series->overlapped.reserve(years);
      held.reserve(years);
    }
    // The index of the year's block, made where missing (records mostly come in order).
    std::size_t block_of(std::int32_t year) {
      std::vector<std::int32_t> &years = series->years;
      const auto [index, found] = place_of_year(years, year, [](std::int32_t one) { return one; });
      if (found) return index;
      const auto place = [index](auto &items) { return items.begin() + std::ptrdiff_t(index); };
      years.insert(place(years), year);
      series->blocks.emplace(place(series->blocks));
      series->overlapped.insert(place(series->overlapped), 0);
      held.emplace(place(held));
      return index;
    }
  };
  const Station_database_point &station;
  const std::vector<std::uint32_t> &codes;
  Station_database_point::Daily_series &daily;
  std::map<std::pair<std::uint16_t, std::uint32_t>, Series_being_read> read;
  // The years of the station's period, room made for them once (a few, whatever the period).
  const std::size_t years_held = station.earliest_year > station.latest_year
                                     ? 0
                                     : static_cast<std::size_t>(std::min(std::int64_t{station.latest_year} -
                                                                             station.earliest_year + 1,
                                                                         std::int64_t{200}));
  Record_runs runs;
  Progress_lines progress;
};

// Reads the station's daily records of the variables from its database.
void read_daily_series(Station_database_point &station, const std::vector<std::uint32_t> &codes,
                       Station_database_point::Daily_series &daily) {
  Daily_series_reader reader(station, codes, daily);
  ZEB::Database_file_indexed &database = station.database();
  database.goto_BOF();
  while (const ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) reader.take(*record);
  reader.finish();
}

const Day_words no_days{};  // of a station that holds none

}  // namespace

std::unique_ptr<ZEB::Database_file_indexed> open_whole_for_check(const std::string &file_name) {
  // Read whole: no mapping to be made, faulted in and let go.
  auto file =
      std::make_unique<ZEB::Database_file_indexed>(file_name.c_str(), ZEB::Read_mode(ORVEX::binary_mode_read), false);
  if (ORVEX::Binary_file_fstream *binary = file->provide_binary_file()) binary->read_ahead_to_end();
  file->index_records_only();
  file->initialize();
  return file;
}

bool Station_database_point::open(std::string &fault,
                                  const std::function<void(const ZEB::Binary_data_record_cowl &)> &take) {
  if (!open_fault) {
    // The station is checked as opened, and its records taken as it is
    // checked, each record let go once taken.
    file = open_whole_for_check(file_name);
    open_fault = ZEB::opened_database_fault(
                     *file, take ? take : [](const ZEB::Binary_data_record_cowl &) {})
                     .value_or("");
    file.reset();
  }
  fault = *open_fault;
  return open_fault->empty();
}

Station_sources::Station_sources(std::vector<std::string> file_names,
                                 std::vector<std::uint32_t> selected_variable_codes)
    : names(std::move(file_names)),
      codes(std::move(selected_variable_codes)),
      memory(series_piece_size, &platform::os::large_block_memory()),
      sources(names.size()) {}

Station_sources::~Station_sources() = default;

Station_database_point *Station_sources::station(std::size_t i, std::string &fault) {
  Source &source = sources[i];
  if (!source.looked_at) {
    source.looked_at = true;
    if (const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(names[i], source.fault))
      source.station = std::make_unique<Station_database_point>(names[i], names[i], *headers);
  }
  fault = source.fault;
  return source.station.get();
}

// One variable, whatever the storage of its records: looked up and written
// by the 32-bit form of the record code, which also finds the 16-bit records.
// The units are those of the first record of the nearest station holding
// the variable. A station's records that are not plain daily series in the
// series' units alone (another units code, records that overlap in the
// period) are not read as they are: its values are looked up date by date.
struct ZEB_database_interpolator::Series {
  std::uint16_t record_code;
  std::uint32_t variable_code;
  std::uint32_t units;
  std::vector<const Station_series *> stations;  // by station; null where it holds none
  std::vector<bool> looked_up;                   // by station
  std::vector<std::int32_t> years;               // of the period that some station holds, in order
};

// The years of a series: by station then year (station k, year y at
// k * years + y), each station's values and qualities by day and the days
// at which it takes part (no values where it holds none); by year the days
// at which some station holds a valid value and at which some takes part.
struct ZEB_database_interpolator::Series_years {
  std::size_t years = 0;
  std::vector<const float *> values;
  std::vector<const std::uint8_t *> qualities;
  std::vector<const std::uint64_t *> parts;  // the part days' words
  std::vector<const Day_words *> part_days;
  std::vector<Day_words> valid, any_part;
  // The years of the stations looked up date by date.
  std::vector<Station_year> looked_up;
  std::vector<Day_words> looked_up_part_days;
};

// The values to store in one year by day, the days that take one, and (by
// the nearest station) the quality of the value offered.
struct ZEB_database_interpolator::Year_output {
  std::array<float, year_slots> values{};
  std::array<std::uint8_t, year_slots> pending{};
  std::array<std::uint8_t, year_slots> offered{};
};

// The target's values of every series folded station by station, nearest
// first, each station's series read into memory of its own, let go once
// folded. By series and year of the period: the days at which some station
// takes part (holds a valid value: a folded series is read as it is); by
// inverse distance the sums of the weighted values of the stations so far
// and the days at which each station takes part (the sums of the weights,
// results weighted / sums, are added once all are folded), by nearest
// station the value and quality of the nearest one taking part.
struct ZEB_database_interpolator::Folded {
  // The years of all series (about 4.5 KiB a year by inverse distance with
  // 32 stations) live as long as the run, in large pages: first touched,
  // they fault once per large page rather than once per small one. They
  // fill a first block of whole large pages from its start, so that only
  // the pages they reach are ever touched (a block the memory resource
  // takes itself keeps its own record at its end, touching its last page).
  static constexpr std::size_t years_memory_size = std::size_t{4} << 20;
  // At most station_room stations fold.
  Folded(bool nearest_, std::size_t station_room_)
      : nearest(nearest_),
        station_room(station_room_),
        first_block(platform::os::large_block_memory().allocate(years_memory_size, alignof(std::max_align_t))),
        years_memory(first_block.bytes, years_memory_size, &platform::os::large_block_memory()) {}
  ~Folded() { series.clear(); }
  Folded(const Folded &) = delete;
  Folded &operator=(const Folded &) = delete;
  struct Year {
    std::int32_t year;
    Day_words any_part{};
    // By inverse distance: the weighted values (year_slots of them) and the
    // days at which each station takes part (station_room of them).
    double *weighted = nullptr;
    Day_words *parts = nullptr;
    // By nearest station.
    std::array<float, year_slots> *values = nullptr;
    std::array<std::uint8_t, year_slots> *offered = nullptr;
  };
  struct Folded_series {
    Series series;
    std::pmr::vector<Year> years;  // in order
    Year &year(std::int32_t of, bool nearest, std::size_t station_room) {
      const auto [index, found] = place_of_year(years, of, [](const Year &one) { return one.year; });
      if (found) return years[index];
      const auto at =
          years.insert(years.begin() + std::ptrdiff_t(index), Year{of, {}, nullptr, nullptr, nullptr, nullptr});
      std::pmr::memory_resource &memory = *years.get_allocator().resource();
      if (nearest) {
        at->values = new (memory.allocate(sizeof *at->values, alignof(float))) std::array<float, year_slots>{};
        at->offered =
            new (memory.allocate(sizeof *at->offered, alignof(std::uint8_t))) std::array<std::uint8_t, year_slots>{};
      } else {
        at->weighted = static_cast<double *>(memory.allocate(year_slots * sizeof(double), alignof(double)));
        std::fill(at->weighted, at->weighted + year_slots, 0.0);
        at->parts = static_cast<Day_words *>(memory.allocate(station_room * sizeof(Day_words), alignof(Day_words)));
        std::uninitialized_fill_n(at->parts, station_room, Day_words{});
      }
      return *at;
    }
  };
  Folded_series &series_of(const std::pair<std::uint16_t, std::uint32_t> &codes, std::uint32_t units) {
    return series
        .try_emplace(
            codes, Folded_series{{codes.first, codes.second, units, {}, {}, {}}, std::pmr::vector<Year>(&years_memory)})
        .first->second;
  }
  bool nearest;
  std::size_t station_room;
  // Given back once the years' memory (which does not own it) is gone.
  struct First_block {
    void *bytes;
    ~First_block() {
      platform::os::large_block_memory().deallocate(bytes, years_memory_size, alignof(std::max_align_t));
    }
  } first_block;
  std::pmr::monotonic_buffer_resource years_memory;                         // of the series' years
  std::map<std::pair<std::uint16_t, std::uint32_t>, Folded_series> series;  // by 32-bit code and variable
  // The stations folded, each with the start dates of its records (as
  // their progress lines say them once the target is written).
  std::vector<std::pair<const Station_database_point *, std::vector<std::int32_t>>> progress;
  Progress_lines progress_lines;
};

// A chosen station's daily records folded into the target's values, one
// at a time, as they are read: while every record so far is a plain series
// in its series' units, no two holding a day of the period. By nearest
// station a day takes the value of the nearest station valid there, by
// inverse distance each station adds its weight and weighted value, each
// record's days as interpolate_blocks adds a station's year.
struct ZEB_database_interpolator::Folding {
  Folding(ZEB_database_interpolator &run_, std::size_t k_, const Station_database_point &station_)
      : run(run_), k(k_), station(station_), lapse(lapse_offset(*station_.geolocation(), *run_.target_geolocation)) {}

  void take(const ZEB::Binary_data_record_cowl &record) {
    if (!folds || !takes_record(record, run.selected_codes)) return;
    starts.push_back(Progress_lines::start_of(record));
    Folded &folded = *run.folded;
    const std::pair<std::uint16_t, std::uint32_t> codes = series_of(record);
    // A series' records mostly come one after the other.
    bool first = false;
    if (!last || last->first != codes) {
      const auto [place, made] = own.try_emplace(codes);
      last = &*place;
      first = made;
    }
    Own_series &series = last->second;
    if (first) {
      series.units = record.get_units_code();
      // The series keeps the units of its nearest station.
      const auto known = folded.series.find(codes);
      if (known != folded.series.end() && known->second.series.units != series.units) {
        folds = false;
        return;
      }
      series.into = &folded.series_of(codes, series.units);
      // Room for the years of the station's period within the run's once (a few, whatever the period).
      if (series.into->years.empty() && station.earliest_year <= station.latest_year) {
        const std::int64_t first_year = std::max(station.earliest_year, std::int32_t{run.response.begin_year});
        const std::int64_t last_year = std::min(station.latest_year, std::int32_t{run.response.end_year});
        if (first_year <= last_year)
          series.into->years.reserve(std::size_t(std::min<std::int64_t>(last_year - first_year + 1, 200)));
      }
      series.adjust = run.response.estimate_environmental_lapse_rate_adjustment && is_air_temperature(codes.second);
    }
    const double first_date = first_date_time(record);
    if (!is_plain(record, series.units, first_date)) {
      folds = false;
      return;
    }
    for (const Year_run &each : runs.of(record, first_date)) {
      if (each.year < run.response.begin_year || each.year > run.response.end_year) continue;
      // Two records holding a day: which one answers is the lookup's to say.
      if (mark_slots(series.held_in(each.year), each.slot, each.days)) {
        folds = false;
        return;
      }
      // The run's days from the record's own values and qualities where it
      // holds a quality a day, else as a lookup gives them.
      const float *run_values = nullptr;
      const std::uint8_t *run_qualities = nullptr;
      const std::span<const std::uint8_t> own_qualities = record.stored_qualities();
      if (own_qualities.size() >= each.from + each.days) {
        run_values = record.stored_values().data() + each.from;
        run_qualities = own_qualities.data() + each.from;
        std::memcpy(qualities.data() + each.slot, run_qualities, each.days);
      } else {
        take_run(record, each, values.data(), qualities.data());
        run_values = values.data() + each.slot;
        run_qualities = qualities.data() + each.slot;
      }
      // Missing outside the run: its days alone.
      const Day_words part = valid_quality_days(qualities.data());
      Folded::Year &year = series.into->year(each.year, folded.nearest, folded.station_room);
      for (std::size_t word = 0; word < part.size(); ++word) {
        if (folded.nearest)
          for (std::uint64_t taken = part[word] & ~year.any_part[word]; taken != 0; taken &= taken - 1) {
            const std::size_t slot = word * 64 + std::size_t(std::countr_zero(taken));
            (*year.values)[slot] = run_values[slot - each.slot];
            (*year.offered)[slot] = run_qualities[slot - each.slot];
          }
        year.any_part[word] |= part[word];
      }
      // A day it does not take part in adds nothing: the run's days alone;
      // its weight is added at its part days once all stations are folded.
      if (!folded.nearest) {
        for (std::size_t word = 0; word < part.size(); ++word) year.parts[k][word] |= part[word];
        run.weights->add_valid_days(k, each.days, run_values, run_qualities, series.adjust ? &lapse : nullptr,
                                    year.weighted + each.slot);
      }
      std::fill_n(qualities.data() + each.slot, each.days, quality_missing);
      any_folded = true;
    }
  }

  ZEB_database_interpolator &run;
  std::size_t k;
  const Station_database_point &station;
  float lapse;
  bool folds = true;                 // every record taken so far folds
  bool any_folded = false;           // some day was folded
  std::vector<std::int32_t> starts;  // of its records, for their progress lines

private:
  struct Own_series {
    std::uint32_t units = 0;
    Folded::Folded_series *into = nullptr;
    bool adjust = false;
    std::vector<std::pair<std::int32_t, Day_words>> held;  // by year of the period, in order
    // The days of the year its records held so far (records mostly come in order).
    Day_words &held_in(std::int32_t year) {
      const auto [index, found] = place_of_year(held, year, [](const auto &one) { return one.first; });
      if (found) return held[index].second;
      return held.insert(held.begin() + std::ptrdiff_t(index), {year, Day_words{}})->second;
    }
  };
  std::map<std::pair<std::uint16_t, std::uint32_t>, Own_series> own;
  std::pair<const std::pair<std::uint16_t, std::uint32_t>, Own_series> *last = nullptr;  // of the record before
  Record_runs runs;
  // A run's days by slot (qualities missing elsewhere).
  std::array<float, year_slots> values{};
  std::array<std::uint8_t, year_slots> qualities = [] {
    std::array<std::uint8_t, year_slots> missing;
    missing.fill(quality_missing);
    return missing;
  }();
};

bool ZEB_database_interpolator::open_folding(std::size_t k, Station_database_point &station, std::string &fault) {
  Folding folding(*this, k, station);
  const bool opened =
      station.open(fault, [&folding](const ZEB::Binary_data_record_cowl &record) { folding.take(record); });
  if (opened && folding.folds) {
    folded->progress.emplace_back(&station, std::move(folding.starts));
    return true;
  }
  // What it folded goes with the folding; read again, the stations' series
  // are taken as the other runs take them.
  if (!opened && !folding.any_folded) return false;
  folded.reset();
  return opened;
}

void ZEB_database_interpolator::read_every_series() {
  for (Station_database_point *station : stations)
    if (!station->daily) {
      station->daily = std::make_unique<Station_database_point::Daily_series>(sources.series_memory());
      read_daily_series(*station, selected_codes, *station->daily);
      station->close();
    }
}

std::size_t ZEB_database_interpolator::write_folded(ZEB::Database_file_indexed &target) {
  std::string lines;  // of one station at a time
  for (const auto &[station, starts] : folded->progress) {
    lines.clear();
    for (const std::int32_t start : starts) folded->progress_lines.add(lines, station->get_key(), start);
    out << std::endl << lines;
  }
  std::size_t written = 0;
  Year_output output;
  std::array<double, year_slots> sums;
  for (auto &[codes, one] : folded->series) {
    out << "variable code:" << hexadecimal(one.series.variable_code) << std::endl;
    for (Folded::Year &year : one.years) {
      const Day_words &pending = year.any_part;
      if (folded->nearest) {
        output.values = *year.values;
        output.offered = *year.offered;
      } else {
        // The stations' weights in the order they were folded.
        sums.fill(0.0);
        for (std::size_t k = 0; k < stations.size(); ++k)
          weights->add_weights(k, year_slots, year.parts[k].data(), sums.data());
        for (std::size_t slot = 0; slot < year_slots; ++slot)
          output.values[slot] = static_cast<float>(sums[slot] > 0 ? year.weighted[slot] / sums[slot] : 0.0);
      }
      for (std::size_t slot = 0; slot < year_slots; ++slot) output.pending[slot] = has_day(pending, slot);
      written += write_year(target, one.series, year.year, output);
    }
  }
  return written;
}

void ZEB_database_interpolator::log_line(const std::string &text) { log << text << '\n'; }

bool ZEB_database_interpolator::outputs_can_be_written() {
  if (!target_can_be_written(false)) return false;
  // An update's target is there (checked above); a point's new database
  // is locked through the lock file beside its place.
  std::string cause;
  // A new point's database is the response's place; an update's target is
  // written at its own station.
  const ZEB::Station_written written = response.target_mode == 1
                                           ? ZEB::Station_written::known(response_point(), ZEB::Identity::point)
                                           : ZEB::Station_written::of_database(target_name);
  // The sources are read: none is replaced (a response file named as the
  // target is refused as no database). The target itself, found among the
  // sources of its folder, is no source: its own place is no neighbour.
  std::vector<std::string> read;
  for (const std::string &source : sources.file_names())
    if (!platform::os::same_file(source, target_name)) read.push_back(source);
  const platform::os::Run_inputs inputs(std::move(read));
  update = ZEB::Database_update::begin(target_name, written, inputs, cause, {.waiting = &errors});
  if (!update) {
    errors << "Cannot write the target database " << target_name << ": " << cause << std::endl;
    return false;
  }
  made_for_lock = !update->existed();
  // What another run put in place while this one waited is what this one reads.
  if (target_can_be_written(true)) return true;
  release_target();
  return false;
}

void ZEB_database_interpolator::release_target() {
  // A new database's lock leaves nothing at its place: nothing to remove.
  made_for_lock = false;
  update.reset();
}

bool ZEB_database_interpolator::target_can_be_written(bool locked) {
  // A target that is a symbolic link is read and written through it: it
  // stays a link (a weather link of a generated folder), and the database it
  // names is updated.
  target_file = target_name;
  // One look at the place (a new target's folder is read once for it).
  const int type = platform::os::own_entry_type(target_name);
  if (type == 10) {
    const std::optional<std::string> named = platform::os::real_path(target_name);
    // A link in a loop is named by the update's lock, as for every writer.
    if (!named && !locked && platform::os::last_failure().code == ELOOP) return true;
    if (!named) {
      errors << "Cannot write the target database " << target_name << ": it is a symbolic link to nothing" << std::endl;
      return false;
    }
    target_file = *named;
  }
  target_existed = !made_for_lock && (type == 10 ? platform::os::exists(target_file) : type != 0);
  if (target_existed && !platform::os::is_regular_file(target_file)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    return false;
  }
  // A database that is there is read under the lock: until then another
  // run may be replacing it. An update's missing target is refused now.
  if (target_existed ? locked : response.target_mode != 1) {
    if (const std::optional<std::string> fault = ZEB::database_fault(target_file)) {
      errors << (response.target_mode == 1 ? "Cannot write the target database " : "Cannot read the target database ")
             << target_name << ": " << *fault << std::endl;
      return false;
    }
  }
  // The log replaces a file, or a link to a file or to nothing, never anything else.
  if (platform::os::exists(log_name) && !platform::os::is_regular_file(log_name)) {
    errors << "Cannot write the log " << log_name << ": " << platform::os::last_failure().text << std::endl;
    return false;
  }
  return true;
}

bool ZEB_database_interpolator::write_working_log() {
  // A side file of the target's update: made under its lock under the
  // door's fixed working name (the one a killed run left is removed by the
  // next run, by its name), put in place with the target.
  std::string cause;
  const std::optional<std::string> working = update ? update->make_side_file(log_name, cause) : std::nullopt;
  if (working && platform::os::write_file(*working, log.str())) return true;
  errors << "Cannot write the log " << log_name << ": " << (working ? platform::os::last_failure().text : cause)
         << std::endl;
  return false;
}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     const std::vector<std::uint32_t> &selected_variable_codes,
                                                     const std::vector<std::string> &source_file_names,
                                                     std::vector<std::string> &omitted, std::ostream &out_,
                                                     std::ostream &errors_)
    : ZEB_database_interpolator(response_,
                                std::make_unique<Station_sources>(source_file_names, selected_variable_codes), nullptr,
                                omitted, out_, errors_) {}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     Station_sources &sources_, std::vector<std::string> &omitted,
                                                     std::ostream &out_, std::ostream &errors_)
    : ZEB_database_interpolator(response_, nullptr, &sources_, omitted, out_, errors_) {}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     std::unique_ptr<Station_sources> own, Station_sources *shared,
                                                     std::vector<std::string> &omitted, std::ostream &out_,
                                                     std::ostream &errors_)
    : response(response_),
      own_sources(std::move(own)),
      sources(shared ? *shared : *own_sources),
      selected_codes(sources.selected_codes()),
      out(out_),
      errors(errors_),
      target_name(response_.target_ZEB_filename),
      log_name(target_name + ".stations_log") {
  select_stations(omitted);
}

Geolocation ZEB_database_interpolator::response_point() const {
  Geolocation point = response.geolocation;
  point.presence |= Geolocation::geocoordinate_present;
  if (!point.station_name.empty()) point.presence |= Geolocation::station_name_present;
  if (!point.station_ID.empty()) point.presence |= Geolocation::station_ID_present;
  // Its LOC_ID is its number: a point of another number is another station.
  if (point.station_number != 0) point.presence |= Geolocation::station_number_present;
  return point;
}

void ZEB_database_interpolator::select_stations(std::vector<std::string> &omitted) {
  if (!outputs_can_be_written()) return;
  if (response.target_mode == 1) {
    // The point of the response file: its position, name and identifier
    // are stored with the new database.
    target_geolocation = response_point();
  } else {
    ZEB::Database_file_indexed target(target_file.c_str(), ORVEX::binary_mode_read, false);
    target.initialize();
    // A location record that holds only an identifier gives no place.
    if (const ZEB::Geolocation_record *record = target.get_geolocation_record())
      if (record->get_geolocation().presence & Geolocation::geocoordinate_present)
        target_geolocation = record->get_geolocation();
  }
  if (!target_geolocation) {
    const char *text =
        "Aborting interpolation: Target ZEB file is not geolocated.\n (Use a ZEB database editor to add geolocation "
        "parameters)";
    errors << text << " " << target_name << std::endl;
    log_line(text);
    std::string cause;
    if (write_working_log() && !update->put_side_files_in_place(cause))
      errors << "Cannot write the log " << log_name << ": " << cause << std::endl;
    return;
  }
  log_line(target_name);
  log_line(target_geolocation->station_name);
  log_line("source ZEB files and distance (km):");

  // Every source in range with data in the period is looked at by its
  // record headers; of these, nearest first (equal distances in the order
  // found), the 32 nearest that read whole are opened.
  struct Ranked {
    Station_database_point *station;
    float distance;
  };
  std::vector<Ranked> candidates;
  std::vector<std::string> omit_texts;
  const std::vector<std::string> &source_file_names = sources.file_names();
  for (std::size_t i = 0; i < source_file_names.size(); ++i) {
    const std::string &name = source_file_names[i];
    std::string fault;
    Station_database_point *station = sources.station(i, fault);
    if (!station) {
      errors << "Skipping " << name << ": " << fault << std::endl;
      continue;
    }
    const Geolocation *location = station->geolocation();
    if (!location) {
      out << "not geolocated:" << name << std::endl;
      continue;
    }
    const double distance = geodesy::haversine_distance_km(*target_geolocation, *location);
    const bool in_range = double(response.within_radius) > distance && !(std::fabs(distance) < 0.0001);
    if (!in_range) {
      out << "out of range:" << name << std::endl;
      continue;
    }
    // Any overlap of the station's data with the period passes.
    if (station->earliest_year > response.end_year || station->latest_year < response.begin_year) {
      omitted.push_back(name);
      std::string text = "omit:" + name + " (period=";
      if (station->earliest_date > station->latest_date)
        text += "no data";
      else
        text += date_text(station->earliest_date) + "-" + date_text(station->latest_date);
      text += ") ";
      out << text << '\r';
      omit_texts.push_back(std::move(text));
      continue;
    }
    candidates.push_back({station, static_cast<float>(distance)});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Ranked &one, const Ranked &other) { return one.distance < other.distance; });
  std::vector<Ranked> ranked;
  weights = std::make_unique<Station_weights>(std::vector<Geolocation>{}, *target_geolocation);
  const auto mode = response.interpolation_mode.get();
  if (own_sources &&
      (mode == Interpolation_mode_labeled::nearest || mode == Interpolation_mode_labeled::inverse_distance))
    folded = std::make_unique<Folded>(mode == Interpolation_mode_labeled::nearest,
                                      std::min<std::size_t>(candidates.size(), max_stations));
  for (const Ranked &candidate : candidates) {
    if (ranked.size() == max_stations) {
      out << "not among the " << max_stations << " nearest:" << candidate.station->get_key() << std::endl;
      continue;
    }
    std::string fault;
    Station_database_point &station = *candidate.station;
    // Its weight is known before its records are folded as they are read.
    weights->add(*station.geolocation());
    if (folded && weights->any_at_target()) folded.reset();
    // Its records are read as it is opened, and let go one by one: folded
    // into the target's values (read again should a later station not
    // fold), or else taken into its daily series.
    bool opened = false;
    if (station.checked()) {
      opened = station.open(fault, {});
    } else if (folded) {
      opened = open_folding(ranked.size(), station, fault);
    } else {
      station.daily = std::make_unique<Station_database_point::Daily_series>(sources.series_memory());
      Daily_series_reader reader(station, selected_codes, *station.daily);
      opened = station.open(fault, [&reader](const ZEB::Binary_data_record_cowl &record) { reader.take(record); });
      if (opened)
        reader.finish();
      else
        station.daily.reset();
    }
    if (!opened) {
      weights->drop_last();
      errors << "Skipping " << station.get_key() << ": " << fault << std::endl;
      continue;
    }
    ranked.push_back(candidate);
  }
  for (const Ranked &each : ranked) {
    const Station_database_point &station = *each.station;
    out << "add :" << station.get_key() << "     " << std::endl;
    log << quoted_field(station.get_key()) << '\t' << quoted_field(station.geolocation()->station_name) << '\t'
        << each.distance << '\n';
    stations.push_back(each.station);
  }
  if (!omit_texts.empty()) {
    log_line("Omitted stations:");
    for (const std::string &text : omit_texts) log_line(text);
  }
  if (stations.empty()) out << "No stations in range with requested weather elements." << std::endl;
}

ZEB_database_interpolator::~ZEB_database_interpolator() { release_target(); }

std::vector<ZEB_database_interpolator::Series> ZEB_database_interpolator::collect_series() {
  std::map<std::pair<std::uint16_t, std::uint32_t>, Series> found;  // by 32-bit code and variable
  const std::size_t station_count = stations.size();
  for (std::size_t k = 0; k < station_count; ++k) {
    Station_database_point &station = *stations[k];
    out << std::endl << station.daily->progress;
    for (const auto &[codes, own] : station.daily->series) {
      Series &series = found
                           .try_emplace(codes, Series{codes.first,
                                                      codes.second,
                                                      own.first_units,
                                                      std::vector<const Station_series *>(station_count, nullptr),
                                                      std::vector<bool>(station_count, false),
                                                      {}})
                           .first->second;
      const auto first = std::lower_bound(own.years.begin(), own.years.end(), response.begin_year);
      const auto end = std::upper_bound(first, own.years.end(), response.end_year);
      bool looked_up = !own.plain || own.first_units != series.units;
      for (auto year = first; year != end && !looked_up; ++year)
        looked_up = own.overlapped[std::size_t(year - own.years.begin())] != 0;
      series.stations[k] = &own;
      series.looked_up[k] = looked_up;
      // Both in order: most stations hold the same years.
      if (!std::equal(series.years.begin(), series.years.end(), first, end)) {
        std::vector<std::int32_t> either;
        std::set_union(series.years.begin(), series.years.end(), first, end, std::back_inserter(either));
        series.years = std::move(either);
      }
    }
  }
  std::vector<Series> all;
  all.reserve(found.size());
  for (auto &[codes, series] : found) all.push_back(std::move(series));
  return all;
}

void ZEB_database_interpolator::take_series(const Series &series, Series_years &block) {
  const std::size_t station_count = stations.size();
  const std::size_t years = series.years.size();
  block.years = years;
  block.values.assign(station_count * years, nullptr);
  block.qualities.assign(station_count * years, nullptr);
  block.parts.assign(station_count * years, nullptr);
  block.part_days.assign(station_count * years, &no_days);
  block.valid.assign(years, Day_words{});
  block.any_part.assign(years, Day_words{});
  for (std::size_t k = 0; k < station_count; ++k) {
    const Station_series *own = series.stations[k];
    if (!own) continue;
    // The station's years among the series' years, both in order.
    auto at = std::lower_bound(own->years.begin(), own->years.end(), series.years.front());
    for (std::size_t y = 0; y < years && at != own->years.end(); ++y) {
      if (*at != series.years[y]) continue;
      const std::size_t index = std::size_t(at - own->years.begin());
      ++at;
      // Held by one record each, a plain year's valid days are those it takes part in.
      const Day_words &marks = series.looked_up[k] ? own->valid_days[index] : own->part_days[index];
      for (std::size_t word = 0; word < marks.size(); ++word) block.valid[y][word] |= marks[word];
      if (series.looked_up[k]) continue;
      const std::size_t i = k * years + y;
      block.values[i] = own->blocks[index].values.data();
      block.qualities[i] = own->blocks[index].qualities.data();
      block.parts[i] = own->part_days[index].data();
      block.part_days[i] = &own->part_days[index];
    }
  }
  // The stations whose records are not read as they are: looked up at the
  // days at which some station holds a valid value.
  const auto looked_up_count =
      static_cast<std::size_t>(std::count(series.looked_up.begin(), series.looked_up.end(), true));
  // Sized before any is pointed to.
  block.looked_up.resize(looked_up_count * years);
  block.looked_up_part_days.resize(looked_up_count * years);
  std::size_t looked_up = 0;
  for (std::size_t k = 0; k < station_count; ++k) {
    if (!series.looked_up[k]) continue;
    for (std::size_t y = 0; y < years; ++y) {
      Station_year &station_year = block.looked_up[looked_up * years + y];
      station_year.values.fill(0.0f);
      station_year.qualities.fill(quality_missing);
      for (std::size_t slot = 0; slot < year_slots; ++slot) {
        if (!has_day(block.valid[y], slot)) continue;
        const double date = double(series.years[y] * 1000 + static_cast<std::int32_t>(slot) + 1);
        const ZEB::Time_query_single_date query(date, ZEB::UT_day, ZEB::Time_query::at);
        std::uint32_t units = series.units;
        ORVEX::Quality_clad quality(quality_missing);
        station_year.values[slot] =
            stations[k]->database().get_value(series.record_code, series.variable_code, query, units, quality);
        station_year.qualities[slot] = static_cast<std::uint8_t>(quality.get_code());
      }
      for (std::size_t slot = 0; slot < year_slots; ++slot)
        if (station_year.qualities[slot] >= first_not_valid_quality) station_year.values[slot] = 0.0f;
      Day_words &part_days = block.looked_up_part_days[looked_up * years + y];
      part_days = valid_quality_days(station_year.qualities.data());
      const std::size_t i = k * years + y;
      block.values[i] = station_year.values.data();
      block.qualities[i] = station_year.qualities.data();
      block.parts[i] = part_days.data();
      block.part_days[i] = &part_days;
    }
    ++looked_up;
  }
  for (std::size_t k = 0; k < station_count && k < max_stations; ++k)
    for (std::size_t y = 0; y < years; ++y)
      for (std::size_t word = 0; word < block.any_part[y].size(); ++word)
        block.any_part[y][word] |= (*block.part_days[k * years + y])[word];
}

std::size_t ZEB_database_interpolator::write_year(ZEB::Database_file_indexed &target, const Series &series,
                                                  std::int32_t year, Year_output &output) {
  const bool nearest = response.interpolation_mode.get() == Interpolation_mode_labeled::nearest;
  const auto first_pending = std::find(output.pending.begin(), output.pending.end(), std::uint8_t{1});
  if (first_pending == output.pending.end()) return 0;
  const auto date_of = [year](std::size_t slot) { return double(year * 1000 + static_cast<std::int32_t>(slot) + 1); };
  const ZEB::Data_record_creation_layout layout(series.record_code, series.variable_code, series.units, ZEB::UT_day,
                                                ZEB::UT_year, 0);
  // The target's record of the year: taken whole when it is a plain daily
  // series of the whole year in the series' units; a new target makes it.
  const auto whole_year = [&](const ZEB::Binary_data_record_cowl *record) {
    return record && typeid(*record) == typeid(ZEB::Binary_data_record_clad) &&
           ZEB::is_data_set_kind(ZEB::value_kind_of(record->get_code())) && record->get_time_step() == ZEB::UT_day &&
           record->get_time_stamp() == date_of(0) && record->get_units_code() == series.units &&
           record->stored_values().size() == ZEB::days_in_year_of(date_of(0));
  };
  ZEB::Binary_data_record_cowl *record =
      target.locate_data_record(series.record_code, series.variable_code,
                                ZEB::Time_query_single_date(date_of(0), ZEB::UT_day, ZEB::Time_query::at));
  if (!whole_year(record)) record = nullptr;
  // A record made here holds no value yet: every day is missing.
  bool made = false;
  if (!record && !target_existed) {
    bool created = false;
    const std::size_t slot = static_cast<std::size_t>(first_pending - output.pending.begin());
    record = target.locate_or_create_data_record(
        ZEB::Time_query_single_date(date_of(slot), ZEB::UT_day, ZEB::Time_query::at), layout, created);
    if (!whole_year(record)) record = nullptr;
    made = created;
  }
  std::size_t written = 0;
  if (!record) {
    // Day by day, as any record takes them.
    for (std::size_t slot = 0; slot < year_slots; ++slot) {
      if (!output.pending[slot]) continue;
      const ZEB::Time_query_single_date query(date_of(slot), ZEB::UT_day, ZEB::Time_query::at);
      if (nearest) {
        std::uint32_t target_units = series.units;
        ORVEX::Quality_clad target_quality(quality_missing);
        target.get_value(series.record_code, series.variable_code, query, target_units, target_quality);
        if (output.offered[slot] >= target_quality.get_code()) continue;
      }
      ORVEX::Quality_clad interpolated(quality_interpolated);
      bool created = false;
      target.set_value(output.values[slot], query, series.units, interpolated, layout, created, false);
      ++written;
    }
    return written;
  }
  static const std::array<std::uint8_t, year_slots> interpolated_qualities = [] {
    std::array<std::uint8_t, year_slots> qualities;
    qualities.fill(quality_interpolated);
    return qualities;
  }();
  const std::size_t days = record->stored_values().size();
  if (nearest && !made)
    for (std::size_t slot = 0; slot < days; ++slot)
      if (output.pending[slot] && output.offered[slot] >= record->quality_at(static_cast<std::int32_t>(slot)))
        output.pending[slot] = 0;
  for (std::size_t slot = 0; slot < days;) {
    if (!output.pending[slot]) {
      ++slot;
      continue;
    }
    std::size_t end = slot + 1;
    while (end < days && output.pending[end]) ++end;
    record->store_values(static_cast<std::int32_t>(slot),
                         std::span<const float>(output.values.data() + slot, end - slot),
                         std::span<const std::uint8_t>(interpolated_qualities.data(), end - slot), false);
    written += end - slot;
    slot = end;
  }
  return written;
}

std::size_t ZEB_database_interpolator::interpolate_nearest(ZEB::Database_file_indexed &target) {
  std::size_t written = 0;
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  if (folded && folded->nearest) return write_folded(target);
  folded.reset();
  read_every_series();
  Year_output output;
  Series_years block;
  for (const Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    if (series.years.empty()) continue;
    take_series(series, block);
    for (std::size_t y = 0; y < block.years; ++y) {
      output.pending.fill(0);
      // The nearest station with a valid value at the date gives it (unless
      // the target holds one as good, write_year decides): station by
      // station, the days still open at which it has one.
      Day_words open = block.valid[y];
      for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::size_t i = k * block.years + y;
        bool any_open = false;
        for (std::size_t word = 0; word < open.size(); ++word) {
          std::uint64_t taken = open[word] & (*block.part_days[i])[word];
          open[word] &= ~taken;
          any_open |= open[word] != 0;
          for (; taken != 0; taken &= taken - 1) {
            const std::size_t slot = word * 64 + std::size_t(std::countr_zero(taken));
            output.values[slot] = block.values[i][slot];
            output.offered[slot] = block.qualities[i][slot];
            output.pending[slot] = 1;
          }
        }
        if (!any_open) break;
      }
      written += write_year(target, series, series.years[y], output);
    }
  }
  return written;
}

std::size_t ZEB_database_interpolator::interpolate_inverse_distance(ZEB::Database_file_indexed &target) {
  std::size_t written = 0;
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  if (folded && !folded->nearest) return write_folded(target);
  folded.reset();
  read_every_series();
  const std::size_t station_count = stations.size();
  std::vector<float> lapse(station_count, 0.0f);
  if (response.estimate_environmental_lapse_rate_adjustment)
    for (std::size_t k = 0; k < station_count; ++k)
      lapse[k] = lapse_offset(*stations[k]->geolocation(), *target_geolocation);
  Year_output output;
  Series_years block;
  std::vector<double> results;
  for (const Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    if (series.years.empty()) continue;
    const bool adjust =
        response.estimate_environmental_lapse_rate_adjustment && is_air_temperature(series.variable_code);
    take_series(series, block);
    results.resize(block.years * year_slots);
    weights->interpolate_blocks(block.years, year_slots, block.values.data(), block.parts.data(),
                                adjust ? lapse.data() : nullptr, results.data());
    for (std::size_t y = 0; y < block.years; ++y) {
      for (std::size_t slot = 0; slot < year_slots; ++slot) {
        output.pending[slot] = has_day(block.valid[y], slot) && has_day(block.any_part[y], slot);
        output.values[slot] = static_cast<float>(results[y * year_slots + slot]);
      }
      written += write_year(target, series, series.years[y], output);
    }
  }
  return written;
}

bool ZEB_database_interpolator::fill() {
  const bool filled = fill_locked();
  release_target();
  return filled;
}

bool ZEB_database_interpolator::fill_locked() {
  if (!target_geolocation) return false;
  if (stations.empty()) {
    errors << "Nothing is written to " << target_name << ": no station in range with requested weather elements"
           << std::endl;
    return false;
  }
  bool written = false;
  std::size_t value_count = 0;
  {
    ZEB::Database_file_indexed target(update->access(), false);
    target.initialize();
    if (response.target_mode == 1) {
      // A point's database that holds another place is left as it was.
      if (const std::optional<std::string> other = update->admit_station(target, *target_geolocation)) {
        errors << "Cannot write the target database " << target_name << ": " << *other << "; it is left as it was"
               << std::endl;
        return false;
      }
      target.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*target_geolocation));
    }
    if (response.interpolation_mode.get() == Interpolation_mode_labeled::nearest)
      value_count = interpolate_nearest(target);
    else if (response.interpolation_mode.get() == Interpolation_mode_labeled::inverse_distance)
      value_count = interpolate_inverse_distance(target);
    // A new database is made only to hold values; an existing one may
    // already hold better ones.
    written = (value_count > 0 || target_existed) && target.finish();
  }
  if (value_count == 0 && !target_existed) {
    errors << "Nothing is written to " << target_name << ": the stations in range hold no daily value of the "
           << "selected weather elements in the years " << response.begin_year << "-" << response.end_year << std::endl;
    return false;
  }
  if (!written) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    return false;
  }
  // The log is made before the target is replaced, and put in place with
  // it under its lock, so that both or neither are.
  if (!write_working_log()) return false;
  std::string cause;
  if (!update->put_in_place(cause)) {
    errors << "Cannot write the target database " << target_name << ": " << cause << std::endl;
    return false;
  }
  made_for_lock = false;  // the filled database took the file's place
  return true;
}
