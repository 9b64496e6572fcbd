#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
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

// The values of one station's series in one year, by day of the year.
struct Year_values {
  std::array<float, 366> values{};
  std::array<std::uint8_t, 366> qualities;
  std::bitset<366> held;  // a record holds the day (its value valid or not)
  Year_values() { qualities.fill(quality_missing); }
};

// One station's part of a series: its values by year, read from its
// records, or, when its records are not plain daily series in the series'
// units alone (another units code, records that overlap), none: its values
// are then looked up date by date.
struct Station_series {
  std::map<std::int32_t, Year_values> years;
  bool looked_up = false;
};

}  // namespace

// One variable, whatever the storage of its records: looked up and written
// by the 32-bit form of the record code, which also finds the 16-bit records.
struct ZEB_database_interpolator::Series {
  std::uint16_t record_code;
  std::uint32_t variable_code;
  std::uint32_t units;
  std::vector<std::int32_t> dates;  // sorted, each once
  std::vector<Station_series> stations;
};

void ZEB_database_interpolator::log_line(const std::string &text) { log << text << '\n'; }

bool ZEB_database_interpolator::outputs_can_be_written() {
  // A target that is a symbolic link (a weather link of a generated folder)
  // stays a link: the database it names is the one read and replaced.
  target_file = target_name;
  if (platform::os::is_symbolic_link(target_name)) {
    const std::optional<std::string> named = platform::os::real_path(target_name);
    if (!named) {
      errors << "Cannot write the target database " << target_name << ": it is a symbolic link to nothing" << std::endl;
      return false;
    }
    target_file = *named;
  }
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
  // The log replaces a file or a link there, never anything else.
  if (!platform::os::is_symbolic_link(log_name) && platform::os::exists(log_name) &&
      !platform::os::is_regular_file(log_name)) {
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
    if (const std::optional<std::string> fault = ZEB::database_fault(name)) {
      errors << "Skipping " << name << ": " << *fault << std::endl;
      continue;
    }
    auto station = std::make_unique<Station_database_point>(name, name);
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
  values.assign(stations.size(), 0.0f);
  if (!omit_texts.empty()) {
    log_line("Omitted stations:");
    for (const std::string &text : omit_texts) log_line(text);
  }
  if (stations.empty()) out << "No stations in range with requested weather elements." << std::endl;
}

ZEB_database_interpolator::~ZEB_database_interpolator() = default;

std::vector<ZEB_database_interpolator::Series> ZEB_database_interpolator::collect_series() {
  struct Found {
    Series series;
    std::map<std::int32_t, std::bitset<366>> days;  // by year: the days some station holds a valid value
  };
  std::map<std::pair<std::uint16_t, std::uint32_t>, Found> found;  // by 32-bit code and variable
  for (std::size_t k = 0; k < stations.size(); ++k) {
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
      Found &entry =
          found.try_emplace({code, variable}, Found{Series{code, variable, record->get_units_code(), {}, {}}, {}})
              .first->second;
      Series &series = entry.series;
      series.stations.resize(stations.size());
      Station_series &part = series.stations[k];
      const auto count = static_cast<std::int32_t>(record->get_values().size());
      // Whole days from a plain series in the series' units are taken from the record as they are.
      part.looked_up =
          part.looked_up || !data_set || record->get_units_code() != series.units ||
          (count > 0 && record->get_date_time_for_index(0) != std::trunc(record->get_date_time_for_index(0)));
      // The dates of the indices: day by day from the first (checked at the last).
      std::vector<std::int32_t> dates(static_cast<std::size_t>(count));
      if (count > 0) {
        std::int32_t date = static_cast<std::int32_t>(std::trunc(record->get_date_time_for_index(0)));
        std::int32_t year_length = ZEB::days_in_year_of(double(date));
        for (std::int32_t i = 0; i < count; ++i) {
          dates[static_cast<std::size_t>(i)] = date;
          if (date % 1000 < year_length) {
            ++date;
          } else {
            date = (date / 1000 + 1) * 1000 + 1;
            year_length = ZEB::days_in_year_of(double(date));
          }
        }
        if (double(dates.back()) != std::trunc(record->get_date_time_for_index(static_cast<std::uint16_t>(count - 1))))
          for (std::int32_t i = 0; i < count; ++i)
            dates[static_cast<std::size_t>(i)] =
                static_cast<std::int32_t>(std::trunc(record->get_date_time_for_index(static_cast<std::uint16_t>(i))));
      }
      std::int32_t current_year = 0;
      std::bitset<366> *valid_days = nullptr;
      Year_values *held = nullptr;
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t date = dates[static_cast<std::size_t>(i)];
        const std::int32_t year = date / 1000;
        if (year < response.begin_year || year > response.end_year) continue;
        const std::int32_t day = date - year * 1000;
        if (day < 1 || day > 366) continue;
        if (!valid_days || year != current_year) {
          current_year = year;
          valid_days = &entry.days[year];
          held = part.looked_up ? nullptr : &part.years[year];
        }
        const auto slot = static_cast<std::size_t>(day - 1);
        const std::uint8_t quality = record->quality_at(i);
        if (quality < first_not_valid_quality) valid_days->set(slot);
        if (part.looked_up) continue;
        // Two records holding a day: which one answers is the lookup's to say.
        if (held->held.test(slot)) {
          part.looked_up = true;
          continue;
        }
        held->held.set(slot);
        held->values[slot] = record->value_at(i);
        held->qualities[slot] = quality;
      }
      if (part.looked_up) part.years.clear();
    }
  }
  std::vector<Series> all;
  for (auto &[codes, entry] : found) {
    for (const auto &[year, days] : entry.days)
      for (std::size_t day = 0; day < days.size(); ++day)
        if (days.test(day)) entry.series.dates.push_back(year * 1000 + static_cast<std::int32_t>(day) + 1);
    all.push_back(std::move(entry.series));
  }
  return all;
}

