/*
 * Moves values between delimited or other tabular files and a database: Import_column and
 * Export_column tie a table column to a variable, and the convertor drives the import. An import
 * sets up the columns, opens the table, reads the preamble and then the rows. A row takes the
 * quickest of three ways that suits it: numbers read straight from the line, numbers read from its
 * split fields, or the full import_row. Daily values do not go to the database at once: they pass
 * through kept lines into a run of days per column and from there into records. Whatever looks at
 * the records, changes the columns or leaves the database must therefore call flush_value_runs
 * first.
 */
#include "convert/tabular/tabular_file_with_TDF_convertor.h"

#include "orvex/geocoordinates/geocoordinate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

#include "convert/file_name_parts.h"
#include "convert/tabular/tabular_file_with_TDF_convertor_parts.h"
#include "convert/tabular/tabular_text_target.h"
#include "convert/zeb_code_services.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/quality/quality.h"
#include "orvex/string/short_decimal.h"
#include "orvex/string/string_conversion.h"
#include "orvex/tabular/tabular_codes.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace ZEB {

using namespace tdf_convertor_parts;

namespace {

// The record code under which Export_column::tuplize looks for a variable's season.
constexpr std::uint16_t code_season = 0x1A;

// Whether the whole text is a number; its value.
std::optional<double> number_of(const std::string &text) {
  // Gives nothing for an empty marker, so that an empty marker never matches a value by number.
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  // strtod stops at the first character that does not belong to a number, and blanks or tabs after
  // it are passed over: "-99 " gives -99, while "-99x" and "NA" give nothing. It also takes
  // exponents, so "1e3" is 1000.
  const double value = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == text.c_str() || (end && *end)) return std::nullopt;
  return value;
}

// The coordinate as a file name: 46.7312N117.1796W.
std::string coordinate_text(const Geocoordinate &coordinate) {
  // The sign turns into a letter, and 0 counts as north and east. Four decimals match the 0.0001
  // degrees within which switch_database_for takes two places for the same one.
  char text[64];
  std::snprintf(text, sizeof text, "%.4f%c%.4f%c", std::fabs(coordinate.latitude), coordinate.latitude >= 0 ? 'N' : 'S',
                std::fabs(coordinate.longitude), coordinate.longitude >= 0 ? 'E' : 'W');
  return text;
}

// The date number of a day of a year; 0 when they name no day: a year
// before 1, a day before the first or after the last of its year.
std::int32_t date_number_of_day(std::int32_t year, std::int32_t day_of_year) {
  // The upper bound comes before the cast: a year beyond 32767 would otherwise wrap round into
  // another year.
  if (year < 1 || year > std::numeric_limits<std::int16_t>::max()) return 0;
  const auto whole_year = static_cast<std::int16_t>(year);
  // Day 366 is a day of 2004 but gives 0 for 2005.
  if (day_of_year < 1 || day_of_year > ORVEX::date_days_in_year(whole_year)) return 0;
  return ORVEX::date_number_of(whole_year, static_cast<std::uint16_t>(day_of_year));
}

// Whether the year, month and day of the month name a day.
bool names_a_day(std::int32_t year, std::int32_t month, std::int32_t day_of_month) {
  // The month is checked before it is narrowed to eight bits, where 257 would pass for January.
  if (year < 1 || year > std::numeric_limits<std::int16_t>::max() || month < 1 || month > 12) return false;
  return day_of_month >= 1 &&
         day_of_month <= ORVEX::date_days_in_month(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month));
}

// The date part (YYYYDDD); 0 for a value that is no date-time.
std::int32_t date_of(double date_time) {
  // Written as a negated comparison so that a NaN gives 0 too. The bound also keeps the floor
  // within 32 bits. A date-time of 2005003.75 gives 2005003.
  if (!(std::fabs(date_time) < 100000000.0)) return 0;
  return static_cast<std::int32_t>(std::floor(date_time));
}

}  // namespace

// ---- Columns ---------------------------------------------------------------------

Imp_exp_column::Imp_exp_column(const KD_tabular_file_format::Column &tdf_column_)
    : Tabular_data_column(tdf_column_), tdf_column(tdf_column_) {}

// Settles where the column's values go. A column without a variable code gets no layout, and
// import_row then takes it at most for a coordinate. A given layout goes before one made here and
// is only pointed to, so it must outlive the column; a layout made here belongs to the column.
Import_column::Import_column(const KD_tabular_file_format::Column &tdf_column_,
                             const Data_record_creation_layout *given, std::uint16_t default_record_code,
                             std::uint32_t time_step_units, std::uint32_t stamp_time_step)
    : Imp_exp_column(tdf_column_) {
  if (tdf_column_.variable_code == 0) return;
  if (given) {
    layout = given;
    return;
  }
  // A column that gives no record code of its own stores float32 value sets.
  const std::uint16_t record_code = default_record_code           ? default_record_code
                                    : tdf_column_.ZEB_record_code ? tdf_column_.ZEB_record_code
                                                                  : std::uint16_t{0x20};
  // The column's own database units go before its general units; they are the units the records
  // are laid out in, while import_row hands over values in the general units.
  const std::uint32_t zeb_units = static_cast<std::uint32_t>(tdf_column_.ZEB_units_code.get_int32());
  const std::uint32_t layout_units = zeb_units ? zeb_units : tdf_column_.get_units_code();
  owned_layout = std::make_unique<Data_record_creation_layout>(record_code, tdf_column_.variable_code, layout_units,
                                                               time_step_units, stamp_time_step, 0);
  layout = owned_layout.get();
}

// Keeps the marker both as text and as a number, since import_row tests a field against each. It
// must be set before the first rows are read: plain_lines_fit refuses columns with a marker of
// their own, but keeps its answer for the whole table.
void Import_column::set_own_missing_marker(const std::string &marker) {
  own_missing = marker;
  own_number = number_of(marker);
}

