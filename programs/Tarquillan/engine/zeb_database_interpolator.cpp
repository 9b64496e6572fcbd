#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <span>
#include <typeinfo>
#include <utility>

#include "geodesy/great_circle.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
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

std::int32_t year_of(double date_time) { return static_cast<std::int32_t>(std::trunc(date_time)) / 1000; }

}  // namespace

bool is_air_temperature(std::uint32_t variable_code) {
  return variable_code == 0x02870001 || variable_code == 0x03870001 || variable_code == 0x01870001 ||
         variable_code == 0x00870001;
}

Station_database_point::Station_database_point(std::string key_, const std::string &file_name)
    : key(std::move(key_)), file(file_name.c_str(), ORVEX::binary_mode_read, false) {
  file.initialize();
  if (const ZEB::Geolocation_record *record = file.get_geolocation_record()) {
    location = record->get_geolocation();
    geolocated = true;
  }
  earliest_date = ZEB::no_earliest_date_time;
  latest_date = ZEB::no_latest_date_time;
  for (const auto &[key_codes, item] : file.get_variable_index()) {
    earliest_date = std::min(earliest_date, file.get_earliest_date_time(key_codes.first, key_codes.second));
    latest_date = std::max(latest_date, file.get_latest_date_time(key_codes.first, key_codes.second));
  }
  earliest_year = year_of(earliest_date);
  latest_year = year_of(latest_date);
}

Station_database_point::~Station_database_point() = default;

namespace {

constexpr std::size_t year_slots = 366;  // the days of a year, by day of the year less 1
using Day_bits = std::bitset<year_slots>;

// The slots first to first + count - 1.
Day_bits slot_range(std::size_t first, std::size_t count) {
  Day_bits range;
  if (count == 0) return range;
  range.set();
  range >>= year_slots - count;
  range <<= first;
  return range;
}

// Marks the days whose quality is valid.
void mark_valid(std::uint8_t *__restrict valid, const std::uint8_t *__restrict qualities, std::size_t days) {
  for (std::size_t j = 0; j < days; ++j) valid[j] |= static_cast<std::uint8_t>(qualities[j] < first_not_valid_quality);
}

// One year of a series: each station's values and qualities by day, one
// station after the other, and the days at which some station holds a
// valid value.
struct Series_year {
  explicit Series_year(std::size_t stations)
      : values(stations * year_slots, 0.0f), qualities(stations * year_slots, quality_missing), held(stations) {}
  std::vector<float> values;
  std::vector<std::uint8_t> qualities;  // missing where no record of the station holds the day
  std::vector<Day_bits> held;           // by station: the days its records hold (valid or not)
  std::array<std::uint8_t, year_slots> valid{};
};

}  // namespace

// One variable, whatever the storage of its records: looked up and written
// by the 32-bit form of the record code, which also finds the 16-bit records.
// A station's records that are not plain daily series in the series' units
// alone (another units code, records that overlap) are not read as they
// are: its values are looked up date by date.
struct ZEB_database_interpolator::Series {
  std::uint16_t record_code;
  std::uint32_t variable_code;
  std::uint32_t units;
  std::map<std::int32_t, Series_year> years;
  std::vector<bool> looked_up;  // by station
};

// The values to store in one year by day, the days that take one, and (by
// the nearest station) the quality of the value offered.
struct ZEB_database_interpolator::Year_output {
  std::array<float, year_slots> values{};
  std::array<std::uint8_t, year_slots> pending{};
  std::array<std::uint8_t, year_slots> offered{};
};

void ZEB_database_interpolator::log_line(const std::string &text) { log << text << '\n'; }

