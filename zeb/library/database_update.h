#pragma once
// The one way a station or point database is updated. Every writer goes
// through it, so that each rule holds for all of them:
// - the database is locked for the update, and a run that holds other
//   databases lets them go before it waits for this one (never waiting while
//   it holds one);
// - a link at the name is followed: the file it names is updated in its own
//   folder and the link stays;
// - the working file is made only once the lock is held, beside the locked
//   file, under a name only this door makes; it is removed on every failure,
//   and the working files a killed run left beside the database are removed
//   by the next update while it holds the lock;
// - the station the caller writes is compared with the one the database
//   holds before any value goes in (admit_station).

#include "orvex/geocoordinates/geolocation.h"
#include "platform/os/update_lock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ZEB {

class Database_file;

// The mark of the door's working files: `.NAME.updating-XXXXXX`.
inline constexpr std::string_view working_file_tag = "updating-";

// What makes a database's station the one written: a station is known by
// its identifier (a station's later location replaces its earlier one), a
// point by its place.
enum class Identity { station, point };

struct Database_update_options {
  // Called once before the update waits for another program's lock.
  std::function<void()> waiting{};
  // Called before the update waits for another program's lock: the caller
  // puts in place and lets go every other database it holds.
  std::function<void()> before_waiting{};
  // The working file starts empty (a database made anew), or as a copy of
  // this file (a database derived from another), instead of what is in place.
  bool start_empty = false;
  std::string start_from{};
  // The station written, where the caller knows it when it begins: compared
  // with the one the database in place holds before the working file is
  // made (also for one that starts empty, which would replace it); another
  // station's database is refused ("it holds station A, not station B")
  // and left as it was. Not owned.
  const Geolocation *station = nullptr;
  Identity identity = Identity::station;
};

class Database_update {
public:
  using Options = Database_update_options;

  // Locks the database at path, clears the working files of killed runs
  // (and the lock file of one killed after it put its database in place),
  // compares the station of the options, and makes a working file beside
  // the locked file that holds what is in place (empty where nothing was).
  // None, with the cause: "it cannot be locked for writing: ...", "it holds
  // station A, not station B" or why the working file cannot be made;
  // nothing is left behind.
  static std::optional<Database_update> begin(const std::string &path, std::string &cause, const Options &options = {});

  Database_update(Database_update &&other) noexcept;
  Database_update &operator=(Database_update &&other) noexcept;
  Database_update(const Database_update &) = delete;
  Database_update &operator=(const Database_update &) = delete;
  // Removes the working file when it was not put in place.
  ~Database_update();

  // The working file the caller opens its database class on, writes and closes.
  const std::string &working() const { return working_name; }
  // The file updated: the path as the system names it, a link's target where
  // the path is a link.
  const std::string &target() const { return lock.path(); }
  // Whether a database was in place (the working file holds it).
  bool existed() const { return was_there; }
  // Puts the complete working file in place over target() and lets the lock
  // go; false, with the cause, when it cannot (the working file is removed).
  bool put_in_place(std::string &cause);
  // Removes the working file and lets the lock go: the database stays as it was.
  void discard();

private:
  Database_update() = default;
  platform::os::Update_lock lock;
  std::string working_name;
  bool was_there = false;
};

// An editor's hold of a database it changes in place: the writer's lock,
// taken without waiting (a window never freezes on a lock); none, with the
// cause ("another program is reading or writing it"), while another
// program holds the file.
std::optional<platform::os::Update_lock> hold_for_edit(const std::string &path, std::string &cause);

// Why a database holding `held` is not the station `station`: "station A,
// not station B" in words; none when it is, or when they share no part to
// compare. Compared where both hold them: the station identifier, and the
// station number with its state code; the coordinates (farther apart than
// 0.01 degree, the rounding of the source formats, are two places) where
// no identifier is compared, and always for a point.
std::optional<std::string> other_station(const Geolocation &held, const Geolocation &station,
                                         Identity identity = Identity::station);
// The station in words for messages: its identifier (or number and state
// code), its name and its place, as far as it has them.
std::string station_words(const Geolocation &station);

// Checks, before any value goes in, that the database (open on a working
// file) is the station's: none when it is, else why not ("it holds station
// A, not station B"; the caller then discards the update). A database that
// names no station, or names it without an identifier, gets the station's
// identifying parts in its geolocation record.
std::optional<std::string> admit_station(Database_file &database, const Geolocation &station,
                                         Identity identity = Identity::station);

}  // namespace ZEB