// Puts the values of one record into column i of the export rows, and returns false where the
// record belongs to another variable or record code. A statistic gives one value for the record, a
// single value goes to its own time, and a series goes day by day. The days of a daily series up
// to the end of its first year take a quick way, and the last loop takes all that is left.
bool Export_column::tuplize(std::size_t i, Binary_data_record_cowl &record, Tuple_index &index,
                            Database_file_indexed &database, double earliest, double latest, bool seasonal) {
  if (record.get_variable_code() != tdf_column.variable_code) return false;
  if (tdf_column.ZEB_record_code != 0 && record.get_code() != tdf_column.ZEB_record_code) return false;
  const std::uint32_t target_units = tdf_column.get_units_code();
  // Target units of 0 mean that the column names none, and the value stays in the record's units.
  const auto converted = [&](float value) {
    float result = value;
    const std::uint32_t from = record.get_units_code();
    if (target_units != 0 && from != target_units && !database.convert(value, from, result, target_units))
      result = value;
    return result;
  };
  // Looks in the database for a season record of the same variable at the time t, a lookup for
  // each time asked.
  const auto in_season = [&](double t) {
    const Time_query_single_date query(t, 0, Time_query::at);
    return database.locate_data_record(code_season, tdf_column.variable_code, query) != nullptr;
  };
  // Both ends of the period belong to it. The season comes last, so that the lookup is made only
  // for times within the period.
  const auto wanted = [&](double t) { return earliest <= t && t <= latest && (!seasonal || in_season(t)); };
  const std::uint8_t kind = value_kind_of(record.get_code());
  const auto count = static_cast<std::int32_t>(record.get_num_values());
  if (is_data_set_kind(kind) && statistic.get_int32() != ORVEX::Statistic_clad::value) {
    has_values = true;
    float value = 0;
    switch (statistic.get_int32()) {
      case ORVEX::Statistic_clad::count:
        value = static_cast<float>(count);
        break;
      // Summed in double precision and turned into the target units once, after the loop; values
      // that are not valid add nothing.
      case ORVEX::Statistic_clad::sum: {
        double sum = 0;
        for (std::int32_t k = 0; k < count; ++k)
          if (record.quality_at(k) < ORVEX::quality_not_valid) sum += record.value_at(k);
        value = converted(static_cast<float>(sum));
        break;
      }
      default:
        value = converted(0);
        break;
    }
    // The statistic stands on the row of the record's first value; a record without values has no
    // such time and gives no row.
    if (count > 0) store_in_tuple(i, value, record.get_date_time_for_index(0), index);
    return true;
  }
  if (kind == kind_single_value) {
    const double t = record.get_time_stamp();
    has_values = true;
    ORVEX::Quality_clad quality(0);
    const float value = record.get_value(quality, t);
    if (!wanted(t)) return true;
    if (quality.get_int32() < ORVEX::quality_not_valid)
      store_in_tuple(i, converted(value), t, index);
    else
      index.find_tuple(t);  // a line without the column's value
    return true;
  }
  // A daily series stamped with a whole date steps one date number a day
  // until its year ends; those days reach their tuples straight from the
  // record's values.
  const double stamp = record.get_time_stamp();
  // Days up to the end of the year, the stamp's own day included: a stamp of 2005360 gives 365 -
  // 360 + 1 = 6. It stays 0 for any other time step and for a stamp with a time of day, and the
  // last loop then takes the whole record.
  std::int32_t days_in_stamp_year = 0;
  if (record.get_time_step() == UT_day && stamp > 0 && stamp == static_cast<double>(date_part(stamp)) &&
      day_of_year_of(stamp) >= 1)
    days_in_stamp_year = days_in_year_of(stamp) - day_of_year_of(stamp) + 1;
  // Ten values from 2005360 on split into six here and four for the last loop.
  const std::int32_t days_of_stamp = std::min(days_in_stamp_year, count);
  if (days_of_stamp > 0) {
    Tuple_index::Days days = index.days_from(stamp);
    const bool converts = target_units != 0 && record.get_units_code() != target_units;
    // The whole record: its values, and their qualities (none: the common
    // one); an index beyond them is missing.
    const std::span<const float> values = record.stored_values();
    const std::span<const std::uint8_t> qualities = record.stored_qualities();
    const std::uint8_t common_quality = record.attribute;
    const std::uint8_t *const own_qualities = qualities.empty() ? nullptr : qualities.data();
    // Keeps valid_at within both spans: with ten values and eight qualities, the last two values
    // count as missing.
    const std::size_t with_quality = own_qualities ? std::min(qualities.size(), values.size()) : values.size();
    const auto valid_at = [&](std::size_t at) {
      return at < with_quality && (own_qualities ? own_qualities[at] : common_quality) < ORVEX::quality_not_valid;
    };
    // Outside a season the days wanted are one run; its rows, when they
    // follow one another, take the values into the column at once.
    bool stored = false;
    if (!seasonal) {
      // k0 is the first wanted day and k1 the one after the last. A record of 365 days from
      // 2005001, asked for 2005010 to 2005020, gives k0 = 9 and k1 = 20, so eleven days. When no
      // day is wanted the two are equal.
      std::int32_t k0 = 0;
      while (k0 < days_of_stamp && !(earliest <= stamp + k0)) ++k0;
      // The days wanted end with the record's when its last one is wanted.
      std::int32_t k1 = stamp + (days_of_stamp - 1) <= latest ? days_of_stamp : k0;
      while (k1 < days_of_stamp && stamp + k1 <= latest) ++k1;
      const std::uint32_t first_row = days.consecutive_rows(k0, k1, stamp + k0);
      // An empty run counts as done, so the loop below has nothing to look through. Rows that do
      // not follow one another leave this false, and that loop then finds the row of each day.
      stored = k0 == k1 || first_row != Tuple_index::no_row;
      if (first_row != Tuple_index::no_row) {
        has_values = true;
        // The room is made before the pointers below are taken, as growing the column may move its
        // values. It reaches to the end of the run, so the copying needs no further check.
        Export_tuples::Column &column =
            index.made_rows().column_with_room(i, std::size_t{first_row} + static_cast<std::size_t>(k1 - k0));
        float *const into = column.values.data() + first_row;
        std::uint8_t *const present = column.present.data() + first_row;
        for (std::int32_t k = k0; k < k1; ++k) {
          const auto at = static_cast<std::size_t>(k);
          // A value that is not valid leaves its present mark as it was, and the row stays without
          // a value in this column.
          if (!valid_at(at)) continue;
          into[k - k0] = converts ? converted(values[at]) : values[at];
          present[k - k0] = 1;
        }
      }
    }
    // Takes the days one by one, for a season or for rows that are not consecutive.
    for (std::int32_t k = 0; !stored && k < days_of_stamp; ++k) {
      const double t = stamp + k;
      if (!(earliest <= t && t <= latest) || (seasonal && !in_season(t))) continue;
      has_values = true;
      const std::uint32_t row = days.tuple(k, t);
      const auto at = static_cast<std::size_t>(k);
      // A missing or not-valid value gives its time stamp a line, but leaves
      // the row without this column's value.
      if (row == Tuple_index::no_row || !valid_at(at)) continue;
      index.set_value(row, i, converts ? converted(values[at]) : values[at]);
    }
  }
  // Beyond the year's end the stamp cannot simply be counted on, as 2005365 + 1 names no day, so
  // the record works out each date. The start is held at 0 because a stamp whose day lies beyond
  // its year gives a negative number of days above.
  for (std::int32_t k = std::max(days_of_stamp, 0); k < count; ++k) {
    const double t = record.get_date_time_for_index(static_cast<std::uint16_t>(k));
    if (!wanted(t)) continue;
    has_values = true;
    if (record.quality_at(k) >= ORVEX::quality_not_valid) {
      index.find_tuple(t);  // a line without the column's value
      continue;
    }
    store_in_tuple(i, converted(record.value_at(k)), t, index);
  }
  return true;
}

// A time for which the index has no row drops the value.
void Export_column::store_in_tuple(std::size_t i, float value, double time_stamp, Tuple_index &index) {
  const std::uint32_t row = index.find_tuple(time_stamp);
  if (row != Tuple_index::no_row) index.set_value(row, i, value);
}

// ---- The convertor -----------------------------------------------------------------

