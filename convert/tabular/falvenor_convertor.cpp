/*
 * Moves tabular data between a database and either delimited text or .xls workbooks, guided by a
 * format description held in TDF. load_format fills TDF and place_regions works out where column
 * headers and detail lines start; reading and writing both rely on those offsets.
 * open_tabular_file then chooses the route: a text file, a workbook to write, or a cell reader.
 * Workbook cells arrive through callbacks in two passes, metadata first and detail rows second,
 * with cells gathered into one record per row. Export methods write cells when workbook_target
 * finds a workbook and otherwise fall back to the base class.
 */
#include "convert/tabular/falvenor_convertor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "convert/tabular/format_description_check.h"
#include "convert/tabular/tabular_text_target.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"

namespace {

using ORVEX::Data_type_clad;

// Units codes that tell take_metadata_integer which part of the metadata date an integer belongs
// to.
constexpr std::uint32_t units_month = 0x1200;
constexpr std::uint32_t units_day_of_month = 0x1020;
constexpr std::uint32_t units_day_of_year = 0x1040;

// The test looks at the last four characters in lower case, so "DATA.XLS" matches but "data.xlsx"
// does not, as its last four are "xlsx". A name that is nothing but ".xls" is too short to match.
bool is_workbook_name(const std::string &name) {
  return name.size() > 4 && ORVEX::ascii::to_lower(std::string_view(name).substr(name.size() - 4)) == ".xls";
}

// Degrees, minutes and seconds text ("46 43 52.3 N", "117:10:46W", "-46.5");
// the hemisphere letters S and W, or a leading '-', make it negative.
std::optional<double> degrees_of_DMS_text(const std::string &text) {
  // Numbers are taken in order of appearance and whatever stands between them is skipped.
  // "117:10:46W" gives 117, 10 and 46, so 117 + 10/60 + 46/3600 = 117.1794, returned as -117.1794.
  // Parts not given stay 0, which lets plain decimal degrees through unchanged.
  double parts[3] = {0, 0, 0};
  int count = 0;
  bool negative = false;
  const char *at = text.c_str();
  while (*at && count < 3) {
    // A '-' counts as a sign only before the first number; later ones, as in "46-43-52", are mere
    // separators.
    if (*at == '-' && count == 0) negative = true;
    if (ORVEX::ascii::is_digit(*at) || *at == '.') {
      char *end = nullptr;
      const double part = std::strtod(at, &end);
      // A lone '.' converts to nothing and leaves end at its start. Falling through to the step
      // below keeps the loop from standing still on it.
      if (end != at) {
        parts[count++] = part;
        at = end;
        continue;
      }
    }
    ++at;
  }
  if (count == 0) return std::nullopt;
  // Sign and letter set the same flag, so "-46.5 S" is negative once and is not turned back to
  // positive.
  for (const char c : text)
    if (c == 'S' || c == 's' || c == 'W' || c == 'w') negative = true;
  const double degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  return negative ? -degrees : degrees;
}

// Takes a leading number and ignores what follows it, so "12.5 m" gives 12.5. Text without a
// leading number gives no value rather than 0, which lets callers leave a coordinate unset.
std::optional<double> number_in(const std::string &text) {
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  return value;
}

}  // namespace

// No value means the file can be read. Otherwise the result is the cause, worded to follow a colon
// in the caller's message.
std::optional<std::string> format_description_unreadable(const std::string &file) {
  if (platform::os::is_regular_file(file) && platform::os::can_access(file, false)) return std::nullopt;
  const platform::os::Failure_cause cause = platform::os::last_failure();
  return cause.code == ENOENT ? std::string("it does not exist") : cause.text;
}

Falvenor_convertor::Falvenor_convertor(ZEB::Convertor_arguments &arguments_, std::ostream &errors_, std::ostream &log_)
    : Tabular_file_with_TDF_convertor(arguments_, errors_, log_) {
  TDF.reset();  // the layouts' defaults: tab-delimited lines after one header line
}

Falvenor_convertor::~Falvenor_convertor() = default;

