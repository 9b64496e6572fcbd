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
#include <ostream>
#include <span>
#include <sstream>
#include <string>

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

namespace {

using ORVEX::Data_type_clad;

// Units codes of the date parts and coordinates a column can hold.
constexpr std::uint32_t units_date = 0x1001;
constexpr std::uint32_t units_day_of_month = 0x1020;
constexpr std::uint32_t units_day_of_year = 0x1040;
constexpr std::uint32_t units_month = 0x1200;
constexpr std::uint32_t units_year = 0x1A00;
constexpr std::uint32_t units_hour = 0x1800;
constexpr std::uint32_t units_minute = 0x1700;
constexpr std::uint32_t units_second = 0x1600;
constexpr std::uint32_t units_metre = 0x2000;
constexpr std::uint32_t units_longitude = 0x4003;
constexpr std::uint32_t units_latitude = 0x4004;
constexpr std::uint16_t code_season = 0x1A;

// Whether the whole text is a number; its value.
std::optional<double> number_of(const std::string &text) {
  if (text.empty()) return std::nullopt;
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == text.c_str() || (end && *end)) return std::nullopt;
  return value;
}

// The coordinate as a file name: 46.7312N117.1796W.
std::string coordinate_text(const Geocoordinate &coordinate) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f%c%.4f%c", std::fabs(coordinate.latitude), coordinate.latitude >= 0 ? 'N' : 'S',
                std::fabs(coordinate.longitude), coordinate.longitude >= 0 ? 'E' : 'W');
  return text;
}

std::string folder_of(const std::string &file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  return slash == std::string::npos ? std::string() : file_name.substr(0, slash + 1);
}

std::vector<ORVEX::Tabular_data_column *> as_data_columns(const auto &columns) {
  std::vector<ORVEX::Tabular_data_column *> list;
  list.reserve(columns.size());
  for (const auto &column : columns) list.push_back(column.get());
  return list;
}

// The date part (YYYYDDD); 0 for a value that is no date-time.
std::int32_t date_of(double date_time) {
  if (!(std::fabs(date_time) < 100000000.0)) return 0;
  return static_cast<std::int32_t>(std::floor(date_time));
}

}  // namespace

// ---- Columns ---------------------------------------------------------------------

Imp_exp_column::Imp_exp_column(const KD_tabular_file_format::Column &tdf_column_)
    : Tabular_data_column(tdf_column_), tdf_column(tdf_column_) {}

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
  const std::uint32_t zeb_units = static_cast<std::uint32_t>(tdf_column_.ZEB_units_code.get_int32());
  const std::uint32_t layout_units = zeb_units ? zeb_units : tdf_column_.get_units_code();
  owned_layout = std::make_unique<Data_record_creation_layout>(record_code, tdf_column_.variable_code, layout_units,
                                                               time_step_units, stamp_time_step, 0);
  layout = owned_layout.get();
}

void Import_column::set_own_missing_marker(const std::string &marker) {
  own_missing = marker;
  own_number = number_of(marker);
}

bool Export_column::tuplize(std::size_t i, Binary_data_record_cowl &record, Tuple_index &index,
                            Database_file_indexed &database, double earliest, double latest, bool seasonal) {
  if (record.get_variable_code() != tdf_column.variable_code) return false;
  if (tdf_column.ZEB_record_code != 0 && record.get_code() != tdf_column.ZEB_record_code) return false;
  const std::uint32_t target_units = tdf_column.get_units_code();
  const auto converted = [&](float value) {
    float result = value;
    const std::uint32_t from = record.get_units_code();
    if (target_units != 0 && from != target_units && !database.convert(value, from, result, target_units))
      result = value;
    return result;
  };
  const auto in_season = [&](double t) {
    const Time_query_single_date query(t, 0, Time_query::at);
    return database.locate_data_record(code_season, tdf_column.variable_code, query) != nullptr;
  };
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
  std::int32_t days_in_stamp_year = 0;
  if (record.get_time_step() == UT_day && stamp > 0 && stamp == static_cast<double>(date_part(stamp)) &&
      day_of_year_of(stamp) >= 1)
    days_in_stamp_year = days_in_year_of(stamp) - day_of_year_of(stamp) + 1;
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
    const std::size_t with_quality = own_qualities ? std::min(qualities.size(), values.size()) : values.size();
    const auto valid_at = [&](std::size_t at) {
      return at < with_quality && (own_qualities ? own_qualities[at] : common_quality) < ORVEX::quality_not_valid;
    };
    // Outside a season the days wanted are one run; its rows, when they
    // follow one another, take the values into the column at once.
    bool stored = false;
    if (!seasonal) {
      std::int32_t k0 = 0;
      while (k0 < days_of_stamp && !(earliest <= stamp + k0)) ++k0;
      // The days wanted end with the record's when its last one is wanted.
      std::int32_t k1 = stamp + (days_of_stamp - 1) <= latest ? days_of_stamp : k0;
      while (k1 < days_of_stamp && stamp + k1 <= latest) ++k1;
      const std::uint32_t first_row = days.consecutive_rows(k0, k1, stamp + k0);
      stored = k0 == k1 || first_row != Tuple_index::no_row;
      if (first_row != Tuple_index::no_row) {
        has_values = true;
        Export_tuples::Column &column =
            index.made_rows().column_with_room(i, std::size_t{first_row} + static_cast<std::size_t>(k1 - k0));
        float *const into = column.values.data() + first_row;
        std::uint8_t *const present = column.present.data() + first_row;
        for (std::int32_t k = k0; k < k1; ++k) {
          const auto at = static_cast<std::size_t>(k);
          if (!valid_at(at)) continue;
          into[k - k0] = converts ? converted(values[at]) : values[at];
          present[k - k0] = 1;
        }
      }
    }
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

void Export_column::store_in_tuple(std::size_t i, float value, double time_stamp, Tuple_index &index) {
  const std::uint32_t row = index.find_tuple(time_stamp);
  if (row != Tuple_index::no_row) index.set_value(row, i, value);
}

// ---- The convertor -----------------------------------------------------------------

Tabular_file_with_TDF_convertor::Tabular_file_with_TDF_convertor(Convertor_arguments &arguments_, std::ostream &errors_,
                                                                 std::ostream &log_)
    : console::Convertor(arguments_, errors_, log_) {}

Tabular_file_with_TDF_convertor::~Tabular_file_with_TDF_convertor() {
  if (value_runs_database && value_runs_database == target_database.get()) flush_value_runs();
  cell_record.reset();
  tabular_file.reset();
}

std::unique_ptr<Geolocation> Tabular_file_with_TDF_convertor::provide_geolocation() {
  if (geolocation_record) return std::make_unique<Geolocation>(geolocation_record->get_geolocation());
  if (Geolocation_record *record = get_geolocation_record())
    return std::make_unique<Geolocation>(record->get_geolocation());
  return nullptr;
}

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
  finish_target_database();
  return 0;
}

std::unique_ptr<Geolocation_record> Tabular_file_with_TDF_convertor::read_geolocation_record() {
  auto record = std::make_unique<Geolocation_record>(*geolocation_record);
  Geolocation &where = record->ref_geolocation();
  if ((where.presence & Geolocation::geocoordinate_present) && !where.is_valid()) {
    where.presence &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
    if (!partial_location_reported)
      errors << "warning: the station location of " << arguments.target_file.value_or("")
             << " has no latitude and longitude; its coordinates and elevation are not stored" << std::endl;
    partial_location_reported = true;
  }
  return record;
}

void Tabular_file_with_TDF_convertor::setup_import_columns() {
  const std::uint16_t default_record_code = load_format();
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
    const int32_t type = tdf_column->data_type.get_int32();
    if (type == Data_type_clad::date || type == Data_type_clad::datetime) column->make_date_format();
    if (type == Data_type_clad::time || type == Data_type_clad::datetime) column->make_time_format();
    import_columns.push_back(std::move(column));
  });
}