Tabular_file_with_TDF_convertor::Tabular_file_with_TDF_convertor(Convertor_arguments &arguments_, std::ostream &errors_,
                                                                 std::ostream &log_)
    : console::Convertor(arguments_, errors_, log_) {}

// Values still kept in memory reach their records here, before the members and the base class are
// taken down. The test makes sure that the runs belong to the database still open, for they store
// into it by reference.
Tabular_file_with_TDF_convertor::~Tabular_file_with_TDF_convertor() {
  if (value_runs_database && value_runs_database == target_database.get()) flush_value_runs();
  cell_record.reset();
  tabular_file.reset();
}

// The station of the preamble goes before the one the base class finds; without either the result
// is null. The caller gets a copy of its own.
std::unique_ptr<Geolocation> Tabular_file_with_TDF_convertor::provide_geolocation() {
  if (geolocation_record) return std::make_unique<Geolocation>(geolocation_record->get_geolocation());
  if (Geolocation_record *record = get_geolocation_record())
    return std::make_unique<Geolocation>(record->get_geolocation());
  return nullptr;
}

// An open database is returned at once, so the check of the preamble's station is made only on
// opening. It is left out while switch_database_for opens a file by coordinate, where the place
// comes from the row and not from the preamble. A null result means that the caller has nothing to
// store into.
Database_file_indexed *Tabular_file_with_TDF_convertor::provide_database() {
  if (target_database) return target_database.get();
  Database_file_indexed *database = console::Convertor::provide_database();
  if (database && arguments.is_import() && geolocation_record && !opening_by_coordinate &&
      !admit_target_station(read_geolocation_record()->get_geolocation()))
    return nullptr;
  return database;
}

// The order matters: the columns come from the format, which is loaded before the table is opened,
// and the preamble is read before the rows because the first dated row opens the database and
// needs the station for it. The year set by open_tabular_file serves rows that have no year of
// their own.
int Tabular_file_with_TDF_convertor::perform_import() {
  arguments.location_info_imported = false;
  setup_import_columns();
  std::int16_t year = 0;
  ORVEX::Tabular_file *file = open_tabular_file(year);
  if (!file) return 1;
  import_preamble(*file);
  import_rows(*file, year);
  // The station the preamble described, unless the rows placed the database.
  if (geolocation_record && provide_database() && !target_database->get_geolocation_record())
    target_database->take_geolocation_record(read_geolocation_record());
  // Runs after import_rows has stored all kept values and after the station is in place.
  finish_target_database();
  return 0;
}

namespace {

// The preamble's station without a place it does not give whole; whether
// its place was left out.
bool drop_invalid_place(Geolocation &where) {
  // False covers two cases: a station that claims no coordinates, and one whose coordinates are
  // valid. Otherwise just the presence mark is cleared, and the other details of the station
  // remain.
  if (!(where.presence & Geolocation::geocoordinate_present) || where.is_valid()) return false;
  where.presence &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
  return true;
}

}  // namespace

// Names the station about to be written: the row's coordinate while switch_database_for opens a
// file, else the preamble's station, else what the base class knows. An incomplete place is taken
// out of a copy here without a warning, which is left to read_geolocation_record.
Station_written Tabular_file_with_TDF_convertor::station_written() const {
  if (opening_by_coordinate) {
    Geolocation point;
    point.set_geocoordinate(opening_coordinate);
    return Station_written::known(point, Identity::point);
  }
  if (!geolocation_record) return console::Convertor::station_written();
  Geolocation station = geolocation_record->get_geolocation();
  drop_invalid_place(station);
  return Station_written::known(station);
}

// Makes the record to store from the preamble's station, which itself stays as it was read. There
// must be a geolocation_record, so callers test for one first.
std::unique_ptr<Geolocation_record> Tabular_file_with_TDF_convertor::read_geolocation_record() {
  auto record = std::make_unique<Geolocation_record>(*geolocation_record);
  Geolocation &where = record->ref_geolocation();
  if (drop_invalid_place(where)) {
    if (!partial_location_reported)
      errors << "warning: the station location of " << arguments.target_file.value_or("")
             << " has no latitude and longitude; its coordinates and elevation are not stored" << std::endl;
    // The record can be asked for on opening the database and again at the end of the import; the
    // flag keeps the warning to one.
    partial_location_reported = true;
  }
  return record;
}

// Builds the import columns from the format and drops what was worked out for earlier ones. The
// row constants, the verdict on plain lines and the line reader all describe one set of columns
// and must not outlive it.
void Tabular_file_with_TDF_convertor::setup_import_columns() {
  const std::uint16_t default_record_code = load_format();
  // Must come before the columns are cleared: storing the kept lines still reads the layouts of
  // the old columns.
  flush_value_runs();
  import_columns.clear();
  row_constants.known = false;
  plain_lines.fits.reset();
  plain_lines.reader_sought = false;
  plain_lines.reader.reset();
  const auto time_step_units = static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32());
  ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
    auto *tdf_column = dynamic_cast<KD_tabular_file_format::Column *>(item);
    if (!tdf_column) return;
    const Data_record_creation_layout *given =
        tdf_column->variable_code ? creation_layout_for(tdf_column->variable_code) : nullptr;
    auto column =
        std::make_unique<Import_column>(*tdf_column, given, default_record_code, time_step_units, stamp_time_step);
    // A column of date and time together gets both formats.
    const int32_t type = tdf_column->data_type.get_int32();
    if (type == Data_type_clad::date || type == Data_type_clad::datetime) column->make_date_format();
    if (type == Data_type_clad::time || type == Data_type_clad::datetime) column->make_time_format();
    import_columns.push_back(std::move(column));
  });
}

// Reads the rows and returns their number, rows without a date included. A text file read in place
// goes through three ways, quickest first; other files go through import_row. The first line
// always takes import_row, which works out the row constants; a later line lets plain_lines_fit
// judge the table and goes through import_plain_line; from then on import_plain_text can read
// lines in one pass. A line that one way refuses falls to the next with nothing stored, so no line
// counts twice.
std::uint32_t Tabular_file_with_TDF_convertor::import_rows(ORVEX::Tabular_file &file, std::int16_t year) {
  ORVEX::Delineated_data_record line(as_data_columns(import_columns), "Sheet 1", TDF.year_offset_when_only_two_digits);
  line.expect_structure(false);
  std::uint32_t count = 0;
  rows_without_date = 0;
  // Null for a table that is not a text file, which is then read by the loop over whole records.
  auto *text = dynamic_cast<ORVEX::Tabular_text_file *>(&file);
  if (text && text->reads_fields_in_place()) {
    // The fields go from the line into the columns; the record is started
    // once, as get starts it for every line.
    line.get_start();
    std::vector<ORVEX::Tabular_text_file::Field_in_line> fields;
    std::string_view line_text;
    while (text->get_line_in_view(line_text)) {
      if (!import_plain_text(line_text, line, *text, year)) {
        text->split_line_in_place(fields);
        if (!plain_lines_fit(line) || !import_plain_line(fields, line, *text, year)) {
          if (!line.take_fields_in_place(fields, *text)) break;
          import_row(line, year);
        }
      }
      ++count;
    }
  } else {
    while (file.get(line)) {
      import_row(line, year);
      ++count;
    }
  }
  // The last days are still in memory. They must be in the records before rows_ended runs and
  // before apply_missing_is_0 goes through the database.
  flush_value_runs();
  if (rows_without_date > 0)
    errors << "warning: " << rows_without_date << (rows_without_date == 1 ? " row of " : " rows of ")
           << arguments.target_file.value_or("") << (rows_without_date == 1 ? " gives" : " give")
           << " no date; nothing of " << (rows_without_date == 1 ? "it" : "them") << " is stored" << std::endl;
  rows_ended();
  apply_missing_is_0();
  return count;
}

