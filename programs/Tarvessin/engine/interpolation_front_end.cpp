/*
 * Works out which databases to create or update and runs an external interpolator engine once for
 * each. start_interpolation picks the route from the record's modes: the databases of a folder,
 * one point, the rows of a grid or the records of a dBase table. Each route writes its target, and
 * for points the place, into the shared record before run_engine saves the response file and waits
 * for the engine. Because that record is reused, the next target must not be set until the current
 * run is over. What fails is gathered in a list that start_interpolation clears first and reports
 * last.
 */
#include "programs/Tarvessin/engine/interpolation_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "convert/stations/station_key.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"

namespace Tarvessin {

namespace {

// The number must fill the whole trimmed field: strtod stops at the N of "12.5N", short of the
// end, so that text gives none. The finite test turns down "nan", "inf" and an overflow such as
// "1e999", which strtod would otherwise let through.
std::optional<double> number_of(const std::string &text) {
  const std::string field(ORVEX::ascii::trimmed(text, " \t"));
  if (field.empty()) return std::nullopt;
  char *end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  if (end != field.c_str() + field.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string base_name(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last extension goes, so "a.b.ZEB" gives "a.b". A name whose only dot comes first is
// kept whole, as cutting there would leave nothing.
std::string stem(const std::string &path) {
  const std::string name = base_name(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// An empty folder must give the bare name: a "/" put before it would point at the root directory.
std::string joined(const std::string &folder, const std::string &name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The geolocation of a database that gives its place, or none (also when it
// is no database, or its location record holds no coordinates: an
// identifier alone is no place).
std::optional<Geolocation> database_geolocation(const std::string &path) {
  // Checked before opening, so that only a file without a fault reaches initialize().
  if (ZEB::database_fault(path)) return std::nullopt;
  ZEB::Database_file_indexed database(path.c_str(), ORVEX::binary_mode_read, false);
  database.initialize();
  if (const ZEB::Geolocation_record *record = database.get_geolocation_record())
    if (record->get_geolocation().presence & Geolocation::geocoordinate_present) return record->get_geolocation();
  return std::nullopt;
}

}  // namespace

// Separators, colons and control characters become "_", so "A/B:1" gives "A_B_1"; the result must
// still pass as a plain file name. Different identifiers can therefore end in one name, which is
// why run_once_per_target compares targets rather than identifiers.
std::optional<std::string> plain_target_name(std::string_view identifier) {
  std::string name(identifier);
  // The cast matters where char is signed: a byte of 0x80 or above would be negative there, count
  // as below 0x20 and be replaced, spoiling names in UTF-8.
  for (char &c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (!ZEB::is_plain_file_name(name)) return std::nullopt;
  return name;
}

// The identifier names the target; without one the prefix and the position do, to five decimals.
// Prefix "P", latitude 45.5 and longitude -75.25 give "P45.50000_-75.25000.ZEB". The prefix is not
// used when there is an identifier.
std::optional<std::string> compose_target_name(const ZEB_database_interpolate_data_record &record) {
  std::string base = record.geolocation.station_ID;
  if (base.empty()) {
    char position[96];
    std::snprintf(position, sizeof position, "%.*lf_%.*lf", 5, double(record.geolocation.latitude), 5,
                  double(record.geolocation.longitude));
    base = record.target_ZEB_filename_prefix + position;
  }
  // The prefix passes through here too, so a "/" in it becomes "_" and cannot choose a folder; the
  // target directory is joined on afterwards, unchanged.
  const std::optional<std::string> plain = plain_target_name(base);
  if (!plain) return std::nullopt;
  return joined(record.target_directory, *plain + ".ZEB");
}

// Takes the shorter way round the globe. For 170 and -160 the difference of -330 becomes 30, half
// of it gives 185, and that is brought back to -175. Each correction is made once, so the
// longitudes must lie within -180 to 180; the result is above -180 and at most 180.
Point midpoint(Point first, Point second) {
  double difference = second.longitude - first.longitude;
  if (difference > 180) difference -= 360;
  if (difference < -180) difference += 360;
  double longitude = first.longitude + difference / 2;
  if (longitude > 180) longitude -= 360;
  if (longitude <= -180) longitude += 360;
  return {(first.latitude + second.latitude) / 2, longitude};
}

// One coordinate near zero is enough: latitude 0 with longitude 30 counts as unset. The bounds
// themselves are outside the band.
bool is_unset_point(double latitude, double longitude) {
  return (latitude > -0.00001 && latitude < 0.00001) || (longitude > -0.00001 && longitude < 0.00001);
}

// Row 0 never becomes a point. A row that is blank throughout is dropped silently, while any other
// unusable row leaves a line in skipped, when the caller passes a list.
std::vector<Grid_point> grid_points(const std::vector<std::vector<std::string>> &rows,
                                    std::vector<std::string> *skipped) {
  std::vector<Grid_point> points;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> &row = rows[r];
    // A row may be shorter than the columns read here: a cell past its end reads as empty, not out
    // of bounds.
    const auto cell = [&row](std::size_t column) { return column < row.size() ? row[column] : std::string(); };
    const std::optional<double> latitude = number_of(cell(1)), longitude = number_of(cell(2));
    // An empty elevation is 0 m; text that is no number is no elevation.
    const bool no_elevation = !ORVEX::ascii::trimmed(cell(3), " \t").empty() && !number_of(cell(3));
    if (!latitude || !longitude || is_unset_point(*latitude, *longitude) || no_elevation) {
      const bool empty = std::all_of(
          row.begin(), row.end(), [](const std::string &text) { return ORVEX::ascii::trimmed(text, " \t").empty(); });
      if (skipped && !empty) {
        std::string cause;
        const auto not_a_number = [&](const char *what, const std::string &text) {
          if (!cause.empty()) cause += "; ";
          const std::string field(ORVEX::ascii::trimmed(text, " \t"));
          cause += field.empty() ? std::string("no ") + what : std::string(what) + " \"" + field + "\" is no number";
        };
        // Every bad field is named, not just the first. Row 3 with latitude "abc" and a blank
        // longitude gives: row 3: latitude "abc" is no number; no longitude; not run.
        if (!latitude) not_a_number("latitude", cell(1));
        if (!longitude) not_a_number("longitude", cell(2));
        if (no_elevation) not_a_number("elevation", cell(3));
        // The cause is still empty only when all the fields could be read, which leaves the unset
        // point as the one reason for being here.
        if (cause.empty()) cause = "a latitude or longitude of 0 marks no point";
        skipped->push_back("row " + std::to_string(r) + ": " + cause + "; not run");
      }
      continue;
    }
    // The fallback of 0 is reached only by a blank elevation, as unreadable text was turned away
    // above. The row's index goes along so that later messages number rows as the skipped lines
    // do.
    Grid_point point{
        std::string(ORVEX::ascii::trimmed(cell(0), " \t")), *latitude, *longitude, number_of(cell(3)).value_or(0.0),
        std::string(ORVEX::ascii::trimmed(cell(4), " \t")), r};
    points.push_back(std::move(point));
  }
  return points;
}

// None means that the table could not be read; a table without columns gives an empty list
// instead.
std::optional<std::vector<std::string>> dBase_column_names(const std::string &file_name) {
  if (platform::os::entry_type(file_name) != 8) return std::nullopt;
  ORVEX::Data_source_dBase table(file_name, 1);
  table.field_names_end_at_comma = false;
  if (!table.initialize()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto &field : table.get_fields()) names.push_back(field->get_name());
  return names;
}

// Uses the record's own geolocation as the buffer each row is read into, then puts the caller's
// back. The returns of none come before the record is touched. A row that cannot be read is left
// out, so the list may be shorter than the table; each point carries its record number, counted
// from 1, for messages.
std::optional<std::vector<Table_point>> dBase_points(ZEB_database_interpolate_data_record &record) {
  if (platform::os::entry_type(record.points_dbf_filename) != 8) return std::nullopt;
  ORVEX::Data_source_dBase table(record.points_dbf_filename, 1);
  table.field_names_end_at_comma = false;
  table.field_names_match_ignoring_case = true;
  if (!table.initialize()) return std::nullopt;
  std::vector<Table_point> points;
  const std::int32_t count = table.get_record_count();
  const Geolocation kept = record.geolocation;
  for (std::int32_t number = 1; number <= count; ++number) {
    // A record that cannot be reached ends the reading, but the points gathered so far are still
    // returned.
    if (!table.goto_record(number)) break;
    // The row's columns into the geolocation, through the points-table structure.
    record.reading_points_table = true;
    // The structure is dropped at each change of the flag, here and after the read, so that one
    // built for the points table does not serve the ordinary record, nor the reverse.
    record.delete_structure();
    // A blank number is no value, and leaves what the geolocation holds: a
    // row starts at no point (a latitude and longitude of 0) and 0 m, never
    // at the row before it.
    record.geolocation.station_ID.clear();
    record.geolocation.latitude = 0;
    record.geolocation.longitude = 0;
    record.geolocation.elevation = 0;
    const bool read = table.get(record);
    record.reading_points_table = false;
    record.delete_structure();
    if (read) points.push_back({record.geolocation, static_cast<std::size_t>(number)});
  }
  record.geolocation = kept;
  return points;
}

// Sorted, so that runs follow the same order whatever order the system lists the folder in. A
// folder that cannot be listed gives an empty list, just as one without databases does.
std::vector<std::string> ZEB_files_in(const std::string &folder) {
  std::vector<std::string> files;
  if (const auto entries = platform::os::list_directory(folder, true))
    for (const platform::os::Directory_entry &entry : *entries)
      if (!entry.is_directory && ZEB::has_ZEB_extension(entry.name)) files.push_back(joined(folder, entry.name));
  std::sort(files.begin(), files.end());
  return files;
}

// The caller must have set the record's target. Each return of false adds an entry to failed, so
// callers need not add their own. The refusal and the engine's words are cleared first, because
// run_for_point reads them afterwards and must not show those of an earlier run.
bool Front_end::run_engine() {
  refusal.reset();
  engine_said.clear();
  if (!platform::os::exists(engine)) {
    const std::string text = "Could not find the interpolator engine:" + engine;
    services.inform(text, text);
    services.inform(text, "Interpolator engine not found");
    failed.push_back(record.target_ZEB_filename);
    return false;
  }
  // No run starts on a response file the engine would misread: the target
  // (or another name) holding "#", which starts a comment there.
  refusal = record.unreadable_value();
  if (refusal) {
    *refusal =
        record.target_ZEB_filename + ": not run, as the interpolator would misread its response file: " + *refusal;
    if (services.note) services.note(*refusal);
    failed.push_back(*refusal);
    return false;
  }
  // Saved anew for each run: the engine is given only the response file's name, so the target just
  // set in the record has to reach it through that file.
  if (!services.save_response()) {
    failed.push_back(record.target_ZEB_filename);
    return false;
  }
  const platform::os::Ended_program ended = services.run_waiting({engine, response_file, response_file});
  if (services.process_events) services.process_events();
  // A run succeeded when the engine ended with 0 and the target exists.
  const bool success = ended.status && *ended.status == 0 && platform::os::entry_type(record.target_ZEB_filename) == 8;
  if (!success) {
    engine_said = ended.last_error_line;
    failed.push_back(engine_said.empty() ? record.target_ZEB_filename
                                         : record.target_ZEB_filename + ": " + engine_said);
  }
  return success;
}

// The folder is listed once, before the first run, so files that appear during the runs are not
// taken up. Exclusions are compared by base name: an excluded "x/A.ZEB" also leaves out "A.ZEB" of
// the target folder.
std::vector<std::string> Front_end::update_targets() {
  std::vector<std::string> done;
  for (const std::string &target : ZEB_files_in(record.target_directory)) {
    const std::string name = base_name(target);
    const bool excluded =
        std::any_of(record.excluded_target_ZEB_filenames.begin(), record.excluded_target_ZEB_filenames.end(),
                    [&name](const std::string &excluded_name) { return base_name(excluded_name) == name; });
    if (excluded) continue;
    record.target_ZEB_filename = target;
    if (run_engine()) done.push_back(name);
  }
  succeeded = done;
  return done;
}

// In source mode 0 the folder's databases join those already listed, skipping paths that are there
// already. The copies come first because update_targets lists the target folder and would miss
// databases not yet in it. A failed copy is reported and the others go on.
std::vector<std::string> Front_end::copy_sources_then_update() {
  if (record.source_mode == 0)
    for (const std::string &source : ZEB_files_in(record.source_directory))
      if (std::find(record.source_ZEB_filenames.begin(), record.source_ZEB_filenames.end(), source) ==
          record.source_ZEB_filenames.end())
        record.source_ZEB_filenames.push_back(source);
  for (const std::string &source : record.source_ZEB_filenames) {
    const std::string target = joined(record.target_directory, base_name(source));
    if (const std::optional<std::string> refusal = copy_source(source, target))
      services.inform(*refusal, "Copy failed");
    if (services.process_events) services.process_events();
  }
  return update_targets();
}

// None means that there is nothing to report: the copy was made, or none was needed. Otherwise the
// text says why the copy failed.
std::optional<std::string> Front_end::copy_source(const std::string &source, const std::string &target) {
  const platform::os::Run_inputs inputs{source};
  // A source in the target folder is there already.
  if (inputs.refusal(target)) return std::nullopt;
  if (const std::optional<std::string> fault = ZEB::database_fault(source))
    return "Could not copy " + source + ": " + *fault;
  // The copy is the source's station, made under the target's lock in the
  // door's working file and put in place only when whole: a target of
  // another station is refused and left as it was; an existing target of
  // the source's station is never overwritten (nor is the source copied
  // for it).
  const bool there = platform::os::exists(target);
  ZEB::Database_update::Options options;
  if (there)
    options.start_empty = true;
  else
    options.start_from = source;
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(target, ZEB::Station_written::of_database(source), inputs, cause, options);
  const std::string refused = "Could not copy " + source + " to " + target + ": ";
  if (!update) return refused + cause + "; it is left as it was";
  // The earlier look at the target was taken before begin(), so this answer decides. It also
  // covers a target that appeared in between: the prepared copy is discarded and the newcomer
  // stays.
  if (update->existed()) {
    update->discard();
    return std::nullopt;
  }
  // Another program removed it meanwhile: nothing was copied.
  if (there) return refused + "another program removed it meanwhile";
  if (!update->put_in_place(cause)) return refused + cause;
  return std::nullopt;
}

// A given target is used as it is; otherwise one is composed from the record. With ask false
// nothing is shown here and an existing target is run without a question, so the caller learns of
// failures from the failed list.
bool Front_end::run_for_point(bool ask, const std::optional<std::string> &given) {
  const std::optional<std::string> target = given ? given : compose_target_name(record);
  if (!target) {
    const std::string text = "The point's identifier \"" + record.geolocation.station_ID + "\" cannot name a file";
    if (ask) services.inform(text, "Target name refused");
    failed.push_back(text);
    return false;
  }
  record.target_ZEB_filename = *target;
  // Declining is no failure: it returns false but adds nothing to failed.
  if (ask && platform::os::exists(*target) &&
      !services.ask("Overwrite/update existing ZEB file?\n" + *target, "File already exists"))
    return false;
  const bool success = run_engine();
  // Tested first, because a refused run also counts as unsuccessful and would otherwise be shown
  // with a cause that does not apply.
  if (ask && refusal)
    services.inform(*refusal, "Target name refused");
  else if (ask && success)
    services.inform("Success", "Interpolation completed");
  else if (ask)
    // The engine's own cause when it gave one (a target of another station,
    // an unreadable source); else the likeliest.
    services.inform((engine_said.empty() ? "Failure (perhaps there were no proximate stations with desired elements)"
                                         : "Failure: " + engine_said) +
                        "\n" + *target,
                    "Interpolation completed");
  return success;
}

// The unusable rows are reported before any run starts. Each point then overwrites the name,
// identifier and whole position, even with blanks, so nothing of the row before carries over. The
// record is left holding the last point's place.
void Front_end::run_for_grid(const std::vector<std::vector<std::string>> &rows) {
  std::vector<std::string> skipped;
  const std::vector<Grid_point> points = grid_points(rows, &skipped);
  for (const std::string &line : skipped) {
    if (services.note) services.note(line);
    failed.push_back(line);
  }
  // The row that named each target of this run: a second row never
  // replaces what the first put there.
  std::map<std::string, std::size_t> named;
  for (const Grid_point &point : points) {
    record.geolocation.station_name = point.description;
    record.geolocation.station_ID = point.identifier;
    record.geolocation.latitude = static_cast<float>(point.latitude);
    record.geolocation.longitude = static_cast<float>(point.longitude);
    record.geolocation.elevation = static_cast<float>(point.elevation);
    run_once_per_target(named, "row", point.row);
  }
}

// With "A/B" in row 2 and "A:B" in row 5 both targets are A_B.ZEB, so row 5 is reported as: the ID
// A:B of row 2 again. The first row keeps the name even if its run failed, and a third such row is
// also reported against it. When no name can be composed, run_for_point finds the same and records
// the failure.
void Front_end::run_once_per_target(std::map<std::string, std::size_t> &named, const std::string &kind,
                                    std::size_t number) {
  // Cleared so that a row which is not run does not leave the previous run's target in the record.
  record.target_ZEB_filename.clear();
  if (const std::optional<std::string> target = compose_target_name(record)) {
    const auto [earlier, first] = named.emplace(*target, number);
    if (!first) {
      const std::string &identifier = record.geolocation.station_ID;
      const std::string line = kind + " " + std::to_string(number) + ": " +
                               (identifier.empty() ? "the target " + *target : "the ID " + identifier) + " of " + kind +
                               " " + std::to_string(earlier->second) + " again; not run";
      if (services.note) services.note(line);
      failed.push_back(line);
      return;
    }
  }
  run_for_point(false);
}

// The whole table is read before the first run, since reading and running both use the record's
// geolocation. The station name is not taken from the row and stays as the record has it.
void Front_end::run_for_dBase_points(const std::function<void(std::size_t, std::size_t)> &progress) {
  const std::optional<std::vector<Table_point>> points = dBase_points(record);
  if (!points) {
    services.inform("Could not read the points table " + record.points_dbf_filename, "Points table");
    return;
  }
  if (progress) progress(0, points->size());
  // The record that named each target of this run, as for the grid's rows.
  std::map<std::string, std::size_t> named;
  for (std::size_t i = 0; i < points->size(); ++i) {
    const Table_point &point = (*points)[i];
    // A point that is not set is passed over without an entry in failed, yet it still counts in
    // the progress, which therefore reaches the total.
    if (!is_unset_point(point.location.latitude, point.location.longitude)) {
      record.geolocation.station_ID = point.location.station_ID;
      record.geolocation.latitude = point.location.latitude;
      record.geolocation.longitude = point.location.longitude;
      record.geolocation.elevation = point.location.elevation;
      run_once_per_target(named, "record", point.record);
    }
    if (progress) progress(i + 1, points->size());
  }
}

// Fills the record's name, identifier and position for a point halfway between two databases; the
// elevation stays as it was. A missing file returns false without a message, while a lack of
// coordinates is reported for each of the two.
bool Front_end::between_location_update(const std::string &first, const std::string &second,
                                        std::string &single_target_name) {
  if (!platform::os::exists(first) || !platform::os::exists(second)) return false;
  const std::optional<Geolocation> one = database_geolocation(first), other = database_geolocation(second);
  if (!one)
    services.inform("The first station ZEB database file does not have geolocation information",
                    "Geolocation data required");
  if (!other)
    services.inform("The second station ZEB database file does not have geolocation information",
                    "Geolocation data required");
  if (!one || !other) return false;
  // Only an empty name is filled in, so one already chosen survives: A.ZEB and B.ZEB suggest
  // "A_B".
  if (single_target_name.empty()) single_target_name = stem(first) + "_" + stem(second);
  const Point middle = midpoint({one->latitude, one->longitude}, {other->latitude, other->longitude});
  const std::string name(ORVEX::ascii::trimmed("Midpoint between:" + stem(first) + " and " + stem(second), " \t"));
  record.geolocation.station_name = name;
  // If the target is composed from this identifier, its colon is replaced, giving "Midpoint
  // between_A and B.ZEB".
  record.geolocation.station_ID = name;
  record.geolocation.latitude = static_cast<float>(middle.latitude);
  record.geolocation.longitude = static_cast<float>(middle.longitude);
  return true;
}

// The extension is cut and put back, so "A_B" and "A_B.ZEB" name the same target. Unlike an
// identifier, a name that is not plain is refused rather than altered, since it is the one shown
// to the user.
std::optional<std::string> Front_end::midpoint_target() const {
  std::string name(ORVEX::ascii::trimmed(midpoint_target_name, " \t"));
  if (ZEB::has_ZEB_extension(name)) name.resize(name.size() - 4);
  if (name.empty() || !ZEB::is_plain_file_name(name)) return std::nullopt;
  return joined(record.target_directory, name + ".ZEB");
}

void Front_end::start_interpolation() {
  failed.clear();
  succeeded.clear();
  // The names of the runs' targets are the runs' own: afterwards the
  // record holds the name the user gave, or none.
  const std::string given = record.target_ZEB_filename;
  if (record.target_mode == 0) {
    if (record.copy_or_update_mode == 0)
      copy_sources_then_update();
    else
      update_targets();
  } else if (record.generate_points_mode == 0) {
    // The midpoint's target is the name its page shows; any other point's
    // is composed for the run (the record's target is the last run's).
    std::optional<std::string> target;
    if (record.single_point_mode == 1 && !midpoint_target_name.empty()) {
      target = midpoint_target();
      if (!target) {
        services.inform("The target name \"" + midpoint_target_name + "\" cannot name a file", "Target name refused");
        return;
      }
    }
    // Returns without the summary below, because with ask true run_for_point has already told the
    // user how this one run ended.
    run_for_point(true, target);
    record.target_ZEB_filename = given;
    return;
  } else if (record.multiple_points_mode == 0) {
    run_for_grid(grid_rows);
  } else {
    run_for_dBase_points(services.progress);
  }
  record.target_ZEB_filename = given;
  // The list holds more than engine failures: grid rows that could not be used and repeated
  // targets are in it too.
  if (!failed.empty()) {
    std::string text = "The interpolation failed for:";
    for (const std::string &target : failed) text += "\n" + target;
    services.inform(text, "Interpolation completed");
  }
}

}  // namespace Tarvessin
