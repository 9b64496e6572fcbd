#include "convert/zeb_convertor.h"

#include <bit>
#include <cmath>
#include <iostream>
#include <optional>
#include <typeinfo>

#include "convert/stations/station_key.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/geolocation_record.h"

namespace {

std::string folder_of(const std::string &file_name) {
  const std::size_t separator = file_name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : file_name.substr(0, separator + 1);
}

bool holds_something(const Geolocation &location) { return location.presence != 0; }

}  // namespace

void ZEB_convertor::store_daily_value(ZEB::Database_file_indexed &database, float value, const ZEB::Time_query &query,
                                      std::uint32_t units, ORVEX::Quality &quality,
                                      const ZEB::Data_record_creation_layout &layout) {
  // The days of a new record read as missing, which is better than a
  // warning grade: a graded value refused only by a missing one (the store
  // answers the held quality) replaces it, else it would never be stored.
  const std::int32_t offered = quality.get_code();
  bool created = false;
  database.set_value(value, query, units, quality, layout, created, false);
  if (quality.get_code() != offered && quality.get_code() == ORVEX::quality_missing) {
    quality.set_code(offered);
    database.set_value(value, query, units, quality, layout, created, true);
  }
  ++values_stored;
}

ZEB_convertor::ZEB_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : ZEB::Convertor(argc, argv, out, errors) {}

std::unique_ptr<Geolocation> ZEB_convertor::station_geolocation(const std::string &station_key) {
  std::unique_ptr<Geolocation> found = find_station_geolocation(station_key);
  // An empty answer does not replace what the database knows.
  if (found && holds_something(*found)) return found;
  if (geolocation_in_response && holds_something(response.geolocation))
    return std::make_unique<Geolocation>(response.geolocation);
  return nullptr;
}

ZEB::Station_database *ZEB_convertor::get_station_ZEB_file(const std::string &station_key, bool &created,
                                                           const std::string *file_name) {
  created = false;
  for (const auto &station : station_databases)
    if (station->get_key() == station_key) return station.get();
  if (const auto shared = databases_by_other_key.find(station_key); shared != databases_by_other_key.end())
    return shared->second;
  station_database_folder = folder_of(response.ZEB_filename.empty() ? response.target_filename : response.ZEB_filename);
  std::unique_ptr<Geolocation> location = station_geolocation(station_key);
  std::string path;
  if (file_name) {
    path = *file_name;
  } else {
    std::string name = station_key;
    if (response.use_station_name && location) {
      std::string station_name = location->station_name;
      while (!station_name.empty() && station_name.back() == ' ') station_name.pop_back();
      if (!station_name.empty()) name = station_name;
    }
    if (!ZEB::is_plain_file_name(name)) {
      errors << "The station \"" << name << "\" cannot name a database file (it is not a plain file name); its values "
             << "are not imported" << std::endl;
      station_refused = true;
      return nullptr;
    }
    path = station_database_folder + name + ".ZEB";
  }
  const std::string native = platform::os::native_path(path);
  if (const auto open = databases_by_file.find(native); open != databases_by_file.end()) {
    databases_by_other_key[station_key] = open->second;
    return open->second;
  }
  // An existing file is added to only when it reads whole as a database.
  if (platform::os::exists(native))
    if (const std::optional<std::string> fault = ZEB::database_fault(native)) {
      errors << "Cannot read the ZEB database \"" << path << "\": " << *fault << std::endl;
      database_unwritable = true;
      return nullptr;
    }
  if (const std::optional<std::string> reason = platform::os::probe_output(path)) {
    errors << "Cannot write the ZEB database \"" << path << "\": " << *reason << std::endl;
    database_unwritable = true;
    return nullptr;
  }
  if (Nimbrel_Settings *settings = ZEB::suite_settings()) settings->database = path;
  auto station = std::make_unique<ZEB::Station_database>(station_key, native);
  ZEB::Database_file_indexed &database = station->database();
  if (location) database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*location));
  const ZEB::Generating_application_record *application = database.get_generating_application_record();
  const std::string description = get_application_description();
  if (!application || application->version != get_application_version() || application->get_text() != description)
    database.write_generating_application(get_application_version(), description.c_str());
  created = true;
  databases_by_file[native] = station.get();
  station_databases.push_back(std::move(station));
  return station_databases.back().get();
}