// Turns the missing values of columns so marked into measured zeros. The walk starts again from
// the beginning for each such column, and a record is marked as modified only where a value was
// replaced. It sees just what is in the database, so it has to follow flush_value_runs.
void Tabular_file_with_TDF_convertor::apply_missing_is_0() {
  for (const auto &column : import_columns) {
    if (!column->tdf_column.missing_is_0 || !target_database) continue;
    target_database->read_record(0);
    while (Binary_data_record_cowl *record = target_database->goto_next_data_record())
      if (record->get_variable_code() == column->tdf_column.variable_code &&
          replace_missing_values(*record, 0.0f, ORVEX::quality_measured) > 0)
        record->set_modified(true);
  }
}

// Imports one row by the full way: it dates the row, reads values, units and qualities from the
// columns, chooses the database by the row's coordinate where there is one, and stores. It returns
// true for rows it leaves out as well. The columns are cleared after a row is stored or found
// undated, so that no value is carried into the next.
bool Tabular_file_with_TDF_convertor::import_row(ORVEX::Delineated_data_record &line, std::int16_t year) {
  // The kept lines come from earlier rows and have to be in their runs before this row adds to the
  // same runs. They are also stored with the units in row_constants, which may be rebuilt just
  // below.
  store_kept_lines();
  const auto line_step = static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32());
  if (line_step != row_constants.line_step || !row_constants.known ||
      row_constants.columns.size() != import_columns.size()) {
    // Worked out once and used for the rows that follow, until the time step or the number of
    // columns changes.
    row_constants.line_step = line_step;
    row_constants.finer_than_day = compare_time_steps(line_step, time_step::day) < 0;
    row_constants.columns.clear();
    row_constants.time_stamp_columns.clear();
    for (const auto &column : import_columns) {
      const KD_tabular_file_format::Column &tdf = column->tdf_column;
      // The size before the column is added below is the index of this column.
      if (tdf.timestamp) row_constants.time_stamp_columns.push_back(row_constants.columns.size());
      Row_constants::Column constants;
      constants.units = tdf.get_units_code();
      using Coordinate = Row_constants::Coordinate;
      // Leaving out the first letters matches both "Elevation" and "elevation". The unit must be
      // metres as well.
      if (constants.units == ORVEX::units_code::m && tdf.caption.find("evation") != std::string::npos)
        constants.coordinate = Coordinate::elevation;
      else if (constants.units == units_longitude)
        constants.coordinate = Coordinate::longitude;
      else if (constants.units == units_latitude)
        constants.coordinate = Coordinate::latitude;
      row_constants.columns.push_back(constants);
    }
    std::vector<std::pair<std::uint16_t, std::uint32_t>> records;
    for (const auto &column : import_columns)
      if (const Data_record_creation_layout *layout = column->get_layout())
        records.emplace_back(layout->get_code(), layout->variable_code);
    // Sorted, equal pairs stand side by side. Two columns with the same record code and variable
    // would need two runs for one record, so such a table stores its values one at a time.
    std::sort(records.begin(), records.end());
    row_constants.distinct_records = std::adjacent_find(records.begin(), records.end()) == records.end();
    row_constants.known = true;
  }
  const bool daily = arguments.calculate_daily && row_constants.finer_than_day;
  // The row starts at midnight of day 1, in the year of the file name or else in that of the row
  // before; establish_row_date then sets what the columns give. Without this the time of the row
  // before would remain in a table that has no time column.
  current_date_time.set_datetime64(std::floor(current_date_time.get_datetime64()));
  if (year != 0) current_date_time.set_year(year);
  current_date_time.set_DOY(1);
  if (!accept_row(line, TDF, import_columns, geolocation_record.get())) return true;
  establish_row_date(line, current_date_time);
  if (row_without_date) {
    // An undated row is counted for the warning at the end of import_rows, and its fields are
    // dropped before the next row.
    ++rows_without_date;
    for (const auto &column : import_columns) column->clear();
    return true;
  }

  std::optional<Geocoordinate> coordinate;
  if (date_of(current_date_time.get_datetime64()) > 0) {
    // The result is not tested here: without a database store_row does nothing.
    provide_database();
    prepare_row(current_date_time, line, daily);
    const std::string &missing = missing_marker();
    // The marker can change between rows, so it is compared for each row, but its number is worked
    // out only when it differs.
    if (missing != row_constants.missing) {
      row_constants.missing = missing;
      row_constants.missing_number = number_of(missing);
      const std::optional<double> plain = ORVEX::short_decimal(missing);
      // Says whether a field with the marker's text is already caught by number, so that
      // import_plain_numbers can leave out the comparison of texts. A marker of -99 is exact as a
      // float and sets it. A marker of -99.9 becomes about -99.9000015, some 1.5e-6 off and more
      // than the 1e-7 allowed, so its text must still be compared.
      row_constants.marker_text_read_as_number =
          plain && row_constants.missing_number &&
          std::fabs(static_cast<float>(*plain) - *row_constants.missing_number) <= 1e-7;
    }
    const std::optional<double> &missing_number = row_constants.missing_number;
    for (std::size_t i = 0; i < import_columns.size(); ++i) {
      Import_column &column = *import_columns[i];
      const Row_constants::Column &constants = row_constants.columns[i];
      column.value = column.value_as_float32();
      column.units = constants.units;
      // Stays so for columns without a layout, such as the date columns, which store nothing.
      column.quality = ORVEX::quality_missing;
      const Data_record_creation_layout *layout = column.get_layout();
      if (!layout) {
        if (constants.coordinate == Row_constants::Coordinate::none) continue;
        // Made at the first coordinate column, so that a table without any never switches
        // databases.
        if (!coordinate) coordinate.emplace();
        switch (constants.coordinate) {
          case Row_constants::Coordinate::elevation:
            coordinate->set_elevation_meter(column.value);
            break;
          case Row_constants::Coordinate::longitude:
            coordinate->set_longitude_dec_deg(column.value);
            break;
          // The latitude, since columns that give no coordinate have left the loop already.
          default:
            coordinate->set_latitude_dec_deg(column.value);
            break;
        }
        continue;
      }
      column.quality = quality_for_status(static_cast<std::uint32_t>(column.status_code));
      // A marker that is no number never makes a number missing (a marker
      // "NA" would otherwise make every 0 missing); a number marker makes
      // missing every field of its number, whatever decimals, exponent or
      // blanks the field writes it with, in every column.
      const bool own = column.own_missing_marker().has_value();
      const std::string &marker = own ? *column.own_missing_marker() : missing;
      const std::optional<double> &marker_number = own ? column.own_missing_number() : missing_number;
      const bool is_missing = column.holds_no_value() || (!marker.empty() && column.text == marker) ||
                              (marker_number && std::fabs(column.value - *marker_number) <= 1e-7);
      if (is_missing) {
        // A missing value becomes 0 in the units of the layout, whatever units the column has.
        column.quality = ORVEX::quality_missing;
        column.value = 0;
        column.units = layout->preferred_units_code;
      }
    }
    // After prepare_row, which gets the date as the row gives it; from here on the date is the one
    // the values are stored under.
    step_line_date();
  }
  // The database has to be the right one before the values go in. Where no database can be opened
  // for the place, the row is left out.
  if (coordinate && !switch_database_for(*coordinate)) {
    for (const auto &column : import_columns) column->clear();
    return true;
  }
  store_row(daily);
  for (const auto &column : import_columns) column->clear();
  return true;
}