std::uint32_t Tabular_file_with_TDF_convertor::import_rows(ORVEX::Tabular_file &file, std::int16_t year) {
  ORVEX::Delineated_data_record line(as_data_columns(import_columns), "Sheet 1", TDF.year_offset_when_only_two_digits);
  line.expect_structure(false);
  std::uint32_t count = 0;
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
  flush_value_runs();
  rows_ended();
  apply_missing_is_0();
  return count;
}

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

bool Tabular_file_with_TDF_convertor::import_row(ORVEX::Delineated_data_record &line, std::int16_t year) {
  store_kept_lines();
  const auto line_step = static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32());
  if (line_step != row_constants.line_step || !row_constants.known ||
      row_constants.columns.size() != import_columns.size()) {
    row_constants.line_step = line_step;
    row_constants.finer_than_day = compare_time_steps(line_step, time_step::day) < 0;
    row_constants.columns.clear();
    row_constants.time_stamp_columns.clear();
    for (const auto &column : import_columns) {
      const KD_tabular_file_format::Column &tdf = column->tdf_column;
      if (tdf.timestamp) row_constants.time_stamp_columns.push_back(row_constants.columns.size());
      Row_constants::Column constants;
      constants.units = tdf.get_units_code();
      using Coordinate = Row_constants::Coordinate;
      if (constants.units == units_metre && tdf.caption.find("evation") != std::string::npos)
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
    std::sort(records.begin(), records.end());
    row_constants.distinct_records = std::adjacent_find(records.begin(), records.end()) == records.end();
    row_constants.known = true;
  }
  const bool daily = arguments.calculate_daily && row_constants.finer_than_day;
  current_date_time.set_datetime64(std::floor(current_date_time.get_datetime64()));
  if (year != 0) current_date_time.set_year(year);
  current_date_time.set_DOY(1);
  if (!accept_row(line, TDF, import_columns, geolocation_record.get())) return true;
  establish_row_date(line, current_date_time);

  std::optional<Geocoordinate> coordinate;
  if (date_of(current_date_time.get_datetime64()) > 0) {
    provide_database();
    prepare_row(current_date_time, line, daily);
    const std::string &missing = missing_marker();
    if (missing != row_constants.missing) {
      row_constants.missing = missing;
      row_constants.missing_number = number_of(missing);
      const std::optional<double> plain = ORVEX::short_decimal(missing);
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
      column.quality = ORVEX::quality_missing;
      const Data_record_creation_layout *layout = column.get_layout();
      if (!layout) {
        if (constants.coordinate == Row_constants::Coordinate::none) continue;
        if (!coordinate) coordinate.emplace();
        switch (constants.coordinate) {
          case Row_constants::Coordinate::elevation:
            coordinate->set_elevation_meter(column.value);
            break;
          case Row_constants::Coordinate::longitude:
            coordinate->set_longitude_dec_deg(column.value);
            break;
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
        column.quality = ORVEX::quality_missing;
        column.value = 0;
        column.units = layout->preferred_units_code;
      }
    }
    step_line_date();
  }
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

bool Tabular_file_with_TDF_convertor::plain_lines_fit(ORVEX::Delineated_data_record &line) {
  if (plain_lines.fits) return *plain_lines.fits;
  if (!row_constants.known || row_constants.columns.size() != import_columns.size()) return false;
  const auto fits = [&] {
    const std::uint32_t step = row_constants.line_step;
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
        const std::uint32_t units = tdf.get_units_code();
        if (type != Data_type_clad::int16 || column.get_layout() || (units != units_year && units != units_day_of_year))
          return false;
        plain.stamp = true;
        plain.year = units == units_year;
        continue;
      }
      const std::optional<std::int32_t> status = line.plain_number_status(i);
      if (type != Data_type_clad::float32 || !column.get_layout() || column.own_missing_marker() || !status)
        return false;
      plain.quality = quality_for_status(static_cast<std::uint32_t>(*status));
      plain_lines.value_columns.push_back(i);
      if (plain.quality == ORVEX::quality_missing) plain_lines.qualities_not_missing = false;
    }
    return true;
  };
  plain_lines.fits = fits();
  return *plain_lines.fits;
}

inline bool Tabular_file_with_TDF_convertor::keeps_daily_values(bool daily) const {
  const std::uint32_t line_step = row_constants.line_step;
  return target_database && !daily && (line_step == 0 || line_step == time_step::day) && row_constants.distinct_records;
}

inline void Tabular_file_with_TDF_convertor::prepare_value_runs() {
  if (value_runs_database != target_database.get() || value_runs.size() != import_columns.size()) {
    flush_value_runs();
    value_runs.resize(import_columns.size());
    value_runs_database = target_database.get();
  }
}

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
  if (missing_marker() != row_constants.missing || !line.plain_numbers(fields, file, plain_lines.numbers)) return false;
  plain_lines.texts.clear();
  for (const ORVEX::Tabular_text_file::Field_in_line &field : fields)
    plain_lines.texts.emplace_back(field.text, field.size);
  import_plain_numbers(plain_lines.numbers, plain_lines.texts, year);
  return true;
}

bool Tabular_file_with_TDF_convertor::import_plain_text(std::string_view text, ORVEX::Delineated_data_record &line,
                                                        const ORVEX::Tabular_text_file &file, std::int16_t year) {
  if (!plain_lines.fits || !*plain_lines.fits) return false;
  if (!plain_lines.reader_sought) {
    plain_lines.reader_sought = true;
    plain_lines.reader = ORVEX::Plain_line_reader::of(line, file);
  }
  if (!plain_lines.reader || missing_marker() != row_constants.missing || !plain_lines.reader->read(text)) return false;
  import_plain_numbers(plain_lines.reader->numbers(), plain_lines.reader->fields(), year);
  return true;
}

void Tabular_file_with_TDF_convertor::import_plain_numbers(const std::vector<double> &numbers,
                                                           const std::vector<std::string_view> &texts,
                                                           std::int16_t year) {
  const std::string &missing = missing_marker();
  // The row's date as establish_row_date takes it of year and day-of-year columns.
  std::int16_t row_year = 0;
  std::uint16_t day_of_year = 0;
  for (const std::size_t i : row_constants.time_stamp_columns) {
    const auto number = static_cast<std::int16_t>(static_cast<std::int32_t>(numbers[i]));
    if (plain_lines.columns[i].year)
      row_year = number;
    else
      day_of_year = static_cast<std::uint16_t>(number);
  }
  // The date part of the row's date (as date_of gives it).
  std::int32_t row_date = 0;
  if (row_year && day_of_year) {
    // What the steps below give then: the date alone, at midnight.
    row_date = ORVEX::date_number_of(row_year, day_of_year);
    current_date_time.set_datetime64(row_date);
  } else {
    current_date_time.set_datetime64(std::floor(current_date_time.get_datetime64()));
    if (year != 0) current_date_time.set_year(year);
    current_date_time.set_DOY(1);
    const double time_of_day = current_date_time.get_time64();
    if (!row_year && day_of_year) row_year = static_cast<std::int16_t>(current_date_time.get_year());
    if (row_year && day_of_year) {
      current_date_time.set_YD(row_year, day_of_year);
      current_date_time.set_time64(time_of_day);
    }
    row_date = date_of(current_date_time.get_datetime64());
  }
  row_ends_its_day = false;
  const bool daily = arguments.calculate_daily && row_constants.finer_than_day;
  if (row_date <= 0) {
    store_row(daily);
    return;
  }
  if (!target_database) provide_database();
  // Without steps the date stays, so each value is kept for its record as
  // it is read, as store_row keeps it.
  const bool keeping = !(step_years || step_days || step_minutes || step_seconds) && keeps_daily_values(daily);
  const double date = current_date_time.get_datetime64();
  const bool by_number = row_constants.missing_number.has_value();
  const double missing_number = row_constants.missing_number.value_or(0);
  const std::size_t marker_size = missing.size();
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
    if (lines.count > 0 && (date != lines.first + static_cast<double>(lines.count) || lines.count == Kept_lines::most ||
                            lines.columns != value_columns.size() || lines.database != target_database.get()))
      store_kept_lines();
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
    lines.missing[k] = any_missing;
    lines.count = k + 1;
    return;
  }
  if (keeping) prepare_value_runs();
  const Daily_values_kept kept{value_runs.data(), rules.missing_values_stored};
  const std::size_t count = numbers.size();
  for (std::size_t i = 0; i < count; ++i) {
    Import_column &column = *columns[i];
    std::uint32_t units = constants_of[i].units;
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
    step_line_date();
    store_row(daily);
  }
}

