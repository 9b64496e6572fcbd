#pragma once
// What the parts of the interpolator share: the days of a year as bits
// (zeb_database_interpolator_days.cpp), a station's database and the
// reading and folding of its series (zeb_database_interpolator_stations.cpp),
// the target's lock, log and output (zeb_database_interpolator_target.cpp),
// the choice of the stations (zeb_database_interpolator_choice.cpp), and the
// series and the interpolation (zeb_database_interpolator.cpp). Included by
// those files only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/large_block_memory.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"
#include "zeb/library/zeb_date_time.h"

namespace tarquillan_interpolator_parts {

constexpr std::uint8_t quality_missing = 130;
constexpr std::uint8_t first_not_valid_quality = 128;

// ---- The days of a year as bits (zeb_database_interpolator_days.cpp) ----

constexpr std::size_t year_slots = 366;  // the days of a year, by day of the year less 1

// The days of a year as bits, 64 to a word: slot s is bit s % 64 of word s / 64.
using Day_words = std::array<std::uint64_t, (year_slots + 63) / 64>;

// Whether any of the slots first to first + count - 1 (within the year) is
// marked; marks them all.
bool mark_slots(Day_words &marks, std::size_t first, std::size_t count);

// The days whose flag (0 or 1) is 1.
Day_words day_words(const std::uint8_t *flags);

// The days whose quality is valid.
Day_words valid_quality_days(const std::uint8_t *qualities);

inline bool has_day(const Day_words &words, std::size_t slot) { return (words[slot / 64] >> (slot % 64)) & 1u; }

// Marks the days whose quality is valid.
void mark_valid(std::uint8_t *__restrict valid, const std::uint8_t *__restrict qualities, std::size_t days);

// The days' values and qualities into a year's block, each value 0 where
// its quality is not valid. The qualities may be the block's own.
void take_days(const float *__restrict from, const std::uint8_t *from_qualities, std::size_t days,
               float *__restrict values, std::uint8_t *qualities);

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

// ---- A date as text (zeb_database_interpolator_stations.cpp) and the lapse
// rate (zeb_database_interpolator.cpp) ----

// The date of a date and time as text.
std::string date_text(double date_time);

// The lapse rate's change of an air temperature from the station's elevation to the target's.
float lapse_offset(const Geolocation &station, const Geolocation &target);

}  // namespace tarquillan_interpolator_parts

// The names the nested types below use, as the parts have them.
using tarquillan_interpolator_parts::Day_words;
using tarquillan_interpolator_parts::Station_series;
using tarquillan_interpolator_parts::year_slots;

struct Station_database_point::Daily_series {
  explicit Daily_series(std::pmr::memory_resource &memory_) : memory(&memory_) {}
  std::pmr::memory_resource *memory;                                         // of the series' blocks
  std::map<std::pair<std::uint16_t, std::uint32_t>, Station_series> series;  // by 32-bit code and variable
  std::string progress;  // the lines that say its records as they are read
};

namespace tarquillan_interpolator_parts {

// ---- A station's records (zeb_database_interpolator_stations.cpp) ----

// Whether a run takes the record: a daily record of a selected variable
// (the target is filled day by day).
bool takes_record(const ZEB::Binary_data_record_cowl &record, const std::vector<std::uint32_t> &codes);

// The record's series: the 32-bit form of its code (a data set's) and its variable.
std::pair<std::uint16_t, std::uint32_t> series_of(const ZEB::Binary_data_record_cowl &record);

// The date and time of the record's first value (0 when it holds none).
double first_date_time(const ZEB::Binary_data_record_cowl &record);

// Whether the record's whole days, of a plain series in the series' units,
// are taken as they are; first is first_date_time of the record.
bool is_plain(const ZEB::Binary_data_record_cowl &record, std::uint32_t series_units, double first);

// The quality of the record's index: its own, else the record's common one
// (missing past the qualities it has).
std::uint8_t quality_at(const ZEB::Binary_data_record_cowl &record, std::size_t i);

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
void take_run(const ZEB::Binary_data_record_cowl &record, const Year_run &run, float *values, std::uint8_t *qualities);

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

}  // namespace tarquillan_interpolator_parts

using tarquillan_interpolator_parts::place_of_year;
using tarquillan_interpolator_parts::Progress_lines;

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