void Tabular_file_with_TDF_convertor::step_line_date() {
  // Only steps that are not 0: a step of the date part sets the date alone
  // and would lose the time of day.
  if (step_years) current_date_time.inc_year(static_cast<std::int16_t>(step_years));
  if (step_days) current_date_time.inc_day(static_cast<std::int32_t>(step_days));
  if (step_minutes) current_date_time.inc_minute(step_minutes);
  if (step_seconds) current_date_time.inc_second(step_seconds);
}

// Tells whether the table suits the quick ways, and prepares what they need for each column. Until
// import_row has set the row constants the answer is false and is not kept; after that it is
// worked out once and holds until setup_import_columns.
bool Tabular_file_with_TDF_convertor::plain_lines_fit(ORVEX::Delineated_data_record &line) {
  if (plain_lines.fits) return *plain_lines.fits;
  if (!row_constants.known || row_constants.columns.size() != import_columns.size()) return false;
  const auto fits = [&] {
    const std::uint32_t step = row_constants.line_step;
    // The quick ways may pass a line on without filling the columns, so a convertor whose hooks
    // look at each line cannot use them. They also know no steps finer or longer than a day, and
    // no two columns for one record.
    if (hooks_see_each_line() || (step != 0 && step != time_step::day) || !row_constants.distinct_records) return false;
    plain_lines.columns.assign(import_columns.size(), {});
    plain_lines.value_columns.clear();
    plain_lines.qualities_not_missing = true;
    for (std::size_t i = 0; i < import_columns.size(); ++i) {
      const Import_column &column = *import_columns[i];
      const KD_tabular_file_format::Column &tdf = column.tdf_column;
      Plain_lines::Column &plain = plain_lines.columns[i];
      const std::int32_t type = tdf.data_type.get_int32();
      if (tdf.timestamp) {
        // A date column must be a 16-bit year or day of the year that stores nothing; months,
        // hours and date texts need establish_row_date.
        const std::uint32_t units = tdf.get_units_code();
        if (type != Data_type_clad::int16 || column.get_layout() ||
            (units != ORVEX::units_code::year && units != units_day_of_year))
          return false;
        plain.stamp = true;
        plain.year = units == ORVEX::units_code::year;
        continue;
      }
      // A value column must be float32, have a layout and use the table's marker, and its status
      // must be known ahead, so that one quality serves all its plain numbers. A column that has
      // neither a date nor a layout, such as a coordinate, makes the whole table unfit.
      const std::optional<std::int32_t> status = line.plain_number_status(i);
      if (type != Data_type_clad::float32 || !column.get_layout() || column.own_missing_marker() || !status)
        return false;
      plain.quality = quality_for_status(static_cast<std::uint32_t>(*status));
      plain_lines.value_columns.push_back(i);
      // Such a column is missing on every line, and import_plain_numbers then keeps its values one
      // by one and not as whole lines.
      if (plain.quality == ORVEX::quality_missing) plain_lines.qualities_not_missing = false;
    }
    return true;
  };
  plain_lines.fits = fits();
  return *plain_lines.fits;
}

// Values can wait in runs only for a daily table, where a step of 0 counts as a day, with one
// column per record and no calculation of daily values from finer ones.
inline bool Tabular_file_with_TDF_convertor::keeps_daily_values(bool daily) const {
  const std::uint32_t line_step = row_constants.line_step;
  return target_database && !daily && (line_step == 0 || line_step == time_step::day) && row_constants.distinct_records;
}

// Makes the runs fit the open database and the present columns. Runs of another database are
// stored first, and the new places stay empty until a column has its first value.
inline void Tabular_file_with_TDF_convertor::prepare_value_runs() {
  if (value_runs_database != target_database.get() || value_runs.size() != import_columns.size()) {
    flush_value_runs();
    value_runs.resize(import_columns.size());
    value_runs_database = target_database.get();
  }
}

// Adds one value to the column's run and makes the run at the first value. The column must have a
// layout. Making a run fills a place that exists already and does not resize value_runs, so the
// pointer in kept stays good.
inline void Tabular_file_with_TDF_convertor::keep_daily_value(Daily_values_kept kept, std::size_t i,
                                                              const Import_column &column, float value,
                                                              std::uint32_t units, std::uint8_t quality, double date) {
  if (quality == ORVEX::quality_missing && !kept.missing_stored) return;
  Daily_value_run *run = kept.runs[i].get();
  (run ? *run : make_value_run(i, *column.get_layout())).store(date, value, units, quality);
}

bool Tabular_file_with_TDF_convertor::import_plain_line(
    const std::vector<ORVEX::Tabular_text_file::Field_in_line> &fields, ORVEX::Delineated_data_record &line,
    const ORVEX::Tabular_text_file &file, std::int16_t year) {
  // A changed marker sends the line back to import_row, which takes over the new one; the quick
  // ways go by the values in row_constants.
  if (missing_marker() != row_constants.missing || !line.plain_numbers(fields, file, plain_lines.numbers)) return false;
  plain_lines.texts.clear();
  // Views into the line, good only until the next line is read; import_plain_numbers is done with
  // them before that.
  for (const ORVEX::Tabular_text_file::Field_in_line &field : fields)
    plain_lines.texts.emplace_back(field.text, field.size);
  import_plain_numbers(plain_lines.numbers, plain_lines.texts, year);
  return true;
}

// Reads and imports a line in one pass, without splitting it. False leaves the line untouched for
// the slower ways.
bool Tabular_file_with_TDF_convertor::import_plain_text(std::string_view text, ORVEX::Delineated_data_record &line,
                                                        const ORVEX::Tabular_text_file &file, std::int16_t year) {
  // This way never has the table judged itself: until plain_lines_fit has been asked, which
  // happens after a line was split, it refuses.
  if (!plain_lines.fits || !*plain_lines.fits) return false;
  if (!plain_lines.reader_sought) {
    // Noted apart from the reader, so that a layout for which there is none is not tried again on
    // every line.
    plain_lines.reader_sought = true;
    plain_lines.reader = ORVEX::Plain_line_reader::of(line, file);
  }
  if (!plain_lines.reader || missing_marker() != row_constants.missing || !plain_lines.reader->read(text)) return false;
  import_plain_numbers(plain_lines.reader->numbers(), plain_lines.reader->fields(), year);
  return true;
}