Daily_value_run::Daily_value_run(ZEB_convertor &convertor, ZEB::Database_file_indexed &database,
                                 const ZEB::Data_record_creation_layout &layout, std::uint32_t units)
    : convertor(convertor), database(database), layout(layout), units(units) {
  values.reserve(366);
  qualities.reserve(366);
}

bool Daily_value_run::convert(float value, float &converted) {
  if (conversions_units != record_units) {
    conversions.fill({});
    conversions_units = record_units;
  }
  const auto bits = std::bit_cast<std::uint32_t>(value);
  Converted &kept = conversions[(bits ^ (bits >> 13)) & (conversions.size() - 1)];
  if (kept.kept && kept.from_bits == bits) {
    converted = kept.to;
    return true;
  }
  if (!database.convert(value, units, converted, record_units)) return false;
  kept = {bits, converted, true};
  return true;
}

void Daily_value_run::start(double date, float value, std::int32_t quality_code) {
  flush();
  constexpr std::uint32_t day = ZEB::UT_day;
  if (quality_code >= 0 && quality_code <= 0xFF && date == std::trunc(date) && date > 0) {
    const ZEB::Time_query_single_date query(date, day, ZEB::Time_query::at);
    bool created = false;
    ZEB::Binary_data_record_cowl *located = database.locate_or_create_data_record(query, layout, created);
    // Only a year-stamped daily series of the plain class, indexed under
    // the layout's code, takes values kept: the next day then goes to the
    // same record, at the next index, as a lookup of its own would find.
    const bool series = located && typeid(*located) == typeid(ZEB::Binary_data_record_clad) &&
                        located->get_code() == layout.get_code() && located->get_time_step() == day &&
                        ZEB::is_data_set_kind(ZEB::value_kind_of(located->get_code())) &&
                        ZEB::time_stamp_form_of(located->get_code()) == ZEB::stamp_year;
    if (series) {
      const ZEB::Record_span span = located->get_span();
      const double stamp = std::trunc(located->get_time_stamp());
      const std::int32_t index = located->time_step_index(date);
      const double year_end = (std::floor(stamp / 1000) + 1) * 1000;
      const double stored_end = stamp + static_cast<double>(located->get_values().size());
      if (stamp > 0 && span.covers(date) && !span.is_stepped() && index >= 0 && date < stored_end && date < year_end &&
          index == static_cast<std::int32_t>(date - stamp)) {
        record = located;
        record_units = located->get_units_code();
        first = index;
        next_date = date;
        run_end = std::min({span.end, stored_end, year_end});
        if (keep(date, value, quality_code)) return;
      }
      record = nullptr;
    }
  }
  ORVEX::Quality_clad quality(quality_code);
  convertor.store_daily_value(database, value, ZEB::Time_query_single_date(date, day, ZEB::Time_query::at), units,
                              quality, layout);
}

void Daily_value_run::flush() {
  if (record && !values.empty()) {
    // store_daily_value's rule for each value: it replaces a value of the
    // same or a worse quality, and any value replaces a missing one.
    const std::size_t count = values.size();
    std::size_t from = 0;
    while (from < count) {
      const auto replaces = [&](std::size_t i) {
        const std::uint8_t held = record->quality_at(first + static_cast<std::int32_t>(i));
        return qualities[i] <= held || held == ORVEX::quality_missing;
      };
      while (from < count && !replaces(from)) ++from;
      std::size_t to = from;
      while (to < count && replaces(to)) ++to;
      if (to > from)
        record->store_values(first + static_cast<std::int32_t>(from),
                             std::span<const float>(values).subspan(from, to - from),
                             std::span<const std::uint8_t>(qualities).subspan(from, to - from), true);
      from = to;
    }
  }
  record = nullptr;
  values.clear();
  qualities.clear();
}
