/*
 * Takes daily values one at a time and writes them to one database per target name. A value passes
 * from the receiver through a cached creation layout into the current target's runs, and reaches
 * the database when a run breaks off, when the database is asked for, or at commit. Commit stores
 * the runs, finishes the database and releases it, in that order, before the update gives it its
 * name. A set shared by the whole process decides whether a name opened again starts empty or from
 * the file in place. A failure to open or write stays in the target as text, which the receiver
 * prints when it lets the target go.
 */
#include "convert/zeb_receiver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <set>
#include <span>
#include <system_error>
#include <typeinfo>

#include "orvex/chronometry/calendar.h"
#include "orvex/format/binary_file_interface.h"
#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"
#include "zeb/library/time_query.h"

namespace ZEB {

namespace {

// The databases that targets of this process have completed: activating one
// of them again updates it.
std::set<std::string> &completed_databases() {
  static std::set<std::string> names;
  return names;
}

// The key under which a database is remembered, so that "x/../A.ZEB" and "A.ZEB" count as one
// file. Only the text is normalised, links are not resolved; when no absolute path can be formed
// the name is used as given.
std::string absolute_text(const std::string &file_name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file_name, error);
  return error ? file_name : path.lexically_normal().string();
}

}  // namespace

Target::Target(const std::string &name_, const Station_written &station, const platform::os::Run_inputs &inputs,
               const std::function<void()> &before_waiting)
    : name(name_), file_name(name_ + ".ZEB") {
  // What another program put in place since is what this run updates.
  const bool completed = completed_databases().count(absolute_text(file_name)) != 0;
  std::string cause;
  update = ZEB::Database_update::begin(file_name, station, inputs, cause,
                                       {.before_waiting = before_waiting, .start_empty = !completed});
  if (!update) {
    problem = cause;
    return;
  }
  // Held in a local until initialize succeeds, because is_open judges by the database pointer
  // alone.
  auto opened = std::make_unique<Database_file_indexed>(update->access(), false);
  if (!opened->initialize()) {
    problem = "cannot be written (\"" + update->working() + "\" cannot be created)";
    // The database works through the access the update gave it, so it goes before the update does.
    opened.reset();
    update.reset();
    return;
  }
  database = std::move(opened);
}

Target::~Target() {
  if (!closed) commit();
}

// Works once: a further call only repeats the outcome, true when no problem was noted. A target
// that never opened gives false and keeps the constructor's reason.
bool Target::commit() {
  if (closed) return problem.empty();
  closed = true;
  if (!database) return false;
  // The last runs are still in memory here; finishing first would leave them out of the file.
  runs.store(*database);
  const bool written = database->finish();
  database.reset();
  if (!written) {
    problem = "cannot be written";
    update.reset();
    return false;
  }
  std::string cause;
  if (!update->put_in_place(cause)) {
    problem = "cannot be given its name: " + cause;
    return false;
  }
  // Noted only after the file has its name, so a failed attempt does not make the next activation
  // start from the file in place.
  completed_databases().insert(absolute_text(file_name));
  return true;
}

void Target::discard() {
  if (closed) return;
  closed = true;
  // Emptied without storing, as these values must not reach any database.
  runs.clear();
  database.reset();
  update.reset();
}

// Handles what the inline path could not place: a variable out of its usual turn, a broken run, or
// a new one. A variable has at most one run at a time, so the search by variable code finds the
// only candidate.
void Daily_runs::take_otherwise(Database_file_indexed &database, const Data_record_creation_layout &layout,
                                std::uint32_t units, double date_time, float value, std::uint8_t quality) {
  std::size_t r = 0;
  while (r < runs.size() && runs[r].layout->variable_code != layout.variable_code) ++r;
  if (r < runs.size()) {
    if (continues(runs[r], layout, units, date_time)) return append(r, value, quality);
    // Another day, year, layout or units: the runs so far go first.
    store(database);
  }
  // Dates are year * 1000 + day of the year. The bounds are tested before the cast, so that it
  // cannot overflow and the year fits 16 bits (at most 32767); a NaN fails them too. 2003150.5
  // casts to 2003150, differs, and is no whole day.
  const bool whole_day = date_time >= 1001.0 && date_time < 32768000.0 &&
                         static_cast<double>(static_cast<std::int32_t>(date_time)) == date_time;
  const auto date = whole_day ? static_cast<std::int32_t>(date_time) : 0;
  const std::int32_t year = date / 1000, day = date % 1000;
  const std::int32_t year_days = whole_day ? ORVEX::date_days_in_year(static_cast<std::int16_t>(year)) : 0;
  // A date that is no whole day arrives here as day 0. 2003366 gives day 366 of a year of 365 and
  // is also stored alone, after the runs, to keep the order of arrival.
  if (day < 1 || day > year_days) {
    store(database);
    store_one(database, layout, units, date_time, value, quality);
    return;
  }
  // A run's number is kept in 16 bits.
  if (runs.size() > 0xFFFF) store(database);
  Run &run = runs.emplace_back();
  // Kept as a pointer and compared by address in continues, so the layout must outlive the run.
  run.layout = &layout;
  run.units = units;
  run.first_date = run.next_date = date;
  // For 2004 this is 2004366. Once that day is taken next_date is 2004367 and the run accepts no
  // more, which also keeps it within its 366 places.
  run.last_of_year = year * 1000 + year_days;
  run.count = 0;
  append(runs.size() - 1, value, quality);
}