// Returns 0 when no usable layout is at hand. Once a description is loaded, later calls skip the
// reading and only set the time step again, so setup_export_columns can call it freely.
std::uint16_t Falvenor_convertor::load_format() {
  if (const std::optional<std::string> file = arguments.format_file(); file && !format_loaded) {
    // A folder, FIFO or device is refused before anything reads it.
    if (const std::optional<std::string> cause = format_description_unreadable(*file)) {
      report("error: cannot read the format description " + *file + ": " + *cause);
      return 0;
    }
    // A description with a line that cannot be meant as written is refused whole.
    if (!older_parameter_rules) {
      const std::vector<ZEB::Format_description_problem> problems =
          ZEB::tabular_format_description_problems(*file, TDF.column_keys);
      constexpr std::size_t shown = 10;
      // At most ten problems are listed and the rest are counted: 13 faulty lines give ten
      // messages and then "3 more faulty lines".
      for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
        report("error: " + *file + ": line " + std::to_string(problems[i].line) + ": " + problems[i].cause);
      if (problems.size() > shown)
        report("error: " + *file + ": " + std::to_string(problems.size() - shown) + " more faulty lines");
      if (!problems.empty()) return 0;
    }
    ORVEX::VV_File format_file(file->c_str());
    format_file.read_for_use_only();
    format_file.set_report_resolved_names(report_inherited_files);
    // The choice of rules has to be made before get, which does the reading.
    if (older_parameter_rules) format_file.use_phenology_rules();
    if (!format_file.get(TDF)) {
      report("error: cannot read the format description " + *file);
      return 0;
    }
    // Set only after a successful read, so a call that failed earlier tries the file again.
    format_loaded = true;
    // The start rows must be in TDF before place_regions runs, because its first call records the
    // current offsets as the declared ones. In the other order, start rows given by the file would
    // be lost when the offsets are next computed.
    take_layout_keys(*file);
    place_regions();
  } else if (!format_loaded && TDF.columns.count() == 0) {
    report("warning: Unable to establish columns.");
    return 0;
  }
  stamp_time_step = ZEB::time_step::year;
  return 0x20;
}

// Reads the same file a second time, now into the older form, and copies the delineation and start
// rows from there into TDF.
void Falvenor_convertor::take_layout_keys(const std::string &file) {
  // The description form keeps no keys for how fields are told apart; the
  // older form (same sections) does: a comma-separated table names them there.
  older_keys = std::make_unique<KD_common_tabular_file_format>();
  older_keys->reset();
  // Start rows only where the file gives them ("start_row" of the older
  // form, as the report format editor writes it).
  older_keys->column_headers_layout.start_row = 0;
  older_keys->detail_lines_layout.start_row = 0;
  ORVEX::VV_File format_file(file.c_str());
  format_file.read_for_use_only();
  // When the file does not read as the older form, TDF keeps the values it already has and no
  // older_keys object is left behind.
  if (!format_file.get(*older_keys)) {
    older_keys.reset();
    return;
  }
  const auto take = [](ORVEX::Delineation &to, const ORVEX::Delineation &from) {
    to.tabulation.set_int32(from.tabulation.get_int32());
    to.separation = from.separation;
  };
  take(TDF.column_headers, older_keys->column_headers);
  take(TDF.detail_lines, older_keys->detail_lines);
  // The blocks start no sooner than those rows (counted from 1).
  const auto take_start = [](ORVEX::Extent &to, const ORVEX::Extent_layout &from) {
    // A start row counted from 1 becomes an offset counted from 0: start_row 3 gives an offset of
    // at least 2. Values 0 and 1 ask for nothing, and max keeps an already larger offset.
    if (from.start_row > 1) to.offset = std::max<int16_t>(to.offset, static_cast<int16_t>(from.start_row - 1));
  };
  take_start(TDF.column_headers.extent, older_keys->column_headers_layout);
  take_start(TDF.detail_lines.extent, older_keys->detail_lines_layout);
}

bool Falvenor_convertor::reads_workbook(const std::string &target) const { return is_workbook_name(target); }

// Sets both offsets in TDF, for one sheet or, with a null sheet, for the whole table. With a
// metadata field on row 4 and two header rows, the headers get offset 4 and the detail lines
// offset 6, or more if the description declared more.
void Falvenor_convertor::place_regions(const std::string *sheet) {
  // The description form keeps no start rows: the column headers follow the
  // preamble's metadata fields, the detail lines follow the column headers.
  // A sheet's preamble holds only the fields on that sheet; a text table's all.
  if (!declared_regions) declared_regions = {TDF.column_headers.extent.offset, TDF.detail_lines.extent.offset};
  int preamble = declared_regions->first;
  ORVEX::for_each_item(TDF.metadata_fields, [&](ORVEX::Item *item) {
    auto *field = dynamic_cast<KD_metadata_field *>(item);
    // A field without a sheet name counts on every sheet.
    if (!field || (sheet && !field->sheet_name.empty() && field->sheet_name != *sheet)) return;
    // Field rows are counted from 1, so the highest one used equals the 0-based offset of the row
    // just after it.
    preamble = std::max({preamble, static_cast<int>(field->row), static_cast<int>(field->caption_row)});
  });
  // However far down a metadata field lies, the headers start at offset 99 at the latest.
  TDF.column_headers.extent.offset = static_cast<int16_t>(std::min(preamble, 99));
  const int headers = TDF.column_headers.extent.offset + TDF.column_headers.extent.rows;
  TDF.detail_lines.extent.offset = static_cast<int16_t>(std::max<int>(declared_regions->second, headers));
}

