#pragma once
// One interpolation run: the target database and its geolocation, the
// source stations that take part (in range, with data in the period, the 32
// nearest) and the filling of the target by nearest station or by inverse
// distance weighting.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "programs/Tarquillan/engine/inverse_distance_weighted_interpolator.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_headers.h"
#include "zeb/library/database_update.h"

// A chosen station's database opened for its check: read whole at once into
// a buffer (which the next one's reuses), its records' headers walked there
// and then their bodies taken from it; its records alone indexed, nothing
// looked up in it by variable.
std::unique_ptr<ZEB::Database_file_indexed> open_whole_for_check(const std::string &file_name);

// A source station: its place and period from its database's record
// headers; the database itself, read only, opened when the station is chosen.
class Station_database_point {
public:
  Station_database_point(std::string key, const std::string &file_name, const ZEB::Database_headers &headers);
  ~Station_database_point();
  Station_database_point(const Station_database_point &) = delete;
  Station_database_point &operator=(const Station_database_point &) = delete;
  const std::string &get_key() const { return key; }
  // Opens the database whole, once, handing each of its data records to
  // take as it checks it, in the file's order (each record let go once
  // taken); false with the cause when it cannot be read whole (the records
  // taken before the fault are of a file refused). Opened again, answers as
  // the first time, taking nothing.
  bool open(std::string &fault, const std::function<void(const ZEB::Binary_data_record_cowl &)> &take);
  // Whether open was asked already.
  bool checked() const { return open_fault.has_value(); }
  // The database, once open (opened again after close).
  ZEB::Database_file_indexed &database();
  // Lets the database's records go (its daily series are read).
  void close() { file.reset(); }
  // The station's geolocation, or none when its database has none.
  const Geolocation *geolocation() const { return geolocated ? &location : nullptr; }
  // The years of the earliest and latest value (earliest after latest when it has none).
  std::int32_t earliest_year = 9999, latest_year = -9999;
  double earliest_date = 0, latest_date = 0;

  // Its daily series of the selected variables, read once, when it is first chosen.
  struct Daily_series;
  std::unique_ptr<Daily_series> daily;

private:
  std::string key, file_name;
  std::unique_ptr<ZEB::Database_file_indexed> file;
  std::optional<std::string> open_fault;  // once open was asked: none when the database opened whole
  Geolocation location;
  bool geolocated = false;
};

// The source databases of one run, or of several runs over the same
// sources: each known by its record headers on first use, opened whole and
// read once when chosen, its daily series of the selected variables kept for
// every run.
class Station_sources {
public:
  Station_sources(std::vector<std::string> file_names, std::vector<std::uint32_t> selected_variable_codes);
  ~Station_sources();
  Station_sources(const Station_sources &) = delete;
  Station_sources &operator=(const Station_sources &) = delete;

  const std::vector<std::string> &file_names() const { return names; }
  const std::vector<std::uint32_t> &selected_codes() const { return codes; }
  // The station of source i by its record headers, read on first use; null
  // when its file cannot be read as a ZEB database, the cause in fault.
  Station_database_point *station(std::size_t i, std::string &fault);
  // Reads the record headers of every source not yet looked at, a few
  // sources at a time: a file's headers are small reads spread through it,
  // each waiting on the system more than it works. Each source is then as
  // station() would have found it.
  void look_at_all();
  // The memory of the chosen stations' daily series, kept as long as the sources.
  std::pmr::memory_resource &series_memory() { return memory; }

private:
  // A station's series take about a MiB: pieces of several stations at a time.
  static constexpr std::size_t series_piece_size = std::size_t{8} << 20;
  struct Source {
    bool looked_at = false;
    std::string fault;
    std::unique_ptr<Station_database_point> station;
  };
  void look_at(std::size_t i);
  std::vector<std::string> names;
  std::vector<std::uint32_t> codes;
  std::pmr::monotonic_buffer_resource memory;  // outlives the stations' series
  std::vector<Source> sources;
};

class ZEB_database_interpolator {
public:
  static constexpr std::size_t max_stations = 32;

