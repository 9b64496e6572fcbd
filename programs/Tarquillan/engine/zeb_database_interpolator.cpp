// The series of a run's stations and the filling of the target from them:
// by the nearest station valid at each date, or by inverse distance
// weighting.

#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <map>
#include <ostream>
#include <span>
#include <typeinfo>
#include <utility>

#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator_parts.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

using namespace tarquillan_interpolator_parts;

namespace {

constexpr std::uint8_t quality_interpolated = 2;
constexpr double lapse_rate_per_meter = 0.0065;

std::string hexadecimal(std::uint32_t code) {
  char text[12];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
  return text;
}

const Day_words no_days{};  // of a station that holds none

}  // namespace

namespace tarquillan_interpolator_parts {

float lapse_offset(const Geolocation &station, const Geolocation &target) {
  return static_cast<float>(lapse_rate_per_meter * (double(station.elevation) - double(target.elevation)));
}

}  // namespace tarquillan_interpolator_parts

bool is_air_temperature(std::uint32_t variable_code) {
  return variable_code == 0x02870001 || variable_code == 0x03870001 || variable_code == 0x01870001 ||
         variable_code == 0x00870001;
}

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
