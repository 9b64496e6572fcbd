#include "zeb/library/database_update.h"

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file.h"
#include "zeb/library/database_file_check.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <utility>

namespace ZEB {
namespace {

// Two coordinates this far apart or nearer are one place: the source formats
// round to hundredths of a degree (the float's own rounding allowed for).
constexpr double same_place_degrees = 0.01 + 1e-4;

std::string_view identifier_of(const Geolocation &station) {
  if (!(station.presence & Geolocation::station_ID_present)) return {};
  return ORVEX::ascii::trimmed(station.station_ID, " ");
}

bool has_number(const Geolocation &station) {
  return (station.presence & Geolocation::station_number_present) && station.station_number != 0;
}

bool has_place(const Geolocation &station) { return station.presence & Geolocation::geocoordinate_present; }

// Why the database at path, locked by this run, holds another station than
// the one written; none when it names none, or cannot be read (its readers
// refuse it then). Read under the run's own lock: a reader of this process
// does not wait for it.
std::optional<std::string> held_by_other(const std::string &path, const Geolocation &station, Identity identity) {
  Database_file held(path.c_str(), ORVEX::binary_mode_read, true);
  if (!held.initialize()) return std::nullopt;
  const Geolocation_record *record = held.get_geolocation_record();
  return record ? other_station(record->get_geolocation(), station, identity) : std::nullopt;
}

}  // namespace

std::optional<Database_update> Database_update::begin(const std::string &path, std::string &cause,
                                                      const Options &options) {
  std::optional<platform::os::Update_lock> lock = platform::os::try_lock_for_update(path);
  if (!lock && platform::os::last_failure().code == EWOULDBLOCK) {
    // Another program has it: this run waits holding no other database.
    if (options.before_waiting) options.before_waiting();
    lock = platform::os::lock_for_update(path, options.waiting);
  }
  if (!lock) {
    cause = "it cannot be locked for writing: " + platform::os::last_failure().text;
    return std::nullopt;
  }
  // No live run owns a working file of this name: each makes its own only
  // while it holds the lock, as this one does now.
  platform::os::remove_files_beside(lock->path(), working_file_tag);
  Database_update update;
  update.was_there = !lock->made_file();
  if (update.was_there) platform::os::remove_stale_lock_file(lock->path());
  if (options.station && update.was_there)
    if (std::optional<std::string> other = held_by_other(lock->path(), *options.station, options.identity)) {
      cause = "it holds " + *other;
      return std::nullopt;
    }
  const std::string &start = options.start_from.empty() ? lock->path() : options.start_from;
  const bool copied = !options.start_empty && (update.was_there || !options.start_from.empty());
  // A file no database can be is refused before its bytes are copied.
  if (copied) {
    const std::optional<std::uint64_t> size = platform::os::file_size(start);
    if (const std::optional<std::string> fault = size ? database_size_fault(*size) : std::nullopt) {
      cause = *fault;
      return std::nullopt;
    }
  }
  const std::optional<std::string> beside = platform::os::make_file_beside(lock->path(), working_file_tag);
  if (!beside || (copied && !platform::os::copy_file(start, *beside, false))) {
    cause = "no working copy can be made beside it: " + platform::os::last_failure().text;
    if (beside) platform::os::remove_file(*beside);
    return std::nullopt;
  }
  update.working_name = *beside;
  update.lock = std::move(*lock);
  return update;
}

Database_update::Database_update(Database_update &&other) noexcept
    : lock(std::move(other.lock)), working_name(std::exchange(other.working_name, {})), was_there(other.was_there) {}

Database_update &Database_update::operator=(Database_update &&other) noexcept {
  if (this != &other) {
    discard();
    lock = std::move(other.lock);
    working_name = std::exchange(other.working_name, {});
    was_there = other.was_there;
  }
  return *this;
}

Database_update::~Database_update() { discard(); }

bool Database_update::put_in_place(std::string &cause) {
  if (working_name.empty()) {
    cause = "no update is open";
    return false;
  }
  const bool placed = platform::os::put_in_place(working_name, lock.path());
  if (!placed) cause = "it cannot be put in place: " + platform::os::last_failure().text;
  // A working file that could not be put in place is removed with it.
  working_name.clear();
  lock.release();
  return placed;
}

void Database_update::discard() {
  if (!working_name.empty()) platform::os::remove_file(working_name);
  working_name.clear();
  lock.release();
}

std::optional<platform::os::Update_lock> hold_for_edit(const std::string &path, std::string &cause) {
  std::optional<platform::os::Update_lock> lock = platform::os::try_lock_for_update(path);
  if (!lock) cause = platform::os::last_failure().text;
  return lock;
}

std::string station_words(const Geolocation &station) {
  std::ostringstream words;
  const std::string_view identifier = identifier_of(station);
  if (!identifier.empty())
    words << identifier;
  else if (has_number(station))
    words << station.station_number;
  else
    words << "without identifier";
  if (has_number(station) && (station.presence & Geolocation::geopolitical_codes_present))
    words << " (number " << station.station_number << " of the state code " << station.state_code << ")";
  if (station.presence & Geolocation::station_name_present) {
    const std::string_view name = ORVEX::ascii::trimmed(station.station_name, " ");
    if (!name.empty()) words << " \"" << name << "\"";
  }
  if (has_place(station)) words << " at " << station.latitude << ", " << station.longitude;
  return words.str();
}

std::optional<std::string> other_station(const Geolocation &held, const Geolocation &station, Identity identity) {
  bool differ = false, identified = false;
  const std::string_view held_ID = identifier_of(held), station_ID = identifier_of(station);
  if (!held_ID.empty() && !station_ID.empty()) {
    identified = true;
    if (held_ID != station_ID) differ = true;
  }
  if (has_number(held) && has_number(station)) {
    identified = true;
    if (held.station_number != station.station_number) differ = true;
    if ((held.presence & station.presence & Geolocation::geopolitical_codes_present) &&
        held.state_code != station.state_code)
      differ = true;
  }
  if ((identity == Identity::point || !identified) && has_place(held) && has_place(station) &&
      (std::fabs(double(held.latitude) - double(station.latitude)) > same_place_degrees ||
       std::fabs(double(held.longitude) - double(station.longitude)) > same_place_degrees))
    differ = true;
  if (!differ) return std::nullopt;
  return "station " + station_words(held) + ", not station " + station_words(station);
}

std::optional<std::string> admit_station(Database_file &database, const Geolocation &station, Identity identity) {
  const Geolocation_record *record = database.get_geolocation_record();
  if (record)
    if (std::optional<std::string> other = other_station(record->get_geolocation(), station, identity))
      return "it holds " + *other;
  // A database that names no station gets the station's identifying parts.
  constexpr std::uint32_t identifying = Geolocation::station_ID_present | Geolocation::station_number_present |
                                        Geolocation::geopolitical_codes_present | Geolocation::geocoordinate_present |
                                        Geolocation::station_name_present;
  // A database without a geolocation record takes the station's whole.
  Geolocation named = record ? record->get_geolocation() : station;
  const std::uint32_t missing = record ? station.presence & identifying & ~named.presence : 0;
  if (record && missing == 0) return std::nullopt;
  if (!record && (station.presence & identifying) == 0) return std::nullopt;
  if (missing & Geolocation::station_ID_present) named.station_ID = station.station_ID;
  if (missing & Geolocation::station_number_present) named.station_number = station.station_number;
  if (missing & Geolocation::geopolitical_codes_present) {
    named.country_code = station.country_code;
    named.state_code = station.state_code;
    named.county_code = station.county_code;
  }
  if (missing & Geolocation::geocoordinate_present) named.set_geocoordinate(station);
  if (missing & Geolocation::station_name_present) named.station_name = station.station_name;
  named.presence |= missing;
  // A record of the database's own class (an older generation reads its own).
  std::unique_ptr<ORVEX::Binary_record> made = database.instanciate_record(code_geolocation);
  std::unique_ptr<Geolocation_record> record_made(dynamic_cast<Geolocation_record *>(made.get()));
  if (record_made)
    made.release();
  else
    record_made = std::make_unique<Geolocation_record>();
  record_made->geolocation = named;
  database.take_geolocation_record(std::move(record_made));
  return std::nullopt;
}

}  // namespace ZEB