// Imports a line whose fields are all plain numbers, with numbers and texts in the order of the
// columns. It must give the same result as import_row: the date from the year and day columns,
// missing values by the marker, then storing. Daily values normally go into the kept lines and
// leave the columns untouched; other tables fill the columns and go through store_row.
void Tabular_file_with_TDF_convertor::import_plain_numbers(const std::vector<double> &numbers,
                                                           const std::vector<std::string_view> &texts,
                                                           std::int16_t year) {
  const std::string &missing = missing_marker();
  // The row's date as establish_row_date takes it of year and day-of-year columns.
  std::int32_t row_year = 0, day_of_year = 1;
  bool year_column = false;
  for (const std::size_t i : row_constants.time_stamp_columns) {
    // A number beyond every date part names no day.
    const double whole = std::fabs(numbers[i]) < 1e9 ? numbers[i] : 0.0;
    const std::int32_t number = static_cast<std::int16_t>(static_cast<std::int32_t>(whole));
    if (plain_lines.columns[i].year) {
      row_year = number;
      year_column = true;
    } else {
      day_of_year = number;
    }
  }
  // Without a year column the rows' default year holds (of the file name,
  // else of the row before); without a day column the row is day 1 of its year.
  if (!year_column) {
    // Starts from midnight as import_row does, and takes the year from the file name or from the
    // row before.
    current_date_time.set_datetime64(std::floor(current_date_time.get_datetime64()));
    if (year != 0) current_date_time.set_year(year);
    row_year = current_date_time.get_year();
  }
  const std::int32_t row_date = date_number_of_day(row_year, day_of_year);
  // Day 366 of 2005 ends here: it is counted and stores nothing, and the next line goes on as
  // usual.
  if (row_date == 0) {
    ++rows_without_date;
    return;
  }
  // What the steps below give then: the date alone, at midnight.
  current_date_time.set_datetime64(row_date);
  // A table that fits has no hour column, so no row can end its day at hour 24.
  row_ends_its_day = false;
  const bool daily = arguments.calculate_daily && row_constants.finer_than_day;
  // Comes before keeping is worked out, as keeps_daily_values asks for an open database.
  if (!target_database) provide_database();
  // Without steps the date stays, so each value is kept for its record as
  // it is read, as store_row keeps it.
  const bool keeping = !(step_years || step_days || step_minutes || step_seconds) && keeps_daily_values(daily);
  const double date = current_date_time.get_datetime64();
  const bool by_number = row_constants.missing_number.has_value();
  const double missing_number = row_constants.missing_number.value_or(0);
  const std::size_t marker_size = missing.size();
  // The marker's first character turns most fields away without comparing the whole text; an empty
  // marker has none and never matches.
  const char marker_first = marker_size > 0 ? missing.front() : '\0';
  const Row_constants::Column *const constants_of = row_constants.columns.data();
  const Plain_lines::Column *const plain_of = plain_lines.columns.data();
  const std::unique_ptr<Import_column> *const columns = import_columns.data();
  const double *const number_of_column = numbers.data();
  const std::string_view *const text_of = texts.data();
  const bool text_read_as_number = row_constants.marker_text_read_as_number;
  // Whether the marker makes the value of column i missing.
  const auto marked = [text_of, marker_size, marker_first, &missing, by_number, missing_number, text_read_as_number](
                          std::size_t i, float value) {
    // By number first, so that "-99" and "-99.0" both count as the marker -99.
    if (by_number && std::fabs(value - missing_number) <= 1e-7) return true;
    if (text_read_as_number) return false;
    const std::string_view text = text_of[i];
    return marker_size > 0 && text.size() == marker_size && text.front() == marker_first && text == missing;
  };
  if (keeping && plain_lines.qualities_not_missing) {
    // The line's values kept by column after those of the lines of the days
    // before it; a value the marker makes missing is kept as 0 of the
    // quality missing (its units are then the layout's).
    Kept_lines &lines = kept_lines;
    const std::vector<std::size_t> &value_columns = plain_lines.value_columns;
    // Kept lines must be days in a row, since store_kept_lines works out each date from the first
    // one. With first = 2005001 and three lines kept, only 2005004 goes on; a gap, a repeated day
    // or a new year, where 2006001 follows 2005365, stores the lines and begins again. A full
    // buffer, other columns or another database do the same.
    if (lines.count > 0 && (date != lines.first + static_cast<double>(lines.count) || lines.count == Kept_lines::most ||
                            lines.columns != value_columns.size() || lines.database != target_database.get()))
      store_kept_lines();
    // May enlarge the buffers, so the pointers into them are taken afterwards.
    if (lines.count == 0) start_kept_lines(date);
    const std::size_t k = lines.count;
    float *const value_of = lines.values.data() + k;
    std::uint8_t *const quality_of = lines.qualities.data() + k;
    const std::size_t *const value_column = value_columns.data();
    const std::size_t value_count = value_columns.size();
    bool any_missing = false;
    for (std::size_t c = 0; c < value_count; ++c) {
      const std::size_t i = value_column[c];
      float value = static_cast<float>(number_of_column[i]);
      std::uint8_t quality = plain_of[i].quality;
      if (marked(i, value)) {
        quality = ORVEX::quality_missing;
        value = 0;
        any_missing = true;
      }
      value_of[c * Kept_lines::most] = value;
      quality_of[c * Kept_lines::most] = quality;
    }
    // One mark for the whole line: store_kept_lines halts its blocks there when missing values are
    // stored.
    lines.missing[k] = any_missing;
    // Raised last, when all places of the line are filled.
    lines.count = k + 1;
    return;
  }
  // Reached by a daily table with a column that is always missing. The runs must be ready before
  // their address is taken below.
  if (keeping) prepare_value_runs();
  const Daily_values_kept kept{value_runs.data(), rules.missing_values_stored};
  const std::size_t count = numbers.size();
  for (std::size_t i = 0; i < count; ++i) {
    Import_column &column = *columns[i];
    std::uint32_t units = constants_of[i].units;
    // Date columns get what import_row would leave in them; having no layout, they are passed over
    // by store_row.
    if (plain_of[i].stamp) {
      column.units = units;
      column.value = static_cast<float>(static_cast<std::int16_t>(static_cast<std::int32_t>(number_of_column[i])));
      column.quality = ORVEX::quality_missing;
      continue;
    }
    float value = static_cast<float>(number_of_column[i]);
    std::uint8_t quality = plain_of[i].quality;
    if (marked(i, value)) {
      quality = ORVEX::quality_missing;
      value = 0;
      units = column.get_layout()->preferred_units_code;
    }
    if (keeping) keep_daily_value(kept, i, column, value, units, quality, date);
    column.value = value;
    column.units = units;
    column.quality = quality;
  }
  // Keeping means no steps.
  if (!keeping) {
    // The row may have to move to another time, so it is stored only after that, from the values
    // just put into the columns.
    step_line_date();
    store_row(daily);
  }
}