void Daily_runs::store(Database_file_indexed &database) {
  std::size_t whole = 0;
  while (whole < runs.size() && store_whole(database, runs[whole])) ++whole;
  if (whole < runs.size()) {
    // Replays the arrivals, counting for each run how many of its values have passed. With
    // arrivals 0, 1, 0, 1 and run 0 already stored whole, run 1 gives its value 0 and then its
    // value 1, dated first_date and first_date + 1.
    std::vector<std::size_t> next(runs.size(), 0);
    for (const std::uint16_t r : arrivals) {
      const std::size_t i = next[r]++;
      if (r < whole) continue;
      const Run &run = runs[r];
      store_one(database, *run.layout, run.units, run.first_date + static_cast<double>(i), run.values[i],
                run.qualities[i]);
    }
  }
  clear();
}

void Daily_runs::clear() {
  runs.clear();
  arrivals.clear();
}

// A run holds at least one value and stays within one year, so plain addition gives its last date:
// 98 values from 2003002 end at 2003099. A record created here is not taken back when the answer
// is false; the values then go through store_one.
bool Daily_runs::store_whole(Database_file_indexed &database, const Run &run) {
  const auto count = static_cast<std::int32_t>(run.count);
  const Time_query_single_date first(run.first_date, UT_day, Time_query::at);
  const Time_query_single_date last(run.first_date + count - 1, UT_day, Time_query::at);
  bool created = false;
  Binary_data_record_cowl *record = database.locate_or_create_data_record(first, *run.layout, created);
  // Each day of the run would be stored in this record, at its index there.
  const std::int32_t index = record ? record->time_step_index(first.get_datetime64()) : no_index;
  // The exact type is asked for, so a record of a derived class is refused as well. Both ends must
  // lie count - 1 steps apart in the record, and the last day must be located in this same record,
  // or a bulk store could put values where single stores would not.
  if (!record || typeid(*record) != typeid(Binary_data_record_clad) || !is_data_set_kind(record->value_kind()) ||
      record->get_time_step() != UT_day || record->get_units_code() != run.units || index < 0 ||
      record->time_step_index(last.get_datetime64()) != index + count - 1 ||
      static_cast<std::size_t>(index) + run.count > record->stored_values().size() ||
      database.locate_data_record(run.layout->get_code(), run.layout->variable_code, last) != record)
    return false;
  record->store_values(index, std::span<const float>(run.values.data(), run.count),
                       std::span<const std::uint8_t>(run.qualities.data(), run.count), false);
  // The qualities now held: each the offered one where it replaced, else the one kept.
  const std::span<const std::uint8_t> held = record->stored_qualities();
  if (held.size() >= static_cast<std::size_t>(index) + run.count) {
    // Counted apart from the member, so that the count runs over many bytes at once.
    std::uint64_t valid = 0;
    for (const std::uint8_t quality : held.subspan(static_cast<std::size_t>(index), run.count))
      valid += quality < ORVEX::quality_not_valid;
    valid_stored += valid;
  } else
    for (std::int32_t i = 0; i < count; ++i) valid_stored += record->quality_at(index + i) < ORVEX::quality_not_valid;
  return true;
}

void Daily_runs::store_one(Database_file_indexed &database, const Data_record_creation_layout &layout,
                           std::uint32_t units, double date_time, float value, std::uint8_t quality) {
  const Time_query_single_date query(date_time, UT_day, Time_query::at);
  ORVEX::Quality_clad offered(quality);
  bool created = false;
  database.set_value(value, query, units, offered, layout, created, false);
  // Read from the quality object after the call, since the count is of what the database then
  // holds and not of what was offered.
  valid_stored += offered.get_code() < ORVEX::quality_not_valid;
}

Receiver::Receiver(std::ostream &errors_, platform::os::Run_inputs inputs_)
    : inputs(std::move(inputs_)), errors(errors_) {}