bool Tabular_file_with_TDF_convertor::switch_database_for(const Geocoordinate &coordinate) {
  Geolocation_record *present = target_database ? target_database->get_geolocation_record() : nullptr;
  const bool same = present && present->get_geolocation().is_valid() &&
                    std::fabs(present->get_geolocation().latitude - coordinate.latitude) <= 0.0001f &&
                    std::fabs(present->get_geolocation().longitude - coordinate.longitude) <= 0.0001f;
  if (same) return true;
  flush_value_runs();
  if (arguments.ZEB_files.empty()) return false;
  if (target_database) leaving_database();
  finish_target_database();
  const std::string designated = arguments.ZEB_files.front();
  arguments.ZEB_files.front() = folder_of(designated) + coordinate_text(coordinate) + ".ZEB";
  Database_file_indexed *database = provide_database();
  arguments.ZEB_files.front() = designated;
  if (!database) return false;
  Geolocation location;
  location.set_geocoordinate(coordinate);
  database->take_geolocation_record(std::make_unique<Geolocation_record>(location));
  arguments.location_info_imported = true;
  return true;
}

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
  flush_value_runs();
  // The value's own step: an hour of an hourly table, not its whole day.
  const Time_query_single_date query(current_date_time.get_datetime64(), line_step ? line_step : time_step::day,
                                     Time_query::at);
  ORVEX::Quality_clad quality(0);
  for (const auto &column : import_columns) {
    if (!column->get_layout() || (column->quality == ORVEX::quality_missing && !rules.missing_values_stored)) continue;
    quality.set_code(column->quality);
    bool created = false;
    target_database->set_value(column->value, query, column->units, quality, *column->get_layout(), created, false);
    if (daily) value_stored();
  }
}

Daily_value_run &Tabular_file_with_TDF_convertor::make_value_run(std::size_t i,
                                                                 const Data_record_creation_layout &layout) {
  value_runs[i] = std::make_unique<Daily_value_run>(values_kept, *target_database, layout, Day_value_rule::better);
  return *value_runs[i];
}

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
  if (lines.values.size() < size) {
    lines.values.resize(size);
    lines.qualities.resize(size);
  }
  lines.missing.resize(Kept_lines::most);
}

void Tabular_file_with_TDF_convertor::store_kept_lines() {
  Kept_lines &lines = kept_lines;
  const std::size_t count = lines.count;
  if (count == 0) return;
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
    // with a missing value.
    std::size_t end = k;
    while (end < count && !lines.missing[end]) ++end;
    for (std::size_t c = 0; c < columns && end > k; ++c) {
      const Daily_value_run *const run = runs[value_columns[c]].get();
      if (!run || !run->takes_as_is(date, constants_of[value_columns[c]].units))
        end = k;
      else
        end = std::min(end, k + run->room(date));
    }
    if (end > k) {
      for (std::size_t c = 0; c < columns; ++c)
        runs[value_columns[c]]->keep_as_is(
            date, std::span<const float>(lines.values.data() + c * most + k, end - k),
            std::span<const std::uint8_t>(lines.qualities.data() + c * most + k, end - k));
      k = end;
      continue;
    }
    // Line k value by value, as store_row keeps it.
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t i = value_columns[c];
      const float value = lines.values[c * most + k];
      const std::uint8_t quality = lines.qualities[c * most + k];
      if (quality == ORVEX::quality_missing && !missing_stored) continue;
      const std::uint32_t units = quality == ORVEX::quality_missing
                                      ? import_columns[i]->get_layout()->preferred_units_code
                                      : constants_of[i].units;
      runs[i]->store(date, value, units, quality);
    }
    ++k;
  }
}

void Tabular_file_with_TDF_convertor::flush_value_runs() {
  store_kept_lines();
  for (const auto &run : value_runs)
    if (run) run->flush();
  value_runs.clear();
  value_runs_database = nullptr;
}