// Makes the database of the row's place the open one. Nothing happens while rows stay at one
// place; otherwise the present database is finished and the file named after the coordinate is
// opened. False means that there is none to store into.
bool Tabular_file_with_TDF_convertor::switch_database_for(const Geocoordinate &coordinate) {
  Geolocation_record *present = target_database ? target_database->get_geolocation_record() : nullptr;
  const bool same = present && present->get_geolocation().is_valid() &&
                    std::fabs(present->get_geolocation().latitude - coordinate.latitude) <= 0.0001f &&
                    std::fabs(present->get_geolocation().longitude - coordinate.longitude) <= 0.0001f;
  if (same) return true;
  // The runs hold values of the place being left and must be stored while its database is still
  // open.
  flush_value_runs();
  if (arguments.ZEB_files.empty()) return false;
  if (target_database) leaving_database();
  finish_target_database();
  const std::string designated = arguments.ZEB_files.front();
  // The name is replaced just for the opening and put back below, also when the opening fails, so
  // the next place again gets its folder from the name the user gave.
  arguments.ZEB_files.front() = folder_of(designated) + coordinate_text(coordinate) + ".ZEB";
  // Set around the opening alone: provide_database then leaves out the check against the
  // preamble's station, and station_written gives this point.
  opening_by_coordinate = true;
  opening_coordinate = coordinate;
  Database_file_indexed *database = provide_database();
  opening_by_coordinate = false;
  arguments.ZEB_files.front() = designated;
  if (!database) return false;
  Geolocation location;
  location.set_geocoordinate(coordinate);
  // Puts the place into the database, where the next row's call finds it and stays with this file.
  database->take_geolocation_record(std::make_unique<Geolocation_record>(location));
  arguments.location_info_imported = true;
  return true;
}

// Stores the values that import_row or import_plain_numbers left in the columns, under the current
// date. Daily values go into runs; others go straight into the database, one by one. Without a
// date or a database nothing is stored.
void Tabular_file_with_TDF_convertor::store_row(bool daily) {
  if (date_of(current_date_time.get_datetime64()) <= 0 || !target_database) return;
  const std::uint32_t line_step = row_constants.line_step;
  // A daily line's values are kept for their records, each column's run of
  // days stored into its record at once.
  if (keeps_daily_values(daily)) {
    prepare_value_runs();
    const double date = current_date_time.get_datetime64();
    const Daily_values_kept kept{value_runs.data(), rules.missing_values_stored};
    for (std::size_t i = 0; i < import_columns.size(); ++i) {
      const Import_column &column = *import_columns[i];
      if (column.get_layout()) keep_daily_value(kept, i, column, column.value, column.units, column.quality, date);
    }
    return;
  }
  // Values kept earlier go into their records before this row writes to the database directly, so
  // the order of the rows holds.
  flush_value_runs();
  // The value's own step: an hour of an hourly table, not its whole day.
  const Time_query_single_date query(current_date_time.get_datetime64(), line_step ? line_step : time_step::day,
                                     Time_query::at);
  ORVEX::Quality_clad quality(0);
  for (const auto &column : import_columns) {
    // A missing value is passed over unless the rules ask for missing values to be stored.
    if (!column->get_layout() || (column->quality == ORVEX::quality_missing && !rules.missing_values_stored)) continue;
    quality.set_code(column->quality);
    bool created = false;
    target_database->set_value(column->value, query, column->units, quality, *column->get_layout(), created, false);
    if (daily) value_stored();
  }
}

// The place i must exist, so prepare_value_runs comes first. The run stores into the database that
// is open now, which is why the runs are flushed before it is left.
Daily_value_run &Tabular_file_with_TDF_convertor::make_value_run(std::size_t i,
                                                                 const Data_record_creation_layout &layout) {
  value_runs[i] = std::make_unique<Daily_value_run>(values_kept, *target_database, layout, Day_value_rule::better);
  return *value_runs[i];
}

// Begins a block of kept lines at the date. It gives every value column a run, which
// store_kept_lines then uses without making one. The count stays 0 until the caller has written
// its line.
void Tabular_file_with_TDF_convertor::start_kept_lines(double date) {
  // The runs made ready as store_row makes them, and a run for each column.
  prepare_value_runs();
  for (const std::size_t i : plain_lines.value_columns)
    if (!value_runs[i]) make_value_run(i, *import_columns[i]->get_layout());
  Kept_lines &lines = kept_lines;
  lines.database = target_database.get();
  lines.first = date;
  lines.columns = plain_lines.value_columns.size();
  const std::size_t size = lines.columns * Kept_lines::most;
  // The buffers only grow, and are used again for the next block.
  if (lines.values.size() < size) {
    lines.values.resize(size);
    lines.qualities.resize(size);
    lines.converted.resize(size);
  }
  lines.missing.resize(Kept_lines::most);
}

void Tabular_file_with_TDF_convertor::store_kept_lines() {
  Kept_lines &lines = kept_lines;
  const std::size_t count = lines.count;
  if (count == 0) return;
  // Emptied before the work starts, so that a call made in the meantime would find nothing and not
  // store the lines twice.
  lines.count = 0;
  const std::vector<std::size_t> &value_columns = plain_lines.value_columns;
  const std::size_t columns = lines.columns;
  const bool missing_stored = rules.missing_values_stored;
  const std::unique_ptr<Daily_value_run> *const runs = value_runs.data();
  const Row_constants::Column *const constants_of = row_constants.columns.data();
  constexpr std::size_t most = Kept_lines::most;
  for (std::size_t k = 0; k < count;) {
    const double date = lines.first + static_cast<double>(k);
    // The lines from k on that every run keeps as they are, up to a line
    // with a missing value where missing values are stored (a missing value
    // not stored is a hole of its run).
    std::size_t end = k;
    if (missing_stored)
      while (end < count && !lines.missing[end]) ++end;
    else
      end = count;
    // The block ends where the first run would refuse, because all columns have to move on by the
    // same lines. A run that cannot take this date in these units brings it down to nothing.
    for (std::size_t c = 0; c < columns && end > k; ++c) {
      const Daily_value_run *const run = runs[value_columns[c]].get();
      if (!run || !run->takes(date, constants_of[value_columns[c]].units))
        end = k;
      else
        end = std::min(end, k + run->room(date));
    }
    // Up to the first value that cannot be converted (there line by line).
    for (std::size_t c = 0; c < columns && end > k; ++c)
      if (Daily_value_run *const run = runs[value_columns[c]].get(); run->converts())
        end = k + run->convert_values(std::span<const float>(lines.values.data() + c * most + k, end - k),
                                      lines.converted.data() + c * most + k);
    // All runs have agreed by now. A later column may have shortened the block after an earlier
    // one was converted; the surplus converted values are simply not used.
    if (end > k) {
      for (std::size_t c = 0; c < columns; ++c) {
        Daily_value_run &run = *runs[value_columns[c]];
        run.keep_as_is(
            date,
            std::span<const float>((run.converts() ? lines.converted : lines.values).data() + c * most + k, end - k),
            std::span<const std::uint8_t>(lines.qualities.data() + c * most + k, end - k), !missing_stored);
      }
      k = end;
      continue;
    }
    // Line k value by value, as store_row keeps it.
    for (std::size_t c = 0; c < columns; ++c) {
      // Values are taken here as they were read, not from the converted buffer, and the run gets
      // their units along with them.
      const std::size_t i = value_columns[c];
      const float value = lines.values[c * most + k];
      const std::uint8_t quality = lines.qualities[c * most + k];
      if (quality == ORVEX::quality_missing && !missing_stored) continue;
      // A missing value was kept as 0, which stands in the layout's units and not in the column's.
      const std::uint32_t units = quality == ORVEX::quality_missing
                                      ? import_columns[i]->get_layout()->preferred_units_code
                                      : constants_of[i].units;
      runs[i]->store(date, value, units, quality);
    }
    ++k;
  }
}