// Builds the list of export columns that write_line_record later walks. The list is cleared first,
// so a repeated call does not add the columns twice.
bool Falvenor_convertor::setup_export_columns() {
  load_format();
  export_columns.clear();
  // A cut description would write its undescribed columns as empty ones.
  if (const std::optional<std::string> file = arguments.format_file(); file && !error && TDF.columns.count() > 0) {
    // The check is made once and its answer kept: no value means not yet checked, an empty string
    // means every column is described, and anything else names the first section that is missing.
    if (!undescribed_column) {
      const std::vector<std::string> missing = ZEB::undescribed_columns(*file, TDF.column_keys);
      undescribed_column = missing.empty() ? std::string() : missing.front();
    }
    if (!undescribed_column->empty()) {
      report("error: the format description " + *file + " declares " + std::to_string(TDF.columns.count()) +
             " columns but gives no [" + *undescribed_column + "] section (a cut file?); nothing is exported");
      refused = true;
      return false;
    }
  }
  ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
    auto *tdf_column = dynamic_cast<KD_tabular_file_format::Column *>(item);
    if (!tdf_column) return;
    auto column = std::make_unique<ZEB::Export_column>(*tdf_column);
    column->statistic.set_int32(tdf_column->statistic.get_int32());
    const int32_t type = tdf_column->data_type.get_int32();
    // A datetime column passes both tests and gets a date format as well as a time format;
    // write_line_record hands both to the date's text conversion.
    if (type == Data_type_clad::date || type == Data_type_clad::datetime) column->make_date_format();
    if (type == Data_type_clad::time || type == Data_type_clad::datetime) column->make_time_format();
    export_columns.push_back(std::move(column));
  });
  return true;
}

// Opens the source or target once and returns the same object afterwards. For a workbook import it
// returns null even on success, having set cell_reader instead, which perform_import looks for.
ORVEX::Tabular_file *Falvenor_convertor::open_tabular_file(std::int16_t &) {
  if (tabular_file) return tabular_file.get();
  const std::optional<std::string> &target = arguments.target_file;
  if (target && reads_workbook(*target)) {
    if (!arguments.is_import()) {
      // Written beside the target, which it replaces only when complete.
      const std::optional<std::string> beside = platform::os::make_file_beside(*target);
      if (!beside) {
        report("Unable to determine the file type or open a data source for the file:" + *target + ": " +
               platform::os::last_failure().text);
        return nullptr;
      }
      workbook_working_file = *beside;
      // The first column's sheet decides which preamble fields count for the offsets. They are
      // placed before the workbook object is built from TDF. An empty sheet name becomes "Sheet
      // 1", the same default export_sheet uses.
      if (const auto *first = dynamic_cast<const KD_tabular_file_format::Column *>(TDF.columns.iterator()->first())) {
        const std::string sheet = first->sheet_position.sheet.empty() ? "Sheet 1" : first->sheet_position.sheet;
        place_regions(&sheet);
      }
      tabular_file = std::make_unique<ORVEX::Tabular_file_Excel>(*beside, ORVEX::Tabular_text_file::write_mode,
                                                                 ORVEX::Tabular_file_Excel::output_mode, TDF, errors);
      return tabular_file.get();
    }
    // A workbook is imported cell by cell.
    if (platform::os::can_access(*target, false) && !cell_reader)
      cell_reader = std::make_unique<ORVEX::Cell_reader_Excel_XLS>(*target, errors);
    if (!cell_reader) report("Unable to determine the file type or open a data source for the file:" + *target);
    // Null here does not by itself mean failure: the caller has to look at cell_reader to tell a
    // workbook from a file that could not be opened.
    return nullptr;
  }
  if (arguments.is_import()) {
    if (!target || target->empty()) {
      report("Cannot open the tabular file \"\" (target_filename): no file is named");
      refused = true;
      return nullptr;
    }
    // A folder or other special file is turned away before a reader is built on it.
    if (!platform::os::is_regular_file(*target) || !platform::os::can_access(*target, false)) {
      report("Unable to determine the file type or open a data source for the file:" + *target + ": " +
             platform::os::last_failure().text);
      return nullptr;
    }
    tabular_file = std::make_unique<ORVEX::Tabular_text_file>(*target, ORVEX::Tabular_text_file::read_mode, TDF, false);
    return tabular_file.get();
  }
  auto text = std::make_unique<ZEB::Tabular_text_target>(target, TDF);
  if (!text->is_open()) {
    report("Unable to determine the file type or open a data source for the file:" + target.value_or("") + ": " +
           platform::os::last_failure().text);
    return nullptr;
  }
  tabular_file = std::move(text);
  return tabular_file.get();
}

int Falvenor_convertor::perform_import() {
  int result = Tabular_file_with_TDF_convertor::perform_import();
  // The base import gets no tabular file for a workbook. A result of 1 together with a cell reader
  // therefore leads to the cell-by-cell import, while a 1 without a reader stays a failure.
  if (result == 1 && cell_reader) result = import_workbook();
  // An import that reported an error (no columns, a damaged workbook, a
  // database that could not be written) does not answer success.
  return error ? 1 : result;
}

