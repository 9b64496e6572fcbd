#pragma once
// What the interpolation front end does, without its widgets: the targets
// of each mode, their names, the midpoint of two stations, the points of a
// grid or a dBase table, and one engine run per target with its outcome.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "platform/os/process.h"

namespace Tarvessin {

// An identifier as one plain file name: "/", "\", ":" and control
// characters become "_"; none when the result is still no plain name
// (empty, ".", "..", a blank at its end).
std::optional<std::string> plain_target_name(std::string_view identifier);

// The target of the record's geolocation: its identifier, else the prefix,
// latitude and longitude ("%.5f", "_" between), as "<name>.ZEB" in the
// target folder; none when the name is not plain.
std::optional<std::string> compose_target_name(const ZEB_database_interpolate_data_record &record);

struct Point {
  double latitude, longitude;
};
// The midpoint of two positions: the mean latitude and the mean longitude
// taken across the shorter way round (wrapped into -180 ... 180).
Point midpoint(Point first, Point second);

// A point too near 0 to be one (latitude or longitude within 0.00001).
bool is_unset_point(double latitude, double longitude);

// One row of the points grid: identifier, latitude, longitude, elevation, description.
struct Grid_point {
  std::string identifier;
  double latitude = 0, longitude = 0, elevation = 0;
  std::string description;
  std::size_t row = 0;  // counted from the first row after the header
};
// The points of grid rows after the header row; rows whose numbers do not
// read or that are unset are left out, each named in skipped ("row N: …",
// N counted from the first row after the header) unless wholly empty.
std::vector<Grid_point> grid_points(const std::vector<std::vector<std::string>> &rows,
                                    std::vector<std::string> *skipped = nullptr);

// The column names of a dBase table, in table order; none when it cannot be read.
std::optional<std::vector<std::string>> dBase_column_names(const std::string &file_name);
// A point of a dBase table and the number of its record (from 1).
struct Table_point {
  Geolocation location;
  std::size_t record = 0;
};
// The points of a dBase table through the record's column names (the
// record's points-table mode); none when the table cannot be read.
std::optional<std::vector<Table_point>> dBase_points(ZEB_database_interpolate_data_record &record);

// The target names of a folder: every *.ZEB directly in it, by name.
std::vector<std::string> ZEB_files_in(const std::string &folder);

class Front_end {
public:
  // What the form supplies: the dialogs and the engine start.
  struct Services {
    // Shows a message (OK).
    std::function<void(const std::string &text, const std::string &caption)> inform;
    // Asks a Yes/No question; true for Yes.
    std::function<bool(const std::string &text, const std::string &caption)> ask;
    // Saves the response file; false when it was not saved.
    std::function<bool()> save_response;
    // Runs the engine and waits: its exit status (none when it did not start
    // or end) and the last line it wrote on its standard error.
    std::function<platform::os::Ended_program(const std::vector<std::string> &argv)> run_waiting;
    // Lets the windows process pending events (between runs).
    std::function<void()> process_events;
    // The progress through a dBase table's points: (0, count) before the
    // first, then (done, count) after each.
    std::function<void(std::size_t done, std::size_t count)> progress;
    // A line for the status (a row of the points grid that is not run).
    std::function<void(const std::string &line)> note;
  };

  Front_end(ZEB_database_interpolate_data_record &record, std::string engine, Services services)
      : record(record), engine(std::move(engine)), services(std::move(services)) {}

  // The response file passed to the engine.
  std::string response_file;
  // The rows of the points grid (header row first), for the grid mode.
  std::vector<std::vector<std::string>> grid_rows;
  // The name of the midpoint's target (the midpoint page's edit): in
  // midpoint mode, when the record names no target, the target is
  // "<target folder>/<name>.ZEB".
  std::string midpoint_target_name;

  // One engine run for the record's target; true when it succeeded (the
  // engine ran and exited with 0). A failed run is counted among the failed
  // with the engine's own words when it gave any ("<target>: <last line of
  // its standard error>"). A missing engine is reported; a record
  // holding a value the engine would misread from the response file ("#"
  // in a name) starts no run and is noted and counted among the failed, with
  // the target, the entry and why (refusal).
  bool run_engine();
  // The interpolation of the record's modes; the record's target name is
  // as before afterwards.
  void start_interpolation();
  // Update targets: every *.ZEB of the target folder not excluded, in name
  // order; the names that succeeded.
  std::vector<std::string> update_targets();
  // Copies the sources missing from the target folder, then updates targets.
  // Each copy is the source's station, put in place only when whole; a
  // target that holds another station is named and left as it was, as is a
  // source that is no database.
  std::vector<std::string> copy_sources_then_update();
  // Runs for the record's geolocation into the target composed for it (the
  // target a run saved in the record is no name the user gave), or into
  // `target` when given (the midpoint page's name); with ask, asks before
  // updating an existing target, naming it, and reports the outcome (a
  // failure in the engine's own words when it gave any). True when it
  // succeeded.
  bool run_for_point(bool ask, const std::optional<std::string> &target = std::nullopt);
  // The points of the grid rows, each run without asking into its composed
  // name; a row left out is noted and counted among the failed, a row whose
  // target an earlier row of the run names too among them ("row 2: the ID
  // P1 of row 1 again; not run").
  void run_for_grid(const std::vector<std::vector<std::string>> &rows);
  // The target of the midpoint's name (a ".ZEB" of its own is not doubled);
  // none when the name cannot name a file.
  std::optional<std::string> midpoint_target() const;
  // The points of the record's dBase table, each into its composed name; a
  // record whose target an earlier record of the run names is noted and
  // counted among the failed ("record 2: the ID P1 of record 1 again; not
  // run"); progress (0, count) first, then (done, count) as it goes.
  void run_for_dBase_points(const std::function<void(std::size_t, std::size_t)> &progress = {});
  // The midpoint of two station databases into the geolocation; false (with a
  // message) when either gives no place (no location record, or one without
  // coordinates). The target name edit's text is filled when empty.
  bool between_location_update(const std::string &first, const std::string &second, std::string &single_target_name);

  // Names that the last update or run marked as done (update mode).
  std::vector<std::string> succeeded;
  // The targets whose run failed, for the report.
  std::vector<std::string> failed;
  // Why the last run_engine started no run on the record's values; none
  // when it did not refuse them.
  std::optional<std::string> refusal;
  // The last line the engine wrote on its standard error in the last run;
  // empty when it wrote none or did not run.
  std::string engine_said;

private:
  // Copies the source to the target when the target is missing; none when
  // it was copied or was there, else why not, for the user.
  std::optional<std::string> copy_source(const std::string &source, const std::string &target);
  // Runs the record's geolocation into its composed target, unless an
  // earlier row or record (kind, numbered) of this run named that target:
  // that one is noted and counted among the failed ("row 2: the ID P1 of
  // row 1 again; not run").
  void run_once_per_target(std::map<std::string, std::size_t> &named, const std::string &kind, std::size_t number);
  ZEB_database_interpolate_data_record &record;
  std::string engine;
  Services services;
};

}  // namespace Tarvessin
