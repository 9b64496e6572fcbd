#include "convert/zeb_convertor.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "convert/file_name_parts.h"
#include "convert/stations/station_key.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/geolocation_record.h"

namespace {

bool holds_something(const Geolocation &location) { return location.presence != 0; }

}  // namespace

void ZEB_convertor::store_daily_value(ZEB::Database_file_indexed &database, float value, const ZEB::Time_query &query,
                                      std::uint32_t units, ORVEX::Quality &quality,
                                      const ZEB::Data_record_creation_layout &layout) {
  ZEB::store_day_value(database, value, query, units, quality, layout, ZEB::Day_value_rule::better_or_missing);
  ++values_stored;
}

ZEB_convertor::ZEB_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
    : ZEB::Convertor(argc, argv, out, errors) {}

std::optional<std::string> ZEB_convertor::one_station_database() const {
  const std::string &named = response.ZEB_filename;
  if (named.empty() || response.use_station_name || named.find_last_of("/\\") == named.size() - 1) return std::nullopt;
  return named;
}

void ZEB_convertor::name_station_databases(const char *program) const {
  // A database put in place while the run waited for another, and opened
  // again, is named once.
  std::set<std::string> listed;
  for (const auto &station : station_databases)
    if (listed.insert(station->get_key()).second)
      out << program << ": station " << station->get_key() << " into \"" << station->database_file_name() << "\""
          << std::endl;
}

namespace {

// Whether a location names its station by no key: no identifier, no number.
bool written_key_missing(const Geolocation &station) {
  const bool identified = (station.presence & Geolocation::station_ID_present) &&
                          station.station_ID.find_first_not_of(' ') != std::string::npos;
  const bool numbered = (station.presence & Geolocation::station_number_present) && station.station_number != 0;
  return !identified && !numbered;
}

}  // namespace

std::unique_ptr<Geolocation> ZEB_convertor::station_geolocation(const std::string &station_key) {
  std::unique_ptr<Geolocation> found = find_station_geolocation(station_key);
  // An empty answer does not replace what the database knows.
  if (found && holds_something(*found)) return found;
  if (geolocation_in_response && holds_something(response.geolocation))
    return std::make_unique<Geolocation>(response.geolocation);
  return nullptr;
}

ZEB::Station_database *ZEB_convertor::held_for(ZEB::Station_database &open, const std::string &station_key,
                                               const Geolocation *station) {
  std::unique_ptr<Geolocation> catalogued = station ? nullptr : station_geolocation(station_key);
  const Geolocation *written = station ? station : catalogued.get();
  const ZEB::Geolocation_record *held = open.database().get_geolocation_record();
  if (!written || !held) return &open;
  // A station met again under the key its database was opened with is that
  // station: its later group's place replaces the earlier one. Another key
  // naming the same file is compared whole.
  Geolocation held_station = held->get_geolocation(), written_station = *written;
  if (open.get_key() == station_key) {
    held_station.presence &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
    written_station.presence &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
  }
  const std::optional<std::string> other = ZEB::other_station(held_station, written_station);
  if (!other) return &open;
  errors << "Cannot write the ZEB database \"" << open.database_file_name() << "\": this run stores " << *other
         << " into it; the station " << station_key << " is not imported" << std::endl;
  database_unwritable = true;
  return nullptr;
}

ZEB::Station_database *ZEB_convertor::get_station_ZEB_file(const std::string &station_key, bool &created,
                                                           const std::string *file_name, const Geolocation *station) {
  created = false;
  // A database put in place before the run waited for another is opened again.
  for (const auto &held : station_databases)
    if (held->get_key() == station_key && !held->closed()) return held_for(*held, station_key, station);
  if (const auto shared = databases_by_other_key.find(station_key);
      shared != databases_by_other_key.end() && !shared->second->closed())
    return held_for(*shared->second, station_key, station);
  station_database_folder =
      ZEB::folder_of(response.ZEB_filename.empty() ? response.target_filename : response.ZEB_filename);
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
  // A database this run makes is not on file yet: its name is matched as
  // the system matches names, without regard to case.
  std::erase_if(databases_by_file, [](const auto &held) { return held.second->closed(); });
  std::erase_if(databases_by_other_key, [](const auto &held) { return held.second->closed(); });
  auto open = databases_by_file.find(native);
  if (open == databases_by_file.end())
    open = std::find_if(databases_by_file.begin(), databases_by_file.end(),
                        [&](const auto &held) { return ORVEX::ascii::equal_ignoring_case(held.first, native); });
  if (open != databases_by_file.end()) {
    databases_by_other_key[station_key] = open->second;
    return held_for(*open->second, station_key, station);
  }
  if (const std::optional<std::string> reason = platform::os::probe_output(path)) {
    errors << "Cannot write the ZEB database \"" << path << "\": " << *reason << std::endl;
    database_unwritable = true;
    return nullptr;
  }
  if (Nimbrel_Settings *settings = ZEB::suite_settings()) settings->database = path;
  // An existing file is added to only when it reads whole as a database
  // (checked once the database is locked for this run).
  // Before waiting for another program, the databases this run holds are
  // put in place and let go: the run never waits holding one.
  // The station as the run knows it: what the file or the catalogue gives,
  // and its key where they give no key of their own.
  const Geolocation *given = station ? station : location.get();
  Geolocation written;
  if (given) written.copy_from(*given);
  if (written_key_missing(written) && !station_key.empty()) {
    written.station_ID = station_key;
    written.presence |= Geolocation::station_ID_present;
  }
  auto opened = std::make_unique<ZEB::Station_database>(station_key, native, ZEB::Station_written::known(written),
                                                        run_inputs(), &errors, [this] {
                                                          for (const auto &held : station_databases) held->finish();
                                                        });
  if (const std::optional<std::string> &fault = opened->fault()) {
    // A database that reads whole was refused (another station's, an input
    // of the run): it is left as it was.
    const bool there = platform::os::exists(native), unreadable = there && ZEB::database_fault(native);
    errors << "Cannot " << (unreadable ? "read" : "write") << " the ZEB database \"" << path << "\": " << *fault
           << (there && !unreadable ? "; it is left as it was" : "") << std::endl;
    database_unwritable = true;
    return nullptr;
  }
  // Another station's database is left byte for byte as it was.
  if (!opened->admit(written)) {
    errors << "Cannot write the ZEB database \"" << path << "\": " << opened->fault().value_or("")
           << "; it is left as it was" << std::endl;
    database_unwritable = true;
    return nullptr;
  }
  ZEB::Database_file_indexed &database = opened->database();
  if (location) database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(*location));
  database.note_generating_application(get_application_version(), get_application_description());
  created = true;
  databases_by_file[native] = opened.get();
  station_databases.push_back(std::move(opened));
  return station_databases.back().get();
}