// Picks the metadata fields out of the header lines of a text table by row, position and width.
// Other kinds of tabular file are left alone.
std::uint32_t Falvenor_convertor::import_preamble(ORVEX::Tabular_file &file) {
  auto *text = dynamic_cast<ORVEX::Tabular_text_file *>(&file);
  if (!text) return 0;
  ORVEX::for_each_item(TDF.metadata_fields, [&](ORVEX::Item *item) {
    auto *field = dynamic_cast<KD_metadata_field *>(item);
    if (!field || field->row == 0) return;
    const std::string *line = text->header_line(field->row);
    if (!line) return;
    // Positions are counted from 1, and 0 is read as the start of the line. A width of 0 means the
    // rest of the line.
    const std::size_t start = field->pos > 0 ? field->pos - 1u : 0u;
    const std::size_t length = field->width ? field->width : 65535u;
    // A field with a width must fit whole: position 11 and width 5 need a line of 15 characters,
    // and one of 14 is skipped. Without a width the line must still reach the start, as substr
    // throws when the start lies beyond the end.
    if (field->width ? line->size() < start + length : line->size() < start) return;
    const std::string value = line->substr(start, length);
    // The value is offered as text, then as an integer, then as a real, and the first method to
    // answer true ends the search.
    if (take_metadata_text(*field, value)) return;
    if (take_metadata_integer(*field, static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10)))) return;
    take_metadata_real(*field, std::strtod(value.c_str(), nullptr), false);
  });
  return 0;
}

// The record is made at the first location field, so a non-null geolocation_record tells end_sheet
// that there is a location to store.
Geolocation &Falvenor_convertor::ensure_geolocation() {
  if (!geolocation_record) geolocation_record = std::make_unique<ZEB::Geolocation_record>();
  return geolocation_record->ref_geolocation();
}

// True means that this kind of field is dealt with here, not that a value was stored. Location
// text without a usable number also answers true, so it is not offered again as an integer or
// real.
bool Falvenor_convertor::take_metadata_text(const KD_metadata_field &field, const std::string &text) {
  switch (field.field.get_int32()) {
    case Field_data_clad::ZEB_location: {
      Geolocation &where = ensure_geolocation();
      switch (field.location_variable.get_int32()) {
        case Location_var_clad::station_ID:
          where.station_ID = ORVEX::ascii::trimmed(text, " ");
          where.presence |= Geolocation::station_ID_present;
          break;
        case Location_var_clad::ISO_6709_2008:
          where.set_geocoordinate_text(text);
          break;
        case Location_var_clad::latitude_decimal_degrees:
          // Text without a number leaves both the latitude and its presence mark untouched, so a
          // blank field does not become latitude 0.
          if (const auto x = number_in(text)) where.set_latitude_and_presence(static_cast<float>(*x));
          break;
        case Location_var_clad::longitude_decimal_degrees:
          if (const auto x = number_in(text)) where.set_longitude_and_presence(static_cast<float>(*x));
          break;
        case Location_var_clad::latitude_deg_min_sec:
          // With a set DMS_text_reading the record's own setter interprets the text. Blank text is
          // kept from it and goes to degrees_of_DMS_text, which finds no number, so nothing is
          // set.
          if (DMS_text_reading && !ORVEX::ascii::trimmed(text, " ").empty())
            where.set_latitude_and_presence(where.set_latitude_DMS_text(text, *DMS_text_reading));
          else if (const auto x = degrees_of_DMS_text(text))
            where.set_latitude_and_presence(static_cast<float>(*x));
          break;
        case Location_var_clad::longitude_deg_min_sec:
          if (DMS_text_reading && !ORVEX::ascii::trimmed(text, " ").empty())
            where.set_longitude_and_presence(where.set_longitude_DMS_text(text, *DMS_text_reading));
          else if (const auto x = degrees_of_DMS_text(text))
            where.set_longitude_and_presence(static_cast<float>(*x));
          break;
        case Location_var_clad::elevation_meters:
          if (const auto x = number_in(text)) where.set_elevation_meter(static_cast<float>(*x));
          break;
        case Location_var_clad::elevation_feet:
          if (const auto x = number_in(text)) where.set_elevation_feet(static_cast<float>(*x));
          break;
        case Location_var_clad::country_name:
          where.country = ORVEX::ascii::trimmed(text, " ");
          break;
        case Location_var_clad::state_name:
          where.state = ORVEX::ascii::trimmed(text, " ");
          break;
        case Location_var_clad::county_name:
          where.county = ORVEX::ascii::trimmed(text, " ");
          break;
        case Location_var_clad::station_name:
          where.station_name = ORVEX::ascii::trimmed(text, " ");
          // A blank name is not marked as present.
          if (!where.station_name.empty()) where.presence |= Geolocation::station_name_present;
          break;
        case Location_var_clad::description:
        case Location_var_clad::comment:
          where.comment = text;
          where.presence |= Geolocation::comment_present;
          break;
        case Location_var_clad::station_number: {
          // Read as a double and range-checked first, because converting a negative, non-finite or
          // too large double to an unsigned 32-bit integer is undefined. "-5" and "nan" become 0;
          // the bound 4294967296 is 2 to the power 32.
          const double number = std::strtod(text.c_str(), nullptr);
          where.station_number =
              std::isfinite(number) && number >= 0 && number < 4294967296.0 ? static_cast<std::uint32_t>(number) : 0;
          where.presence |= Geolocation::station_number_present;
          // The number stands in for an ID only while none is known: "4512" also gives the ID
          // "4512". A station_ID field read later still replaces it.
          if (where.station_ID.empty()) {
            where.station_ID = std::to_string(where.station_number);
            where.presence |= Geolocation::station_ID_present;
          }
          break;
        }
        default:
          break;
      }
      return true;
    }
    case Field_data_clad::ZEB_general_comment:
    case Field_data_clad::ZEB_database_description:
    case Field_data_clad::ZEB_timestamp:
      return true;
    default:
      return false;
  }
}

