#include "zeb/library/database_update.h"

#include "orvex/geocoordinates/given_position.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file.h"
#include "zeb/library/database_file_check.h"

#include <algorithm>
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

// A place is coordinates marked present that make one: a stored position
// beyond the poles (as older versions stored -99, -99) is none.
bool has_place(const Geolocation &station) { return holds_place(station); }

// Whether two places lie within the source formats' rounding of each other
// (the longitudes across the antimeridian too).
bool same_place(const Geolocation &a, const Geolocation &b) {
  const double longitudes = std::fabs(double(a.longitude) - double(b.longitude));
  return std::fabs(double(a.latitude) - double(b.latitude)) <= same_place_degrees &&
         std::min(longitudes, 360.0 - longitudes) <= same_place_degrees;
}

// Whether a location names a station at all: by a key or by a place.
bool names_station(const Geolocation &station) {
  return !identifier_of(station).empty() || has_number(station) || has_place(station);
}

// Why the database at path, locked by this run, holds another station than
// the one written; none when it names none, or cannot be read (its readers
// refuse it then). Read under the run's own lock: a reader of this process
// does not wait for it.
std::optional<std::string> held_by_other(const std::string &path, const Station_written &written) {
  if (database_fault(path)) return std::nullopt;
  Database_file held(path.c_str(), ORVEX::binary_mode_read, true);
  if (!held.initialize()) return std::nullopt;
  const Geolocation_record *record = held.get_geolocation_record();
  if (!record) return std::nullopt;
  // A copy of a source that names no station never replaces a station's database.
  if (written.is_copy() && names_station(record->get_geolocation()) && !names_station(written.station()))
    return "station " + station_words(record->get_geolocation()) + ", and the copy's source names no station";
  return other_station(record->get_geolocation(), written.station());
}

}  // namespace

std::string working_file_of(const std::string &path) {
  const std::string::size_type slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + std::string(working_file_suffix);
}

Station_written Station_written::known(const Geolocation &station, Identity identity) {
  Station_written written(Kind::known, identity);
  written.known_station.copy_from(station);
  return written;
}

Station_written Station_written::of_database(const std::string &path) {
  Database_file held(path.c_str(), ORVEX::binary_mode_read, false);
  const Geolocation_record *record = held.initialize() ? held.get_geolocation_record() : nullptr;
  Station_written written = known(record ? record->get_geolocation() : Geolocation());
  written.kind = Kind::copy;
  return written;
}

Station_written Station_written::at_first_record(Identity identity) {
  return Station_written(Kind::first_record, identity);
}

Station_written Station_written::none(std::string reason) {
  Station_written written(Kind::none, Identity::station);
  written.reason = std::move(reason);
  return written;
}

std::optional<Database_update> Database_update::begin(const std::string &path, const Station_written &station,
                                                      const platform::os::Run_inputs &inputs, std::string &cause,
                                                      const Options &options) {
  // A database that is one of the run's inputs is never written over.
  if (const std::optional<std::string> input = inputs.refusal(path)) {
    cause = *input;
    return std::nullopt;
  }
  std::optional<platform::os::Update_lock> lock = platform::os::try_lock_for_update(path);
  if (!lock && platform::os::last_failure().code == EWOULDBLOCK) {
    // Another program has it: this run waits holding no other database.
    if (options.before_waiting) options.before_waiting();
    lock = platform::os::lock_for_update(path, [&] {
      if (options.waiting)
        *options.waiting << "Waiting for " << path << ": another program is reading or writing it" << std::endl;
    });
  }
  if (!lock) {
    cause = "it cannot be locked for writing: " + platform::os::last_failure().text;
    return std::nullopt;
  }
  // A link at the name leads to another file: that one must be no input either.
  if (const std::optional<std::string> input = inputs.refusal(lock->path())) {
    cause = *input;
    return std::nullopt;
  }
  Database_update update;
  update.identity = station.identity();
  update.was_there = !lock->made_file();
  if (update.was_there) platform::os::remove_stale_lock_file(lock->path());
  if (station.is_known() && update.was_there)
    if (std::optional<std::string> other = held_by_other(lock->path(), station)) {
      cause = "it holds " + *other;
      return std::nullopt;
    }
  update.station_compared = !station.is_at_first_record();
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
  // No live run owns the working file: each makes it only while it holds the
  // lock, as this one does now.
  const std::string working = working_file_of(lock->path());
  const bool made = platform::os::make_file_at(working);
  if (!made || (copied && !platform::os::copy_file(start, working, false))) {
    cause = "no working copy can be made beside it (" + working + "): " + platform::os::last_failure().text;
    if (made) platform::os::remove_file(working);
    return std::nullopt;
  }
  // A copy of another file is a whole database, or the update does not
  // begin: a source cut while it was copied is never put in place.
  if (copied && !options.start_from.empty())
    if (const std::optional<std::string> fault = database_fault(working)) {
      cause = "the copy of " + options.start_from + " is no whole database: " + *fault;
      platform::os::remove_file(working);
      return std::nullopt;
    }
  update.working_name = working;
  update.lock = std::move(*lock);
  update.inputs = inputs;
  return update;
}

Write_access Database_update::access() const { return Write_access(working_name, ORVEX::binary_mode_read_write); }

Database_update::Database_update(Database_update &&other) noexcept
    : lock(std::move(other.lock)),
      working_name(std::exchange(other.working_name, {})),
      side_files(std::exchange(other.side_files, {})),
      was_there(other.was_there),
      station_compared(other.station_compared),
      unchanged(other.unchanged),
      identity(other.identity),
      inputs(other.inputs) {}