bool ZEB_database_interpolator::outputs_can_be_written() {
  // A target that is a symbolic link is read through it. Updated, it stays a
  // link (a weather link of a generated folder): the database it names is
  // replaced. Created for a point, the new database replaces the link and the
  // file it named stays as it was.
  target_file = target_name;
  if (platform::os::is_symbolic_link(target_name)) {
    const std::optional<std::string> named = platform::os::real_path(target_name);
    if (!named) {
      errors << "Cannot write the target database " << target_name << ": it is a symbolic link to nothing" << std::endl;
      return false;
    }
    target_file = *named;
  }
  written_file = response.target_mode == 1 ? target_name : target_file;
  target_existed = platform::os::exists(target_file);
  if (target_existed && !platform::os::is_regular_file(target_file)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    return false;
  }
  if (target_existed || response.target_mode != 1) {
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

std::optional<std::string> ZEB_database_interpolator::write_working_log() {
  const std::optional<std::string> working = platform::os::make_file_beside(log_name);
  if (working && platform::os::write_file(*working, log.str())) return working;
  errors << "Cannot write the log " << log_name << ": " << platform::os::last_failure().text << std::endl;
  if (working) platform::os::remove_file(*working);
  return std::nullopt;
}

bool ZEB_database_interpolator::put_log_in_place(const std::string &working) {
  if (platform::os::put_in_place(working, log_name)) return true;
  errors << "Cannot write the log " << log_name << ": " << platform::os::last_failure().text << std::endl;
  return false;
}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     const std::vector<std::uint32_t> &selected_variable_codes,
                                                     const std::vector<std::string> &source_file_names,
                                                     std::vector<std::string> &omitted, std::ostream &out_,
                                                     std::ostream &errors_)
    : response(response_),
      selected_codes(selected_variable_codes),
      out(out_),
      errors(errors_),
      target_name(response_.target_ZEB_filename),
      log_name(target_name + ".stations_log") {
  if (!outputs_can_be_written()) return;
  if (response.target_mode == 1) {
    // The point of the response file: its position, name and identifier
    // are stored with the new database.
    target_geolocation = response.geolocation;
    target_geolocation->presence |= Geolocation::geocoordinate_present;
    if (!target_geolocation->station_name.empty()) target_geolocation->presence |= Geolocation::station_name_present;
    if (!target_geolocation->station_ID.empty()) target_geolocation->presence |= Geolocation::station_ID_present;
  } else {
    ZEB::Database_file_indexed target(target_file.c_str(), ORVEX::binary_mode_read, false);
    target.initialize();
    if (const ZEB::Geolocation_record *record = target.get_geolocation_record())
      target_geolocation = record->get_geolocation();
  }
  if (!target_geolocation) {
    const char *text =
        "Aborting interpolation: Target ZEB file is not geolocated.\n (Use a ZEB database editor to add geolocation "
        "parameters)";
    errors << text << " " << target_name << std::endl;
    log_line(text);
    if (const std::optional<std::string> working = write_working_log()) put_log_in_place(*working);
    return;
  }
  log_line(target_name);
  log_line(target_geolocation->station_name);
  log_line("source ZEB files and distance (km):");

  // Every source in range with data in the period is looked at; the 32
  // nearest are kept open (equal distances in the order found).
  std::vector<std::string> omit_texts;
  for (const std::string &name : source_file_names) {
    if (const std::optional<std::string> fault = ZEB::database_entry_fault(name)) {
      errors << "Skipping " << name << ": " << *fault << std::endl;
      continue;
    }
    // The station is checked as opened: its file is read once.
    auto station = std::make_unique<Station_database_point>(name, name);
    if (const std::optional<std::string> fault = ZEB::opened_database_fault(station->database())) {
      errors << "Skipping " << name << ": " << *fault << std::endl;
      continue;
    }
    const Geolocation *location = station->geolocation();
    if (!location) {
      out << "not geolocated:" << name << std::endl;
      continue;
    }
    const double distance = geodesy::haversine_distance_km(*target_geolocation, *location);
    station->distance = static_cast<float>(distance);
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
    const auto place = std::upper_bound(stations.begin(), stations.end(), station->distance,
                                        [](float d, const auto &other) { return d < other->distance; });
    if (stations.size() == max_stations && place == stations.end()) {
      out << "not among the " << max_stations << " nearest:" << name << std::endl;
      continue;
    }
    stations.insert(place, std::move(station));
    if (stations.size() > max_stations) {
      out << "not among the " << max_stations << " nearest:" << stations.back()->get_key() << std::endl;
      stations.pop_back();
    }
  }
  std::vector<Geolocation> locations;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    Station_database_point &station = *stations[i];
    out << "add :" << station.get_key() << "     " << std::endl;
    log << '"' << station.get_key() << "\"\"\t\"" << station.geolocation()->station_name << "\"\t" << station.distance
        << '\n';
    locations.push_back(*station.geolocation());
  }
  weights = std::make_unique<Station_weights>(locations, *target_geolocation);
  if (!omit_texts.empty()) {
    log_line("Omitted stations:");
    for (const std::string &text : omit_texts) log_line(text);
  }
  if (stations.empty()) out << "No stations in range with requested weather elements." << std::endl;
}

