// The choice of a run's stations: the sources in range with data in the
// period, nearest first, of which the 32 nearest that read whole are opened,
// their series read or folded as they are; the stations log's lines of them.

#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "geodesy/great_circle.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator_parts.h"

using namespace tarquillan_interpolator_parts;

namespace {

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
  sources.look_at_all();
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