// Returns false for what an integer cannot settle, which sends the value on to take_metadata_real.
bool Falvenor_convertor::take_metadata_integer(const KD_metadata_field &field, std::int32_t value) {
  switch (field.field.get_int32()) {
    case Field_data_clad::ZEB_location: {
      Geolocation &where = ensure_geolocation();
      switch (field.location_variable.get_int32()) {
        // A numeric cell in a station ID field is treated as a station number, and its digits
        // become the ID if there is none yet.
        case Location_var_clad::station_ID:
        case Location_var_clad::station_number:
          where.station_number = static_cast<std::uint32_t>(value);
          where.presence |= Geolocation::station_number_present;
          if (where.station_ID.empty()) {
            where.station_ID = std::to_string(where.station_number);
            where.presence |= Geolocation::station_ID_present;
          }
          return true;
        default:
          // Elevations go on to the real value, which keeps their decimals.
          return false;
      }
    }
    case Field_data_clad::ZEB_scalar_data:
      return true;
    case Field_data_clad::ZEB_timestamp:
      // The units code of the field, not its name, decides which part of the date is set. An
      // unknown code is accepted and changes nothing.
      switch (field.get_units_code()) {
        case ORVEX::units_code::year:
          metadata_year = static_cast<std::uint16_t>(value);
          break;
        case units_month:
          metadata_month = static_cast<std::uint8_t>(value);
          break;
        case units_day_of_month:
          metadata_day_of_month = static_cast<std::uint8_t>(value);
          break;
        case units_day_of_year:
          metadata_day_of_year = static_cast<std::uint16_t>(value);
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

// The last reader to be tried. Latitudes and longitudes that are whole numbers arrive here too,
// because take_metadata_integer declines them.
bool Falvenor_convertor::take_metadata_real(const KD_metadata_field &field, double value, bool) {
  switch (field.field.get_int32()) {
    case Field_data_clad::ZEB_location: {
      Geolocation &where = ensure_geolocation();
      switch (field.location_variable.get_int32()) {
        case Location_var_clad::latitude_decimal_degrees:
          where.set_latitude_and_presence(static_cast<float>(value));
          break;
        case Location_var_clad::longitude_decimal_degrees:
          where.set_longitude_and_presence(static_cast<float>(value));
          break;
        case Location_var_clad::elevation_meters:
          where.set_elevation_meter(static_cast<float>(value));
          break;
        case Location_var_clad::elevation_feet:
          where.set_elevation_feet(static_cast<float>(value));
          break;
        default:
          break;
      }
      // Location variables not listed above are accepted without being stored.
      return true;
    }
    case Field_data_clad::ZEB_scalar_data:
    case Field_data_clad::ZEB_timestamp:
      return true;
    default:
      return false;
  }
}

// ---- Workbook side -------------------------------------------------------------------

int Falvenor_convertor::import_workbook() {
  // The first pass gathers only metadata, so the location and year are known before the second
  // pass imports any detail row, wherever their cells stand in the workbook.
  metadata_pass = true;
  sheet_names.clear();
  // A workbook that cannot be read (reported by the reader) gets no second pass.
  bool read = cell_reader->read_cells(*this) > 0;
  metadata_pass = false;
  // start_sheet appends the names again in the second pass and end_sheet looks them up by ordinal,
  // so names from the first pass must not remain.
  sheet_names.clear();
  read = read && cell_reader->read_cells(*this) > 0;
  // A row is normally imported when a cell of another row arrives. The last row has no such
  // successor, so it is committed here, before the values are flushed and the database is
  // finished.
  commit_pending_row(0);
  flush_value_runs();
  rows_ended();
  // A workbook read only in part leaves the database as it was.
  if (!read) error = true;
  finish_target_database(read);
  return 0;
}

// Sends the cell to the reader for the current pass and then frees it. The answer is true whatever
// that reader returned, so a cell outside the layout is simply passed over.
bool Falvenor_convertor::take_number_cell(std::unique_ptr<ORVEX::Cell_numeric> &cell) {
  if (metadata_pass)
    take_metadata_number_cell(*cell);
  else
    take_detail_number_cell(*cell);
  cell.reset();
  return true;
}

bool Falvenor_convertor::take_text_cell(std::unique_ptr<ORVEX::Cell_textual> &cell) {
  if (metadata_pass)
    take_metadata_text_cell(*cell);
  else
    take_detail_text_cell(*cell);
  cell.reset();
  return true;
}

bool Falvenor_convertor::take_metadata_number_cell(const ORVEX::Cell_numeric &cell) {
  // Cells count rows and columns from 0 and the description from 1, hence the added 1: the cell at
  // row 3, column 0 is looked up as row 4, column 1.
  const KD_metadata_field *field = TDF.find_metadata_field(
      static_cast<uint16_t>(cell.get_row() + 1u), static_cast<uint16_t>(cell.get_column() + 1u), current_sheet_name);
  if (!field) return true;
  // An integer is offered first only when the cell holds one: 12.7 m stays 12.7 m.
  const double value = cell.get_float64();
  // A whole number that the integer reader declines, such as an elevation of 12, still reaches the
  // real reader below.
  if (value == std::floor(value) && take_metadata_integer(*field, cell.get_int32())) return true;
  return take_metadata_real(*field, value, cell_reader && cell_reader->date_1904());
}

bool Falvenor_convertor::take_metadata_text_cell(const ORVEX::Cell_textual &cell) {
  const KD_metadata_field *field = TDF.find_metadata_field(
      static_cast<uint16_t>(cell.get_row() + 1u), static_cast<uint16_t>(cell.get_column() + 1u), current_sheet_name);
  if (!field) return true;
  std::string text;
  return take_metadata_text(*field, cell.get_text(text));
}

bool Falvenor_convertor::take_detail_number_cell(const ORVEX::Cell_numeric &cell) {
  const std::uint32_t row = cell.get_row() + 1u;
  // Comes before the row test, so that any cell of a new row, even one that is then ignored, first
  // completes the row gathered so far.
  commit_pending_row(row);
  // Detail lines begin on the row after the detail-lines offset, for number
  // and text cells alike.
  if (row < static_cast<std::uint32_t>(TDF.detail_lines.extent.offset + 1)) return false;
  // Cells of one row go into the same record until commit_pending_row imports and deletes it.
  provide_cell_record().set_from_cell(current_sheet_name, cell, cell_reader && cell_reader->date_1904());
  return true;
}

bool Falvenor_convertor::take_detail_text_cell(const ORVEX::Cell_textual &cell) {
  const std::uint32_t row = cell.get_row() + 1u;
  commit_pending_row(row);
  if (row < static_cast<std::uint32_t>(TDF.detail_lines.extent.offset + 1)) return false;
  provide_cell_record().set_text_from_cell(current_sheet_name, cell);
  return true;
}

// Does nothing while cells keep coming from the same row. For cells in rows 7, 7 and 8, the first
// notes row 7, the second changes nothing and the third imports row 7. This relies on a row's
// cells arriving together; a row that came back later would be imported as a second record. Row 0,
// which no cell has, forces the import.
bool Falvenor_convertor::commit_pending_row(std::uint32_t row) {
  if (row == pending_row) return false;
  bool imported = false;
  if (has_cell_record()) {
    // The year gathered in the metadata pass goes along with every row.
    import_row(provide_cell_record(), static_cast<std::int16_t>(metadata_year));
    delete_cell_record();
    imported = true;
  }
  pending_row = row;
  return imported;
}

void Falvenor_convertor::start_sheet(const std::string &name) {
  sheet_names.push_back(name);
  current_sheet_name = name;
  // The detail pass keeps the time stamp its metadata pass gathered.
  if (metadata_pass) {
    // Cleared in the metadata pass only; clearing in the detail pass would lose the year before
    // the rows that need it are imported.
    metadata_year = 0;
    metadata_month = 0;
    metadata_day_of_month = 0;
    metadata_day_of_year = 0;
  }
  commit_pending_row(0);
  pending_row = 0;
}

// The ordinal is the sheet's place in the order in which start_sheet received the names, counted
// from 0.
void Falvenor_convertor::end_sheet(std::uint16_t ordinal) {
  // The reader names every sheet first; this marks the start of a sheet's cells.
  if (ordinal < sheet_names.size()) current_sheet_name = sheet_names[ordinal];
  commit_pending_row(0);
  // Each sheet has its own preamble, so the offsets are worked out afresh before its cells are
  // compared with them.
  place_regions(&current_sheet_name);
  pending_row = 0;
  // The location is stored only in the detail pass, when the metadata pass has seen all its
  // fields. Without a database it is skipped.
  if (!metadata_pass && geolocation_record)
    if (ZEB::Database_file_indexed *database = provide_database())
      database->take_geolocation_record(read_geolocation_record());
}

// ---- Exported workbooks ------------------------------------------------------------------

ORVEX::Tabular_file_Excel *Falvenor_convertor::workbook_target() const {
  // Null when nothing is open or the target is text. The export methods below use that answer to
  // choose between writing cells and calling the base class.
  return dynamic_cast<ORVEX::Tabular_file_Excel *>(tabular_file.get());
}

ORVEX::Workbook::Sheet *Falvenor_convertor::export_sheet(const std::string &name) const {
  ORVEX::Tabular_file_Excel *target = workbook_target();
  return target ? target->workbook().provide_sheet(name.empty() ? "Sheet 1" : name) : nullptr;
}

// Returns the number of metadata fields visited, including those for which nothing could be
// written.
std::uint32_t Falvenor_convertor::export_metadata_fields() {
  if (!workbook_target()) return Tabular_file_with_TDF_convertor::export_metadata_fields();
  export_sheet("Sheet 1");
  std::uint32_t visited = 0;
  ZEB::Geolocation_record *location = target_database ? target_database->get_geolocation_record() : nullptr;
  ORVEX::for_each_item(TDF.metadata_fields, [&](ORVEX::Item *item) {
    auto *field = dynamic_cast<KD_metadata_field *>(item);
    if (!field) return;
    ++visited;
    ORVEX::Workbook::Sheet *sheet = export_sheet(field->sheet_name);
    if (!sheet) return;
    if (!field->caption.empty()) sheet->set_text(field->caption_col, field->caption_row, field->caption);
    // A field without a cell of its own can still have a caption, which is why this test follows
    // the caption.
    if (field->col == 0 || field->row == 0) return;
    const auto column = static_cast<std::uint16_t>(field->col - 1u);
    const std::uint32_t row = field->row - 1u;
    const auto text = [&](const std::string &value) { sheet->set_text(column, row, value); };
    const auto number = [&](double value, std::uint8_t precision) { sheet->set_number(column, row, value, precision); };
    switch (field->field.get_int32()) {
      case Field_data_clad::static_text:
        text(field->static_text);
        break;
      case Field_data_clad::ZEB_general_comment:
      case Field_data_clad::ZEB_database_description:
        if (const std::optional<std::string> value = first_database_text(field->field.get_int32())) text(*value);
        break;
      case Field_data_clad::ZEB_generating_application:
        // The version is shown as two numbers taken from bits 8 to 11 and bits 0 to 3: 0x0203
        // appears as "2.3" after the application's text.
        if (ZEB::Generating_application_record *application =
                target_database ? target_database->get_generating_application_record() : nullptr)
          text(application->text + " " + std::to_string((application->version >> 8) & 0xF) + "." +
               std::to_string(application->version & 0xF));
        break;
      case Field_data_clad::ZEB_location:
        if (location) {
          const Geolocation &where = location->get_geolocation();
          // A record without the coordinates' presence holds no place: its
          // "not set" values are never written as one.
          const bool placed = where.presence & Geolocation::geocoordinate_present;
          switch (field->location_variable.get_int32()) {
            case Location_var_clad::station_ID:
              // An empty ID is replaced by the station number unless that is 0, in which case the
              // empty text is written.
              text(where.station_ID.empty() && where.station_number ? std::to_string(where.station_number)
                                                                    : where.station_ID);
              break;
            case Location_var_clad::latitude_decimal_degrees:
              if (placed) number(where.latitude, field->precision);
              break;
            case Location_var_clad::longitude_decimal_degrees:
              if (placed) number(where.longitude, field->precision);
              break;
            case Location_var_clad::latitude_deg_min_sec: {
              std::string dms;
              if (placed) text(append_degrees_minutes_seconds(where.latitude, false, field->precision, dms));
              break;
            }
            case Location_var_clad::longitude_deg_min_sec: {
              std::string dms;
              if (placed) text(append_degrees_minutes_seconds(where.longitude, true, field->precision, dms));
              break;
            }
            case Location_var_clad::elevation_meters:
              if (placed) number(where.elevation, field->precision);
              break;
            case Location_var_clad::elevation_feet:
              // The record holds meters and a foot is 0.3048 m, so 304.8 becomes 1000.
              if (placed) number(where.elevation / 0.3048, field->precision);
              break;
            case Location_var_clad::country_name:
              text(where.country);
              break;
            case Location_var_clad::state_name:
              text(where.state);
              break;
            case Location_var_clad::county_name:
              text(where.county);
              break;
            case Location_var_clad::station_name:
              text(where.station_name);
              break;
            case Location_var_clad::comment:
              text(where.comment);
              break;
            case Location_var_clad::station_number:
              number(where.station_number, 0);
              break;
            default:
              break;
          }
        }
        break;
      default:
        break;
    }
  });
  return visited;
}

std::uint32_t Falvenor_convertor::export_column_headers() {
  if (!workbook_target()) return Tabular_file_with_TDF_convertor::export_column_headers();
  const auto &headers = TDF.column_headers;
  const int h = headers.extent.offset;  // the 0-based start row of the headers
  const Header_block_rows block = header_block_rows(headers);
  const int n = block.caption_rows;
  ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
    auto *column = dynamic_cast<KD_tabular_file_format::Column *>(item);
    // The cell column is the column's number, as the workbook import finds it.
    const uint16_t number = column ? column->sheet_position.number : 0;
    // Column number 0 means the column has no place on a sheet; subtracting 1 from it would wrap
    // round to a very large column.
    if (number == 0) return;
    ORVEX::Workbook::Sheet *sheet = export_sheet(column->sheet_position.sheet);
    if (!sheet) return;
    // The loop below reads entries 0 to n - 1, so caption_on_rows must return at least n lines,
    // blank ones included.
    const std::vector<std::string> lines = caption_on_rows(column->caption, n);
    for (int i = 0; i < n; ++i)
      sheet->set_text(static_cast<std::uint16_t>(number - 1u), static_cast<std::uint32_t>(h + block.caption_row(i)),
                      lines[static_cast<std::size_t>(i)]);
    // units_row holds no value when the header block has no row for units.
    if (!block.units_row) return;
    const std::string units = column->units_caption_shown(
        headers.units_parenthesis, [this](std::uint32_t code) { return units_description(code, true); });
    // The units are repeated over all copies of a column: number 5 with three copies fills the
    // 0-based columns 4, 5 and 6. The caption goes over the first copy only.
    const int copies = column->copies();
    for (int copy = 0; copy < copies; ++copy)
      sheet->set_text(static_cast<std::uint16_t>(number - 1u + copy), static_cast<std::uint32_t>(h + *block.units_row),
                      units);
  });
  return static_cast<std::uint32_t>(n);
}

void Falvenor_convertor::write_line_record(ORVEX::Delineated_data_record &line) {
  if (writes_text_lines_of(line) || !workbook_target()) return Tabular_file_with_TDF_convertor::write_line_record(line);
  // Sheet rows count from 0, so with a detail offset of 6 the first line lands in row index 6.
  // That is row 7 counted from 1, the first row the import accepts for the same offset.
  const std::uint32_t row =
      static_cast<std::uint32_t>(std::max<int>(TDF.detail_lines.extent.offset, 0)) + lines_written;
  for (const auto &column : export_columns) {
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    ORVEX::Workbook::Sheet *sheet = export_sheet(tdf.sheet_position.sheet);
    if (!sheet || tdf.sheet_position.number == 0) continue;
    const auto at = static_cast<std::uint16_t>(tdf.sheet_position.number - 1u);
    // A cell without a value shows its text (the missing marker), never a number.
    if (column->field != 0) {
      sheet->set_text(at, row, column->text);
      continue;
    }
    switch (column->data_type()) {
      // All four integer types share int32_value.
      case ORVEX::Data_type_clad::nat16:
      case ORVEX::Data_type_clad::int16:
      case ORVEX::Data_type_clad::nat32:
      case ORVEX::Data_type_clad::int32:
        sheet->set_integer(at, row, column->int32_value);
        break;
      case ORVEX::Data_type_clad::float32:
        // A plain cast of the float 0.1 to double would give 0.10000000149, so the value goes
        // through decimal_of_float32 instead. Float64 values need no such step.
        sheet->set_number(at, row, ORVEX::decimal_of_float32(column->float32_value), tdf.precision);
        break;
      case ORVEX::Data_type_clad::float64:
        sheet->set_number(at, row, column->float64_value, tdf.precision);
        break;
      case ORVEX::Data_type_clad::date:
      case ORVEX::Data_type_clad::time:
      case ORVEX::Data_type_clad::datetime: {
        // Dates and times are written as text in the column's own formats, not as numeric cells.
        std::string text;
        column->date_time.append_to_string(text, column->get_date_format(), column->get_time_format());
        sheet->set_text(at, row, text);
        break;
      }
      default:
        sheet->set_text(at, row, column->text);
        break;
    }
  }
}

// Saves the working file and then puts it in the target's place. On any failure the working file
// is removed and the problem reported.
bool Falvenor_convertor::close_target() {
  ORVEX::Tabular_file_Excel *target = workbook_target();
  if (!target) return Tabular_file_with_TDF_convertor::close_target();
  const std::string working = workbook_working_file;
  workbook_working_file.clear();
  const std::string name = arguments.target_file.value_or("");
  // After an earlier error the save is not even tried, so an incomplete workbook never replaces
  // the target.
  const bool saved = !error && target->save();
  // Copied now because the reset below destroys the object that target points to.
  const std::string failure = target->failure();
  tabular_file.reset();
  if (saved && platform::os::put_in_place(working, name)) return true;
  // If the save succeeded, the failure lies in putting the file in place and the system knows the
  // cause. It has to be fetched before remove_file, which may record a failure of its own.
  const std::string cause = saved ? platform::os::last_failure().text : failure;
  platform::os::remove_file(working);
  report("error: the workbook " + name + " is not written" + (cause.empty() ? "" : ": " + cause));
  return false;
}