ZEB_database_interpolator::~ZEB_database_interpolator() = default;

std::vector<ZEB_database_interpolator::Series> ZEB_database_interpolator::collect_series() {
  std::map<std::pair<std::uint16_t, std::uint32_t>, Series> found;  // by 32-bit code and variable
  const std::size_t station_count = stations.size();
  // Consecutive days of a record from one index on.
  struct Run {
    std::int32_t first_date, start, count;
  };
  std::vector<Run> runs;
  for (std::size_t k = 0; k < station_count; ++k) {
    Station_database_point &station = *stations[k];
    ZEB::Database_file_indexed &database = station.database();
    database.goto_BOF();
    out << std::endl;
    while (ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) {
      const std::uint32_t variable = record->get_variable_code();
      if (std::find(selected_codes.begin(), selected_codes.end(), variable) == selected_codes.end()) continue;
      // Daily values only: the target is filled day by day.
      if (record->get_time_step() != ZEB::UT_day) continue;
      out << station.get_key() << '\t' << date_text(record->get_time_stamp()) << '\r';
      const bool data_set = ZEB::is_data_set_kind(ZEB::value_kind_of(record->get_code()));
      const std::uint16_t code = data_set ? ZEB::with_kind(record->get_code(), ZEB::kind_data_set) : record->get_code();
      Series &series =
          found
              .try_emplace(
                  {code, variable},
                  Series{code, variable, record->get_units_code(), {}, std::vector<bool>(station_count, false)})
              .first->second;
      const std::span<const float> stored = record->stored_values();
      const std::span<const std::uint8_t> own_qualities = record->stored_qualities();
      const auto quality_of = [&](std::size_t i) {
        return own_qualities.empty()      ? record->attribute
               : i < own_qualities.size() ? own_qualities[i]
                                          : quality_missing;
      };
      const auto count = static_cast<std::int32_t>(stored.size());
      // Whole days from a plain series in the series' units are taken from the record as they are.
      bool looked_up =
          series.looked_up[k] || !data_set || record->get_units_code() != series.units ||
          (count > 0 && record->get_date_time_for_index(0) != std::trunc(record->get_date_time_for_index(0)));
      // The runs of consecutive days within a year: day by day from the
      // first date (checked at the last), else by the date of each index.
      runs.clear();
      if (count > 0) {
        std::int32_t date = static_cast<std::int32_t>(std::trunc(record->get_date_time_for_index(0)));
        for (std::int32_t i = 0; i < count;) {
          const std::int32_t left = ZEB::days_in_year_of(double(date)) - date % 1000 + 1;
          const std::int32_t run = std::min(count - i, std::max(left, 1));
          runs.push_back({date, i, run});
          i += run;
          date = (date / 1000 + 1) * 1000 + 1;
        }
        const std::int32_t last = runs.back().first_date + runs.back().count - 1;
        if (double(last) != std::trunc(record->get_date_time_for_index(static_cast<std::uint16_t>(count - 1)))) {
          runs.clear();
          for (std::int32_t i = 0; i < count; ++i) {
            const auto date_of_index =
                static_cast<std::int32_t>(std::trunc(record->get_date_time_for_index(static_cast<std::uint16_t>(i))));
            if (!runs.empty() && date_of_index == runs.back().first_date + runs.back().count)
              ++runs.back().count;
            else
              runs.push_back({date_of_index, i, 1});
          }
        }
      }
      for (const Run &each : runs) {
        const std::int32_t year = each.first_date / 1000;
        if (year < response.begin_year || year > response.end_year) continue;
        const std::int32_t day = each.first_date - year * 1000;
        const std::int32_t first_day = std::max(day, 1);
        const std::int32_t last_day = std::min(day + each.count - 1, std::int32_t{year_slots});
        if (first_day > last_day) continue;
        const auto from = static_cast<std::size_t>(each.start + first_day - day);
        const auto slot = static_cast<std::size_t>(first_day - 1);
        const auto days = static_cast<std::size_t>(last_day - first_day + 1);
        Series_year &block = series.years.try_emplace(year, station_count).first->second;
        // The run's own qualities, when it has them all.
        const std::uint8_t *own = own_qualities.size() >= from + days ? own_qualities.data() + from : nullptr;
        if (own)
          mark_valid(block.valid.data() + slot, own, days);
        else
          for (std::size_t j = 0; j < days; ++j)
            if (quality_of(from + j) < first_not_valid_quality) block.valid[slot + j] = 1;
        if (looked_up) continue;
        // Two records holding a day: which one answers is the lookup's to say.
        const Day_bits range = slot_range(slot, days);
        if ((block.held[k] & range).any()) {
          looked_up = true;
          continue;
        }
        block.held[k] |= range;
        const std::size_t at = k * year_slots + slot;
        std::copy_n(stored.data() + from, days, block.values.data() + at);
        if (own)
          std::copy_n(own, days, block.qualities.data() + at);
        else
          for (std::size_t j = 0; j < days; ++j) block.qualities[at + j] = quality_of(from + j);
      }
      if (looked_up && !series.looked_up[k]) {
        series.looked_up[k] = true;
        for (auto &[year, block] : series.years) {
          std::fill_n(block.values.begin() + std::ptrdiff_t(k * year_slots), year_slots, 0.0f);
          std::fill_n(block.qualities.begin() + std::ptrdiff_t(k * year_slots), year_slots, quality_missing);
        }
      }
    }
  }
  std::vector<Series> all;
  all.reserve(found.size());
  for (auto &[codes, series] : found) all.push_back(std::move(series));
  return all;
}

