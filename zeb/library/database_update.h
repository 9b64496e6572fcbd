#pragma once
// The one way a station or point database is updated. Every writer goes
// through it, so that each rule holds for all of them:
// - the database is locked for the update, and a run that holds other
//   databases lets them go before it waits for this one (never waiting while
//   it holds one);
// - a link at the name is followed: the file it names is updated in its own
//   folder and the link stays;
// - the working file is made only once the lock is held, beside the locked
//   file, under one name only this door makes, exclusively (nothing planted
//   at its name is followed); it is removed on every failure, and the one a
//   killed run left is removed by the next update while it holds the lock;
// - the station the caller writes is part of the call: compared with the
//   one the database holds before any value goes in;
// - the run's inputs are part of the call: a database that is one of them
//   is refused before anything is written;
// - a working file that holds what is in place leaves the database as it
//   was (its time, inode and hard links).

#include "orvex/geocoordinates/geolocation.h"
#include "platform/os/run_inputs.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_access.h"

#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZEB {

class Database_file;

// The door's working file of a database `NAME`: `.NAME.updating` beside
// it, one fixed name made exclusively while the lock is held, so that the
// next writer removes a killed run's one by its name, never by a listing.
inline constexpr std::string_view working_file_suffix = ".updating";
std::string working_file_of(const std::string &path);

// What makes a database's station the one written: a station is known by
// its key (its identifier, its number with its state code), a point by its
// place. A point's location follows the run that writes its values.
enum class Identity { station, point };

// What the writer knows of the station it writes, said when the update
// begins: there is no default, so a writer cannot leave the check out.
class Station_written {
public:
  // Known when it begins: its key as the file gives it (an identifier, a
  // number with its state code, a file-name key) and its place, where the
  // file, the page or a catalogue gives one. Compared with the database in
  // place before the working file is made. Copied.
  static Station_written known(const Geolocation &station, Identity identity = Identity::station);
  // The station of the database at path (its location record), for a copy
  // derived from it that replaces the database in place: one that names a
  // station is replaced only by a copy of that station, so a source that
  // names none (or cannot be read) replaces only a database that names none.
  static Station_written of_database(const std::string &path);
  // Known only at its first record: the writer must admit it
  // (Database_update::admit_station) before the update is put in place.
  static Station_written at_first_record(Identity identity = Identity::station);
  // No station is written (an editor's own document, a table that names
  // none, whose database the user named): the reason is said instead.
  static Station_written none(std::string reason);

  bool is_known() const { return kind == Kind::known || kind == Kind::copy; }
  // A copy that replaces what is in place: the source must name the
  // station the database names.
  bool is_copy() const { return kind == Kind::copy; }
  bool is_at_first_record() const { return kind == Kind::first_record; }
  bool is_none() const { return kind == Kind::none; }
  const Geolocation &station() const { return known_station; }
  Identity identity() const { return identity_; }
  const std::string &reason_for_none() const { return reason; }

private:
  enum class Kind { known, copy, first_record, none };
  Station_written(Kind kind_, Identity identity) : kind(kind_), identity_(identity) {}
  Kind kind;
  Identity identity_;
  Geolocation known_station{};
  std::string reason;
};

struct Database_update_options {
  // Where the update says that it waits for another program's lock, with
  // the one text "Waiting for NAME: another program is reading or writing
  // it" (standard error unless the caller names another stream; none
  // silences it).
  std::ostream *waiting = &std::clog;
  // Called before the update waits for another program's lock: the caller
  // puts in place and lets go every other database it holds.
  std::function<void()> before_waiting{};
  // The working file starts empty (a database made anew), or as a copy of
  // this file (a database derived from another), instead of what is in place.
  bool start_empty = false;
  std::string start_from{};
};

class Database_update {
public:
  using Options = Database_update_options;