// Empties the whole chain in its order: kept lines into runs, runs into records. The runs are then
// dropped, as they belong to one database and one set of columns, and prepare_value_runs makes
// places for new ones.
void Tabular_file_with_TDF_convertor::flush_value_runs() {
  store_kept_lines();
  for (const auto &run : value_runs)
    if (run) run->flush();
  value_runs.clear();
  value_runs_database = nullptr;
}

// Sets the time stamp from the row's date columns and notes in row_without_date whether they fail
// to give a day. It first gathers the parts from all columns, whatever their order, and then
// applies them: month and day, day of the year, a year alone, and last the hour. The result tells
// whether anything was set. The values come from the import columns, so the record itself is not
// looked at.
bool Tabular_file_with_TDF_convertor::establish_row_date(ORVEX::Delineated_data_record &,
                                                         ORVEX::Date_time_cowl<double> &time_stamp) {
  bool set = false;
  // Whether the table's date columns give days, and whether this row's gave one.
  bool day_columns = false, date_set = false, year_unreadable = false;
  // Which parts of a date the table's columns give.
  bool year_column = false, month_column = false, day_of_month_column = false, day_of_year_column = false,
       time_column = false;
  std::int32_t year = 0, month = 0, day_of_month = 0, day_of_year = 0;
  std::optional<std::int16_t> hour;  // of an hour column: the time of day
  // A column can count twice, by its data type and by its units. Whole dates and times go into the
  // stamp at once; single parts are only noted, as a day means nothing before its year is known.
  const auto take_part = [&](const Import_column *column) {
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    if (!tdf.timestamp) return;
    switch (tdf.data_type.get_int32()) {
      case Data_type_clad::date:
        time_stamp.set_date32(column->date_time.get_date32());
        year = column->date_time.get_year();
        set = day_columns = date_set = true;
        break;
      case Data_type_clad::time:
        time_stamp.set_time64(column->date_time.get_time64());
        set = time_column = true;
        break;
      case Data_type_clad::datetime:
        time_stamp.set_datetime64(column->date_time_value);
        year = column->date_time.get_year();
        set = day_columns = date_set = true;
        break;
      default:
        break;
    }
    switch (tdf.get_units_code()) {
      case units_day_of_month:
        day_of_month = column->value_as_int16();
        day_columns = day_of_month_column = true;
        break;
      case units_day_of_year:
        day_of_year = column->value_as_int16();
        day_columns = day_of_year_column = true;
        break;
      case units_month:
        month = column->value_as_int16();
        month_column = true;
        break;
      case ORVEX::units_code::year:
        year = column->value_as_int16();
        year_column = true;
        // Set apart from the number, so that a cell without a readable year cannot pass for one.
        year_unreadable = column->holds_no_value();
        break;
      case units_hour:
        hour = column->value_as_int16();
        break;
      default:
        break;
    }
  };
  // The time stamp columns, as import_row found them, or all.
  if (row_constants.known && row_constants.columns.size() == import_columns.size())
    for (const std::size_t i : row_constants.time_stamp_columns) take_part(import_columns[i].get());
  else
    for (const auto &column : import_columns) take_part(column.get());
  // Saved here and put back after each setting of the date below.
  const double time_of_day = time_stamp.get_time64();
  // Without a year column the rows' default year holds (of the file name,
  // else of the row before).
  if (!year_column && !date_set) year = time_stamp.get_year();
  // Whether the row's date parts name a day: a year from 1 on, each day
  // within its month or year.
  bool valid = !year_unreadable && year >= 1 && year <= std::numeric_limits<std::int16_t>::max();
  // Both parts are needed. 29 February 2005 names no day and makes the whole row invalid, even if
  // a day of the year follows.
  if (month_column && day_of_month_column) {
    if (valid && names_a_day(year, month, day_of_month)) {
      time_stamp.set_YMD(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                         static_cast<std::uint8_t>(day_of_month));
      time_stamp.set_time64(time_of_day);
      set = date_set = true;
    } else {
      valid = false;
    }
  }
  if (day_of_year_column) {  // applied second: it wins
    if (valid && date_number_of_day(year, day_of_year) != 0) {
      time_stamp.set_YD(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(day_of_year));
      time_stamp.set_time64(time_of_day);
      set = date_set = true;
    } else {
      valid = false;
    }
  }
  // A table whose date columns give no days (a year alone, or only a time
  // of day) stamps each row day 1 of its year.
  const bool date_columns = year_column || day_columns || month_column || time_column || hour.has_value();
  if (date_columns && !day_columns && valid) {
    time_stamp.set_YD(static_cast<std::int16_t>(year), 1);
    time_stamp.set_time64(time_of_day);
    set = true;
  }
  // A table without date columns is never without a date here: its rows keep the date they came
  // with. A day column that led to no date, such as a day of the month without a month column,
  // counts as giving none.
  row_without_date = date_columns && (!valid || (day_columns && !date_set));
  // Applied after the date: hour 24 of a day is midnight of the next.
  row_ends_its_day = hour && *hour == 24;
  // Hour 24 of 31 December 2005 becomes hour 0 of 1 January 2006, as 24 % 24 is 0. An hour outside
  // 0 to 24 leaves the time as it was.
  if (hour && *hour >= 0 && *hour <= 24) {
    if (*hour == 24) time_stamp.inc_day(1);
    time_stamp.set_S(static_cast<std::uint32_t>(*hour % 24) * 3600u);
    set = true;
  }
  return set;
}

// Made at the first call and then used again. It is built over import_columns, so what is read
// into it lands in the same columns that import_row reads.
ORVEX::Delineated_data_record &Tabular_file_with_TDF_convertor::provide_cell_record() {
  if (!cell_record) {
    cell_record = std::make_unique<ORVEX::Delineated_data_record>(as_data_columns(import_columns), "Sheet 1",
                                                                  TDF.year_offset_when_only_two_digits);
    cell_record->expect_structure(false);
  }
  return *cell_record;
}
}  // namespace ZEB