void ZEB_database_interpolator::look_up_values(Series &series) {
  for (std::size_t k = 0; k < stations.size(); ++k) {
    if (!series.looked_up[k]) continue;
    for (auto &[year, block] : series.years)
      for (std::size_t slot = 0; slot < year_slots; ++slot) {
        if (!block.valid[slot]) continue;
        const double date = double(year * 1000 + static_cast<std::int32_t>(slot) + 1);
        const ZEB::Time_query_single_date query(date, ZEB::UT_day, ZEB::Time_query::at);
        std::uint32_t units = series.units;
        ORVEX::Quality_clad quality(quality_missing);
        block.values[k * year_slots + slot] =
            stations[k]->database().get_value(series.record_code, series.variable_code, query, units, quality);
        block.qualities[k * year_slots + slot] = static_cast<std::uint8_t>(quality.get_code());
      }
  }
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
  if (!record && !target_existed) {
    bool created = false;
    const std::size_t slot = static_cast<std::size_t>(first_pending - output.pending.begin());
    record = target.locate_or_create_data_record(
        ZEB::Time_query_single_date(date_of(slot), ZEB::UT_day, ZEB::Time_query::at), layout, created);
    if (!whole_year(record)) record = nullptr;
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
  if (nearest)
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
  Year_output output;
  for (Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    look_up_values(series);
    for (const auto &[year, block] : series.years) {
      output.pending.fill(0);
      for (std::size_t slot = 0; slot < year_slots; ++slot) {
        if (!block.valid[slot]) continue;
        // The nearest station with a valid value at the date gives it
        // (unless the target holds one as good, write_year decides).
        for (std::size_t k = 0; k < stations.size(); ++k) {
          const std::uint8_t quality = block.qualities[k * year_slots + slot];
          if (quality >= first_not_valid_quality) continue;
          output.values[slot] = block.values[k * year_slots + slot];
          output.offered[slot] = quality;
          output.pending[slot] = 1;
          break;
        }
      }
      written += write_year(target, series, year, output);
    }
  }
  return written;
}

std::size_t ZEB_database_interpolator::interpolate_inverse_distance(ZEB::Database_file_indexed &target) {
  std::size_t written = 0;
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  const std::size_t station_count = stations.size();
  std::vector<float> lapse(station_count, 0.0f);
  if (response.estimate_environmental_lapse_rate_adjustment)
    for (std::size_t k = 0; k < station_count; ++k)
      lapse[k] = static_cast<float>(lapse_rate_per_meter * (double(stations[k]->geolocation()->elevation) -
                                                            double(target_geolocation->elevation)));
  Year_output output;
  std::array<std::uint32_t, year_slots> masks;
  std::array<double, year_slots> results;
  for (Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    const bool adjust =
        response.estimate_environmental_lapse_rate_adjustment && is_air_temperature(series.variable_code);
    look_up_values(series);
    for (const auto &[year, block] : series.years) {
      // The stations valid at each day, as bits.
      masks.fill(0);
      for (std::size_t k = 0; k < station_count && k < max_stations; ++k) {
        const std::uint8_t *qualities = block.qualities.data() + k * year_slots;
        const std::uint32_t bit = std::uint32_t{1} << k;
        for (std::size_t slot = 0; slot < year_slots; ++slot)
          masks[slot] |= qualities[slot] < first_not_valid_quality ? bit : 0u;
      }
      weights->interpolate_days(year_slots, masks.data(), block.values.data(), year_slots,
                                adjust ? lapse.data() : nullptr, results.data());
      for (std::size_t slot = 0; slot < year_slots; ++slot) {
        output.pending[slot] = block.valid[slot] && masks[slot] != 0;
        output.values[slot] = static_cast<float>(results[slot]);
      }
      written += write_year(target, series, year, output);
    }
  }
  return written;
}

bool ZEB_database_interpolator::fill() {
  if (!target_geolocation) return false;
  if (stations.empty()) {
    errors << "Nothing is written to " << target_name << ": no station in range with requested weather elements"
           << std::endl;
    return false;
  }
  const std::optional<std::string> copy = platform::os::make_file_beside(written_file);
  const bool copied =
      copy && (target_existed ? platform::os::copy_file(target_file, *copy, false) : platform::os::remove_file(*copy));
  if (!copied) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    if (copy) platform::os::remove_file(*copy);
    return false;
  }
  bool written = false;
  std::size_t value_count = 0;
  {
    ZEB::Database_file_indexed target(copy->c_str(), ORVEX::binary_mode_read_write, false);
    target.initialize();
    if (response.target_mode == 1)
      target.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*target_geolocation));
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
    platform::os::remove_file(*copy);
    return false;
  }
  const bool permitted = target_existed ? platform::os::copy_permissions(target_file, *copy)
                                        : platform::os::set_new_file_permissions(*copy);
  if (!written || !permitted) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    platform::os::remove_file(*copy);
    return false;
  }
  // The log is made before the target is replaced, so that both or neither are.
  const std::optional<std::string> working_log = write_working_log();
  if (!working_log) {
    platform::os::remove_file(*copy);
    return false;
  }
  if (!platform::os::rename_entry(*copy, written_file)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    platform::os::remove_file(*copy);
    platform::os::remove_file(*working_log);
    return false;
  }
  return put_log_in_place(*working_log);
}