  // Locks the database at path, removes a killed run's working file (and
  // the lock file of one killed after it put its database in place),
  // refuses a database that is one of the run's inputs ("it is the run's
  // input F (they are the same file)"), compares the station written with
  // the one in place, and makes a working file beside the locked file that
  // holds what is in place (empty where nothing was). None, with the cause:
  // "it cannot be locked for writing: ...", "it holds station A, not
  // station B" or why the working file cannot be made; nothing is left
  // behind and the database stays byte for byte.
  static std::optional<Database_update> begin(const std::string &path, const Station_written &station,
                                              const platform::os::Run_inputs &inputs, std::string &cause,
                                              const Options &options = {});

  Database_update(Database_update &&other) noexcept;
  Database_update &operator=(Database_update &&other) noexcept;
  Database_update(const Database_update &) = delete;
  Database_update &operator=(const Database_update &) = delete;
  // Removes the working file when it was not put in place.
  ~Database_update();

  // The working file, by name (for messages and side files).
  const std::string &working() const { return working_name; }
  // The working file as the caller opens its database class on it, writes
  // and closes it: for reading and writing, as it holds a copy (of what is
  // in place, or of Options::start_from) or starts empty. (A write-only
  // file could not read back a record its writer unloaded.)
  Write_access access() const;
  // The file updated: the path as the system names it, a link's target where
  // the path is a link.
  const std::string &target() const { return lock.path(); }
  // Whether a database was in place (the working file holds it).
  bool existed() const { return was_there; }
  // Checks, before any value goes in, that the database (open on the
  // working file) is the station's: none when it is, else why not ("it
  // holds station A, not station B"; the caller then discards the update).
  // A database that names no station, or names it in part, gets the
  // station's identifying parts in its location record; a point's location
  // follows the run. The station of a writer that knew it only at its first
  // record counts as compared from here on.
  std::optional<std::string> admit_station(Database_file &database, const Geolocation &station);
  // Puts the complete working file in place over target() and lets the lock
  // go; false, with the cause, when it cannot (the working file is removed),
  // or when the station of a writer that knew it only at its first record
  // was never admitted. A working file that holds the same bytes as the
  // database in place is removed and the database left as it was: its
  // time, its inode and its hard links stay.
  bool put_in_place(std::string &cause);
  // Whether put_in_place found the database unchanged and left it.
  bool left_unchanged() const { return unchanged; }
  // A file written along with the database (a run's log beside it): its
  // working file, made under the lock as the database's is, under the
  // door's fixed name (working_file_of(name)); none, with the cause, when
  // it cannot be made. put_in_place puts it in place just before the
  // database, while the lock is held (one that holds what is in place
  // leaves it; a link at its name is replaced); discard removes it.
  std::optional<std::string> make_side_file(const std::string &name, std::string &cause);
  // Puts the side files in place and discards the database's working file:
  // the database stays as it was.
  bool put_side_files_in_place(std::string &cause);
  // Removes the working file and lets the lock go: the database stays as it was.
  void discard();

private:
  Database_update() = default;
  // Puts each side file in place; false, with the cause, at the first that
  // cannot be (the others are removed).
  bool place_side_files(std::string &cause);
  platform::os::Update_lock lock;
  std::string working_name;
  std::vector<std::pair<std::string, std::string>> side_files;  // working, target
  bool was_there = false;
  bool station_compared = false;
  bool unchanged = false;
  Identity identity = Identity::station;
  // The run's inputs: no side file replaces one either.
  platform::os::Run_inputs inputs = platform::os::Run_inputs::none("no update is open");
};

// Why a database holding `held` is not the station `station`: "station A,
// not station B" in words; none when it is. Compared where both hold them:
// the identifier; the number with its state code (one number with a state
// code and without one are two stations); the place (farther apart than
// 0.01 degree, the rounding of the source formats, are two places, whatever
// the keys say). Two that both name a station but share no part to compare
// (a key met by a place alone) are refused too: nothing shows they are one.
// One that names no station agrees with any.
std::optional<std::string> other_station(const Geolocation &held, const Geolocation &station);
// The station in words for messages: its identifier (or number and state
// code), its name and its place, as far as it has them.
std::string station_words(const Geolocation &station);

}  // namespace ZEB