void ZEB_database_interpolator::read_station_values(Series &series, std::vector<std::vector<float>> &station_values,
                                                    std::vector<std::vector<std::uint8_t>> &station_qualities) {
  const std::size_t date_count = series.dates.size();
  station_values.assign(stations.size(), std::vector<float>(date_count, 0.0f));
  station_qualities.assign(stations.size(), std::vector<std::uint8_t>(date_count, quality_missing));
  series.stations.resize(stations.size());
  for (std::size_t k = 0; k < stations.size(); ++k) {
    Station_series &part = series.stations[k];
    std::vector<float> &values_of = station_values[k];
    std::vector<std::uint8_t> &qualities_of = station_qualities[k];
    if (part.looked_up) {
      for (std::size_t d = 0; d < date_count; ++d) {
        const ZEB::Time_query_single_date query(double(series.dates[d]), ZEB::UT_day, ZEB::Time_query::at);
        std::uint32_t units = series.units;
        ORVEX::Quality_clad quality(quality_missing);
        values_of[d] =
            stations[k]->database().get_value(series.record_code, series.variable_code, query, units, quality);
        qualities_of[d] = static_cast<std::uint8_t>(quality.get_code());
      }
      continue;
    }
    auto year_values = part.years.begin();
    for (std::size_t d = 0; d < date_count && year_values != part.years.end(); ++d) {
      const std::int32_t year = series.dates[d] / 1000;
      while (year_values != part.years.end() && year_values->first < year) ++year_values;
      if (year_values == part.years.end() || year_values->first != year) continue;
      const auto day = static_cast<std::size_t>(series.dates[d] % 1000 - 1);
      values_of[d] = year_values->second.values[day];
      qualities_of[d] = year_values->second.qualities[day];
    }
    part.years.clear();
  }
}

std::size_t ZEB_database_interpolator::interpolate_nearest(ZEB::Database_file_indexed &target) {
  std::size_t written = 0;
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  std::vector<std::vector<float>> station_values;
  std::vector<std::vector<std::uint8_t>> station_qualities;
  for (Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    const ZEB::Data_record_creation_layout layout(series.record_code, series.variable_code, series.units, ZEB::UT_day,
                                                  ZEB::UT_year, 0);
    read_station_values(series, station_values, station_qualities);
    for (std::size_t d = 0; d < series.dates.size(); ++d) {
      const ZEB::Time_query_single_date query(double(series.dates[d]), ZEB::UT_day, ZEB::Time_query::at);
      // The nearest station with a valid value at the date gives it.
      for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::uint8_t quality = station_qualities[k][d];
        if (quality >= first_not_valid_quality) continue;
        std::uint32_t target_units = series.units;
        ORVEX::Quality_clad target_quality(quality_missing);
        target.get_value(series.record_code, series.variable_code, query, target_units, target_quality);
        if (quality < target_quality.get_code()) {
          ORVEX::Quality_clad interpolated(quality_interpolated);
          bool created = false;
          target.set_value(station_values[k][d], query, series.units, interpolated, layout, created, false);
          ++written;
        }
        break;
      }
    }
  }
  return written;
}

std::size_t ZEB_database_interpolator::interpolate_inverse_distance(ZEB::Database_file_indexed &target) {
  std::size_t written = 0;
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  std::vector<float> lapse(stations.size(), 0.0f);
  if (response.estimate_environmental_lapse_rate_adjustment)
    for (std::size_t k = 0; k < stations.size(); ++k)
      lapse[k] = static_cast<float>(lapse_rate_per_meter * (double(stations[k]->geolocation()->elevation) -
                                                            double(target_geolocation->elevation)));
  std::vector<std::vector<float>> station_values;
  std::vector<std::vector<std::uint8_t>> station_qualities;
  for (Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    const bool adjust =
        response.estimate_environmental_lapse_rate_adjustment && is_air_temperature(series.variable_code);
    const ZEB::Data_record_creation_layout layout(series.record_code, series.variable_code, series.units, ZEB::UT_day,
                                                  ZEB::UT_year, 0);
    read_station_values(series, station_values, station_qualities);
    for (std::size_t d = 0; d < series.dates.size(); ++d) {
      std::uint32_t mask = 0;
      for (std::size_t k = 0; k < stations.size(); ++k) {
        if (station_qualities[k][d] >= first_not_valid_quality) continue;
        float value = station_values[k][d];
        if (adjust) value += lapse[k];
        values[k] = value;
        mask |= std::uint32_t{1} << k;
      }
      if (mask == 0) continue;
      const auto value = static_cast<float>(weights->interpolate(mask, values));
      const ZEB::Time_query_single_date query(double(series.dates[d]), ZEB::UT_day, ZEB::Time_query::at);
      ORVEX::Quality_clad interpolated(quality_interpolated);
      bool created = false;
      target.set_value(value, query, series.units, interpolated, layout, created, false);
      ++written;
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
  const std::optional<std::string> copy = platform::os::make_file_beside(target_file);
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
  if (!platform::os::rename_entry(*copy, target_file)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    platform::os::remove_file(*copy);
    platform::os::remove_file(*working_log);
    return false;
  }
  return put_log_in_place(*working_log);
}
