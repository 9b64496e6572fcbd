/*
 * Turns cached netCDF weather grids into ZEB databases named after the coordinates of their
 * points. initialize loads the points and groups them into clusters, so it has to run before
 * update, which gets the elevation grid, has the clusters' grid files provided and then exports
 * cluster by cluster and range by range. For one range, open_time_series opens the grids and
 * export_cluster_points walks the points, with one database open at a time, which export_point
 * fills through Target_data_source_ZEB. Dates travel as year * 1000 + day of year, so 2005032 is
 * day 32 of 2005. A fault in a grid, range or point is reported and counted, and the export goes
 * on with the next one.
 */
#include "programs/Wextrove/engine/export_engine.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "VD_suite/biometeorology/etref_injector.h"
#include "orvex/OS/seclusion.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "orvex/string/ascii.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_update.h"
#include "zeb/library/time_query.h"

namespace Quentrel::Database {

namespace fs = std::filesystem;

namespace {

// The sign is dropped because point_label gives it as a letter. The width counts the whole number,
// point and decimals included: 7.5 with precision 2 and width 5 gives "07.50".
void append_padded(float value, uint8_t precision, std::size_t width, std::string &text) {
  char number[64];
  std::snprintf(number, sizeof number, "%0*.*f", static_cast<int>(width), static_cast<int>(precision),
                std::fabs(static_cast<double>(value)));
  text += number;
}

// Units of the values in each element's file.
constexpr std::array<uint32_t, element_count> grid_units{0x2043, 0x2043,     3,          3,          0x28804C00, 0x200,
                                                         0x200,  0x16802000, 0x16802000, 0x16802000, 0x6830603};

// The elements written, in order: element, layout, units asked and stored, progress name.
struct Written {
  Element element;
  Common_weather_creators::Layout layout;
  uint32_t units;
  const char *name;
};
// The position of a row matters as well as its content: needed_elements and export_point take rows
// 0 to 5 in a loop, and export_point takes row 6 as the wind and row 7 as the evapotranspiration.
// A row added or moved here has to be followed there.
constexpr Written written[] = {
    {temperature_max, Common_weather_creators::max_air_temperature, 0x100, "Tmax"},
    {temperature_min, Common_weather_creators::min_air_temperature, 0x100, "Tmin"},
    {solar_radiation, Common_weather_creators::solar_radiation, 0x28804C06, "Srad"},
    {precipitation, Common_weather_creators::precipitation, 0x2043, "prec"},
    {relative_humidity_max, Common_weather_creators::max_relative_humidity, 3, "RHmax"},
    {relative_humidity_min, Common_weather_creators::min_relative_humidity, 3, "RHmin"},
    {wind_speed, Common_weather_creators::wind_speed, 0x16802000, "WS"},
    {potential_evapotranspiration, Common_weather_creators::pot_evapotranspiration, 0x2043, "ET"},
};

// The elements whose grids every point's values come from: the wind from
// its speed, or from its two components where the source has no speed.
// Potential evapotranspiration is not among them: without its grid, the
// reference value is computed.
std::vector<Element> needed_elements(uint8_t source) {
  std::vector<Element> needed;
  for (std::size_t row = 0; row < 6; ++row) needed.push_back(written[row].element);
  // A null name means that the source has no such variable, the same test that cached_ranges,
  // scan_years and open_time_series make before they build a path.
  if (element_names[wind_speed][source])
    needed.push_back(wind_speed);
  else
    needed.insert(needed.end(), {wind_eastward, wind_northward});
  return needed;
}

// The days of the year that the cache's element files hold, as their names
// give them (a whole year's file, "FIRST_LAST.nc" of part of one): each range
// once, in order.
std::vector<Date_range> cached_ranges(const std::string &base_folder, uint8_t source, int16_t year) {
  std::vector<Date_range> ranges;
  const uint16_t days = days_in_year(year);
  for (std::size_t element = 0; element < element_count; ++element) {
    const char *variable = element_names[element][source];
    if (!variable) continue;
    const fs::path folder = fs::path(base_folder) / variable;
    // A whole year's file lies directly in the variable's folder, while files of part of a year
    // lie in a subfolder named after the year. Both forms are looked for, since the cache can hold
    // either.
    if (platform::os::entry_type((folder / (std::to_string(year) + ".nc")).string()) != 0)
      ranges.push_back({year, 1, days});
    const auto entries = platform::os::list_directory((folder / std::to_string(year)).string(), true);
    if (!entries) continue;
    for (const platform::os::Directory_entry &entry : *entries) {
      const std::string &name = entry.name;
      unsigned first = 0, last = 0;
      const char *end = name.data() + name.size();
      // Reads a name such as "32_59.nc" as days 32 to 59. The number has to be followed by an
      // underscore, and the end of the name is tested before that character is read.
      const auto [after_first, first_error] = std::from_chars(name.data(), end, first);
      if (first_error != std::errc() || after_first == end || *after_first != '_') continue;
      const auto [after_last, last_error] = std::from_chars(after_first + 1, end, last);
      // What follows the second number has to be exactly ".nc", so a name such as "32_59.nc.part"
      // is passed over.
      if (last_error != std::errc() || std::string_view(after_last, end - after_last) != ".nc") continue;
      // Day 366 is taken in leap years only, as last may not exceed the days of this year. A
      // reversed pair such as "59_32.nc" is ignored.
      if (first >= 1 && first <= last && last <= days)
        ranges.push_back({year, static_cast<uint16_t>(first), static_cast<uint16_t>(last)});
    }
  }
  // Several elements usually hold the same range, and unique removes only neighbours that are
  // equal, so the sort has to come first.
  std::sort(ranges.begin(), ranges.end());
  ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
  return ranges;
}

}  // namespace

// The label is both the database's file name and the key by which export_cluster_points tells one
// point from the next, and initialize looks for existing databases by it. The widths leave two
// whole digits for the latitude and three for the longitude: 7.5 and -98.25 with precision 2 give
// "07.50N098.25W". Points that round to the same label share a database.
std::string point_label(float latitude, float longitude, uint8_t latitude_precision, uint8_t longitude_precision) {
  std::string label;
  append_padded(latitude, latitude_precision, latitude_precision + 3u, label);
  label += latitude > 0.0f ? 'N' : 'S';
  append_padded(longitude, longitude_precision, longitude_precision + 4u, label);
  label += longitude > 0.0f ? 'E' : 'W';
  return label;
}

// Fills the cluster's list of years for each element from the names in its cache folder, without
// opening a file. A folder that cannot be listed leaves the list empty, which has_all_years takes
// as no year held.
void scan_years(Extent_cluster &cluster) {
  for (std::size_t element = 0; element < element_count; ++element) {
    const char *variable = element_names[element][cluster.source];
    if (!variable) continue;
    std::error_code failed;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (fs::directory_iterator it(fs::path(cluster.folder) / variable, failed), end; !failed && it != end;
         it.increment(failed))
      (it->is_directory(failed) ? folders : files).push_back(it->path().filename().string());
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    files.insert(files.end(), folders.begin(), folders.end());
    for (const std::string &name : files) {
      long year = 0;
      // Only the leading digits count, so the file "2005.nc" and the folder "2005" both give 2005.
      // The bound of 100000 stops the sum before a long row of digits could overflow it.
      for (std::size_t i = 0; i < name.size() && ORVEX::ascii::is_digit(name[i]) && year < 100000; ++i)
        year = year * 10 + (name[i] - '0');
      // A name without leading digits leaves year at 0 and drops out here. The limits also keep
      // the value within int16_t. A year can be listed twice, once for its file and once for its
      // folder, which does no harm to the search in has_all_years.
      if (year > 1000 && year < 9999) cluster.years[element].push_back(static_cast<int16_t>(year));
    }
  }
}

// True when the point lies in the cluster's extent and each of the elements numbered 0 to 6 has
// every year from from_year to to_year, both included. Only years are compared: a year's folder
// counts even if its files cover a few days.
bool has_all_years(const Extent_cluster &cluster, const Geocoordinate &point, int16_t from_year, int16_t to_year) {
  if (!cluster.extent.contains(point)) return false;
  for (std::size_t element = 0; element <= 6; ++element)
    for (int16_t year = from_year; year <= to_year; ++year)
      if (std::find(cluster.years[element].begin(), cluster.years[element].end(), year) == cluster.years[element].end())
        return false;
  return true;
}

bool Target_data_source_ZEB::set_value(const ZEB::Data_record_creation_layout &layout, int32_t date, float value,
                                       uint32_t units) {
  ORVEX::Quality_clad quality(1);
  // This test comes before the grading, so a replaced value is not graded: -120 is stored as -50
  // with code 138. Other values are graded by their day of the year where the validator has a
  // definition for the variable, and otherwise keep the quality 1 they start with.
  if (value < -100.0f) {
    value = -50.0f;
    quality.set_code(138);
  } else if (validator.find_definition(layout.variable_code)) {
    validator.grade(static_cast<uint16_t>(date % 1000), value, layout.variable_code, units, 0x1900, 1, 1, quality);
  }
  const ZEB::Time_query_single_date query(static_cast<double>(date), 0x1900, 0);
  bool created = false;
  database.set_value(value, query, units, quality, layout, created, true);
  // Counts the values handed to the database. export_point adds the count to the engine's
  // values_stored, by which export_cluster_points decides whether a database is worth putting in
  // place.
  ++values_stored;
  return true;
}

// Gives the provider the folder of this cluster's cached grids. open_time_series and the messages
// of export_clusters build their paths from it, so it has to be set before the export.
bool File_provider_Quentrel_netCDF_clustering::Cluster::take_file_name(
    std::unique_ptr<ORVEX::OS::Directory_entry_name> file_name) {
  provider.base_folder = file_name->c_str();
  return true;
}

netCDF_Export_engine::netCDF_Export_engine(netCDF_Arguments_export &arguments_, std::ostream &log_,
                                           std::ostream &errors_)
    : File_provider_Quentrel_netCDF_clustering(arguments_, arguments_.cluster_radius_km),
      log(log_),
      errors(errors_),
      downloader(log_, errors_),
      arguments(arguments_),
      source_folder(arguments_.source_path, ORVEX::OS::entry_type_directory) {}

netCDF_Export_engine::~netCDF_Export_engine() = default;

// The clusters are handed the engine's own downloader, not one each. This method is const, which
// makes the member const here, and the cast lifts that for the cluster's constructor.
std::unique_ptr<VD::Clustering::Cluster> netCDF_Export_engine::new_cluster() const {
  return std::make_unique<Cluster>(arguments, const_cast<Downloader &>(downloader), radius_km);
}

bool netCDF_Export_engine::initialize() {
  // The points have to be loaded before anything else here: the walk below counts them and
  // cluster() at the end groups them.
  points_loaded = points.load();
  // Cluster folders of earlier runs.
  std::vector<Extent_cluster> cached;
  std::error_code failed;
  for (fs::directory_iterator it(arguments.target_path, failed), end; !failed && it != end; it.increment(failed)) {
    if (!it->is_directory(failed)) continue;
    Extent_cluster found;
    // Only folders whose name reads as an extent are clusters of an earlier run; other folders in
    // the target directory are passed over.
    if (!found.extent.set_from_text(it->path().filename().string())) continue;
    found.source = arguments.get_source();
    found.folder = it->path().string();
    scan_years(found);
    cached.push_back(std::move(found));
  }
  // Dividing by 1000 removes the day of the year: 2005032 gives 2005.
  const int16_t from_year = static_cast<int16_t>(arguments.start_date.get_date32() / 1000);
  const int16_t to_year = static_cast<int16_t>(arguments.end_date.get_date32() / 1000);
  auto walk = points.iterator();
  for (ORVEX::Item *item = walk->first(); item; item = walk->next()) {
    const Geocoordinate *where = geodesy::geocoordinate_of(item);
    if (!where) continue;
    const std::string label = point_label(where->latitude, where->longitude, arguments.grid.precision_latitude,
                                          arguments.grid.precision_longitude);
    bool present = fs::exists(fs::path(arguments.target_path) / (label + ".ZEB"), failed);
    // Once a point is known to be present, through its database or an earlier cluster,
    // has_all_years is not called again for it. The result feeds only the count in the message
    // below and changes neither the clusters nor the export.
    for (const Extent_cluster &cluster : cached)
      present = present || has_all_years(cluster, *where, from_year, to_year);
    if (present) ++points_present;
  }
  // Present points are still exported: their cached files are not fetched again.
  if (points_present > 0 && arguments.is_verbose(2))
    log << "Some points already downloaded."
        << " Only downloading: " << points_loaded - points_present << " out of " << points_loaded << std::endl;
  if (arguments.is_verbose(3)) log << "info: clustering" << std::endl;
  return cluster() != 0;
}

// The grid object is made on the first call and kept for later ones, so update calls this only
// after the download has had its chance to put the file there. The pointer is not null even when
// the file is of no use: callers have to test is_readable. The engine keeps ownership.
netCDF::File_georeferenced_time_series *netCDF_Export_engine::elevation_grid() {
  if (!elevation)
    elevation = std::make_unique<netCDF::File_georeferenced_time_series>(
        arguments.elevation_file_name, 1, 0, "elevation", "lat", "lon", 1900001, 0x1900, arguments.is_verbose(1),
        arguments.get_errors());
  return elevation.get();
}

// Writes the heights into the clusters' own points, from which export_cluster_points later takes
// each location, so it has to run before the export. It returns the number of points visited,
// including those for which the grid had no valid height, or 0 when the grid cannot be read.
uint32_t netCDF_Export_engine::assign_elevations() {
  netCDF::File_georeferenced_time_series *grid = elevation_grid();
  if (!grid || !grid->is_readable()) return 0;
  uint32_t count = 0;
  // Elevation does not change with time, so the grid is asked for the same single date, 1900001,
  // that elevation_grid gives it as its origin.
  const ORVEX::Date_clad_32 origin(1900001);
  auto clusters_walk = clusters.iterator();
  for (ORVEX::Item *item = clusters_walk->first(); item; item = clusters_walk->next()) {
    auto &cluster = static_cast<Cluster &>(*item);
    auto walk = cluster.iterator();
    for (ORVEX::Item *member = walk->first(); member; member = walk->next()) {
      auto *point = dynamic_cast<geodesy::Geocoordinate_item *>(member);
      if (!point) continue;
      Geocoordinate &where = point->provide_geocoordinate();
      ORVEX::Quality_clad quality(191);
      const double metres = grid->get_value_at(where.latitude, where.longitude, origin, 0x2000, quality);
      // Where the grid has no valid value, the point keeps whatever height it had before.
      if (quality.is_valid()) where.set_elevation_meter(static_cast<float>(metres));
      ++count;
    }
  }
  return count;
}

// Asks for one grid that spans the extent of all points, not one for each cluster. update ignores
// the result and looks for the file itself, so a failed fetch and a dry run, which returns false
// after showing the address, are handled alike.
bool netCDF_Export_engine::download_elevation() {
  std::string query;
  points.get_extent().append_query(query);
  const std::string URL = compose_elevation_URL(downloader.base_URL, query);
  if (arguments.is_verbose(1) || arguments.dry_run)
    log << "info: download elevation to file" << '\n'
        << "file: " << arguments.elevation_file_name << '\n'
        << "URI: " << URL << std::endl;
  if (arguments.dry_run) return false;
  return downloader.fetch(URL, arguments.elevation_file_name);
}

uint32_t netCDF_Export_engine::download_clusters(int32_t from, int32_t to, std::vector<Date_range> &ranges_provided) {
  uint32_t count = 0;
  auto walk = clusters.iterator();
  for (ORVEX::Item *item = walk->first(); item; item = walk->next()) {
    auto &cluster = static_cast<Cluster &>(*item);
    const geodesy::Geocoordinates::Extent &extent = cluster.get_extent();
    std::string query;
    // A cluster of one point, or of points along one parallel or meridian, has an extent without
    // height or width, which encloses no area to ask for. Such an extent is widened for the query
    // only; the cluster keeps its own.
    if (std::fabs(extent.north - extent.south) < 0.0000001f || std::fabs(extent.west - extent.east) < 0.0000001f)
      extent.new_widened()->append_query(query);
    else
      extent.append_query(query);
    cluster.provider.provide_ranges(from, to, query, ranges_provided);
    ++count;
  }
  return count;
}

// Opens the grids of one range, with one slot for each element. A slot has three states that
// callers tell apart: not cached, cached but without a series because a check below failed and was
// reported, and cached with a series ready to read. present counts the files found, readable or
// not.
std::unique_ptr<netCDF_TS> netCDF_Export_engine::open_time_series(const Cluster &cluster, const Date_range &range,
                                                                  uint32_t &present) {
  present = 0;
  auto opened = std::make_unique<netCDF_TS>();
  const uint8_t source = arguments.get_source();
  for (std::size_t element = 0; element < element_count; ++element) {
    const char *variable = element_names[element][source];
    if (!variable) continue;
    const std::string file_name = compose(cluster.provider.base_folder, variable, range, false);
    std::error_code failed;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // there and goes on to the next check, where it can be reported as unreadable instead of
    // passing for a file that was not cached.
    if (!fs::exists(fs::symlink_status(file_name, failed))) continue;
    ++present;
    opened->cached[element] = true;
    if (!platform::os::is_regular_file(file_name)) {
      errors << "error: the cached grid " << file_name << " cannot be read: " << platform::os::last_failure().text
             << std::endl;
      ++failures;
      continue;
    }
    auto series = std::make_unique<netCDF::File_georeferenced_time_series>(
        file_name, 1, grid_units[element], element_standard_names[element][source], "lat", "lon", 1900001, 0x1900,
        arguments.is_verbose(1), arguments.get_errors());
    if (!series->is_readable()) {
      errors << "error: " << file_name << ": not exported (delete it to download it again)" << std::endl;
      ++failures;
      continue;
    }
    if (!series->unread_time_units.empty()) {
      errors << "error: " << file_name << ": its time units \"" << series->unread_time_units
             << "\" are not read; not exported (delete it to download it again)" << std::endl;
      ++failures;
      continue;
    }
    // A file cached for the range whose time axis holds none of its days.
    const int32_t first = series->first_date.get_date32();
    const int32_t last = series->last_date.get_date32();
    // Only an axis wholly outside the range is refused. For days 2005032 to 2005059, an axis that
    // ends at 2005031 fails, while one from 2005050 to 2005080 passes, and the import then skips
    // the days it does not cover.
    if (last < range.first_date() || first > range.last_date()) {
      errors << "error: " << file_name << ": its time axis (" << first << " to " << last << ") holds none of the days "
             << range.first_date() << " to " << range.last_date() << "; not exported (delete it to download it again)"
             << std::endl;
      ++failures;
      continue;
    }
    // Only a grid that has passed every check gets here, so a series that is not null can be read
    // without testing it again.
    opened->series[element] = std::move(series);
  }
  return opened;
}

// Returns the number of clusters walked, including those whose ranges were all skipped. What went
// wrong is told by failures, ranges_not_cached and grids_none_read.
uint32_t netCDF_Export_engine::export_clusters() {
  uint32_t count = 0;
  const int32_t from = arguments.start_date.get_date32();
  const int32_t to = arguments.end_date.get_date32();
  const uint8_t source = arguments.get_source();
  auto walk = clusters.iterator();
  for (ORVEX::Item *item = walk->first(); item; item = walk->next()) {
    auto &cluster = static_cast<Cluster &>(*item);
    if (arguments.is_verbose(1)) {
      std::string name;
      cluster.get_extent().append_point_text(name);
      log << '\n' << "Cluster: " << name << std::endl;
    }
    for (const Date_range &range : export_ranges(from, to)) {
      uint32_t present = 0;
      std::unique_ptr<netCDF_TS> series = open_time_series(cluster, range, present);
      if (arguments.is_verbose(1))
        log << '\n'
            << "info: exporting year=" << range.year << " DOY range=" << range.first_day << "-" << range.last_day
            << std::endl;
      // No grid of the range in the cache: the period is the cause, not the
      // points. What the cache holds of the year is said: a file of other
      // days is not read for these, even where it holds some of them.
      if (present == 0) {
        std::string notes;
        const std::vector<Date_range> held = cached_ranges(cluster.provider.base_folder, source, range.year);
        // At most eight ranges are listed to keep the message short. With ten held, the note ends
        // in "and 2 more ranges".
        for (std::size_t at = 0; at < held.size() && at < 8; ++at)
          notes += (at == 0 ? "it holds " : ", ") + std::to_string(held[at].first_date()) + " to " +
                   std::to_string(held[at].last_date());
        if (held.size() > 8) notes += " and " + std::to_string(held.size() - 8) + " more ranges";
        if (!arguments.download) notes += (notes.empty() ? "" : "; ") + std::string("downloads are off");
        errors << "error: the cache " << cluster.provider.base_folder << " holds no grid file of the days "
               << range.first_date() << " to " << range.last_date() << (notes.empty() ? "" : " (" + notes + ")")
               << "; nothing exported for them" << std::endl;
        // Counted apart from failures, so that a period the cache does not hold can be told from a
        // grid that is faulty.
        ++ranges_not_cached;
        continue;
      }
      // Grids that were there but none of which could be read (each named
      // above): the points are not to blame.
      if (present != 0 &&
          std::all_of(series->series.begin(), series->series.end(), [](const auto &grid) { return grid == nullptr; })) {
        grids_none_read += present;
        continue;
      }
      // A grid the points' values come from that the cache lacks: named
      // once here; the points take the other elements.
      for (const Element element : needed_elements(source)) {
        // The test is on cached and not on series: a grid that is there but failed a check has
        // already been reported by open_time_series and would otherwise be named twice.
        if (series->cached[element]) continue;
        const char *variable = element_names[element][source];
        errors << "error: the cache holds no " << variable << " grid of the days " << range.first_date() << " to "
               << range.last_date() << (arguments.download ? "" : " (downloads are off)") << ": "
               << compose(cluster.provider.base_folder, variable, range, false) << " is missing; no " << variable
               << " values are stored for them" << std::endl;
        ++failures;
      }
      export_cluster_points(*series, range, cluster);
    }
    ++count;
  }
  return count;
}

// ---------------------------------------------------------------------------

Wextrove_Engine::Wextrove_Engine(netCDF_Arguments_export &arguments_, std::ostream &log_, std::ostream &errors_)
    : netCDF_Export_engine(arguments_, log_, errors_) {}

Wextrove_Engine::~Wextrove_Engine() = default;

// Runs the whole export in a fixed order: elevation grid, heights, cluster grids, databases. It
// returns the number of points and not of successes, so a run stopped by a bad elevation grid
// still returns N and shows its fault only in failures.
uint32_t Wextrove_Engine::update() {
  const uint32_t N = points.count();
  std::error_code failed;
  if (fs::exists(arguments.elevation_file_name, failed)) {
    if (arguments.is_verbose(3)) log << "info: elevation grid already downloaded:" << std::endl;
    log << "file: " << arguments.elevation_file_name << std::endl;
  } else if (N != 0 && arguments.download) {
    download_elevation();
  }
  // The file is looked for again because the download above may have just created it, or may have
  // failed.
  if (N != 0 && platform::os::exists(arguments.elevation_file_name)) {
    // An elevation grid that is there but cannot give elevations fails the
    // run before anything is exported: no point is written without its height.
    const netCDF::File_georeferenced_time_series *grid = elevation_grid();
    if (!grid->is_readable() || grid->latitudes.empty() || grid->longitudes.empty()) {
      // The causes go from the outside in: first a path that is not a readable file, with the
      // system's reason, then the grid's own message, and last a grid that opened but has no
      // coordinates.
      const std::string cause = !platform::os::is_regular_file(arguments.elevation_file_name)
                                    ? platform::os::last_failure().text
                                : !grid->get_error().empty() ? grid->get_error()
                                                             : std::string("it holds no lat and lon coordinates");
      errors << "error: the elevation grid " << arguments.elevation_file_name << " cannot be read: " << cause
             << " (delete it to download it again)" << std::endl;
      ++failures;
      return N;
    }
  }
  if (N != 0) {
    assign_elevations();
    std::vector<Date_range> ranges_provided;
    download_clusters(arguments.start_date.get_date32(), arguments.end_date.get_date32(), ranges_provided);
    // A dry run goes through the cluster downloads above but stops before any database is opened.
    if (!arguments.dry_run) export_clusters();
  } else {
    log << " user: geocoordinates file should be placed in the target ZEB directory  or any parent directory "
           "thereof(I.e. a project directory)"
        << '\n'
        << "dir: " << arguments.start_directory.c_str() << std::endl;
  }
  return N;
}

// Writes one range for all points of a cluster. Neighbouring points with the same label go into
// one open database; a change of label closes it and opens the next. The return value counts the
// points whose values were all stored, so it can be 0 although databases were written.
uint32_t Wextrove_Engine::export_cluster_points(netCDF_TS &series, const Date_range &range, Cluster &cluster) {
  uint32_t exported = 0;
  // The database of the point being written: a copy, made under the
  // database's writer's lock of what is in place, that takes the
  // database's place when whole (another run writing it meanwhile waits,
  // and then works on what this one left).
  std::unique_ptr<VD_ZEB::Database_file_indexed> database;
  std::optional<ZEB::Database_update> update;
  std::string file_name;
  std::string previous_label;
  const ORVEX::Seclusion *excluded = arguments.get_bad_points();
  // The values stored from the grids when the database was opened: a
  // database that took none is not put in place (one in place stays as it was).
  uint32_t stored_before = 0;
  const uint32_t written_before = databases_written;
  auto close = [&] {
    if (!database) return;
    // If values_stored was 120 when the database was opened and is still 120 now, the grids gave
    // it nothing and the working copy is discarded.
    if (values_stored == stored_before) {
      // The database works on the update's copy, so it is released before the copy is discarded
      // here or put in place below.
      database.reset();
      update->discard();
      update.reset();
      errors << "warning: " << file_name << ": the grids hold no value of " << range.first_date() << " to "
             << range.last_date() << " for its point; not written" << std::endl;
      return;
    }
    const bool written = database->finish();
    database.reset();
    std::string cause = written ? std::string() : platform::os::last_failure().text;
    // The copy is put in place only if finish succeeded, since && stops at a false written.
    // Otherwise cause already holds the system's reason.
    if (written && update->put_in_place(cause)) {
      ++databases_written;
    } else {
      errors << "error: cannot write the database " << file_name << ": " << cause << std::endl;
      ++failures;
    }
    update.reset();
  };
  // The points file and the grids read: no database replaces one.
  platform::os::Run_inputs inputs{points.points_file_name(), arguments.elevation_file_name};
  // Slots without a grid are null and have no file name to add.
  for (const auto &grid : series.series)
    if (grid) inputs.add(grid->get_file_name());
  // Opens the point's database; false (said) when it cannot be written, or
  // when it holds another place.
  auto open = [&](const Geocoordinate &where) {
    std::string cause;
    Geolocation point;
    point.set_geocoordinate(where);
    update = ZEB::Database_update::begin(file_name, ZEB::Station_written::known(point, ZEB::Identity::point), inputs,
                                         cause, {.waiting = &errors});
    if (!update) {
      errors << "error: cannot write the database " << file_name << ": " << cause << std::endl;
      return false;
    }
    database = std::make_unique<VD_ZEB::Database_file_indexed>(update->access(), false);
    if (!database->initialize()) {
      errors << "error: cannot open the database " << file_name << ": "
             << ZEB::database_fault(update->working()).value_or("it does not read as a ZEB database") << std::endl;
      // Released in this order for the same reason as in close, and leaving database null makes
      // the next point try to open again.
      database.reset();
      update.reset();
      return false;
    }
    return true;
  };
  auto walk = cluster.iterator();
  for (ORVEX::Item *member = walk->first(); member; member = walk->next()) {
    auto *point = dynamic_cast<geodesy::Geocoordinate_item *>(member);
    if (!point) continue;
    const Geocoordinate &where = point->provide_geocoordinate();
    const std::string label = point_label(where.latitude, where.longitude, arguments.grid.precision_latitude,
                                          arguments.grid.precision_longitude);
    // An excluded point is passed over before the label is compared, so the database that is open
    // stays open for a following point with its label.
    if (excluded && excluded->is_included_path(label, false, false)) {
      log << "excluded: " << label << std::endl;
      continue;
    }
    // The second condition covers the first point and the one after a failed opening, when no
    // database is open whatever the labels say.
    if (label != previous_label || !database) {
      close();
      file_name = (fs::path(arguments.target_path) / (label + ".ZEB")).string();
      if (arguments.is_verbose(2)) log << '\n' << file_name;
      if (!open(where)) {
        ++failures;
        previous_label.clear();
        continue;
      }
      // The location is complete before the database takes it: a record
      // taken is written at once and not again.
      Geolocation location;
      // A location already in the database is the starting point, so what it holds beyond the
      // coordinates and the screening height set below is kept.
      if (const ZEB::Geolocation_record *present = database->get_geolocation_record())
        location = present->get_geolocation();
      location.set_geocoordinate(where);
      location.screening_height = 10.0f;
      // The flag marks the height as given; setting it with |= leaves the other flags of an
      // existing location as they were.
      location.presence |= Geolocation::screening_height_present;
      database->take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
      previous_label = label;
      // Taken after close has judged the previous database, as close compares against this same
      // variable.
      stored_before = values_stored;
    }
    if (export_point(*point, series, range, *database)) ++exported;
  }
  // The loop closes a database only when another label follows, so the last one is closed here.
  // This has to come before the test below, which reads databases_written.
  close();
  if (arguments.is_verbose(2)) log << std::endl;
  if (exported == 0 && databases_written == written_before) {
    errors << "error: no points imported, make sure geocoordinates points have been provided" << std::endl
           << " programmer: either load_geocoordinates file or otherwise setup geocoordinates." << std::endl;
    ++failures;
  } else if (exported == 0) {
    errors << "error: no point's values of the days " << range.first_date() << " to " << range.last_date()
           << " were all stored" << std::endl;
    ++failures;
  }
  return exported;
}

// Stores one point's values of one range and returns whether all that was tried succeeded.
// Elements without a grid are left out and do not make the result false; they only prevent the
// reference value from being computed.
bool Wextrove_Engine::export_point(geodesy::Geocoordinate_item &point, netCDF_TS &series, const Date_range &range,
                                   VD_ZEB::Database_file_indexed &database) {
  // Starts reversed, as an empty range: the first day read sets both ends, so day 32 gives
  // min(366, 32) = 32 and max(1, 32) = 32. If no day is read, first_day stays above last_day and
  // the test before the injector fails.
  Date_range tracker{range.year, 366, 1};
  Target_data_source_ZEB target(database);
  const Geocoordinate &where = point.provide_geocoordinate();
  const Common_weather_creators &creators = common_weather_creators();
  auto import = [&](const Written &row) {
    netCDF::File_georeferenced_time_series *grid = series.series[row.element].get();
    return grid && import_point_element(tracker, *grid, creators[row.layout], row.units, where, target, row.name);
  };
  // A grid the cache lacks (or that cannot be read) was named for the
  // cluster: the point takes the others, and no reference value is computed
  // from a part of its inputs.
  bool result = true;
  bool whole = true;
  for (std::size_t row = 0; row < 6; ++row) {
    // import stands before && result so that it runs even after an earlier element has failed; the
    // other way round, the first failure would skip the rest.
    if (series.series[written[row].element])
      result = import(written[row]) && result;
    else
      whole = false;
  }
  // A grid of wind speed is preferred. The two components are used only when there is none and
  // both are readable, and the speed made from them is stored under the same layout, so readers of
  // the database see one wind variable.
  if (series.series[wind_speed])
    result = import(written[6]) && result;
  else if (series.series[wind_eastward] && series.series[wind_northward])
    result = import_point_UAS_VAS(tracker, *series.series[wind_eastward], *series.series[wind_northward],
                                  creators[written[6].layout], where, target) &&
             result;
  else
    whole = false;
  // The evapotranspiration grid is tried first, whatever happened before. Only if it is absent or
  // not fully stored is the reference value computed, and then only when the other elements all
  // had grids, were all stored and covered at least one day. A failed import here does not itself
  // make the result false.
  if (!import(written[7]) && whole && result && tracker.first_day <= tracker.last_day) {
    VD::ETref_Injector_ZEB injector(database, where, 10.0, nullptr, tracker.first_date(), tracker.last_date(),
                                    arguments.get_errors());
    result = injector.inject() && result;
  }
  values_stored += target.values_stored;
  return result;
}

// Stores one element for one point and widens tracker by the days the grid covers. A day without a
// valid value is skipped and is no failure, so the result is true even for a grid that is empty at
// this point.
bool Wextrove_Engine::import_point_element(Date_range &tracker, netCDF::File_georeferenced_time_series &series,
                                           const ZEB::Data_record_creation_layout &layout, uint32_t units,
                                           const Geocoordinate &point, Target_data_source &target, const char *name) {
  if (arguments.is_verbose(2)) log << " " << name;
  const int32_t first = series.first_date.get_date32();
  const int32_t last = series.last_date.get_date32();
  bool result = true;
  // Walks the whole period asked for, not just the range of the file, and leaves it to the test on
  // the time axis to pick the file's days. next_date is needed because adding 1 to 2005365 would
  // not give a day of the calendar.
  for (int32_t date = arguments.start_date.get_date32(); date <= arguments.end_date.get_date32();
       date = next_date(date)) {
    if (date < first || date > last) continue;
    const uint16_t day = static_cast<uint16_t>(date % 1000);
    // Done before the value is read, so a day counts for the reference value's period even if this
    // element has no value for it.
    tracker.first_day = std::min(tracker.first_day, day);
    tracker.last_day = std::max(tracker.last_day, day);
    ORVEX::Quality_clad quality(0);
    const double value =
        series.get_value_at(point.latitude, point.longitude, ORVEX::Date_clad_32(date), units, quality);
    if (!quality.is_valid()) continue;  // missing: nothing stored for the day
    // A heavy rain is kept as it is: the target's range check grades it.
    result = target.set_value(layout, date, static_cast<float>(value), units) && result;
  }
  return result;
}

// Does for the wind what import_point_element does for other elements, but reads two grids and
// stores the one speed made from them.
bool Wextrove_Engine::import_point_UAS_VAS(Date_range &tracker, netCDF::File_georeferenced_time_series &eastward,
                                           netCDF::File_georeferenced_time_series &northward,
                                           const ZEB::Data_record_creation_layout &layout, const Geocoordinate &point,
                                           Target_data_source &target) {
  if (arguments.is_verbose(2)) log << " UAS&VAS";
  const uint32_t units = 0x16802000;
  // Only days on both time axes can give a speed: days 1 to 59 eastward and 32 to 90 northward
  // leave 32 to 59.
  const int32_t first = std::max(eastward.first_date.get_date32(), northward.first_date.get_date32());
  const int32_t last = std::min(eastward.last_date.get_date32(), northward.last_date.get_date32());
  bool result = true;
  for (int32_t date = arguments.start_date.get_date32(); date <= arguments.end_date.get_date32();
       date = next_date(date)) {
    if (date < first || date > last) continue;
    const uint16_t day = static_cast<uint16_t>(date % 1000);
    tracker.first_day = std::min(tracker.first_day, day);
    tracker.last_day = std::max(tracker.last_day, day);
    ORVEX::Quality_clad u_quality(0);
    ORVEX::Quality_clad w_quality(0);
    const ORVEX::Date_clad_32 when(date);
    const double u = eastward.get_value_at(point.latitude, point.longitude, when, units, u_quality);
    const double w = northward.get_value_at(point.latitude, point.longitude, when, units, w_quality);
    // One component alone says nothing reliable about the speed, so the day is skipped if either
    // is not valid.
    if (!u_quality.is_valid() || !w_quality.is_valid()) continue;
    bool marked = false;
    auto check = [&](double component, const char *what) {
      if (component > 100.0 || component < -100.0) {
        if (invalid_wind) invalid_wind->stream() << date << what << component << '\n';
        if (component > 200.0) result = false;
        marked = true;
      }
    };
    // Both components are checked before the speed is chosen, so each one out of range gets its
    // own line in the log of invalid winds, where there is one.
    check(u, " UAS > 100 m/s: ");
    check(w, " VAS > 100 m/s: ");
    // Components of 3 and -4 give a speed of 5. If either lies beyond 100 in either direction, 1.5
    // is stored in place of the speed, so a stray 120 does not reach the database.
    const double speed = marked ? 1.5 : std::sqrt(u * u + w * w);
    result = target.set_value(layout, date, static_cast<float>(speed), units) && result;
  }
  log << "import_point_UAS_VAS complete" << std::endl;
  return result;
}

}  // namespace Quentrel::Database
