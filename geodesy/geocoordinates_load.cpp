// Filling a set of points from points files.

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/geocoordinate_record.h"
#include "geodesy/geocoordinates.h"
#include "geodesy/geocoordinates_arguments.h"
#include "geodesy/global_verbosity.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/seclusion.h"
#include "orvex/command/arguments.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"

namespace geodesy {

namespace {

// The views point into the caller's text, which must outlive them unchanged. There is at least one
// field, even for an empty line, and neighbouring delimiters give an empty one: "8,,-117.00"
// becomes "8", "" and "-117.00", so the fields stay aligned with their columns.
std::vector<std::string_view> split(std::string_view line, char delimiter) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(delimiter, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// The decimal number at the start of the text (after blanks); 0 when there is none.
// The number a field starts with; none when it starts with none ("nan" and
// "inf" are no position).
std::optional<float> number_in(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // std::from_chars takes a minus sign but no plus, so "+46.73" would otherwise count as no
  // number.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "nan" and "inf" without an error, hence the separate finite test. Text after
  // the number is ignored.
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Used for the elevation, where a missing number becomes 0 and does not make the point invalid.
float number_of(std::string_view text) { return number_in(text).value_or(0.0f); }

// A position: set (not the "not set" marker) and finite; "nan" or "inf" read
// from a field or a parameter file is none.
bool is_position(const Geocoordinate &point) {
  return point.is_valid() && std::isfinite(point.latitude) && std::isfinite(point.longitude);
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (const std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

bool is_dBase_file_name(std::string_view name) { return name.ends_with(".DBF") || name.ends_with(".dbf"); }

// Whether the points table is used beside a grid: only a person at a
// terminal can say yes; quiet runs and runs without a terminal leave it out.
bool confirm_table_beside_grid(const std::string &file_name) {
  std::clog << "warn: both grid extent and grid table filename were specified on the command line, this is not an "
               "error but may result in duplicate and/or inconsistent points if the total extent overlaps."
            << '\n'
            << "file: " << file_name << '\n'
            << "note: points of the table that lie near grid cells are not culled." << '\n';
  const bool quiet = ORVEX::global_arguments && ORVEX::global_arguments->quiet;
  // Decided before std::cin is touched, so an unattended run does not wait for an answer. Without
  // global arguments the run counts as not quiet.
  if (quiet || !platform::os::standard_input_is_terminal()) {
    std::clog << "info: the table file is not used (no one to answer)" << std::endl;
    return false;
  }
  std::clog << "prompt: use also the table file (Y/N) ?" << std::endl;
  std::string answer;
  std::cin >> answer;
  // Only the first character counts, so "yes" and "Y" both agree. At the end of input the answer
  // stays empty, which means no.
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

}  // namespace

std::ostream &Geocoordinates::errors() const {
  // While arguments are present their record decides, and a stream given to set_errors is not
  // used.
  return arguments ? ORVEX::errors_of(arguments->record) : *errors_without_arguments;
}

std::string Geocoordinates::points_file_name() const {
  // Arguments, points option and first entry may each be missing; a null at one step carries
  // through to the empty name. Of several entries only the first is used.
  const ORVEX::OS::FS::Path_discovery_cowl *points = arguments ? arguments->get_points() : nullptr;
  const ORVEX::OS::Directory_entry_name *table = points ? points->get_first() : nullptr;
  return table ? table->c_str() : std::string();
}

uint32_t Geocoordinates::load() {
  if (!arguments) return 0;
  // Moves the points over rather than copying them, so a second load from the same arguments no
  // longer finds them.
  transfer_all_from(arguments->coordinates, 0);
  uint32_t loaded = count();
  bool grid_composed = false;
  // A grid needs both a cell size and an extent; a size of 0 means that none was asked for.
  if (arguments->cell_dimension_km > 0.000001f && arguments->extent.has_points()) {
    if (ORVEX::global_arguments && ORVEX::global_arguments->is_verbose(3))
      std::clog << "info: composing grid for specified extent." << '\n'
                << "assume: points are at grid cell centroid." << '\n';
    // compose_grid counts duplicates too, so loaded can be larger than count() when a grid point
    // coincides with a word.
    loaded += compose_grid(arguments->extent, Cell_dimension{arguments->cell_dimension_km, true});
    grid_composed = true;
  }
  const std::string file_name = points_file_name();
  if (file_name.empty()) return loaded;
  if (grid_composed && !confirm_table_beside_grid(file_name)) return loaded;
  // Both readers return the size of the whole set, so this replaces the sum instead of adding to
  // it: 2 words and 3 new table points give 5.
  loaded = is_dBase_file_name(file_name) ? load_dBase_file(file_name) : load_text_file(file_name);
  if (loaded == 0)
    std::clog << "warn: no points loaded from geocoordinate file" << '\n'
              << " user: make sure geocoordinates exist in the file in the prescribed column(s): " << '\n'
              << file_name << '\n';
  return loaded;
}

uint32_t Geocoordinates::load_text_file(const std::string &file_name) {
  std::clog << "geocoord file:" << file_name << '\n';
  std::ifstream file;
  if (!platform::os::open_regular(file_name, file)) {
    errors() << "error: unable to find open: " << file_name << ": " << platform::os::last_failure().text << '\n';
    return count();
  }
  // A file without line ends is no points table: it is never gathered whole.
  if (const std::uint64_t long_line = ORVEX::first_line_longer_than(file); long_line != 0) {
    // The line number starts at 1, since 0 stands for no such line. Nothing has been added at this
    // point, so the set is returned unchanged.
    errors() << "error: unable to read " << file_name << ": line " << long_line << " is longer than "
             << ORVEX::longest_text_line << " bytes" << '\n';
    return count();
  }
  std::string header;
  // The header is expected here, so the length check above has to leave the stream at the start of
  // the file.
  std::getline(file, header);
  ORVEX::remove_line_end(header);
  const std::vector<std::string_view> by_comma = split(header, ',');
  const std::vector<std::string_view> by_blank = split(header, ' ');
  // The delimiter that splits the header into more fields wins: "ID,lat,lon" gives 3 by comma
  // against 1 by blank. A tie, as with a single column, goes to the blank.
  const char delimiter = by_comma.size() > by_blank.size() ? ',' : ' ';
  // These names are views into header, which must stay unchanged while the rows are read; that is
  // why rows go into a string of their own.
  const std::vector<std::string_view> columns = delimiter == ',' ? by_comma : by_blank;

  std::string line;
  while (std::getline(file, line)) {
    ORVEX::remove_line_end(line);
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = split(line, delimiter);
    std::unique_ptr<Geocoordinate_item> point = new_item();
    Geocoordinate &geocoordinate = point->provide_geocoordinate();
    // A short row leaves its last columns unset: "8,46.80" under ID,lat,lon has no longitude and
    // is reported as invalid below. Surplus fields are ignored.
    for (std::size_t column = 0; column < columns.size() && column < fields.size(); ++column) {
      const std::string_view name = columns[column];
      const std::string_view field = fields[column];
      // The identifier is matched anywhere in the column name, so "POINT_ID" counts as well, while
      // the other columns need one of the exact spellings.
      if (name.find("ID") != std::string_view::npos || name.find("id") != std::string_view::npos)
        point->identifier = field;
      else if (is_one_of(name, {"lat", "LAT", "latitude", "LATITUDE"})) {
        // A field without a number leaves the latitude unset. Storing 0 instead would turn
        // "8,,-117.00" into a valid-looking point on the equator.
        if (const std::optional<float> degrees = number_in(field)) geocoordinate.set_latitude_dec_deg(*degrees);
      } else if (is_one_of(name, {"lon", "LON", "long", "LONG", "longitude", "LONGITUDE"})) {
        if (const std::optional<float> degrees = number_in(field)) geocoordinate.set_longitude_dec_deg(*degrees);
      } else if (is_one_of(name, {"elev", "ELEV", "elevation", "ELEVATION", "elevation_m", "ELEVATION_m"}))
        geocoordinate.set_elevation_meter(number_of(field));
    }
    // The set takes over the released pointer, so the point must not be used after append. A
    // refused point is freed with its unique_ptr.
    if (is_position(geocoordinate))
      append(point.release());
    else
      errors() << "invalid geocoord" << '\n';
  }
  return count();
}

uint32_t Geocoordinates::load_dBase_file(const std::string &file_name) {
  std::clog << "info: loading geocoordinates from " << '\n' << file_name << '\n';
  ORVEX::Data_source_dBase table(file_name, 1);
  // A table that cannot be read, or whose data does not hold the records its
  // header counts, is named; the whole records it holds are still read.
  if (!table.initialize())
    errors() << "error: " << file_name << ": it is empty, or no dBase table" << '\n';
  else if (!table.damage().empty())
    errors() << "error: " << file_name << " is damaged: " << table.damage() << '\n';
  if (!has_geocoordinate_fields())
    errors() << "warn: no geocoordinate field(s) found in:" << file_name << '\n'
             << "info: not an error because each records could simply represent a point by ID or UTM coordinate."
             << '\n';
  uint32_t record_count = 0;
  uint32_t valid_count = 0;
  // The counters exist only for the shared reader, which reports them itself.
  return load_from_data_source(table, record_count, valid_count);
}

uint32_t Geocoordinates::load_from_data_source(ORVEX::Data_table &table, uint32_t &record_count,
                                               uint32_t &valid_count) {
  for (bool positioned = table.goto_first(); positioned; positioned = table.goto_next()) {
    // Counts on from the caller's value, so both counters should start at 0 for the record numbers
    // and the totals below to be right.
    ++record_count;
    // A new record for each row keeps the values of one row from carrying over into the next.
    std::unique_ptr<Geocoordinate_record> record = new_geocoordinate_record();
    table.get(*record);
    std::unique_ptr<Geocoordinate_item> point = record->release_item();
    const Geocoordinate *geocoordinate = point ? point->coordinate.get_geocoordinate() : nullptr;
    // A row without an item is always refused. Where requires_valid is overridden to return false,
    // an item without a position is kept too, for example one known only by its identifier.
    if (point && (!requires_valid() || (geocoordinate && is_position(*geocoordinate)))) {
      append(point.release());
      ++valid_count;
    } else {
      std::clog << "warn: invalid geocoordinate in record #" << record_count << '\n';
    }
  }
  // Four records, of which one has no position and two are the same point, give record_count 4 and
  // valid_count 3, so 1 is reported as invalid. Starting from an empty set, count() is then 2,
  // which triggers the duplicate message.
  if (valid_count < record_count)
    std::clog << "warn: invalid geocoordinates found, count=" << record_count - valid_count << '\n';
  if (count() < valid_count) std::clog << "warn: duplicate geocoordinates found, unique=" << count() << '\n';
  if (global_verbosity() > 1)
    std::clog << "info: unique valid records encountered=" << count() << " out of=" << record_count << '\n';
  return count();
}

uint32_t Geocoordinates::load_geocoordinate_files() {
  return arguments ? load_geocoordinate_files(arguments->geocoordinates_text) : 0;
}

uint32_t Geocoordinates::load_geocoordinate_files(const std::string &directory) {
  // An empty name means that no folder was given, so nothing is listed.
  if (directory.empty()) return 0;
  const ORVEX::OS::Directory_entry_name_concrete folder(directory, ORVEX::OS::entry_type_directory);
  const ORVEX::Inclusion pattern("*.VD_geocoordinate", false);
  ORVEX::Unidirectional_list files(false, true);
  // Subfolders are searched as well, so points/more/b.VD_geocoordinate is found from points.
  ORVEX::OS::get_file_system_engine().list_entry_names(folder, &files, nullptr, pattern, ORVEX::OS::list_recurse_down,
                                                       255, nullptr);
  uint32_t taken = 0;
  auto it = files.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *file_name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item);
    if (!file_name) continue;
    std::unique_ptr<Geocoordinate_record> record = new_geocoordinate_record();
    ORVEX::VV_File file(file_name->c_str());
    // Set before the read, so that its failures reach the same stream as those of the set.
    file.set_errors(errors());
    const bool read = file.get(*record);
    std::unique_ptr<Geocoordinate_item> point = record->release_item();
    // Such a file is passed over without the warning below and is not counted.
    if (!read || !point) continue;
    const Geocoordinate *geocoordinate = point->coordinate.get_geocoordinate();
    // Unlike the table reader, this does not ask requires_valid: a position is needed in any case.
    // A file without a latitude, or with "latitude=nan", ends in the warning.
    if (geocoordinate && record->position_texts_are_numbers() && is_position(*geocoordinate)) {
      append(point.release());
      ++taken;
    } else {
      std::clog << "warn: invalid geocoordinate file " << file_name->c_str() << '\n';
    }
  }
  // Counts files, not distinct points: two files with the same position give 2, though the set
  // grows by one.
  return taken;
}

}  // namespace geodesy
