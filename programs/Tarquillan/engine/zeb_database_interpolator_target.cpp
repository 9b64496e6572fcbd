// The target of a run: its lock, held from the first read of the target
// until the filled one is in place; the checks that it and its log can be
// written; the log; and the run made over its own sources or shared ones.

#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator_parts.h"
#include "zeb/library/database_file_check.h"

void ZEB_database_interpolator::log_line(const std::string &text) { log << text << '\n'; }

bool ZEB_database_interpolator::outputs_can_be_written() {
  if (!target_can_be_written(false)) return false;
  // An update's target is there (checked above); a point's new database
  // is locked through the lock file beside its place.
  std::string cause;
  // A new point's database is the response's place; an update's target is
  // written at its own station.
  const ZEB::Station_written written = response.target_mode == 1
                                           ? ZEB::Station_written::known(response_point(), ZEB::Identity::point)
                                           : ZEB::Station_written::of_database(target_name);
  // The sources are read: none is replaced (a response file named as the
  // target is refused as no database). The target itself, found among the
  // sources of its folder, is no source: its own place is no neighbour.
  std::vector<std::string> read;
  for (const std::string &source : sources.file_names())
    if (!platform::os::same_file(source, target_name)) read.push_back(source);
  const platform::os::Run_inputs inputs(std::move(read));
  update = ZEB::Database_update::begin(target_name, written, inputs, cause, {.waiting = &errors});
  if (!update) {
    errors << "Cannot write the target database " << target_name << ": " << cause << std::endl;
    return false;
  }
  made_for_lock = !update->existed();
  // What another run put in place while this one waited is what this one reads.
  if (target_can_be_written(true)) return true;
  release_target();
  return false;
}

void ZEB_database_interpolator::release_target() {
  // A new database's lock leaves nothing at its place: nothing to remove.
  made_for_lock = false;
  update.reset();
}

bool ZEB_database_interpolator::target_can_be_written(bool locked) {
  // A target that is a symbolic link is read and written through it: it
  // stays a link (a weather link of a generated folder), and the database it
  // names is updated.
  target_file = target_name;
  // One look at the place (a new target's folder is read once for it).
  const int type = platform::os::own_entry_type(target_name);
  if (type == 10) {
    const std::optional<std::string> named = platform::os::real_path(target_name);
    // A link in a loop is named by the update's lock, as for every writer.
    if (!named && !locked && platform::os::last_failure().code == ELOOP) return true;
    if (!named) {
      errors << "Cannot write the target database " << target_name << ": it is a symbolic link to nothing" << std::endl;
      return false;
    }
    target_file = *named;
  }
  target_existed = !made_for_lock && (type == 10 ? platform::os::exists(target_file) : type != 0);
  if (target_existed && !platform::os::is_regular_file(target_file)) {
    errors << "Cannot write the target database " << target_name << ": " << platform::os::last_failure().text
           << std::endl;
    return false;
  }
  // A database that is there is read under the lock: until then another
  // run may be replacing it. An update's missing target is refused now.
  if (target_existed ? locked : response.target_mode != 1) {
    if (const std::optional<std::string> fault = ZEB::database_fault(target_file)) {
      errors << (response.target_mode == 1 ? "Cannot write the target database " : "Cannot read the target database ")
             << target_name << ": " << *fault << std::endl;
      return false;
    }
  }
  // The log replaces a file, or a link to a file or to nothing, never anything else.
  if (platform::os::exists(log_name) && !platform::os::is_regular_file(log_name)) {
    errors << "Cannot write the log " << log_name << ": " << platform::os::last_failure().text << std::endl;
    return false;
  }
  return true;
}

bool ZEB_database_interpolator::write_working_log() {
  // A side file of the target's update: made under its lock under the
  // door's fixed working name (the one a killed run left is removed by the
  // next run, by its name), put in place with the target.
  std::string cause;
  const std::optional<std::string> working = update ? update->make_side_file(log_name, cause) : std::nullopt;
  if (working && platform::os::write_file(*working, log.str())) return true;
  errors << "Cannot write the log " << log_name << ": " << (working ? platform::os::last_failure().text : cause)
         << std::endl;
  return false;
}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     const std::vector<std::uint32_t> &selected_variable_codes,
                                                     const std::vector<std::string> &source_file_names,
                                                     std::vector<std::string> &omitted, std::ostream &out_,
                                                     std::ostream &errors_)
    : ZEB_database_interpolator(response_,
                                std::make_unique<Station_sources>(source_file_names, selected_variable_codes), nullptr,
                                omitted, out_, errors_) {}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     Station_sources &sources_, std::vector<std::string> &omitted,
                                                     std::ostream &out_, std::ostream &errors_)
    : ZEB_database_interpolator(response_, nullptr, &sources_, omitted, out_, errors_) {}

ZEB_database_interpolator::ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response_,
                                                     std::unique_ptr<Station_sources> own, Station_sources *shared,
                                                     std::vector<std::string> &omitted, std::ostream &out_,
                                                     std::ostream &errors_)
    : response(response_),
      own_sources(std::move(own)),
      sources(shared ? *shared : *own_sources),
      selected_codes(sources.selected_codes()),
      out(out_),
      errors(errors_),
      target_name(response_.target_ZEB_filename),
      log_name(target_name + ".stations_log") {
  select_stations(omitted);
}

Geolocation ZEB_database_interpolator::response_point() const {
  Geolocation point = response.geolocation;
  point.presence |= Geolocation::geocoordinate_present;
  if (!point.station_name.empty()) point.presence |= Geolocation::station_name_present;
  if (!point.station_ID.empty()) point.presence |= Geolocation::station_ID_present;
  // Its LOC_ID is its number: a point of another number is another station.
  if (point.station_number != 0) point.presence |= Geolocation::station_number_present;
  return point;
}

ZEB_database_interpolator::~ZEB_database_interpolator() { release_target(); }