Receiver::~Receiver() {
  current_target = nullptr;
  // Committed in the body, while the creators that supplied the layouts still exist: the runs
  // point to those layouts, and as members the creators would be destroyed before the targets. A
  // target that never opened also has its problem printed here.
  for (auto &target : targets)
    if (!target->is_closed() && !target->commit() && !target->get_problem().empty())
      errors << "error: target " << target->name << ".ZEB: " << target->get_problem() << std::endl;
}

std::int32_t Receiver::take_value(float value, std::uint32_t units_code, double date_time, const std::string &,
                                  std::uint32_t variable_code) {
  if (!current_target || !current_target->database) {
    errors << "No active target" << std::endl;
    ++dropped_count;
    return -1;
  }
  // The layout may carry another variable code than the one asked for: a value taken as 0x01860201
  // is found in the database under 0x05860201.
  const Data_record_creation_layout *layout = creation_layout(variable_code);
  if (!layout) {
    ++dropped_count;
    return -1;
  }
  current_target->runs.take(*current_target->database, *layout, units_code, date_time, value, ORVEX::quality_measured);
  // Counts the value as soon as a run has it, which may be before the database does.
  ++stored_count;
  return 0;
}

// Looks through the variables met so far, then asks the creators. A variable without a layout is
// remembered as null, so its later values are dropped without another search of the creators.
const Data_record_creation_layout *Receiver::find_creation_layout(std::uint32_t variable_code) {
  for (std::size_t i = 0; i < layouts_by_variable.size(); ++i)
    if (layouts_by_variable[i].first == variable_code) {
      last_layout = i;
      return layouts_by_variable[i].second;
    }
  const Data_record_creation_layout *layout = creators.find_creation_layout(variable_code);
  // The size before the insertion is the index the new entry gets.
  last_layout = layouts_by_variable.size();
  layouts_by_variable.emplace_back(variable_code, layout);
  return layout;
}

std::int32_t Receiver::take_values(const ORVEX::Dynamic_array<float> &, std::uint32_t, double, const std::string &,
                                   std::uint32_t) {
  return -1;
}

std::vector<std::unique_ptr<Target>>::iterator Receiver::find(const std::string &name) {
  for (auto it = targets.begin(); it != targets.end(); ++it)
    if ((*it)->is_key_string(name)) return it;
  return targets.end();
}

bool Receiver::activate_target(const std::string &name) {
  return activate(name, Station_written::none("the database is named by the station's key in its source"));
}

bool Receiver::activate_target_of(const std::string &name, const Geolocation &station) {
  return activate(name, Station_written::known(station));
}

// A name already held is not opened again, even if its opening failed: the answer stays false
// until that target is let go.
bool Receiver::activate(const std::string &name, const Station_written &station) {
  if (current_target && current_target->is_key_string(name)) return current_target->is_open();
  const auto found = find(name);
  if (found != targets.end()) {
    current_target = found->get();
    return current_target->is_open();
  }
  // Before waiting for another program, the targets this run holds are put
  // in place and let go (activated again, one is updated): the run never
  // waits holding one.
  targets.push_back(std::make_unique<Target>(name, station, inputs, [this] {
    // Cleared first, as the target it points to is destroyed below. The new target is still being
    // constructed and not yet in the list, so emptying the list does not touch it.
    current_target = nullptr;
    for (const auto &held : targets)
      if (!held->is_closed() && !held->commit() && !held->get_problem().empty())
        errors << "error: target " << held->name << ".ZEB: " << held->get_problem() << std::endl;
    targets.clear();
  }));
  // A target that failed to open becomes current too, so its problem can be read, and values sent
  // to it are dropped rather than reaching the previous target.
  current_target = targets.back().get();
  return current_target->is_open();
}

// With no current target the caller's string is left as it was. The pointer returned is into that
// string and lasts only while it is unchanged.
const char *Receiver::get_target_name(std::string &name) const {
  if (current_target) name = current_target->name;
  return name.c_str();
}

// True means the target was found and let go, not that it was written: a failed commit shows only
// in the message.
bool Receiver::deactivate_target(const std::string &name) {
  const auto found = find(name);
  if (found == targets.end()) return false;
  if (current_target == found->get()) current_target = nullptr;
  if (!(*found)->is_closed() && !(*found)->commit() && !(*found)->get_problem().empty())
    errors << "error: target " << name << ".ZEB: " << (*found)->get_problem() << std::endl;
  targets.erase(found);
  return true;
}

bool Receiver::discard_target(const std::string &name) {
  const auto found = find(name);
  if (found == targets.end()) return false;
  if (current_target == found->get()) current_target = nullptr;
  (*found)->discard();
  targets.erase(found);
  return true;
}

Database_file_indexed *Receiver::get_database() const {
  if (!current_target || !current_target->database) return nullptr;
  // Ends every run, so the next value of each variable begins a new one.
  current_target->runs.store(*current_target->database);
  return current_target->database.get();
}

}  // namespace ZEB
