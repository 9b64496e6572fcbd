// A source station: known by its record headers, its database opened whole
// once for its check, its daily records taken into its series or folded
// into the target's values as they are read.

#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "orvex/chronometry/date_clad_32.h"
#include "platform/os/large_block_memory.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator_parts.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/record_type_distinguisher.h"

using namespace tarquillan_interpolator_parts;

namespace {

std::int32_t year_of(double date_time) { return static_cast<std::int32_t>(std::trunc(date_time)) / 1000; }

}  // namespace

namespace tarquillan_interpolator_parts {

std::string date_text(double date_time) {
  std::string text;
  ORVEX::Date_clad_32(static_cast<std::int32_t>(std::trunc(date_time))).append_to_string(text);
  return text;
}

}  // namespace tarquillan_interpolator_parts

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

namespace tarquillan_interpolator_parts {

bool takes_record(const ZEB::Binary_data_record_cowl &record, const std::vector<std::uint32_t> &codes) {
  return std::find(codes.begin(), codes.end(), record.get_variable_code()) != codes.end() &&
         record.get_time_step() == ZEB::UT_day;
}

namespace {

// Whether the record holds a data set (a series), whatever its storage.
bool is_data_set(const ZEB::Binary_data_record_cowl &record) {
  return ZEB::is_data_set_kind(ZEB::value_kind_of(record.get_code()));
}

}  // namespace

std::pair<std::uint16_t, std::uint32_t> series_of(const ZEB::Binary_data_record_cowl &record) {
  const std::uint16_t code = record.get_code();
  return {is_data_set(record) ? ZEB::with_kind(code, ZEB::kind_data_set) : code, record.get_variable_code()};
}

double first_date_time(const ZEB::Binary_data_record_cowl &record) {
  return record.stored_values().empty() ? 0.0 : record.get_date_time_for_index(0);
}

bool is_plain(const ZEB::Binary_data_record_cowl &record, std::uint32_t series_units, double first) {
  return is_data_set(record) && record.get_units_code() == series_units &&
         (record.stored_values().empty() || first == std::trunc(first));
}

std::uint8_t quality_at(const ZEB::Binary_data_record_cowl &record, std::size_t i) {
  const std::span<const std::uint8_t> own = record.stored_qualities();
  return own.empty() ? record.attribute : i < own.size() ? own[i] : quality_missing;
}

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

}  // namespace tarquillan_interpolator_parts

namespace {

// Reads the station's daily records of the variables from its database.
void read_daily_series(Station_database_point &station, const std::vector<std::uint32_t> &codes,
                       Station_database_point::Daily_series &daily) {
  Daily_series_reader reader(station, codes, daily);
  ZEB::Database_file_indexed &database = station.database();
  database.goto_BOF();
  while (const ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) reader.take(*record);
  reader.finish();
}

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

void Station_sources::look_at(std::size_t i) {
  Source &source = sources[i];
  if (source.looked_at) return;
  source.looked_at = true;
  if (const std::optional<ZEB::Database_headers> headers = ZEB::read_database_headers(names[i], source.fault))
    source.station = std::make_unique<Station_database_point>(names[i], names[i], *headers);
}

Station_database_point *Station_sources::station(std::size_t i, std::string &fault) {
  look_at(i);
  const Source &source = sources[i];
  fault = source.fault;
  return source.station.get();
}

void Station_sources::look_at_all() {
  std::vector<std::size_t> waiting;
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (!sources[i].looked_at) waiting.push_back(i);
  // A thread of its own for every few sources, up to a few threads.
  constexpr std::size_t sources_a_thread = 8, most_threads = 8;
  const std::size_t threads =
      std::min({waiting.size() / sources_a_thread, most_threads, std::size_t{std::thread::hardware_concurrency()}});
  // Each source is looked at by one thread, which alone touches its entry.
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;
  const auto look = [&] {
    try {
      for (std::size_t n = next++; n < waiting.size(); n = next++) look_at(waiting[n]);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failing);
      if (!failure) failure = std::current_exception();
      next = waiting.size();
    }
  };
  // The helpers run on small stacks of their own: a header walk needs little,
  // and a program run under a bound on its memory keeps that bound for its
  // values (the system keeps the stacks of ended threads for later ones).
  const auto run_look = [](void *what) -> void * {
    (*static_cast<decltype(look) *>(what))();
    return nullptr;
  };
  std::vector<pthread_t> helpers;
  helpers.reserve(threads);
  pthread_attr_t small_stack;
  if (threads > 1 && ::pthread_attr_init(&small_stack) == 0) {
    ::pthread_attr_setstacksize(&small_stack, 512 * 1024);
    // A thread that cannot be started (no thread or no memory for one) leaves
    // its sources to the others.
    for (pthread_t helper;
         helpers.size() + 1 < threads &&
         ::pthread_create(&helper, &small_stack, run_look, const_cast<void *>(static_cast<const void *>(&look))) == 0;)
      helpers.push_back(helper);
    ::pthread_attr_destroy(&small_stack);
  }
  look();
  for (const pthread_t helper : helpers) ::pthread_join(helper, nullptr);
  if (failure) std::rethrow_exception(failure);
}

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