bool Tabular_file_with_TDF_convertor::establish_row_date(ORVEX::Delineated_data_record &,
                                                         ORVEX::Date_time_cowl<double> &time_stamp) {
  bool set = false;
  std::int16_t year = 0;
  std::uint8_t month = 0, day_of_month = 0;
  std::uint16_t day_of_year = 0;
  std::optional<std::int16_t> hour;  // of an hour column: the time of day
  const auto take_part = [&](const Import_column *column) {
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    if (!tdf.timestamp) return;
    switch (tdf.data_type.get_int32()) {
      case Data_type_clad::date:
        time_stamp.set_date32(column->date_time.get_date32());
        year = static_cast<std::int16_t>(column->date_time.get_year());
        set = true;
        break;
      case Data_type_clad::time:
        time_stamp.set_time64(column->date_time.get_time64());
        set = true;
        break;
      case Data_type_clad::datetime:
        time_stamp.set_datetime64(column->date_time_value);
        year = static_cast<std::int16_t>(column->date_time.get_year());
        set = true;
        break;
      default:
        break;
    }
    switch (tdf.get_units_code()) {
      case units_day_of_month:
        day_of_month = static_cast<std::uint8_t>(column->value_as_int16());
        break;
      case units_day_of_year:
        day_of_year = static_cast<std::uint16_t>(column->value_as_int16());
        break;
      case units_month:
        month = static_cast<std::uint8_t>(column->value_as_int16());
        break;
      case units_year:
        year = column->value_as_int16();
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
  const double time_of_day = time_stamp.get_time64();
  // Without a year column the rows' default year (of the file name) holds.
  if (!year && (day_of_year || (month && day_of_month))) year = static_cast<std::int16_t>(time_stamp.get_year());
  if (year && month && day_of_month) {
    time_stamp.set_YMD(year, month, day_of_month);
    time_stamp.set_time64(time_of_day);
    set = true;
  }
  if (year && day_of_year) {  // applied second: it wins
    time_stamp.set_YD(year, day_of_year);
    time_stamp.set_time64(time_of_day);
    set = true;
  }
  // Applied after the date: hour 24 of a day is midnight of the next.
  row_ends_its_day = hour && *hour == 24;
  if (hour && *hour >= 0 && *hour <= 24) {
    if (*hour == 24) time_stamp.inc_day(1);
    time_stamp.set_S(static_cast<std::uint32_t>(*hour % 24) * 3600u);
    set = true;
  }
  return set;
}

ORVEX::Delineated_data_record &Tabular_file_with_TDF_convertor::provide_cell_record() {
  if (!cell_record) {
    cell_record = std::make_unique<ORVEX::Delineated_data_record>(as_data_columns(import_columns), "Sheet 1",
                                                                  TDF.year_offset_when_only_two_digits);
    cell_record->expect_structure(false);
  }
  return *cell_record;
}

// ---- Export ------------------------------------------------------------------------

int Tabular_file_with_TDF_convertor::perform_export() {
  setup_export_columns();
  // A description that declares nothing exports nothing: no table is made.
  if (export_columns.empty()) {
    if (!error)
      report("error: the format description " + arguments.format_file().value_or("") +
             " declares no column; nothing is exported");
    return 0;
  }
  Tuple_index index;
  // The period of the export spans every database: they are opened first,
  // before the table, so that a source that cannot be read leaves no table.
  export_databases.clear();
  bool any = false;
  double first = no_earliest_date_time, last = no_latest_date_time;
  for (const std::string &name : arguments.ZEB_files) {
    std::unique_ptr<Database_file_indexed> database = open_export_database(name);
    if (!database) continue;
    any = widen_to_coverage(*database, first, last) || any;
    export_databases.emplace_back(name, std::move(database));
  }
  if (export_databases.empty()) return 0;
  std::int16_t year = 0;
  if (!open_tabular_file(year)) return 0;
  set_export_period(any, first, last);
  // The first database stays open for the preamble (its records), read once.
  std::unique_ptr<Database_file_indexed> first_database;
  for (auto &[name, database] : export_databases) {
    target_database = std::move(database);
    working_file.clear();
    tuplize_database(index);
    if (!first_database)
      first_database = std::move(target_database);
    else
      target_database.reset();
  }
  target_database = std::move(first_database);
  export_databases.clear();
  // Header rows alone are no export: the table is not written.
  if (const std::optional<std::string> unmatched = unmatched_export()) {
    report(*unmatched);
    close_target();
    return 0;
  }
  const std::uint32_t slots = extract_tuples(index);
  export_tuples();
  return static_cast<int>(slots);
}

bool Tabular_file_with_TDF_convertor::widen_to_coverage(Database_file_indexed &database, double &first, double &last) {
  bool any = false;
  database.read_record(0);
  while (Binary_data_record_cowl *record = database.goto_next_data_record()) {
    const auto [from, to] = data_record_coverage(*record);
    first = std::min(first, from);
    last = std::max(last, to);
    any = true;
  }
  return any;
}

void Tabular_file_with_TDF_convertor::set_export_period(bool any, double first, double last) {
  if (!any) first = last = 0;
  earliest.set_datetime64(first);
  latest.set_datetime64(last);
  if (earliest.get_year() < arguments.earliest_year) earliest.set_year(arguments.earliest_year);
  if (latest.get_year() > arguments.latest_year) latest.set_year(arguments.latest_year);
  // An earliest date-time of 1.0 is the run arguments' "none given".
  if (rules.date_times_limit_export && arguments.earliest_date_time > 1.0)
    earliest.set_datetime64(arguments.earliest_date_time);
  if (rules.date_times_limit_export && arguments.latest_date_time != 0 && arguments.latest_date_time < 9999365.999999)
    latest.set_datetime64(arguments.latest_date_time);
}

bool Tabular_file_with_TDF_convertor::export_database(const std::string &file_name, Tuple_index &index) {
  target_database = open_export_database(file_name);
  if (!target_database) return false;
  return tuplize_database(index);
}

std::unique_ptr<Database_file_indexed> Tabular_file_with_TDF_convertor::open_export_database(const std::string &name) {
  if (!platform::os::exists(name)) {
    report("Unable to find ZEB file to export from:" + name);
    return nullptr;
  }
  auto database = std::make_unique<Database_file_indexed>(name.c_str(), ORVEX::binary_mode_read, false);
  std::optional<std::string> fault;
  if (!database->initialize()) {
    database.reset();
    fault = database_fault(name).value_or("it cannot be read");
  } else if (!(fault = beginning_fault(*database))) {
    database->read_record(0);
    if (!database->goto_next_data_record()) fault = "it holds no record";
  }
  if (fault) {
    report("Unable to open ZEB file:" + name + ": " + *fault);
    return nullptr;
  }
  return database;
}

bool Tabular_file_with_TDF_convertor::tuplize_database(Tuple_index &index) {
  if (!target_database) return false;
  std::uint32_t target = static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32());
  if (target == 0) target = time_step::day;
  const std::int16_t first_year = earliest.get_year();
  const int years = latest.get_year() - first_year + 1;
  index.setup(target, time_step::year, first_year, static_cast<std::uint16_t>(std::clamp(years, 0, 0xFFFF)));
  if (arguments.is_verbose(3) && arguments.primary_ZEB_file())
    log << "Tuplizing database:" << *arguments.primary_ZEB_file() << std::endl
        << "(This may take a few seconds)" << (rules.progress_returns ? "\r" : "\n") << std::flush;
  const double from = earliest.get_datetime64(), to = latest.get_datetime64();
  target_database->read_record(0);
  while (Binary_data_record_cowl *record = target_database->goto_next_data_record())
    for (std::size_t i = 0; i < export_columns.size(); ++i) {
      Export_column &column = *export_columns[i];
      if (column.tuplize(i, *record, index, *target_database, from, to, arguments.seasonal)) {
        column.matched = true;
      } else if (record->get_variable_code() == column.tdf_column.variable_code) {
        const std::uint16_t code = record->get_code();
        if (std::find(column.held_as.begin(), column.held_as.end(), code) == column.held_as.end())
          column.held_as.push_back(code);
      }
    }
  return true;
}

std::optional<std::string> Tabular_file_with_TDF_convertor::unmatched_export() const {
  const auto hex = [](std::uint32_t value, int digits, bool upper = false) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, static_cast<unsigned>(value));
    return std::string(text);
  };
  std::string said;
  for (const auto &column : export_columns) {
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    if (tdf.timestamp || tdf.variable_code == 0) continue;
    if (column->matched) return std::nullopt;
    said += "\n  " + hex(tdf.variable_code, 8) + ": ";
    said += tdf.ZEB_record_code != 0 ? "no record 0x" + hex(tdf.ZEB_record_code, 2, true) : std::string("no record");
    if (column->held_as.empty()) {
      said += "; the database holds no record of it";
    } else {
      said += "; the database holds it as";
      for (std::size_t k = 0; k < column->held_as.size(); ++k)
        said += (k == 0 ? " 0x" : ", 0x") + hex(column->held_as[k], 2, true);
    }
  }
  if (said.empty()) return std::nullopt;
  std::string databases;
  for (const std::string &name : arguments.ZEB_files) databases += (databases.empty() ? "" : ", ") + name;
  return "error: no column of the format description " + arguments.format_file().value_or("") +
         " matches a record of " + databases + "; nothing is exported:" + said;
}

std::uint32_t Tabular_file_with_TDF_convertor::extract_tuples(Tuple_index &index) {
  if (arguments.is_verbose(3)) log << "Extracting tuples" << std::endl;
  return index.move_tuples_to(tuples);
}

std::uint32_t Tabular_file_with_TDF_convertor::export_tuples() {
  if (TDF.extension_year_digits == 0) {
    const std::uint32_t lines = export_target(tuples);
    close_target();
    return lines;
  }
  return export_yearly_targets(tuples, earliest.get_year(), latest.get_year());
}

std::uint32_t Tabular_file_with_TDF_convertor::export_target(const Export_tuples &list) {
  if (arguments.is_verbose(2)) {
    if (arguments.target_file)
      log << "Generating:" << *arguments.target_file << std::endl;
    else if (arguments.is_verbose(3))
      log << "Target standard output" << std::endl;
  }
  if (arguments.is_verbose(4)) log << "Exporting any preamble, header text fields, column headers" << std::endl;
  if (!headers_written) {
    lines_written = 0;
    export_metadata_fields();
    export_column_headers();
    headers_written = true;
  }
  if (arguments.is_verbose(4)) {
    if (rules.progress_returns)
      log << "Exporting tabular data         " << std::endl << "(This may take a few seconds)\r" << std::flush;
    else
      log << "Exporting tabular data " << std::endl;
  }
  const std::uint32_t lines = export_lines(list);
  if (arguments.is_verbose(4))
    log << "Data export complete           " << std::endl << "Saving closing                 " << std::endl;
  return lines;
}