  // Selects the stations among the sources (the names of those omitted for
  // their period go to omitted); progress goes to out, failures to errors.
  // Usable when it has a target geolocation; nothing is written yet, except
  // the log of a target without a geolocation. A target or log that cannot
  // be written (a folder, FIFO or device there; in create mode a file that is
  // no ZEB database) is refused first: no geolocation, nothing written.
  ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response,
                            const std::vector<std::uint32_t> &selected_variable_codes,
                            const std::vector<std::string> &source_file_names, std::vector<std::string> &omitted,
                            std::ostream &out, std::ostream &errors);
  // The same over sources that other runs may share.
  ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response, Station_sources &sources,
                            std::vector<std::string> &omitted, std::ostream &out, std::ostream &errors);
  ~ZEB_database_interpolator();

  bool has_target_geolocation() const { return target_geolocation.has_value(); }
  std::size_t station_count() const { return stations.size(); }
  const std::vector<Station_database_point *> &get_stations() const { return stations; }

  // Fills a copy of the target by the response's mode and replaces the
  // target with it once complete (create mode: a new database with the
  // geolocation), then the log. Nothing is written without a station or
  // when no value is to be written. False, with the cause on errors, when
  // nothing was written or the target cannot be written.
  bool fill();

  // Each returns the count of values it wrote.
  std::size_t interpolate_nearest(ZEB::Database_file_indexed &target);
  std::size_t interpolate_inverse_distance(ZEB::Database_file_indexed &target);

private:
  // Over its own sources, or over shared ones.
  ZEB_database_interpolator(const ZEB_database_interpolate_data_record &response, std::unique_ptr<Station_sources> own,
                            Station_sources *shared, std::vector<std::string> &omitted, std::ostream &out,
                            std::ostream &errors);
  struct Series;
  struct Series_years;
  struct Year_output;
  struct Folded;
  struct Folding;
  // Selects the stations among the sources.
  void select_stations(std::vector<std::string> &omitted);
  // Every daily series of a selected variable at any station, its stations
  // by rank and the years of the period that some station holds.
  std::vector<Series> collect_series();
  // Opens the chosen station (station k, nearest first), folding its daily
  // records into the target's values as they are read, so that no station's
  // series are held; where its values are to be looked up date by date, or
  // it cannot be read, the folding ends (what was folded goes) and its
  // series are read as the other runs read them. False, with the cause,
  // when it cannot be read.
  bool open_folding(std::size_t k, Station_database_point &station, std::string &fault);
  // Every chosen station's daily series, read again where they were folded.
  void read_every_series();
  // Fills the target from the folded series; the count of values written.
  std::size_t write_folded(ZEB::Database_file_indexed &target);
  // The years of the series: each station's values and qualities by day.
  void take_series(const Series &series, Series_years &block);
  // Stores the year's values into the target, by whole records where the
  // target's record of the year is a plain daily series; the count stored.
  std::size_t write_year(ZEB::Database_file_indexed &target, const Series &series, std::int32_t year,
                         Year_output &output);
  void log_line(const std::string &text);
  // Whether the target and its log can be written (the target's file and
  // whether it exists are kept), the target locked for the whole run so
  // that a second run into it waits and then reads what this one wrote;
  // false with the cause on errors.
  bool outputs_can_be_written();
  // outputs_can_be_written's checks, before the lock and again once it is
  // held (locked), when the target database itself is read.
  bool target_can_be_written(bool locked);
  // Lets the target's lock go, removing the file made for it.
  void release_target();
  // fill, while the target is locked.
  bool fill_locked();
  // Writes the log as a side file of the target's update; false (said) when
  // it cannot be made.
  bool write_working_log();

  const ZEB_database_interpolate_data_record &response;
  // A run over its own sources folds each station's series into the
  // target's values as it is read; none once a station cannot be folded.
  // It outlives the sources, whose station being read takes its memory.
  std::unique_ptr<Folded> folded;
  std::unique_ptr<Station_sources> own_sources;  // when the run reads its sources alone
  Station_sources &sources;
  const std::vector<std::uint32_t> &selected_codes;
  std::ostream &out;
  std::ostream &errors;
  std::ostringstream log;  // written beside the target once the run ends
  std::string target_name, log_name;
  std::string target_file;  // the target, or the database its link names
  bool target_existed = false;
  // Held from the first read of the target until the filled one is in
  // place; the empty file the lock made for a new target goes unless filled.
  std::optional<ZEB::Database_update> update;
  bool made_for_lock = false;
  std::optional<Geolocation> target_geolocation;
  // The point of the response file (create mode): its position, name and
  // identifier.
  Geolocation response_point() const;
  std::vector<Station_database_point *> stations;  // nearest first, owned by the sources
  std::unique_ptr<Station_weights> weights;
};

// Whether the variable is an air temperature (maximum, minimum, average, observed).
bool is_air_temperature(std::uint32_t variable_code);
