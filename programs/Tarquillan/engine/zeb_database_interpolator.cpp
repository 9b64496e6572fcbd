#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// One variable, whatever the storage of its records: looked up and written
// by the 32-bit form of the record code, which also finds the 16-bit records.
struct ZEB_database_interpolator::Series {
  std::uint16_t record_code;
  std::uint32_t variable_code;
  std::uint32_t units;
  std::vector<std::int32_t> dates;  // sorted, each once
};

void ZEB_database_interpolator::log_line(const std::string &text) {
  if (log) log << text << '\n';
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
      target_name(response_.target_ZEB_filename) {
  // The log lies beside the target; a log that cannot be written is no failure.
  log.open(target_name + ".stations_log", std::ios::trunc);
  if (response.target_mode == 1) {
    // The point of the response file: its position, name and identifier
    // are stored with the new database.
    target_geolocation = response.geolocation;
    target_geolocation->presence |= Geolocation::geocoordinate_present;
    if (!target_geolocation->station_name.empty()) target_geolocation->presence |= Geolocation::station_name_present;
    if (!target_geolocation->station_ID.empty()) target_geolocation->presence |= Geolocation::station_ID_present;
  } else if (const std::optional<std::string> fault = ZEB::database_fault(target_name)) {
    errors << "Cannot read the target database " << target_name << ": " << *fault << std::endl;
    log_line("Cannot read the target database " + target_name + ": " + *fault);
    return;
  } else {
    ZEB::Database_file_indexed target(target_name.c_str(), ORVEX::binary_mode_read, false);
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
  for (std::size_t i = 0; i < stations.size(); ++i) {
    Station_database_point &station = *stations[i];
    out << "add :" << station.get_key() << "     " << std::endl;
    if (log)
      log << '"' << station.get_key() << "\"\"\t\"" << station.geolocation()->station_name << "\"\t" << station.distance
          << '\n';
    weighted_points.emplace_back(*station.geolocation(), static_cast<std::int32_t>(i));
  }
  values.assign(stations.size(), 0.0f);
  if (!omit_texts.empty()) {
    log_line("Omitted stations:");
    for (const std::string &text : omit_texts) log_line(text);
  }
  if (stations.empty()) out << "No stations in range with requested weather elements." << std::endl;
}

ZEB_database_interpolator::~ZEB_database_interpolator() = default;

Stations_interpolator &ZEB_database_interpolator::interpolator_for_mask(std::uint32_t mask) {
  std::unique_ptr<Stations_interpolator> &found = interpolators[mask];
  if (!found) found = std::make_unique<Stations_interpolator>(mask, values, weighted_points, *target_geolocation);
  return *found;
}

std::vector<ZEB_database_interpolator::Series> ZEB_database_interpolator::collect_series() {
  std::map<std::pair<std::uint16_t, std::uint32_t>, Series> found;  // by 32-bit code and variable
  for (const auto &station : stations) {
    ZEB::Database_file_indexed &database = station->database();
    database.goto_BOF();
    out << std::endl;
    while (ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) {
      const std::uint32_t variable = record->get_variable_code();
      if (std::find(selected_codes.begin(), selected_codes.end(), variable) == selected_codes.end()) continue;
      // Daily values only: the target is filled day by day.
      if (record->get_time_step() != ZEB::UT_day) continue;
      out << station->get_key() << '\t' << date_text(record->get_time_stamp()) << '\r';
      const std::uint16_t code = ZEB::is_data_set_kind(ZEB::value_kind_of(record->get_code()))
                                     ? ZEB::with_kind(record->get_code(), ZEB::kind_data_set)
                                     : record->get_code();
      Series &series =
          found.try_emplace({code, variable}, Series{code, variable, record->get_units_code(), {}}).first->second;
      const auto count = static_cast<std::int32_t>(record->get_values().size());
      for (std::int32_t i = 0; i < count; ++i) {
        if (record->quality_at(i) >= first_not_valid_quality) continue;
        const double date_time = record->get_date_time_for_index(static_cast<std::uint16_t>(i));
        const std::int32_t year = year_of(date_time);
        if (year < response.begin_year || year > response.end_year) continue;
        series.dates.push_back(static_cast<std::int32_t>(std::trunc(date_time)));
      }
    }
  }
  std::vector<Series> all;
  for (auto &[codes, series] : found) {
    std::sort(series.dates.begin(), series.dates.end());
    series.dates.erase(std::unique(series.dates.begin(), series.dates.end()), series.dates.end());
    all.push_back(std::move(series));
  }
  return all;
}

void ZEB_database_interpolator::interpolate_nearest(ZEB::Database_file_indexed &target) {
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  for (const Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    const ZEB::Data_record_creation_layout layout(series.record_code, series.variable_code, series.units, ZEB::UT_day,
                                                  ZEB::UT_year, 0);
    for (const std::int32_t date : series.dates) {
      const ZEB::Time_query_single_date query(double(date), ZEB::UT_day, ZEB::Time_query::at);
      // The nearest station with a valid value at the date gives it.
      for (const auto &station : stations) {
        std::uint32_t units = series.units;
        ORVEX::Quality_clad quality(quality_missing);
        const float value =
            station->database().get_value(series.record_code, series.variable_code, query, units, quality);
        if (quality.get_code() >= first_not_valid_quality) continue;
        std::uint32_t target_units = series.units;
        ORVEX::Quality_clad target_quality(quality_missing);
        target.get_value(series.record_code, series.variable_code, query, target_units, target_quality);
        if (quality.get_code() < target_quality.get_code()) {
          ORVEX::Quality_clad interpolated(quality_interpolated);
          bool created = false;
          target.set_value(value, query, series.units, interpolated, layout, created, false);
        }
        break;
      }
    }
  }
}

void ZEB_database_interpolator::interpolate_inverse_distance(ZEB::Database_file_indexed &target) {
  out << "Interpolating to target:" << target_name << std::endl << "station count=" << stations.size() << std::endl;
  std::vector<float> lapse(stations.size(), 0.0f);
  if (response.estimate_environmental_lapse_rate_adjustment)
    for (std::size_t k = 0; k < stations.size(); ++k)
      lapse[k] = static_cast<float>(lapse_rate_per_meter * (double(stations[k]->geolocation()->elevation) -
                                                            double(target_geolocation->elevation)));
  for (const Series &series : collect_series()) {
    out << "variable code:" << hexadecimal(series.variable_code) << std::endl;
    const bool adjust =
        response.estimate_environmental_lapse_rate_adjustment && is_air_temperature(series.variable_code);
    const ZEB::Data_record_creation_layout layout(series.record_code, series.variable_code, series.units, ZEB::UT_day,
                                                  ZEB::UT_year, 0);
    for (const std::int32_t date : series.dates) {
      const ZEB::Time_query_single_date query(double(date), ZEB::UT_day, ZEB::Time_query::at);
      std::uint32_t mask = 0;
      for (std::size_t k = 0; k < stations.size(); ++k) {
        std::uint32_t units = series.units;
        ORVEX::Quality_clad quality(quality_missing);
        float value =
            stations[k]->database().get_value(series.record_code, series.variable_code, query, units, quality);
        if (quality.get_code() >= first_not_valid_quality) continue;
        if (adjust) value += lapse[k];
        values[k] = value;
        mask |= std::uint32_t{1} << k;
      }
      if (mask == 0) continue;
      const auto value = static_cast<float>(interpolator_for_mask(mask).interpolate());
      ORVEX::Quality_clad interpolated(quality_interpolated);
      bool created = false;
      target.set_value(value, query, series.units, interpolated, layout, created, false);
    }
  }
}

bool ZEB_database_interpolator::fill() {
  if (!target_geolocation) return false;
  if (stations.empty()) return true;
  // A target that is a symbolic link (a weather link of a generated folder)
  // stays a link: the database it names is the one replaced.
  std::string file_name = target_name;
  if (platform::os::is_symbolic_link(target_name)) {
    const std::optional<std::string> named = platform::os::real_path(target_name);
    if (!named) {
      errors << "Cannot write the target database " << target_name << ": it is a symbolic link to nothing" << std::endl;
      return false;
    }
    file_name = *named;
  }
  const int type = platform::os::entry_type(file_name);
  if (type != 0 && type != 8) {
    errors << "Cannot write the target database " << target_name << ": it is not a regular file" << std::endl;
    return false;
  }
  const bool existed = type == 8;
  const std::optional<std::string> copy = platform::os::make_file_beside(file_name);
  const bool copied =
      copy && (existed ? platform::os::copy_file(file_name, *copy, false) : platform::os::remove_file(*copy));
  if (!copied) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    if (copy) platform::os::remove_file(*copy);
    return false;
  }
  bool written = false;
  {
    ZEB::Database_file_indexed target(copy->c_str(), ORVEX::binary_mode_read_write, false);
    target.initialize();
    if (response.target_mode == 1)
      target.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*target_geolocation));
    if (response.interpolation_mode.get() == Interpolation_mode_labeled::nearest)
      interpolate_nearest(target);
    else if (response.interpolation_mode.get() == Interpolation_mode_labeled::inverse_distance)
      interpolate_inverse_distance(target);
    written = target.finish();
  }
  const bool permitted =
      existed ? platform::os::copy_permissions(file_name, *copy) : platform::os::set_new_file_permissions(*copy);
  if (!written || !permitted || !platform::os::rename_entry(*copy, file_name)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    platform::os::remove_file(*copy);
    return false;
  }
  return true;
}