namespace {

// The units an exported column's cells are written in. A record-date column
// whose units name no part of the date (written so by older report format
// descriptions, with the units "-") takes its part from the model's date
// variable it names: year, day of year, month, day of month.
std::uint32_t exported_units(const KD_tabular_file_format::Column &tdf) {
  const std::uint32_t units = tdf.get_units_code();
  if (!tdf.timestamp || units != 0) return units;
  switch (tdf.variable_code) {
    case 0x80030001:
      return units_year;
    case 0x80030002:
      return units_day_of_year;
    case 0x80030003:
      return units_month;
    case 0x80030004:
      return units_day_of_month;
    default:
      return units;
  }
}

}  // namespace

std::uint32_t Tabular_file_with_TDF_convertor::export_lines(const Export_tuples &list) {
  ORVEX::Delineated_data_record line(as_data_columns(export_columns), "Sheet 1", TDF.year_offset_when_only_two_digits);
  line.expect_structure(true);
  if (arguments.is_verbose(3)) log << "Exporting" << std::endl;
  std::uint32_t count = 0;
  const double from = earliest.get_datetime64(), to = latest.get_datetime64();
  for (const auto &column : export_columns) column->units_code = exported_units(column->tdf_column);
  const bool progress = arguments.is_verbose(3);
  const bool written = export_lines_from_rows(list, line, from, to, count);
  for (std::size_t row = 0; !written && row < list.size(); ++row) {
    const double stamp = list.time_stamp(row);
    if (stamp < from || stamp > to) continue;
    // The date-time as YYYYDDD.fraction, not in the stream's number format.
    if (progress) log << std::to_string(stamp) << '\r';
    for (std::size_t k = 0; k < export_columns.size(); ++k)
      export_column_value(stamp, list.get_value(row, k), k, *export_columns[k]);
    write_line_record(line);
    ++lines_written;
    ++count;
  }
  // What follows the lines (another table's lines, the closing) comes after them.
  if (Tabular_text_target *target = text_target()) target->write_held_lines();
  export_line.record = nullptr;  // the line record ends here
  if (arguments.is_verbose(2)) log << std::endl;
  return count;
}

namespace {

// An integer as the integer entries write it (decimal, no padding).
inline void write_integer(Text_buffer &text, std::int32_t value) {
  char *const digits = text.room(16);
  text.take(static_cast<std::size_t>(std::to_chars(digits, digits + 16, value).ptr - digits));
}

// A number in fixed notation as ORVEX_append_float64_to_string writes it
// with blanks.
inline void write_fixed(Text_buffer &text, double value, std::uint8_t decimals, std::uint16_t width) {
  const std::size_t start = text.size();
  const std::size_t length = ORVEX_write_fixed(value, decimals, text.room(decimals + 330u));
  text.take(length);
  if (length < width) text.insert(start, width - length, ' ');
}

// The texts of one column's values as write_fixed writes them, kept for the
// values met last: a table's values repeat (a day's measurement in tenths),
// so that most are copied instead of composed again.
class Fixed_texts {
public:
  explicit Fixed_texts(std::uint8_t decimals_) : decimals(decimals_) {}
  // The room a text needs.
  std::size_t room(std::uint16_t width) const { return width + decimals + 330u; }
  // Writes the value's text, padded with blanks to the width, at a place
  // with room for it; the end of the text.
  char *write(char *at, float value, std::uint16_t width) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    Entry &entry = entries[(bits * 0x9E3779B1u) >> (32 - slot_bits)];
    if (entry.length == 0 || entry.bits != bits) return compose(entry, bits, at, value, width);
    std::memcpy(at, entry.text, sizeof entry.text);
    return at + entry.length;
  }
  void write(Text_buffer &text, float value, std::uint16_t width) {
    char *const at = text.room(room(width));
    text.take(static_cast<std::size_t>(write(at, value, width) - at));
  }

private:
  static constexpr int slot_bits = 10;
  struct Entry {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;  // 0: none kept
    char text[11] = {};
  };
  std::uint8_t decimals;
  std::array<Entry, std::size_t{1} << slot_bits> entries{};
  // Writes a text not kept, and keeps it in the entry when it fits.
  [[gnu::noinline]] char *compose(Entry &entry, std::uint32_t bits, char *at, float value, std::uint16_t width) {
    std::size_t length = ORVEX_write_fixed(value, decimals, at);
    if (length < width) {
      std::memmove(at + (width - length), at, length);
      std::memset(at, ' ', width - length);
      length = width;
    }
    if (length <= sizeof entry.text) {
      entry.bits = bits;
      entry.length = static_cast<std::uint8_t>(length);
      std::memcpy(entry.text, at, length);
    }
    return at + length;
  }
};

// How a line written straight from the rows gets one cell: the year or the
// day of the year of its time stamp, the column's value (its text when it
// has none), or through export_column_value and write_cell.
struct Row_cell {
  enum class Kind : std::uint8_t { year, day_of_year, value, other };
  Kind kind = Kind::other;
  bool as_int32 = false;    // a stamp written from the int32 value (else int16)
  bool two_digits = false;  // a year written with its last two digits
  std::uint16_t width = 0;  // of a value's text
  // A value column's values and whether each is present, by row, for its
  // first rows (the later ones hold none).
  const float *values = nullptr;
  const std::uint8_t *present = nullptr;
  std::size_t rows = 0;
  std::unique_ptr<Fixed_texts> texts;  // of a value column
  std::string absent;                  // of a value column: its text without a value
  std::string absent_field;            // absent as a line not of fixed columns places it
  bool has_value(std::size_t row) const { return row < rows && present[row]; }
  // The value of a row that has one, as export_column_value takes it.
  float value(std::size_t row) const { return values[row] > 999999999.9f ? 0.0f : values[row]; }
};

// The year or the day of the year of a date (YYYYDDD) as the integer
// entries of a stamp column write them.
inline int year_in_line(std::int32_t date, std::int16_t offset, bool two_digits, bool as_int32) {
  int year = static_cast<std::int16_t>(date / 1000) + offset;
  if (two_digits) year %= 100;
  return as_int32 ? year : static_cast<std::int16_t>(year);
}
inline int day_in_line(std::int32_t date, bool as_int32) {
  const auto day = static_cast<std::uint16_t>(std::abs(date % 1000));
  return as_int32 ? day : static_cast<std::int16_t>(day);
}

}  // namespace

void Tabular_file_with_TDF_convertor::Export_cell::write_text(Text_buffer &text, std::string &scratch) const {
  switch (form) {
    case Form::int16:
      return write_integer(text, column->int16_value);
    case Form::int32:
      return write_integer(text, column->int32_value);
    case Form::float32:
      return write_fixed(text, column->float32_value, decimals, width);
    case Form::float64:
      return write_fixed(text, column->float64_value, decimals, width);
    case Form::entry:
      scratch.clear();
      entry->append_to_string(scratch);
      return text.append(scratch);
  }
}

void Tabular_file_with_TDF_convertor::plan_export_line(const ORVEX::Delineated_data_record &line) {
  export_line.record = &line;
  export_line.file = tabular_file.get();
  export_line.target = text_target();
  export_line.cells.clear();
  ORVEX::for_each_item(line.get_sections(), [&](ORVEX::Item *item) {
    auto *section = dynamic_cast<ORVEX::VV_Section *>(item);
    if (!section) return;
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *entry_item) {
      auto *entry = dynamic_cast<ORVEX::VV_abstract_entry *>(entry_item);
      if (!entry || export_line.cells.size() >= export_columns.size()) return;
      Export_cell cell;
      cell.entry = entry;
      const std::uint32_t type = entry->get_type();
      cell.textual = type == ORVEX::VV_type::string;
      // The column whose value the entry is bound to: the one of its definition.
      for (const ORVEX::Tabular_data_column *column : line.get_columns())
        if (&column->definition == entry->get_column()) cell.column = column;
      const ORVEX::Number_format_source *format = entry->get_number_format();
      if (cell.column) {
        const std::int32_t data_type = cell.column->data_type();
        const bool as_int16 = data_type == Data_type_clad::int16 || data_type == Data_type_clad::nat16;
        const bool as_int32 = data_type == Data_type_clad::int32 || data_type == Data_type_clad::nat32;
        if (as_int16 && type == ORVEX::VV_type::int16 && !format)
          cell.form = Export_cell::Form::int16;
        else if (as_int32 && type == ORVEX::VV_type::int32 && !format)
          cell.form = Export_cell::Form::int32;
        else if (data_type == Data_type_clad::float32 && type == ORVEX::VV_type::float32 && format)
          cell.form = Export_cell::Form::float32;
        else if (data_type == Data_type_clad::float64 && type == ORVEX::VV_type::float64 && format)
          cell.form = Export_cell::Form::float64;
      }
      if (format) {
        cell.width = format->get_field_width();
        cell.decimals = format->get_decimals();
      }
      export_line.cells.push_back(cell);
    });
  });
}

