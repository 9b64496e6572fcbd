/*
 * Turns gridded netCDF files into one database of daily values per requested point. initialize()
 * collects the files whose names give an element and a period, and process() takes each through a
 * CDL dump and the text reader. During reading, assign_points_to_cells() has to fill the cell map
 * before take_value() can store anything, since values of cells without points are dropped.
 * Afterwards value_dates() gives each time index a date, and process_series() writes the values
 * under the label of each point. Points outside a grid are gathered over all series and reported
 * once at the end.
 */
#include "programs/Sarvelin/engine/sarvelin_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "geodesy/geocoordinate_record.h"
#include "geodesy/great_circle.h"
#include "netCDF/file.h"
#include "netCDF/file_georeferenced.h"
#include "orvex/command/progress_display.h"
#include "orvex/quality/quality.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"
#include "zeb/library/time_query.h"

namespace Sarvelin {

namespace fs = std::filesystem;

// The order decides between names: a file name that holds both "prec" and "Tmax" is taken as
// "prec", the earlier entry. The names also go to the CDL reader as the variable to read, so their
// spelling must match the grids.
const Gridded_element gridded_elements[7] = {
    {"ETo", 0x05830004, 0x00002043}, {"prec", 0x05820001, 0x00002043}, {"RH", 0x01830001, 0x00000003},
    {"Rs", 0x01860201, 0x28804C06},  {"Tmax", 0x02870001, 0x00000100}, {"Tmin", 0x03870001, 0x00000100},
    {"u2", 0x01A20001, 0x16802000},
};

// The match is a case-sensitive search anywhere in the name: "Tmax_19800101_20131231" is found,
// "tmax" is not. The result points into the static table and stays valid for the whole run.
const Gridded_element *element_of_name(const std::string &name) {
  for (const Gridded_element &element : gridded_elements)
    if (name.find(element.name) != std::string::npos) return &element;
  return nullptr;
}

namespace {

// A date from eight digits YYYYMMDD; none when they are not a date.
bool read_date(const std::string &digits, ORVEX::Date_clad_32 &date) {
  // With exactly eight digits the std::stoi calls below can neither throw nor overflow. On any
  // failure the caller's date is left as it was.
  if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), ORVEX::ascii::is_digit)) return false;
  const int year = std::stoi(digits.substr(0, 4));
  const int month = std::stoi(digits.substr(4, 2));
  const int day = std::stoi(digits.substr(6, 2));
  static constexpr int lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table of lengths. February has 29 days there, so
  // the next line refuses the 29th in common years: 19000229 fails, 20000229 passes.
  if (year < 1000 || month < 1 || month > 12 || day < 1 || day > lengths[month - 1]) return false;
  if (month == 2 && day == 29 && !((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return false;
  date = ORVEX::Date_clad_32(static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
  return true;
}

// The coordinates held as floats, up to 360 degrees: a point this close to a
// grid's edge is on it.
constexpr double edge_tolerance = 1e-4;

// The cells of one axis: its lowest and highest centres and half the spacing
// beside each (none for an axis of one value).
struct Axis_cells {
  double low = 0.0;
  double high = 0.0;
  double half_low = 0.0;
  double half_high = 0.0;
  // False means the half widths are unknown rather than zero, and assign_points_to_cells() may
  // then borrow them from the other axis.
  bool spaced = false;
};

// The finite values of an axis (a damaged text may hold others).
std::vector<double> finite_values(const std::vector<float> &axis) {
  std::vector<double> values;
  for (const float value : axis)
    if (std::isfinite(value)) values.push_back(value);
  return values;
}

// The cells of an axis that holds a value.
Axis_cells cells_of(std::vector<double> values) {
  // The list must not be empty, as front() and back() are taken unchecked. Centres -10, -9.5 and
  // -9 give half widths of 0.25, so the axis covers -10.25 to -8.75. Sorting makes a
  // north-to-south axis work like a south-to-north one.
  std::sort(values.begin(), values.end());
  Axis_cells axis;
  axis.low = values.front();
  axis.high = values.back();
  if (values.size() > 1) {
    axis.half_low = (values[1] - values[0]) / 2.0;
    axis.half_high = (values[values.size() - 1] - values[values.size() - 2]) / 2.0;
    axis.spaced = true;
  }
  return axis;
}

// The cells of an axis whose bounds the file declares (two a cell, in the
// order of the axis's values): from the lowest bound to the highest, each
// longitude bound taken at the turn of its cell's centre. None when the
// bounds do not fit the axis (another count, a value that is no number).
std::optional<Axis_cells> cells_within_bounds(const std::vector<double> &centres, std::vector<double> bounds,
                                              bool longitudes) {
  if (centres.empty() || bounds.size() != 2 * centres.size()) return std::nullopt;
  const auto finite = [](double value) { return std::isfinite(value); };
  // Bounds are paired with centres by position, so a single value that is not finite rules out the
  // whole set instead of being dropped, which would shift the pairs after it.
  if (!std::all_of(centres.begin(), centres.end(), finite) || !std::all_of(bounds.begin(), bounds.end(), finite))
    return std::nullopt;
  // Bounds n = 0 and 1 belong to centre 0, 2 and 3 to centre 1, and so on. With a centre unwrapped
  // to 180 and a bound written as -179.75, the remainder of -359.75 is 0.25 and the bound becomes
  // 180.25.
  if (longitudes)
    for (std::size_t n = 0; n < bounds.size(); ++n)
      bounds[n] = centres[n / 2] + std::remainder(bounds[n] - centres[n / 2], 360.0);
  const auto [lowest, highest] = std::minmax_element(centres.begin(), centres.end());
  const auto [lowest_bound, highest_bound] = std::minmax_element(bounds.begin(), bounds.end());
  Axis_cells axis;
  axis.low = *lowest;
  axis.high = *highest;
  // Clamping to the outer centres keeps both half widths from going negative when the bounds lie
  // inside them.
  axis.half_low = axis.low - std::min(*lowest_bound, axis.low);
  axis.half_high = std::max(*highest_bound, axis.high) - axis.high;
  // Set even for a single cell, so that its declared width stands and is not replaced by that of
  // the other axis.
  axis.spaced = true;
  return axis;
}

// The longitudes in one run without a jump at 180 degrees (179.5, -180 reads
// as 179.5, 180; 0 to 360 stays as written).
std::vector<double> unwrapped(const std::vector<double> &longitudes) {
  // Each step is reduced to the range -180 to 180 and added to the running value: 350, 355, 0, 5
  // becomes 350, 355, 360, 365. Neighbours more than half a turn apart are therefore read as going
  // the short way round.
  std::vector<double> run;
  for (std::size_t n = 0; n < longitudes.size(); ++n)
    run.push_back(n == 0 ? longitudes[0] : run.back() + std::remainder(longitudes[n] - longitudes[n - 1], 360.0));
  return run;
}

bool within_latitudes(const Axis_cells &axis, double latitude) {
  return latitude >= axis.low - axis.half_low - edge_tolerance &&
         latitude <= axis.high + axis.half_high + edge_tolerance;
}

// Round the globe: the longitude is taken at the turn that falls in the span.
bool within_longitudes(const Axis_cells &axis, double longitude) {
  const double from = axis.low - axis.half_low - edge_tolerance;
  const double to = axis.high + axis.half_high + edge_tolerance;
  // A span of a full turn holds every longitude.
  if (to - from >= 360.0) return true;
  // std::fmod keeps the sign of its first operand, hence the added 360 and the second call. For a
  // span from 179.75 to 180.25 and a longitude of -179.9, the difference -359.65 becomes 0.35,
  // which gives 180.1 and lies within.
  const double turned = from + std::fmod(std::fmod(longitude - from, 360.0) + 360.0, 360.0);
  return turned <= to;
}

// The sign comes from the value before rounding, and zero takes the minus sign: latitude 0 with
// two decimals gives "-00.00". Labels name the database files, so a change of format here would
// part the points from the databases they already have.
void append_signed(float value, uint8_t precision, std::size_t width, std::string &text) {
  text += value > 0.0f ? '+' : '-';
  char number[64];
  std::snprintf(number, sizeof number, "%0*.*f", static_cast<int>(width), static_cast<int>(precision),
                std::fabs(static_cast<double>(value)));
  text += number;
}

}  // namespace

// The period counts as read only when both dates are valid and the start is not after the end;
// otherwise has_period() stays false and initialize() skips the file.
NC_Time_series::NC_Time_series(const std::string &file_name, const Gridded_element &element_)
    : filename(file_name),
      element(element_),
      creation_layout(0x20, element_.variable_code, element_.units_code, 0x1900, 0x1A00, 2) {
  const std::string name = fs::path(file_name).stem().string();
  std::size_t at = name.find("_19");
  if (at == std::string::npos) at = name.find("_20");
  // In "Tmax_19800101_20131231" the mark is at 4: the start date fills 5 to 12, the second
  // underscore is at 13, the end date fills 14 to 21, and the name needs at least 22 characters.
  // Text after the end date is ignored.
  if (at == std::string::npos || at + 18 > name.size() || name[at + 9] != '_') return;
  period_read = read_date(name.substr(at + 1, 8), start_date) && read_date(name.substr(at + 10, 8), end_date) &&
                start_date.get_date32() <= end_date.get_date32();
}

std::string signed_label(float latitude, float longitude, uint8_t latitude_precision, uint8_t longitude_precision) {
  std::string label;
  // The width counts the decimals, the point and the whole digits: two for latitude, three for
  // longitude. With two decimals this gives "12.35" and "045.68", so labels of one precision line
  // up.
  append_signed(latitude, latitude_precision, latitude_precision + 3u, label);
  append_signed(longitude, longitude_precision, longitude_precision + 4u, label);
  return label;
}

// ---------------------------------------------------------------------------

std::unique_ptr<geodesy::Geocoordinate_item> Point_list::new_item() const {
  std::unique_ptr<geodesy::Geocoordinate_item> item = geodesy::Geocoordinates::new_item();
  item->provide_geocoordinate().elevation = 0.0f;
  return item;
}

std::unique_ptr<geodesy::Geocoordinate_record> Point_list::new_geocoordinate_record() const {
  std::unique_ptr<geodesy::Geocoordinate_record> record = geodesy::Geocoordinates::new_geocoordinate_record();
  record->provide_item().provide_geocoordinate().elevation = 0.0f;
  return record;
}

Sarvelin_engine::Sarvelin_engine(netCDF::Arguments_export &arguments_, std::ostream &log_, std::ostream &errors_)
    : arguments(arguments_),
      log(log_),
      errors(errors_),
      ZEB_directory((fs::path(arguments_.start_directory.c_str()) / "ZEB").string()),
      points(&arguments_.grid) {
  // A failure is not reported here, as a constructor has no result to give; output_folder_ready()
  // looks at the folder afterwards and names the cause.
  std::error_code failed;
  fs::create_directory(ZEB_directory, failed);
}

Sarvelin_engine::~Sarvelin_engine() = default;

bool Sarvelin_engine::output_folder_ready() const {
  std::error_code failed;
  if (fs::is_directory(ZEB_directory, failed)) return true;
  // symlink_status() does not follow a link, so a dangling link is reported as being in the way
  // and not as missing.
  errors << "error: the output folder " << ZEB_directory << " cannot be made: "
         << (fs::exists(fs::symlink_status(ZEB_directory, failed)) ? "a file of that name is in its place"
                                                                   : "it does not exist")
         << std::endl;
  return false;
}

bool Sarvelin_engine::initialize() {
  ORVEX::provide_progress_display().reset();
  set_geocoordinate_comparison_tolerance(0.005f);
  std::error_code failed;
  std::vector<fs::path> files;
  fs::recursive_directory_iterator walk(arguments.start_directory.c_str(),
                                        fs::directory_options::skip_permission_denied, failed);
  // The error code form keeps the walk from throwing: an error ends the loop, and the files found
  // up to then are still used.
  for (auto end = fs::recursive_directory_iterator(); !failed && walk != end; walk.increment(failed)) {
    // A folder found at this depth is listed but not entered, which bounds the recursion.
    if (walk.depth() >= 255) walk.disable_recursion_pending();
    if (walk->path().extension() != ".nc") continue;
    if (platform::os::is_regular_file(walk->path().string())) {
      files.push_back(walk->path());
    } else {
      errors << "error: the grid " << walk->path().string() << " cannot be read: " << platform::os::last_failure().text
             << std::endl;
      ++unreadable_grids;
    }
  }
  // Directory order is unspecified; sorting makes the order of import, and so of the messages, the
  // same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path &file : files) {
    const Gridded_element *element = element_of_name(file.stem().string());
    if (!element) continue;
    auto series = std::make_unique<NC_Time_series>(file.string(), *element);
    if (!series->has_period()) {
      errors << "warning: " << file.string()
             << ": the name gives no period (_YYYYMMDD_YYYYMMDD after \"_19\" or \"_20\"); skipped" << std::endl;
      continue;
    }
    series_list.push_back(std::move(series));
  }
  points.load();
  // This judges the files found, not the series listed: a folder whose only grids have no known
  // element name still gives true, with an empty series list. After a false result the readable
  // series are listed all the same.
  return !files.empty() && unreadable_grids == 0;
}

bool Sarvelin_engine::process() {
  bool result = true;
  for (std::unique_ptr<NC_Time_series> &series : series_list) {
    // The call stands before "&& result" so that a failed series does not keep the later ones from
    // being processed.
    result = process_series(*series) && result;
    if (arguments.is_verbose(1)) log << std::endl;
    series.reset();
  }
  // The series are used up by the run: a second call finds none and returns true.
  series_list.clear();
  return result;
}

bool Sarvelin_engine::process_series(NC_Time_series &) { return true; }

// ---------------------------------------------------------------------------

Sarvelin_engine_CDL::Sarvelin_engine_CDL(netCDF::Arguments_export &arguments_, std::ostream &log_,
                                         std::ostream &errors_)
    : Sarvelin_engine(arguments_, log_, errors_),
      CDL_directory((fs::path(arguments_.start_directory.c_str()) / "CDL").string()) {
  std::error_code failed;
  fs::create_directory(CDL_directory, failed);
}

// A dump already in the folder is read as it stands, without a comparison with the grid. To have a
// changed grid dumped again, its CDL file must be removed first.
bool Sarvelin_engine_CDL::process_series(NC_Time_series &series) {
  const std::string CDL_file =
      (fs::path(CDL_directory) / (fs::path(series.filename).stem().string() + ".CDL")).string();
  std::error_code failed;
  if (!fs::exists(CDL_file, failed)) {
    // ncdump prints zeros for the values of a cut file of the classic
    // formats: their header and size are checked first (the reader names the
    // fault). A netCDF-4 file cut or damaged makes ncdump fail, which is
    // taken below.
    if (!netCDF::is_netCDF4_file(series.filename) && !netCDF::File(series.filename, errors).is_readable()) {
      errors << "error: " << series.filename << " is no whole netCDF grid; nothing imported from it" << std::endl;
      return false;
    }
    log << "dumping: " << CDL_file << std::endl;
    // On POSIX systems an absolute path starts with a slash, so ncdump cannot take a file name
    // that begins with a dash for an option.
    const std::vector<std::string> command{"ncdump", fs::absolute(series.filename).string()};
    if (arguments.is_verbose(1)) log << command[0] << " " << command[1] << std::endl;
    // Working files of this run's own, beside the dump: two runs in one
    // folder each make theirs, and the one put in place last stays.
    const std::optional<std::string> partial = platform::os::make_file_beside(CDL_file, "dump-");
    const std::optional<std::string> messages =
        partial ? platform::os::make_file_beside(CDL_file, "errors-") : std::nullopt;
    // No messages file covers both failures, since it is asked for only once the dump's own
    // working file exists. That first file is removed here if it was made.
    if (!messages) {
      errors << "error: cannot write " << CDL_file << ": " << platform::os::last_failure().text << std::endl;
      if (partial) platform::os::remove_file(*partial);
      return false;
    }
    const std::optional<int> status = platform::os::run_process_to_file(command, *partial, *messages);
    const std::string complaint = platform::os::read_file(*messages).value_or("");
    platform::os::remove_file(*messages);
    // Any text on the error output counts as failure, even with exit code 0, because a dump once
    // put in place is reused by later runs.
    if (!status || *status != 0 || !complaint.empty()) {
      errors << "error: ncdump "
             << (!status        ? std::string("could not be started")
                 : *status != 0 ? "failed (exit " + std::to_string(*status) + ")"
                                : std::string("reported a problem"))
             << " on " << series.filename << "; nothing imported from it" << (complaint.empty() ? "" : ": ")
             << complaint << std::endl;
      platform::os::remove_file(*partial);
      return false;
    }
    // The dump gets its final name only when it is whole; a partial file under that name would
    // pass the existence test above on the next run.
    if (!platform::os::put_in_place(*partial, CDL_file)) {
      errors << "error: cannot write " << CDL_file << ": " << platform::os::last_failure().text << std::endl;
      return false;
    }
  }
  if (arguments.is_verbose(1)) log << "processing: " << CDL_file << std::endl;
  std::ifstream text;
  if (!platform::os::open_regular(CDL_file, text)) {
    errors << "error: cannot read " << CDL_file << ": " << platform::os::last_failure().text << std::endl;
    return false;
  }
  return read_CDL(text, series.element.name, CDL_file);
}

// ---------------------------------------------------------------------------

Sarvelin_engine_CDL_direct::Sarvelin_engine_CDL_direct(netCDF::Arguments_export &arguments_, std::ostream &log_,
                                                       std::ostream &errors_)
    : Sarvelin_engine_CDL(arguments_, log_, errors_) {}

Sarvelin_engine_CDL_direct::~Sarvelin_engine_CDL_direct() = default;

// Returns the number of points within the grid. Calling it again starts afresh: clearing the map
// keeps points from being listed twice and drops values already taken.
uint32_t Sarvelin_engine_CDL_direct::assign_points_to_cells(uint32_t latitude_count, uint32_t longitude_count) {
  cell_longitudes = longitude_count;
  cells.clear();
  uint32_t handled = 0;
  // The grid's extent: an axis reaches as far as the bounds the file
  // declares for it; without them, an axis of one value takes its cells as
  // wide as the other axis's, and a grid of one cell takes only points at
  // its centre.
  const std::vector<double> latitude_values = finite_values(latitudes);
  const std::vector<double> longitude_values = finite_values(longitudes);
  // cells_of() needs at least one value, and as an argument of value_or() it is evaluated even
  // when the declared bounds fit, so both lists must be known to hold something first.
  const bool has_axes = !latitude_values.empty() && !longitude_values.empty();
  Axis_cells latitude_cells;
  Axis_cells longitude_cells;
  if (has_axes) {
    const std::vector<double> latitude_centres(latitudes.begin(), latitudes.end());
    const std::vector<double> longitude_centres = unwrapped({longitudes.begin(), longitudes.end()});
    latitude_cells = cells_within_bounds(latitude_centres, latitude_bounds, false).value_or(cells_of(latitude_values));
    longitude_cells =
        cells_within_bounds(longitude_centres, longitude_bounds, true).value_or(cells_of(unwrapped(longitude_values)));
    // One latitude of -15 with longitudes 0.5 apart gets half widths of 0.25 and so covers -15.25
    // to -14.75.
    if (!latitude_cells.spaced && longitude_cells.spaced)
      latitude_cells.half_low = latitude_cells.half_high =
          std::max(longitude_cells.half_low, longitude_cells.half_high);
    if (!longitude_cells.spaced && latitude_cells.spaced)
      longitude_cells.half_low = longitude_cells.half_high =
          std::max(latitude_cells.half_low, latitude_cells.half_high);
  }
  auto walk = points.iterator();
  for (ORVEX::Item *item = walk->first(); item; item = walk->next()) {
    auto *point = dynamic_cast<geodesy::Geocoordinate_item *>(item);
    if (!point) continue;
    const Geocoordinate &where = point->provide_geocoordinate();
    if (arguments.is_verbose(1))
      log << signed_label(where.latitude, where.longitude, arguments.grid.precision_latitude,
                          arguments.grid.precision_longitude)
          << std::endl;
    if (!has_axes || !within_latitudes(latitude_cells, where.latitude) ||
        !within_longitudes(longitude_cells, where.longitude)) {
      // (The reader may assign the points of one grid more than once.)
      std::vector<std::string> &grids = outside_grids[point];
      // Comparing with the last entry is enough, because all assignments for one grid come before
      // those for the next.
      if (grids.empty() || grids.back() != grid_file) grids.push_back(grid_file);
      continue;
    }
    // The start value is above half the Earth's circumference, about 20015 km, so the first real
    // distance replaces it. A distance that is not a number compares false and never becomes the
    // best.
    double best = 20100.0;
    std::optional<uint64_t> best_cell;
    for (uint32_t i = 0; i < latitude_count; ++i)
      for (uint32_t j = 0; j < longitude_count; ++j) {
        Geocoordinate cell;
        cell.set_latitude_dec_deg(i < latitudes.size() ? latitudes[i] : 0.0f);
        cell.set_longitude_dec_deg(j < longitudes.size() ? longitudes[j] : 0.0f);
        const double distance = geodesy::haversine_distance_km(where, cell);
        // The strict comparison leaves a tie with the cell met first, the one of lower latitude
        // index and then lower longitude index.
        if (distance < best) {
          best = distance;
          best_cell = uint64_t{i} * longitude_count + j;
        }
      }
    // The entry is made here on first use, so the map holds just the cells that have points.
    // Several points may share one cell.
    if (best_cell) cells[*best_cell].points.push_back(point);
    ++handled;
  }
  return handled;
}

bool Sarvelin_engine_CDL_direct::take_value(float value) {
  if (time_index < 0) return true;
  // The key must be formed as in assign_points_to_cells(): with 10 longitudes, latitude index 2
  // and longitude index 3 give 23. The 64-bit product keeps large grids from wrapping.
  const auto cell = cells.find(uint64_t{latitude_index} * cell_longitudes + longitude_index);
  if (cell == cells.end()) return true;
  std::vector<float> &values = cell->second.values;
  // Skipped time steps are filled with NaN: values at 0 and 3 alone leave 1 and 2 missing. A value
  // that comes twice for one index replaces the earlier one.
  if (values.size() <= static_cast<std::size_t>(time_index))
    values.resize(static_cast<std::size_t>(time_index) + 1, NAN);
  values[static_cast<std::size_t>(time_index)] = value;
  return true;
}

std::vector<int32_t> Sarvelin_engine_CDL_direct::value_dates(const NC_Time_series &series) const {
  std::size_t count = 0;
  for (const auto &[index, cell] : cells) count = std::max(count, cell.values.size());
  count = std::max<std::size_t>(count, times.size());
  // Zero marks an index without a date, and process_series() stores nothing for it. This also
  // covers values beyond the end of a shorter time axis.
  std::vector<int32_t> dates(count, 0);
  // Dated by the time coordinate, read with its units and calendar, where
  // the text gives units and a calendar the reader takes.
  const bool by_time =
      !times.empty() && times.size() == time_count &&
      netCDF::File_georeferenced_time_series::gregorian_date_of(times.front(), time_units, time_calendar).has_value();
  if (!by_time) {
    // Else by position from the first day of the name's period, said when
    // the text gives a time axis with units the reader does not take.
    if (!times.empty() && !time_units.empty())
      errors << "warning: " << series.filename << ": its time units \"" << time_units << "\""
             << (time_calendar.empty() ? std::string() : " (calendar \"" + time_calendar + "\")")
             << " are not read; its values are dated by position from " << series.start_date.get_date32() << std::endl;
    // Each index is one day further, across year ends as well: 1980366 is followed by 1981001.
    ORVEX::Date_clad_32 day(series.start_date.get_date32());
    for (int32_t &date : dates) {
      date = day.get_date32();
      day.inc_day(1);
    }
    return dates;
  }
  for (std::size_t n = 0; n < times.size(); ++n)
    dates[n] =
        netCDF::File_georeferenced_time_series::gregorian_date_of(times[n], time_units, time_calendar).value_or(0);
  // First and last are meant in file order, not as smallest and largest, so a time axis out of
  // order can also bring the warning.
  int32_t first = 0;
  int32_t last = 0;
  for (const int32_t date : dates)
    if (date != 0) {
      if (first == 0) first = date;
      last = date;
    }
  if (first != series.start_date.get_date32() || last != series.end_date.get_date32())
    errors << "warning: " << series.filename << ": its time axis (" << first << " to " << last
           << ") does not match the period in its name (" << series.start_date.get_date32() << " to "
           << series.end_date.get_date32() << "); only the days of the period are imported" << std::endl;
  return dates;
}

bool Sarvelin_engine_CDL_direct::process() {
  bool result = Sarvelin_engine_CDL::process();
  auto walk = points.iterator();
  // The points are walked in list order, since the map of outside points is ordered by address and
  // would give a different order of messages from run to run.
  for (ORVEX::Item *item = walk->first(); item; item = walk->next()) {
    auto *point = dynamic_cast<geodesy::Geocoordinate_item *>(item);
    const auto outside = point ? outside_grids.find(point) : outside_grids.end();
    if (outside == outside_grids.end()) continue;
    const Geocoordinate &where = point->provide_geocoordinate();
    const std::string label = signed_label(where.latitude, where.longitude, arguments.grid.precision_latitude,
                                           arguments.grid.precision_longitude);
    // A point covered by some grid has a database and gets a warning only; without one it is an
    // error and the run fails.
    const bool written = labels_written.count(label) != 0;
    errors << (written ? "warning" : "error") << ": the point " << label << " (latitude " << where.latitude
           << ", longitude " << where.longitude << ") lies outside the grids of ";
    for (std::size_t n = 0; n < outside->second.size(); ++n) errors << (n ? ", " : "") << outside->second[n];
    errors << (written ? "; its database holds nothing of them" : "; no database written") << std::endl;
    if (!written) result = false;
  }
  return result;
}

bool Sarvelin_engine_CDL_direct::process_series(NC_Time_series &series) {
  // Cells and values of the previous series must be gone before reading, and the file name must be
  // set, as assign_points_to_cells() records it for points outside.
  cells.clear();
  cell_longitudes = 0;
  grid_file = series.filename;
  if (!Sarvelin_engine_CDL::process_series(series)) {
    errors << "error: " << series.filename << ": no values imported" << std::endl;
    return false;
  }
  int32_t begin = series.start_date.get_date32();
  int32_t end = series.end_date.get_date32();
  // Dates written YYYYDDD order correctly as plain integers: a file from 1980001 to 2013365 with a
  // requested start of 2000001 begins at 2000001. If nothing remains between begin and end, the
  // databases are still written, without new values.
  if (arguments.start_given) {
    begin = std::max(begin, arguments.start_date.get_date32());
    const int32_t last = arguments.end_given ? arguments.end_date.get_date32() : ORVEX::Date_clad_32().get_date32();
    end = std::min(end, last);
  }
  const std::vector<int32_t> dates = value_dates(series);
  log << std::endl;
  std::vector<std::string> written_labels;
  bool with_elevation = false;
  for (const auto &[index, cell] : cells) {
    if (cell.values.empty()) continue;
    for (geodesy::Geocoordinate_item *point : cell.points) {
      const Geocoordinate &where = point->provide_geocoordinate();
      const std::string label = signed_label(where.latitude, where.longitude, arguments.grid.precision_latitude,
                                             arguments.grid.precision_longitude);
      // Points that round to the same label share one database file, so within a series the first
      // of them is written and the others are passed over.
      if (std::find(written_labels.begin(), written_labels.end(), label) != written_labels.end()) continue;
      log << label << std::endl;
      const std::string file_name = (fs::path(ZEB_directory) / (label + ".ZEB")).string();
      // The database is the writer's from the copy of what is in place to
      // the finished copy put in its place: another import of the point
      // waits, and then works on what this one left.
      std::string cause;
      // The point's database holds the point's place, or it is refused.
      Geolocation point_place;
      point_place.set_geocoordinate(where);
      std::optional<ZEB::Database_update> update =
          ZEB::Database_update::begin(file_name, ZEB::Station_written::known(point_place, ZEB::Identity::point),
                                      {points.points_file_name(), series.filename}, cause, {.waiting = &errors});
      if (!update) {
        errors << "error: cannot write the database " << file_name << ": " << cause << std::endl;
        // Leaving here ends the series: databases already put in place remain, and the points
        // still to come are not written.
        return false;
      }
      auto database = std::make_unique<ZEB::Database_file_indexed>(update->access(), true);
      if (!database->initialize()) {
        errors << "error: cannot open the database " << file_name << ": "
               << ZEB::database_fault(update->working()).value_or("it does not read as a ZEB database") << std::endl;
        return false;
      }
      // The location is complete before the database takes it: a record
      // taken is written at once and not again.
      Geolocation location;
      // An existing record is the starting point, so that what else it holds about the location is
      // carried over and only the coordinates are set anew.
      if (const ZEB::Geolocation_record *present = database->get_geolocation_record())
        location = present->get_geolocation();
      location.set_geocoordinate(where);
      if (location.elevation > 0.00001f) with_elevation = true;
      database->take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
      const std::vector<float> &values = cell.values;
      // A skipped day makes no call to the database, so a value stored for it by an earlier import
      // stays.
      for (std::size_t n = 0; n < values.size() && n < dates.size(); ++n) {
        const int32_t date = dates[n];
        if (date == 0 || date < series.start_date.get_date32() || date > series.end_date.get_date32() || date < begin ||
            date > end || std::isnan(values[n]))
          continue;
        ORVEX::Quality_clad quality(0);
        bool created = false;
        database->set_value(values[n], ZEB::Time_query_single_date(static_cast<double>(date), 0x1900, 0),
                            series.element.units_code, quality, series.creation_layout, created, true);
      }
      // The database is finished and released before the copy is put in place. When finishing
      // fails, the second test below is not reached and the file in place is left alone.
      const bool written = database->finish();
      database.reset();
      if (!written) cause = platform::os::last_failure().text;
      if (!written || !update->put_in_place(cause)) {
        errors << "error: cannot write the database " << file_name << ": " << cause << std::endl;
        return false;
      }
      ++databases_written;
      written_labels.push_back(label);
      // This set lasts for the whole run and is what process() consults at the end, while the list
      // above it serves the current series only.
      labels_written.insert(label);
    }
  }
  // One point with an elevation above zero is enough to leave the warning out.
  if (!with_elevation) errors << "warning: specific point data has no elevation" << std::endl;
  return true;
}

}  // namespace Sarvelin