Database_update &Database_update::operator=(Database_update &&other) noexcept {
  if (this != &other) {
    discard();
    lock = std::move(other.lock);
    working_name = std::exchange(other.working_name, {});
    side_files = std::exchange(other.side_files, {});
    was_there = other.was_there;
    station_compared = other.station_compared;
    unchanged = other.unchanged;
    identity = other.identity;
    inputs = other.inputs;
  }
  return *this;
}

Database_update::~Database_update() { discard(); }

bool Database_update::put_in_place(std::string &cause) {
  if (working_name.empty()) {
    cause = "no update is open";
    return false;
  }
  if (!station_compared) {
    cause = "the station it holds was never compared with the one written";
    discard();
    return false;
  }
  // The side files go first: once the database has its place, another
  // writer may take its lock.
  if (!place_side_files(cause)) {
    discard();
    return false;
  }
  // A database that ends as it was is left with its time, inode and links.
  unchanged = was_there && platform::os::same_contents(working_name, lock.path());
  const bool placed =
      unchanged ? platform::os::remove_file(working_name) : platform::os::put_in_place(working_name, lock.path());
  if (!placed) cause = "it cannot be put in place: " + platform::os::last_failure().text;
  // A working file that could not be put in place is removed with it.
  working_name.clear();
  discard();
  return placed;
}

std::optional<std::string> Database_update::make_side_file(const std::string &name, std::string &cause) {
  // A side file never replaces one of the run's inputs either.
  if (const std::optional<std::string> input = inputs.refusal(name)) {
    cause = *input;
    return std::nullopt;
  }
  const std::string working = working_file_of(name);
  if (working_name.empty() || !platform::os::make_file_at(working)) {
    cause = working_name.empty() ? std::string("no update is open") : platform::os::last_failure().text;
    return std::nullopt;
  }
  side_files.emplace_back(working, name);
  return working;
}

bool Database_update::place_side_files(std::string &cause) {
  bool placed = true;
  for (const auto &[working, target] : side_files) {
    if (!placed) break;  // the rest are removed by discard
    // A link at its name is replaced, never written through.
    const bool same = platform::os::own_entry_type(target) == 8 && platform::os::same_contents(working, target);
    placed = same ? platform::os::remove_file(working) : platform::os::put_in_place(working, target);
    if (!placed) cause = target + " cannot be put in place: " + platform::os::last_failure().text;
  }
  if (placed) side_files.clear();
  return placed;
}

bool Database_update::put_side_files_in_place(std::string &cause) {
  const bool placed = !working_name.empty() && place_side_files(cause);
  if (working_name.empty()) cause = "no update is open";
  discard();
  return placed;
}

void Database_update::discard() {
  if (!working_name.empty()) platform::os::remove_file(working_name);
  working_name.clear();
  for (const auto &[working, target] : side_files) platform::os::remove_file(working);
  side_files.clear();
  lock.release();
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

std::optional<std::string> other_station(const Geolocation &held, const Geolocation &station) {
  bool differ = false, compared = false;
  const std::string_view held_ID = identifier_of(held), station_ID = identifier_of(station);
  if (!held_ID.empty() && !station_ID.empty()) {
    compared = true;
    if (held_ID != station_ID) differ = true;
  }
  if (has_number(held) && has_number(station)) {
    compared = true;
    if (held.station_number != station.station_number) differ = true;
    // One number with a state code and without one are two stations.
    const std::uint32_t coded = Geolocation::geopolitical_codes_present;
    if ((held.presence & coded) != (station.presence & coded) ||
        ((held.presence & coded) && held.state_code != station.state_code))
      differ = true;
  }
  if (has_place(held) && has_place(station)) {
    compared = true;
    if (!same_place(held, station)) differ = true;
  }
  // Both name a station, but nothing shows they are one.
  if (!compared && names_station(held) && names_station(station)) differ = true;
  if (!differ) return std::nullopt;
  return "station " + station_words(held) + ", not station " + station_words(station);
}

std::optional<std::string> Database_update::admit_station(Database_file &database, const Geolocation &station) {
  const Geolocation_record *record = database.get_geolocation_record();
  if (record)
    if (std::optional<std::string> other = other_station(record->get_geolocation(), station))
      return "it holds " + *other;
  station_compared = true;
  // A database that names no station gets the station's identifying parts.
  constexpr std::uint32_t identifying = Geolocation::station_ID_present | Geolocation::station_number_present |
                                        Geolocation::geopolitical_codes_present | Geolocation::geocoordinate_present |
                                        Geolocation::station_name_present;
  // A database without a geolocation record takes the station's whole.
  Geolocation named = record ? record->get_geolocation() : station;
  std::uint32_t missing = record ? station.presence & identifying & ~named.presence : 0;
  // A point's location follows the run that writes its values: its
  // elevation is the run's.
  const bool moved = record && identity == Identity::point && has_place(named) && has_place(station) &&
                     std::fabs(double(named.elevation) - double(station.elevation)) > 1e-3;
  if (record && missing == 0 && !moved) return std::nullopt;
  if (!record && (station.presence & identifying) == 0) return std::nullopt;
  if (moved) named.elevation = station.elevation;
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
  // A moved point's record replaces one that differs only by elevation.
  database.take_geolocation_record(std::move(record_made), moved);
  return std::nullopt;
}

}  // namespace ZEB