void Tabular_file_with_TDF_convertor::write_line_record(ORVEX::Delineated_data_record &line) {
  if (export_line.record != &line || export_line.file != tabular_file.get()) plan_export_line(line);
  Tabular_text_target *target = export_line.target;
  if (!target) {
    if (tabular_file) tabular_file->write_record(line, false);
    return;
  }
  target->begin_line();
  for (std::size_t k = 0; k < export_line.cells.size(); ++k) write_cell(*target, k);
  target->end_line();
}

void Tabular_file_with_TDF_convertor::write_cell(Tabular_text_target &target, std::size_t k) {
  const Export_cell &cell = export_line.cells[k];
  const Export_column &column = *export_columns[k];
  // A cell without a value shows its text (the missing marker, a static
  // text or a folder name), never a number.
  if (column.field != 0) {
    target.place_field(k, column.text, true, false);
  } else if (cell.textual) {
    export_line.text.clear();
    cell.entry->append_to_string(export_line.text);
    target.place_field(k, export_line.text, true, false);
  } else {
    cell.write_text(target.begin_field(k), export_line.text);
    target.end_field(k, true);
  }
}

bool Tabular_file_with_TDF_convertor::export_lines_from_rows(const Export_tuples &rows,
                                                             ORVEX::Delineated_data_record &line, double from,
                                                             double to, std::uint32_t &count) {
  if (!writes_lines_as_given()) return false;
  Tabular_text_target *const target = text_target();
  if (!target) return false;
  plan_export_line(line);
  const std::size_t columns = export_columns.size();
  if (export_line.cells.size() != columns) return false;
  // Each cell as export_column_value sets its column and write_cell writes it.
  std::vector<Row_cell> cells(columns);
  for (std::size_t k = 0; k < columns; ++k) {
    Row_cell &cell = cells[k];
    Export_column &column = *export_columns[k];
    const KD_tabular_file_format::Column &tdf = column.tdf_column;
    const Export_cell::Form form = export_line.cells[k].form;
    const bool integer = form == Export_cell::Form::int16 || form == Export_cell::Form::int32;
    const bool fixed = form == Export_cell::Form::float32 || form == Export_cell::Form::float64;
    cell.as_int32 = form == Export_cell::Form::int32;
    if (tdf.timestamp) {
      if (integer && column.units_code == units_year) {
        cell.kind = Row_cell::Kind::year;
        cell.two_digits = tdf.width == 2;
      } else if (integer && column.units_code == units_day_of_year) {
        cell.kind = Row_cell::Kind::day_of_year;
      }
    } else if (tdf.variable_code != 0 && column.units_code != units_date && fixed) {
      // Its text without a value, as export_column_value gives it.
      export_column_value(0.0, std::nullopt, k, column);
      if (column.field == 0) return false;
      cell.kind = Row_cell::Kind::value;
      if (const Export_tuples::Column *values = rows.column(k)) {
        cell.values = values->values.data();
        cell.present = values->present.data();
        cell.rows = std::min(values->values.size(), values->present.size());
      }
      cell.absent = column.text;
      cell.width = export_line.cells[k].width;
      cell.texts = std::make_unique<Fixed_texts>(export_line.cells[k].decimals);
    }
  }
  const bool progress = arguments.is_verbose(3);
  // A line not of fixed columns is composed in one room, its fields with
  // their delimiters, but for the cells written through their columns.
  const bool composed = !target->fixed_columns();
  const std::optional<char> delimiter = target->field_delimiter();
  std::size_t line_room = 0;
  for (std::size_t k = 0; k < columns; ++k) {
    Row_cell &cell = cells[k];
    if (cell.kind == Row_cell::Kind::value) {
      cell.absent_field = target->quoted_field(cell.absent);
      line_room += std::max(cell.texts->room(cell.width), cell.absent_field.size());
    }
    line_room += 17;  // a delimiter and an integer
  }
  std::optional<std::size_t> last;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const double stamp = rows.time_stamp(row);
    if (stamp < from || stamp > to) continue;
    // The date-time as YYYYDDD.fraction, not in the stream's number format.
    if (progress) log << std::to_string(stamp) << '\r';
    // The date part as the date-time's own parts read it.
    const auto date = static_cast<std::int32_t>(std::trunc(stamp));
    target->begin_line();
    if (composed) {
      Text_buffer &text = target->begin_field(0);
      char *start = text.room(line_room), *at = start;
      for (std::size_t k = 0; k < columns; ++k) {
        const Row_cell &cell = cells[k];
        if (cell.kind == Row_cell::Kind::other) {
          text.take(static_cast<std::size_t>(at - start));
          export_column_value(stamp, rows.get_value(row, k), k, *export_columns[k]);
          write_cell(*target, k);
          start = at = text.room(line_room);
          continue;
        }
        if (k > 0 && delimiter) *at++ = *delimiter;
        switch (cell.kind) {
          case Row_cell::Kind::year:
            at = std::to_chars(at, at + 16, year_in_line(date, arguments.year_offset, cell.two_digits, cell.as_int32))
                     .ptr;
            break;
          case Row_cell::Kind::day_of_year:
            at = std::to_chars(at, at + 16, day_in_line(date, cell.as_int32)).ptr;
            break;
          case Row_cell::Kind::value:
            if (cell.has_value(row)) {
              at = cell.texts->write(at, cell.value(row), cell.width);
            } else {
              std::memcpy(at, cell.absent_field.data(), cell.absent_field.size());
              at += cell.absent_field.size();
            }
            break;
          case Row_cell::Kind::other:
            break;
        }
      }
      text.take(static_cast<std::size_t>(at - start));
    } else {
      for (std::size_t k = 0; k < columns; ++k) {
        const Row_cell &cell = cells[k];
        switch (cell.kind) {
          case Row_cell::Kind::year:
            write_integer(target->begin_field(k),
                          year_in_line(date, arguments.year_offset, cell.two_digits, cell.as_int32));
            target->end_field(k, true);
            break;
          case Row_cell::Kind::day_of_year:
            write_integer(target->begin_field(k), day_in_line(date, cell.as_int32));
            target->end_field(k, true);
            break;
          case Row_cell::Kind::value:
            if (cell.has_value(row)) {
              cell.texts->write(target->begin_field(k), cell.value(row), cell.width);
              target->end_field(k, true);
            } else {
              target->place_field(k, cell.absent, true, false);
            }
            break;
          case Row_cell::Kind::other:
            export_column_value(stamp, rows.get_value(row, k), k, *export_columns[k]);
            write_cell(*target, k);
            break;
        }
      }
    }
    target->end_line();
    ++lines_written;
    ++count;
    last = row;
  }
  // The columns as the last line left them.
  if (last)
    for (std::size_t k = 0; k < columns; ++k)
      export_column_value(rows.time_stamp(*last), rows.get_value(*last, k), k, *export_columns[k]);
  return true;
}

namespace {

// Whether a list in time order holds a tuple from one time stamp to another.
bool has_tuple_within(const Export_tuples &list, double from, double to) {
  const std::vector<double> &stamps = list.time_stamps();
  const auto first = std::lower_bound(stamps.begin(), stamps.end(), from);
  return first != stamps.end() && *first <= to;
}

}  // namespace

std::uint32_t Tabular_file_with_TDF_convertor::export_yearly_targets(const Export_tuples &list, std::int16_t first_year,
                                                                     std::int16_t last_year) {
  std::string base = "unnamed", folder;
  if (arguments.target_file) {
    const std::string &name = *arguments.target_file;
    folder = folder_of(name);
    base = name.substr(folder.size());
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  }
  const std::optional<std::string> designated = arguments.target_file;
  const double last_latest = latest.get_datetime64();
  std::uint32_t total = 0;
  for (int y = first_year; y <= last_year; ++y) {
    earliest.set_year(static_cast<std::int16_t>(y));
    if (y > first_year) earliest.set_DOY(1);
    if (y < last_year) {
      latest.set_year(static_cast<std::int16_t>(y));
      latest.set_DOY(latest.days_in_year());
    } else {
      latest.set_datetime64(last_latest);
    }
    const int digits = TDF.extension_year_digits == 0 ? 4 : TDF.extension_year_digits;
    const int shown = digits == 3 ? y % 1000 : (digits == 2 ? y % 100 : y);
    std::string year_text = std::to_string(shown < 0 ? -shown : shown);
    if (year_text.size() < static_cast<std::size_t>(digits)) year_text.insert(0, digits - year_text.size(), '0');
    if (yearly_files_only_with_data && !has_tuple_within(list, earliest.get_datetime64(), latest.get_datetime64()))
      continue;
    arguments.target_file = folder + base + "." + year_text;
    tabular_file.reset();
    std::int16_t year = 0;
    if (!open_tabular_file(year)) {
      arguments.target_file = designated;
      return 0;
    }
    total += export_target(list);
    close_target();
    tabular_file.reset();
    headers_written = false;
  }
  arguments.target_file = designated;
  return total;
}

Tabular_text_target *Tabular_file_with_TDF_convertor::text_target() const {
  return dynamic_cast<Tabular_text_target *>(tabular_file.get());
}

bool Tabular_file_with_TDF_convertor::close_target() {
  Tabular_text_target *target = text_target();
  if (!target) return true;
  // A table that lacks a database that could not be read is not complete:
  // an earlier table stays.
  if (error) {
    if (target->target_name())
      errors << "error: the table " << *target->target_name() << " is not written" << std::endl;
    return false;
  }
  if (target->commit()) return true;
  report("error: cannot write the table " + target->target_name().value_or("(standard output)") + ": " +
         platform::os::last_failure().text);
  return false;
}

// ---- Export layout -------------------------------------------------------------------

bool Tabular_file_with_TDF_convertor::place_text(std::string &line, std::size_t position, const std::string &text) {
  if (text.empty()) return false;
  if (line.size() < position) line.resize(position, ' ');
  if (line.size() == position) {
    line += text;
  } else {
    if (line.size() < position + text.size()) line.resize(position + text.size(), ' ');
    line.replace(position, text.size(), text);
  }
  return true;
}

std::string Tabular_file_with_TDF_convertor::parent_path_component(std::uint8_t levels) {
  const std::optional<std::string> folder = platform::os::current_directory();
  if (!folder) return {};
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= folder->size()) {
    const std::size_t slash = folder->find('/', start);
    const std::string part = folder->substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) components.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (levels > components.size()) return {};
  const std::size_t at = components.size() - levels;
  return at < components.size() ? components[at] : std::string();
}

std::uint32_t Tabular_file_with_TDF_convertor::export_metadata_fields() {
  Tabular_text_target *target = text_target();
  if (!target) return 0;
  std::vector<std::string> canvas(100);
  std::size_t highest = 0;
  Geolocation_record *location = target_database ? target_database->get_geolocation_record() : nullptr;
  ORVEX::for_each_item(TDF.metadata_fields, [&](ORVEX::Item *item) {
    auto *field = dynamic_cast<KD_metadata_field *>(item);
    if (!field) return;
    if (field->caption_row < canvas.size() && field->caption_col > 0 &&
        place_text(canvas[field->caption_row], field->caption_col - 1u, field->caption))
      highest = std::max<std::size_t>(highest, field->caption_row);
    std::string value;
    switch (field->field.get_int32()) {
      case Field_data_clad::static_text:
        value = field->static_text;
        break;
      case Field_data_clad::ZEB_general_comment:
      case Field_data_clad::ZEB_database_description:
        value = first_database_text(field->field.get_int32()).value_or(std::string());
        break;
      case Field_data_clad::ZEB_generating_application:
        if (Generating_application_record *application =
                target_database ? target_database->get_generating_application_record() : nullptr) {
          value = application->text + " " + std::to_string(application->version) + "." +
                  std::to_string((application->version >> 8) & 0xF) + "." + std::to_string(application->version & 0xF);
        }
        break;
      case Field_data_clad::ZEB_location:
        if (location) {
          const Geolocation &where = location->get_geolocation();
          char number[64];
          const auto format_number = [&](double x, int width) {
            std::snprintf(number, sizeof number, "%*.*f", width, static_cast<int>(field->precision), x);
            return std::string(number);
          };
          switch (field->location_variable.get_int32()) {
            case Location_var_clad::station_ID:
              value = where.station_ID;
              break;
            case Location_var_clad::latitude_decimal_degrees:
              value = format_number(where.latitude, field->width);
              break;
            case Location_var_clad::longitude_decimal_degrees:
              value = format_number(where.longitude, field->width);
              break;
            case Location_var_clad::latitude_deg_min_sec:
              append_degrees_minutes_seconds(where.latitude, false, field->precision, value);
              break;
            case Location_var_clad::longitude_deg_min_sec:
              append_degrees_minutes_seconds(where.longitude, true, field->precision, value);
              break;
            case Location_var_clad::elevation_meters:
              value = format_number(where.elevation, 0);
              break;
            case Location_var_clad::elevation_feet:
              value = format_number(where.elevation / 0.3048, 0);
              break;
            case Location_var_clad::country_name:
              value = where.country;
              break;
            case Location_var_clad::state_name:
              value = where.state;
              break;
            case Location_var_clad::county_name:
              value = where.county;
              break;
            case Location_var_clad::station_name:
              value = where.station_name;
              break;
            case Location_var_clad::comment:
              value = where.comment;
              break;
            case Location_var_clad::station_number:
              value = std::to_string(where.station_number);
              break;
            default:
              break;
          }
        }
        break;
      case Field_data_clad::ZEB_scalar_data:
        value = "N.Y.I";
        break;
      case Field_data_clad::parent_path:
        value = parent_path_component(field->parent_path);
        break;
      default:
        break;
    }
    if (field->row < canvas.size() && field->pos > 0 && place_text(canvas[field->row], field->pos - 1u, value))
      highest = std::max<std::size_t>(highest, field->row);
  });
  for (std::size_t j = 1; j <= highest; ++j) {
    target->goto_line_for_writing(static_cast<uint32_t>(j));
    target->write_text(canvas[j]);
  }
  return 0;
}

std::uint32_t Tabular_file_with_TDF_convertor::export_column_headers() {
  Tabular_text_target *target = text_target();
  if (!target) return 0;
  const ORVEX::Delineation_tabular::Delineation_header_footer &headers = TDF.column_headers;
  const int start = headers.extent.offset;
  const Header_block_rows block = header_block_rows(headers);
  const int caption_rows = block.caption_rows;
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(caption_rows));
  std::vector<const KD_tabular_file_format::Column *> columns;
  ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
    if (auto *column = dynamic_cast<KD_tabular_file_format::Column *>(item)) columns.push_back(column);
  });
  for (const KD_tabular_file_format::Column *column : columns) {
    const std::vector<std::string> lines = caption_on_rows(column->caption, caption_rows);
    for (int r = 0; r < caption_rows; ++r)
      rows[static_cast<std::size_t>(r)].push_back(lines[static_cast<std::size_t>(r)]);
  }
  const bool fixed = headers.tabulation.is(ORVEX::Tabulation_clad::fixed);
  const auto quoted = [&](const std::string &text) {
    std::string field;
    ORVEX::append_field(field, text, headers.separation.quotation, 0);
    return field;
  };
  const auto write_row = [&](int row, const std::vector<std::string> &texts, const std::vector<int> &repeats) {
    target->goto_line_for_writing(static_cast<uint32_t>(start + row + 1));
    std::string line;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      for (int copy = 0; copy < repeats[k]; ++copy) {
        std::string text = texts[k];
        if (fixed) {
          const uint16_t width = columns[k]->width;
          text.resize(width, ' ');
          const uint16_t column_start = columns[k]->start;
          if (column_start > 1 && line.size() < column_start - 1u) line.resize(column_start - 1u, ' ');
        } else if (!headers.separation.delimiter.empty() && !line.empty()) {
          headers.append_delimiter(line);
        } else if (!headers.separation.delimiter.empty() && (k > 0 || copy > 0)) {
          headers.append_delimiter(line);
        }
        line += quoted(text);
      }
    }
    target->write_text(line);
  };
  const std::vector<int> once(columns.size(), 1);
  // Rows before the units row, then the units row, then the rest, in line order.
  const int before_units = block.units_row ? *block.units_row : caption_rows;
  for (int p = 0; p < before_units; ++p) write_row(block.caption_row(p), rows[static_cast<std::size_t>(p)], once);
  std::uint32_t written = static_cast<std::uint32_t>(caption_rows);
  if (block.units_row) {
    std::vector<std::string> units;
    std::vector<int> repeats;
    for (const KD_tabular_file_format::Column *column : columns) {
      units.push_back(column->units_caption_shown(
          headers.units_parenthesis, [this](std::uint32_t code) { return units_description(code, true); }));
      repeats.push_back(column->copies());
    }
    write_row(*block.units_row, units, repeats);
    ++written;
  }
  for (int p = before_units; p < caption_rows; ++p)
    write_row(block.caption_row(p), rows[static_cast<std::size_t>(p)], once);
  return written;
}

Tabular_file_with_TDF_convertor::Header_block_rows Tabular_file_with_TDF_convertor::header_block_rows(
    const ORVEX::Delineation_tabular::Delineation_header_footer &headers) {
  Header_block_rows block;
  block.caption_rows = std::min(20, std::max(0, static_cast<int>(headers.extent.rows) - headers.units_rows));
  if (headers.units_rows != 0)
    block.units_row = std::clamp(static_cast<int>(headers.units_row_offset), 0, block.caption_rows);
  return block;
}

namespace {

// The texts of a caption written as "a","b c","d" (doubled quotes inside);
// none when the caption is not such a list.
std::optional<std::vector<std::string>> quoted_caption_lines(const std::string &caption) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    if (at >= caption.size() || caption[at] != '"') return std::nullopt;
    std::string line;
    for (++at;; ++at) {
      if (at >= caption.size()) return std::nullopt;
      if (caption[at] != '"') {
        line += caption[at];
      } else if (at + 1 < caption.size() && caption[at + 1] == '"') {
        line += '"';
        ++at;
      } else {
        break;
      }
    }
    lines.push_back(std::move(line));
    ++at;  // past the closing quote
    if (at == caption.size()) return lines;
    if (caption[at] != ',') return std::nullopt;
    ++at;
  }
}

std::vector<std::string> caption_words(const std::string &caption) {
  std::vector<std::string> words;
  std::istringstream text(caption);
  for (std::string word; text >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> Tabular_file_with_TDF_convertor::caption_on_rows(const std::string &caption, int rows) {
  std::vector<std::string> lines = quoted_caption_lines(caption).value_or(caption_words(caption));
  std::vector<std::string> placed(static_cast<std::size_t>(std::max(rows, 0)));
  for (int r = rows - 1; r >= 0 && !lines.empty(); --r) {
    std::string &text = placed[static_cast<std::size_t>(r)];
    text = lines.back();
    lines.pop_back();
    for (; r == 0 && !lines.empty(); lines.pop_back()) text = lines.back() + " " + text;
  }
  return placed;
}

std::string Tabular_file_with_TDF_convertor::units_description(std::uint32_t units_code, bool abbreviated) {
  if (!target_database) return abbreviated ? "?" : "Undefined ZEB units";
  return describe_units(*target_database, units_code, abbreviated);
}

bool Tabular_file_with_TDF_convertor::export_column_value(double t, std::optional<float> value, std::size_t,
                                                          Export_column &column) {
  const KD_tabular_file_format::Column &tdf = column.tdf_column;
  column.field = 0;
  if (tdf.timestamp) {
    exported_stamp = t;
    const ORVEX::Date_time_cowl<double> &stamp = exported_date_time;
    switch (column.units_code) {
      case units_date:
        column.date_time.set_datetime64(t);
        if (arguments.year_offset) column.date_time.inc_year(arguments.year_offset);
        column.float64_value = column.date_time_value;
        column.float32_value = static_cast<float>(column.date_time_value);
        break;
      case units_day_of_month:
        column.set_integer(stamp.get_DOM());
        break;
      case units_day_of_year:
        column.set_integer(stamp.get_DOY());
        break;
      case units_month:
        column.set_integer(stamp.get_month());
        break;
      case units_hour:
        column.set_integer(stamp.get_hour());
        break;
      case units_minute:
        column.set_integer(stamp.get_minute());
        break;
      case units_second:
        column.set_integer(stamp.get_second());
        break;
      case units_year: {
        int year = stamp.get_year() + arguments.year_offset;
        if (tdf.width == 2) year %= 100;
        column.set_integer(year);
        break;
      }
      default:
        break;
    }
    return true;
  }
  if (tdf.variable_code != 0 && value) {
    if (column.units_code == units_date) {
      column.set_float32(*value);
      column.date_time.set_datetime64(*value);
      if (arguments.year_offset) column.date_time.inc_year(arguments.year_offset);
      column.set_float64(column.date_time_value);
    } else {
      column.set_float32(*value > 999999999.9f ? 0.0f : *value);
    }
    return true;
  }
  if (tdf.variable_code != 0 && !column.has_values && tdf.data_type.get_int32() == Data_type_clad::string) {
    column.text = "N/A";
    column.field = 1;
    return true;
  }
  // No value: the folder name, the static text or the missing marker.
  if (tdf.parent_path > 0)
    column.text = parent_path_component(tdf.parent_path);
  else if (!tdf.static_text.empty())
    column.text = tdf.static_text;
  else
    column.text = missing_marker();
  column.field = 1;
  column.float64_value = std::atof(missing_marker().c_str());
  column.float32_value = static_cast<float>(column.float64_value);
  column.int16_value = static_cast<std::int16_t>(std::atoi(missing_marker().c_str()));
  column.int32_value = std::atoi(missing_marker().c_str());
  column.date_time.set_YMD(9999, 9, 9);
  return true;
}

std::optional<std::string> Tabular_file_with_TDF_convertor::first_database_text(std::int32_t field_kind) {
  if (!target_database) return std::nullopt;
  ORVEX::Text_list texts;
  if (field_kind == Field_data_clad::ZEB_general_comment)
    target_database->list_general_comments(texts);
  else
    target_database->list_database_descriptions(texts);
  const ORVEX::Item *first = texts.get_at(0);
  if (!first) return std::nullopt;
  std::string value;
  first->append_to_string(value);
  return value;
}

}  // namespace ZEB
