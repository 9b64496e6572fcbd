/*
 * Converts weather tables to and from ZEB databases by the rules of two earlier builds, with the
 * 2014 convertor layered on the 2016 one and overriding its steps. On import, load_format settles
 * the layout, accept_row finds the row's station and its database path, prepare_row handles a
 * change of day, and store_row writes the values and feeds the daily tallies. These steps depend
 * on that order: prepare_row uses up the catalogue entry found by accept_row and sets the daily
 * flag that store_row reads. Tallies live in the convertor between rows, so they have to be
 * written before their database is finished or replaced. On export, the overrides adjust cell
 * texts, date forms and the average relative humidity before a line is composed.
 */
#include "convert/tabular/falvenor_older_convertors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>

#include "common/weather/common_weather_creators.h"
#include "convert/convertor.h"
#include "convert/file_name_parts.h"
#include "convert/tabular/tabular_text_target.h"
#include "convert/zeb_code_services.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/quality/quality.h"
#include "orvex/string/ascii.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/tabular/tabular_layout.h"
#include "orvex/units/units_code_from_label.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/time_query.h"

namespace ZEB {

namespace {

// These codes are compared whole with a column's or a layout's variable code, so two variables
// that differ in one digit, such as the two solar radiations, are distinct cases.
constexpr std::uint32_t variable_precipitation = 0x05820001;
constexpr std::uint32_t variable_avg_air_temperature = 0x01870001;
constexpr std::uint32_t variable_avg_relative_humidity = 0x01830001;
constexpr std::uint32_t variable_max_relative_humidity = 0x02830001;
constexpr std::uint32_t variable_min_relative_humidity = 0x03830001;
constexpr std::uint32_t variable_solar_radiation = 0x01860201;
constexpr std::uint32_t variable_hourly_solar_radiation = 0x01860209;
constexpr std::uint32_t variable_sunshine_hours = 0x0586020A;
constexpr std::uint32_t variable_wind_speed = 0x01A20001;
constexpr std::uint32_t variable_wind_direction = 0x01A20002;
constexpr std::uint32_t units_percent = 3;
// The same humidity as a fraction of one: export multiplies a percent value by 0.01 for a column
// in these units.
constexpr std::uint32_t units_decimal_percent = 0x14;

// Drops the time of day, so 2014032.75 gives 2014032.
std::int32_t date_of(double date_time) { return static_cast<std::int32_t>(std::floor(date_time)); }

// Both kinds of slash end a folder, and only the last extension goes: "data/wx.2014.txt" gives
// "wx.2014". A name whose only dot comes first, such as ".wx", is kept whole, because removing
// from there would leave nothing.
std::string name_without_extension(const std::string &file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  std::string name = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// A station identifier read from a table names a file in the database
// folder: it must not reach another folder.
std::string file_name_of_station(const std::string &station) {
  std::string name;
  for (const char c : station) {
    // Replacement is character by character and keeps the length, so "AB/12" becomes "AB_12".
    const bool plain = ORVEX::ascii::is_alnum(c) || c == '-' || c == '_' || c == ' ' || c == '.';
    name += plain ? c : '_';
  }
  // Dots are allowed inside a name, so the first one needs its own check: ".." becomes "_.".
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return name;
}

// Overwrites the tabulation and separation settings of a delineation with those read from the
// older keys. Any mode other than fixed or intrinsic counts as delimited.
void apply_older_layout(const ORVEX::Delineation_layout &layout, ORVEX::Delineation &delineation) {
  using Mode = ORVEX::Delineation_layout::Delimit_mode_clad;
  const std::int32_t mode = layout.delimit_mode.get_int32();
  delineation.tabulation.set_int32(mode == Mode::fixed       ? ORVEX::Tabulation_clad::fixed
                                   : mode == Mode::intrinsic ? ORVEX::Tabulation_clad::intrinsic
                                                             : ORVEX::Tabulation_clad::delimit);
  delineation.separation.delimiter = layout.delimiter_characters_written_first();
  delineation.separation.continuous = layout.continuous_delimiter;
  // In the alternating mode both quote characters are given, the double quote first; otherwise the
  // layout's own quote is used.
  delineation.separation.quotation =
      layout.text_quote_mode.is(ORVEX::Delineation_layout::Text_quote_mode_clad::alternating)
          ? std::string("\"'")
          : std::string(layout.quote());
  // Only the first character of the decimal mark counts, and an empty mark means a point.
  delineation.separation.decimal = layout.decimal_mark.empty() ? '.' : layout.decimal_mark.front();
}

// The columns of these builds read units labels with the older table of
// fourteen special labels ("mbar" the hectopascal).
const ORVEX::Tabular_column::Key_set older_column_keys{true, true, true, true,
                                                       weather_generator::ORVEX::units_code_from_label};

// The creators are built on the first call and then shared by the layout lookup, store_row and
// write_tallies.
const Common_weather_creators &standard_layouts() {
  static const Common_weather_creators creators(0);
  return creators;
}

}  // namespace

// Turns a time step's units code and count into the record code, the stamp step and the increments
// between rows. Units that are not listed keep the defaults of Time_step_rule, as do the fields
// that a case leaves alone.
Time_step_rule time_step_rule_2016(std::uint32_t units, std::int32_t step) {
  Time_step_rule rule;
  // A step of 365 or 366 is tested before the units, so it gives zero days whatever the units code
  // is.
  if (step == 365 || step == 366) {
    rule.days = 0;
    return rule;
  }
  switch (units) {
    case 0x1100:
      rule.days = 7;
      break;
    case 0x1140:
      rule.days = 14;
      break;
    case 0x1200:
    case 0x1210:
    case 0x1215:
    case 0x1219:
      rule.days = 0;
      break;
    case 0x1401:
    case 0x1405:
    case 0x140A:
    case 0x140F:
    case 0x141E:
    case 0x1800:
      rule.record_code = 8;
      rule.stamp_time_step = time_step::day;
      rule.days = 0;
      // The low byte of these codes is the number of minutes: 0x140F gives 15 and 0x141E gives 30.
      // The low byte of 0x1800 is zero, so its 60 minutes are set by hand.
      rule.minutes = units == 0x1800 ? 60 : units & 0xFF;
      break;
    case 0x1600:
    case 0x1700:
      rule.record_code = 12;
      rule.stamp_time_step = time_step::hour;
      rule.days = 0;
      rule.seconds = units == 0x1600 ? 1 : 60;
      break;
    case 0x1A00:
    case 0x1A01:
    case 0x1A02:
    case 0x1A03: {
      static constexpr std::uint32_t years[] = {1, 10, 100, 1000};
      rule.days = 0;
      // The low two bits pick the entry, so 0x1A02 gives 100 years. A new code in this group has
      // to keep to that pattern or get a case of its own.
      rule.years = years[units & 0x3];
      break;
    }
    default:
      break;
  }
  return rule;
}

// The older keys of the column headers' and the detail lines' layouts
// (delimit mode, delimiter flags, quote mode, decimal mark), read beside the
// description.
class Older_layouts : public ORVEX::Data_record {
public:
  Older_layouts() : Data_record("format") {
    for (ORVEX::Delineation_layout *layout : {&column_headers, &detail_lines}) {
      layout->initialize();
      layout->last_choice_written = true;
    }
  }
  bool expect_structure(bool for_write) override {
    const bool declared = Data_record::expect_structure(for_write);
    // Both layouts are of one type and declare the same keys, so only the current section tells
    // them apart. It has to be set before each setup_structure call, and set back to "format"
    // before the flag below is declared.
    set_current_section("column_headers");
    column_headers.setup_structure(*this, for_write);
    set_current_section("detail_lines");
    detail_lines.setup_structure(*this, for_write);
    set_current_section("format");
    expect_bool("FORTRAN_carriage_control", FORTRAN_carriage_control, ORVEX::VV_bool_entry::form_true_false);
    set_has_structure(true);
    return declared;
  }
  ORVEX::Delineation_layout column_headers, detail_lines;
  bool FORTRAN_carriage_control = false;
};

// Reads the year from the last four characters of the name without its folder and extension:
// "station2014.txt" gives 2014. A shorter name is read whole, and one that doesn't start with a
// number there, such as "data", gives 0.
std::uint16_t year_of_file_name(const std::string &file_name) {
  const std::string name = name_without_extension(file_name);
  const std::string last = name.size() > 4 ? name.substr(name.size() - 4) : name;
  return static_cast<std::uint16_t>(std::atoi(last.c_str()));
}

// ---- 2016 -------------------------------------------------------------------------

Falvenor_convertor_2016::Falvenor_convertor_2016(Convertor_arguments &arguments_, std::ostream &errors_,
                                                 std::ostream &log_)
    : Falvenor_convertor(arguments_, errors_, log_) {
  // The column keys are passed by address, which holds because the key set is a constant with
  // static lifetime.
  TDF.column_keys = &older_column_keys;
  older_parameter_rules = true;
  DMS_text_reading = DMS_reading::whole_text;
  rules.missing_values_stored = true;
  rules.date_times_limit_export = false;
}

// Lets the base class fill TDF first, then lays the older delimiter settings over it; in the
// reverse order the base class could overwrite them. The return value is the record code of the
// time step rule.
std::uint16_t Falvenor_convertor_2016::load_format() {
  Falvenor_convertor::load_format();
  // The older layouts are read once per convertor: a later call finds them set and skips the file.
  if (const std::optional<std::string> file = arguments.format_file(); file && !older_layouts) {
    older_layouts = std::make_unique<Older_layouts>();
    ORVEX::VV_File format_file(file->c_str(), true);
    format_file.read_for_use_only();
    format_file.use_phenology_rules();
    // When the older keys can't be read, TDF keeps what the base class loaded, but the line
    // composer is still made.
    if (format_file.get(*older_layouts)) {
      apply_older_layout(older_layouts->column_headers, TDF.column_headers);
      apply_older_layout(older_layouts->detail_lines, TDF.detail_lines);
    }
    older_lines = std::make_unique<ORVEX::Older_delineation_line>(
        TDF, older_layouts->detail_lines, older_layouts->FORTRAN_carriage_control,
        ORVEX::Older_delineation_line::older_convertor_rules());
  }
  // Only the record code and the stamp step are taken from the rule here. store_row works the rule
  // out again when it needs the minutes and seconds.
  const Time_step_rule rule = time_step_rule_2016(
      static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()), TDF.detail_lines.time_step);
  // The metadata fields of this build know no folder-path kind.
  ORVEX::for_each_item(TDF.metadata_fields, [](ORVEX::Item *item) {
    if (auto *field = dynamic_cast<KD_metadata_field *>(item); field && field->field.is(Field_data_clad::parent_path))
      field->field.set_int32(Field_data_clad::static_text);
  });
  // Rows take their date-times from their date columns: the increments of
  // the rule are not applied.
  stamp_time_step = rule.stamp_time_step;
  return rule.record_code;
}

Falvenor_convertor_2016::~Falvenor_convertor_2016() = default;

// Keeps the base class's result but replaces the text of a column that has a field with the
// missing marker, unless the text is "N/A". write_line_record later shows that text in cells
// without a value, so this has to run before the line is written.
bool Falvenor_convertor_2016::export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                                                  Export_column &column) {
  const bool set = Falvenor_convertor::export_column_value(time_stamp, value, index, column);
  if (column.field != 0 && column.text != "N/A") column.text = missing_marker();
  return set;
}

void Falvenor_convertor_2016::write_line_record(ORVEX::Delineated_data_record &line) {
  // Without a text target, or when no format file gave a line composer, the base class writes the
  // line.
  Tabular_text_target *target = text_target();
  if (!target || !older_lines) {
    Falvenor_convertor::write_line_record(line);
    return;
  }
  // A cell without a value shows its text (the missing marker).
  std::vector<std::optional<std::string>> stand_ins;
  // There is one entry per export column, in column order, with an empty entry for a column that
  // has no field. Skipping such a column would shift the texts after it into the wrong cells.
  stand_ins.reserve(export_columns.size());
  for (const auto &column : export_columns)
    stand_ins.push_back(column->field != 0 ? std::optional<std::string>(column->text) : std::nullopt);
  target->write_composed_line(older_lines->compose(line, stand_ins));
}

bool Falvenor_convertor_2016::setup_export_columns() {
  const bool set = Falvenor_convertor::setup_export_columns();
  for (const auto &column : export_columns) {
    column->statistic.set_int32(ORVEX::Statistic_clad::value);
    // A date-time column without a date form writes the date as YYYY-MM-DD.
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    if (tdf.data_type.get_int32() == ORVEX::Data_type_clad::datetime && tdf.units_caption.empty())
      column->make_date_format("YYYY-MM-DD");
  }
  return set;
}

// ---- Daily tally ------------------------------------------------------------------

void Daily_tally::append(double value, std::uint8_t value_quality) {
  // The first value sets both extremes. Starting them from zero would give a minimum of 0 to a day
  // that stayed above it.
  minimum = count ? std::min(minimum, value) : value;
  maximum = count ? std::max(maximum, value) : value;
  sum += value;
  // Each value is also added as a unit vector, with north at 0 degrees and east at 90. This is
  // done for each tally, though only the wind direction's vector sums are used.
  const double radians = value * std::numbers::pi / 180.0;
  east += std::sin(radians);
  north += std::cos(radians);
  ++count;
  // The quality of the last value appended stands for the whole day.
  quality = value_quality;
}

// Averages directions on the circle: 350 and 10 degrees give north, where the plain mean would be
// 180.
double Daily_tally::vector_mean_direction() const {
  // Directions that cancel out, such as 90 and 270, have no vector mean, so the arithmetic mean is
  // returned, here 180. An empty tally also ends here and gives 0, as the divisor is at least 1.
  if (std::fabs(east) < 1e-9 && std::fabs(north) < 1e-9) return sum / std::max<std::uint32_t>(count, 1);
  double degrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which is returned as 0 to keep the
  // result below 360.
  return degrees >= 360.0 ? 0.0 : degrees;
}

// ---- 2014 -------------------------------------------------------------------------

Falvenor_convertor_2014::Falvenor_convertor_2014(Convertor_arguments &arguments_, std::ostream &errors_,
                                                 std::ostream &log_)
    : Falvenor_convertor_2016(arguments_, errors_, log_), stations(station_list_folder(), &log_) {
  stations.dBase_field_names_end_at_comma = false;
  rules.marker_number_for_precipitation = true;
  DMS_text_reading = DMS_reading::hemisphere_ends;
  // Databases go to the folder of the designated primary file when there is one, else to that of
  // the table. accept_row puts the file name straight after this folder without adding a
  // separator.
  const std::string *designated = arguments.primary_ZEB_file();
  database_folder = designated && !designated->empty() ? folder_of(*designated)
                                                       : folder_of(arguments.target_file.value_or(std::string()));
}

Falvenor_convertor_2014::~Falvenor_convertor_2014() = default;

// Solar radiation takes the averaging layout, the same one that store_row and write_tallies use
// for it, so its records are created alike on each path.
const Data_record_creation_layout *Falvenor_convertor_2014::creation_layout_for(std::uint32_t variable_code) {
  if (variable_code == variable_solar_radiation) return &solar_radiation_average_layout();
  return standard_layouts().find_creation_layout(variable_code);
}

std::uint16_t Falvenor_convertor_2014::load_format() {
  const std::uint16_t record_code = Falvenor_convertor_2016::load_format();
  if (const std::optional<std::string> file = arguments.format_file()) stations.set_network_by_keyword(*file);
  // Drops the location metadata fields that ask for the ISO 6709 form. Each is detached through
  // the iterator before it is deleted, so the list holds no freed item as the walk goes on.
  auto fields = TDF.metadata_fields.iterator();
  for (ORVEX::Item *item = fields->first(); item; item = fields->next())
    if (const auto *field = dynamic_cast<const KD_metadata_field *>(item);
        field && field->field.is(Field_data_clad::ZEB_location) &&
        field->location_variable.is(KD_metadata_field::Location_var_clad::ISO_6709_2008))
      delete fields->detach_current();
  return record_code;
}

Geolocation &Falvenor_convertor_2014::ensure_geolocation() {
  // This has to be read before the base call, which may create the record. The default elevation
  // of the 2014 coordinate is then set on a new record only, and an elevation already read is
  // kept.
  const bool made = !geolocation_record;
  Geolocation &where = Falvenor_convertor::ensure_geolocation();
  if (made) where.elevation = legacy::ORVEX::Geocoordinate_2014().elevation;
  return where;
}

// True when daily values are asked for and the table's time step is shorter than a day; a daily
// table has nothing to add up.
bool Falvenor_convertor_2014::aggregating() const {
  return arguments.calculate_daily &&
         compare_time_steps(static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()), time_step::day) <
             0;
}

// Finds the station by falling back in turn: the ID column, or the name column when there is no ID
// column; with neither, the first non-empty text cell; then the station filter, the table's own
// location, and last the table's file name.
std::string Falvenor_convertor_2014::station_of_row() const {
  // Column numbers count from 1, and 0 or a negative number means that there is no such column.
  const auto id_column = static_cast<std::size_t>(std::max<std::int16_t>(TDF.ID_column, 0));
  const auto name_column = static_cast<std::size_t>(std::max<std::int16_t>(TDF.name_column, 0));
  const std::size_t numbered = id_column ? id_column : name_column;
  if (numbered) {
    if (numbered <= import_columns.size()) {
      const Import_column &cell = *import_columns[numbered - 1];
      const std::string text(ORVEX::ascii::trimmed(cell.text));
      if (!text.empty()) return text;
      // A cell without text is taken as a number and rounded, so a value of 17.0 names station
      // "17".
      return std::to_string(static_cast<long long>(std::llround(cell.value_as_float32())));
    }
  } else {
    for (const auto &column : import_columns)
      if (column->tdf_column.data_type.get_int32() == ORVEX::Data_type_clad::string &&
          !ORVEX::ascii::trimmed(column->text).empty())
        return std::string(ORVEX::ascii::trimmed(column->text));
  }
  if (!arguments.station_ID_filter.empty()) return arguments.station_ID_filter;
  if (geolocation_record) {
    const Geolocation &where = geolocation_record->get_geolocation();
    return !where.station_ID.empty() ? where.station_ID : where.station_name;
  }
  return name_without_extension(arguments.target_file.value_or(std::string()));
}

// Refuses rows of other stations when a filter is set, and moves on to another database when the
// station changes. The filter is tested before the fallback to the database's file name, so that
// fallback can't make a row match it.
bool Falvenor_convertor_2014::accept_row(ORVEX::Delineated_data_record &, const KD_tabular_file_format &,
                                         const std::vector<std::unique_ptr<Import_column>> &,
                                         const Geolocation_record *) {
  std::string station = station_of_row();
  if (!arguments.station_ID_filter.empty() && station != arguments.station_ID_filter) return false;
  if (station.empty() && !arguments.ZEB_files.empty()) station = name_without_extension(arguments.ZEB_files.front());
  // Rows of the station in hand leave early while its database is open. If no database is open,
  // the path is set up again even for the same station.
  if (station == current_station && target_database) return true;
  if (target_database) {
    // The previous station's last day is still in the tallies. It has to be written before its
    // database is finished and released, as write_tallies does nothing without a database.
    if (aggregating() && tally_date) write_tallies();
    finish_target_database();
    target_database.reset();
  }
  // The catalogue is searched only when the table brings no location of its own. The entry is kept
  // for prepare_row, which runs once the new database is there.
  catalogue_location = geolocation_record || station.empty() ? nullptr : stations.find_geolocation(station);
  const Geolocation *location = geolocation_record ? &geolocation_record->get_geolocation() : catalogue_location.get();
  std::string file = station;
  if (arguments.use_station_name && location && !location->station_name.empty()) file = location->station_name;
  arguments.ZEB_files.assign(1, database_folder + file_name_of_station(file) + ".ZEB");
  current_station = station;
  // The validator may hold the sun's limits for the previous station's site, so station_validator
  // has to build a new one.
  validator.reset();
  return true;
}

// Describes the row's station for the database's key: the catalogue's entry if there is one, with
// the row's station as its ID when the entry has none. A table with its own location, an unknown
// station or an opening by coordinate uses the base rule.
Station_written Falvenor_convertor_2014::station_written() const {
  if (geolocation_record || current_station.empty() || opening_by_coordinate)
    return Falvenor_convertor_2016::station_written();
  Geolocation station;
  if (catalogue_location) station.copy_from(*catalogue_location);
  if (!(station.presence & Geolocation::station_ID_present) || station.station_ID.empty()) {
    station.station_ID = current_station;
    // The flag has to go with the text, since an ID is taken as given only when its presence bit
    // is set.
    station.presence |= Geolocation::station_ID_present;
  }
  return Station_written::known(station);
}

// Saves the unfinished day before the database goes. If rows_ended follows, it stores nothing
// twice, because write_tallies empties the tallies.
void Falvenor_convertor_2014::leaving_database() {
  if (aggregating() && tally_date) write_tallies();
}

// Gives the database its location if it has none, then closes the previous day when the date
// changes. It runs before the row is stored, so the new row's values can't mix with the day
// before.
bool Falvenor_convertor_2014::prepare_row(const ORVEX::Date_time_cowl<double> &time_stamp,
                                          ORVEX::Delineated_data_record &, bool daily) {
  // A new station's database takes the station's location.
  if (target_database) {
    if (geolocation_record && !target_database->get_geolocation_record())
      target_database->take_geolocation_record(std::make_unique<Geolocation_record>(*geolocation_record));
    else if (!target_database->get_geolocation_record() && !current_station.empty())
      // The row's station, with the catalogue's entry of it: a later run of
      // another station is refused by its key.
      admit_target_station(station_written().station());
    // station_written reads this entry in the call above, so it can be released only now.
    catalogue_location.reset();
  }
  row_daily = daily;
  const std::int32_t date = day_of_row(time_stamp.get_datetime64());
  // A date of 0 means that no row has been prepared yet, so the first row writes nothing.
  if (tally_date && tally_date != date) {
    log << tally_date << "   \r";
    if (daily) write_tallies();
  }
  tally_date = date;
  return true;
}

// The day is stepped back with dec_day and not by subtracting 1, because the last three digits are
// the day of the year: 1 less than 2015001 would be 2015000, which is no day.
std::int32_t Falvenor_convertor_2014::day_of_row(double date_time) const {
  ORVEX::Date_time_clad<double> day(std::floor(date_time));
  // Hour 24 (midnight of the next day) is the last hour of its own day.
  if (row_ends_its_day) day.dec_day(1);
  return date_of(day.get_datetime64());
}

// Writes the day's totals, means and extremes as daily records and then empties the tallies. A
// tally without values is skipped, which also prevents a division by zero and makes a repeated
// call harmless.
void Falvenor_convertor_2014::write_tallies() {
  if (!target_database || !tally_date) return;
  const Common_weather_creators &layouts = standard_layouts();
  const Time_query_single_date query(tally_date, time_step::day, Time_query::at);
  const auto store = [&](double value, const Daily_tally &tally, Common_weather_creators::Layout which) {
    const Data_record_creation_layout &layout = layouts[which];
    ORVEX::Quality_clad quality(tally.quality);
    bool created = false;
    target_database->set_value(static_cast<float>(value), query, layout.preferred_units_code, quality, layout, created,
                               false);
  };
  // Precipitation is added up, so rows of 2, 0 and 3 give 5.
  if (const Daily_tally &t = tallies[precipitation]; t.count) store(t.sum, t, Common_weather_creators::precipitation);
  // The day's average records hold the mean of its rows, not its last row.
  if (const Daily_tally &t = tallies[air_temperature]; t.count) {
    // One temperature column fills three records: rows of 10, 14 and 21 give a maximum of 21, a
    // minimum of 10 and an average of 15.
    store(t.maximum, t, Common_weather_creators::max_air_temperature);
    store(t.minimum, t, Common_weather_creators::min_air_temperature);
    store(t.sum / t.count, t, Common_weather_creators::avg_air_temperature);
  }
  if (const Daily_tally &t = tallies[relative_humidity]; t.count) {
    store(t.maximum, t, Common_weather_creators::max_relative_humidity);
    store(t.minimum, t, Common_weather_creators::min_relative_humidity);
    store(t.sum / t.count, t, Common_weather_creators::avg_relative_humidity);
  }
  if (const Daily_tally &t = tallies[solar_radiation]; t.count) {
    const Data_record_creation_layout &layout = solar_radiation_average_layout();
    ORVEX::Quality_clad quality(t.quality);
    bool created = false;
    // Radiation is summed over the rows, as each row brings only its own share of the day's
    // energy.
    target_database->set_value(static_cast<float>(t.sum), query, layout.preferred_units_code, quality, layout, created,
                               false);
  }
  if (const Daily_tally &t = tallies[wind_speed]; t.count)
    store(t.sum / t.count, t, Common_weather_creators::wind_speed);
  // Wind direction needs the mean on the circle, unlike the wind speed above.
  if (const Daily_tally &t = tallies[wind_direction]; t.count)
    store(t.vector_mean_direction(), t, Common_weather_creators::wind_direction);
  for (Daily_tally &tally : tallies) tally.reset();
}

// Built on first use and kept until accept_row changes the station. The open database's location
// is preferred to the table's, and without a valid coordinate the validator gets no solar limit.
Weather_validator &Falvenor_convertor_2014::station_validator() {
  if (!validator) {
    validator = std::make_unique<Weather_validator>(Weather_validator::conversion_tool_profile());
    // A located station bounds its daily solar radiation by the sun's.
    const Geolocation_record *location = target_database && target_database->get_geolocation_record()
                                             ? target_database->get_geolocation_record()
                                             : geolocation_record.get();
    // By this build's validity, so a station on the equator is bounded too.
    if (location && (location->get_geolocation().presence & Geolocation::geocoordinate_present))
      if (const legacy::ORVEX::Geocoordinate_2014 site(location->get_geolocation()); site.is_valid())
        validator->provide_solar_irradiance(site);
  }
  return *validator;
}

// Stores a row in two passes: the first gathers values that other columns depend on, the second
// converts, screens, stores and tallies each column. A row without a valid date, or without an
// open database, is skipped.
void Falvenor_convertor_2014::store_row(bool) {
  if (date_of(current_date_time.get_datetime64()) <= 0 || !target_database) return;
  // The daily records take the row's own day (hour 24 is its day's last hour).
  const double row_day = day_of_row(current_date_time.get_datetime64());
  // First pass: the row's sunshine hours and relative humidities.
  double sunshine_hours = 0;
  std::optional<double> average_humidity, minimum_humidity;
  bool maximum_humidity = false;
  // This needs its own pass because the sunshine hours may stand in a column after the radiation
  // that uses them.
  for (const auto &column : import_columns) {
    const std::uint32_t variable = column->tdf_column.variable_code;
    if (!variable) continue;
    const bool valid = column->quality < ORVEX::quality_not_valid;
    if (variable == variable_sunshine_hours && valid) sunshine_hours = column->value;
    if (variable == variable_avg_relative_humidity && valid) average_humidity = column->value;
    if (variable == variable_min_relative_humidity && valid) minimum_humidity = column->value;
    // The mere presence of a maximum column counts here, even if its value is missing, and it
    // turns off the derived maximum below.
    if (variable == variable_max_relative_humidity) maximum_humidity = true;
  }
  const Time_query_single_date query(row_day, time_step::day, Time_query::at);
  const bool sub_daily =
      compare_time_steps(static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()), time_step::day) < 0;
  const Common_weather_creators &layouts = standard_layouts();
  for (const auto &column : import_columns) {
    const Data_record_creation_layout *layout = column->get_layout();
    if (!layout) continue;
    float value = column->value;
    std::uint32_t units = column->units;
    std::uint8_t quality = column->quality;
    if (column->tdf_column.variable_code == variable_hourly_solar_radiation && quality < ORVEX::quality_not_valid) {
      // An hourly-average irradiance (W/m²) over the row's time: the
      // sunshine hours of a daily row, else the step of a sub-daily row.
      const Time_step_rule rule = time_step_rule_2016(
          static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()), TDF.detail_lines.time_step);
      // A 30-minute step with a count of 1 gives 0.5 hours. A count below 1 is taken as 1.
      const double step_hours =
          (rule.minutes * 60.0 + rule.seconds) * std::max<std::int32_t>(TDF.detail_lines.time_step, 1) / 3600.0;
      const double hours = sub_daily                 ? (step_hours > 0 ? step_hours : 1.0)
                           : sunshine_hours > 0.0001 ? sunshine_hours
                                                     : 24.0;
      // A daily row of 250 W/m² with 10 sunshine hours gives 2500 Wh, stored as 9 MJ. Without
      // sunshine hours the average covers 24 hours: 6000 Wh, or 21.6 MJ.
      const double watt_hours = value * hours;
      if (watt_hours > 1 && watt_hours < 10000) quality = ORVEX::quality_measured;
      // Stored as the day's megajoules per square metre (3600 J in a Wh).
      value = static_cast<float>(watt_hours * 0.0036);
      // Value, units and layout have to change together, since the screening and the storing below
      // read all three.
      units = ORVEX::units_code::MJ_per_m2;
      layout = &solar_radiation_average_layout();
    }
    if (quality < ORVEX::quality_not_valid) {
      // The station's validator may lower the quality (never raise it).
      ORVEX::Quality_clad screened(screening::unknown);
      std::string report;
      // The last three digits of the day number are the day of the year: 2014032 gives 32.
      const auto day_of_year = static_cast<std::uint16_t>(static_cast<std::int32_t>(row_day) % 1000);
      station_validator().screen(day_of_year, value, layout->variable_code, units,
                                 static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()), 0, 0,
                                 screened, report);
      // The code starts as unknown, so a result the validator left alone changes nothing. Only a
      // code at or beyond the not-valid limit replaces the column's own quality.
      const auto code = static_cast<std::uint8_t>(screened.get_int32());
      if (code != screening::unknown && code >= ORVEX::quality_not_valid) quality = code;
    }
    ORVEX::Quality_clad grade(quality);
    // A value graded as a warning (or an error) still replaces a missing
    // day: the measured value is kept with its grade.
    const float stored =
        store_day_value(*target_database, value, query, units, grade, *layout, Day_value_rule::better_or_missing);
    // Missing values take no part in the day's values.
    if (!row_daily || quality >= ORVEX::quality_not_valid) continue;
    int tally = -1;
    // The layout's code is used, not the column's, so hourly radiation is tallied under the layout
    // it was given above. Variables without a tally keep -1 and are only stored.
    switch (layout->variable_code) {
      case variable_avg_relative_humidity:
        tally = relative_humidity;
        break;
      case variable_solar_radiation:
        tally = solar_radiation;
        break;
      case variable_avg_air_temperature:
        tally = air_temperature;
        break;
      case variable_wind_speed:
        tally = wind_speed;
        break;
      case variable_wind_direction:
        tally = wind_direction;
        break;
      case variable_precipitation:
        tally = precipitation;
        break;
      default:
        break;
    }
    // The tally takes the value that store_day_value returned, not the column's raw one.
    if (tally >= 0) tallies[tally].append(stored, quality);
  }
  // The maximum relative humidity of a row that gives the average and the minimum.
  if (average_humidity && minimum_humidity && !maximum_humidity) {
    // Treats the average as the midpoint of the two extremes: an average of 70 and a minimum of 50
    // give 90, while 90 and 70 would give 110 and are held at 100. A result of practically zero is
    // not stored.
    const double derived = std::min(2.0 * *average_humidity - *minimum_humidity, 100.0);
    if (std::fabs(derived) >= 1e-5) {
      ORVEX::Quality_clad measured(ORVEX::quality_measured);
      bool created = false;
      target_database->set_value(static_cast<float>(derived), query, units_percent, measured,
                                 layouts[Common_weather_creators::max_relative_humidity], created, false);
    }
  }
}

// When the description says that the file name ends in the year, that year replaces the one found
// by the base class.
ORVEX::Tabular_file *Falvenor_convertor_2014::open_tabular_file(std::int16_t &year) {
  ORVEX::Tabular_file *file = Falvenor_convertor_2016::open_tabular_file(year);
  if (TDF.year_filename_suffix && arguments.target_file)
    year = static_cast<std::int16_t>(year_of_file_name(*arguments.target_file));
  return file;
}

// No later row will change the date, so the last day's tallies are written here.
void Falvenor_convertor_2014::rows_ended() {
  if (aggregating() && tally_date) write_tallies();
}

// For average relative humidity the value passed in is ignored and worked out again from the
// database; other columns, or an export without a database, go straight to the 2016 rule.
bool Falvenor_convertor_2014::export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                                                  Export_column &column) {
  if (column.tdf_column.variable_code != variable_avg_relative_humidity || !target_database)
    return Falvenor_convertor_2016::export_column_value(time_stamp, value, index, column);
  // The day's mean of the maximum and the minimum; a day without either stays missing.
  const Time_query_single_date query(std::floor(time_stamp), time_step::day, Time_query::at);
  const auto humidity = [&](std::uint32_t variable) -> std::optional<float> {
    std::uint32_t units = units_percent;
    // The quality starts as missing, so a lookup that leaves it alone counts as no value.
    ORVEX::Quality_clad quality(ORVEX::quality_missing);
    const float found = target_database->get_value(0x20, variable, query, units, quality);
    if (quality.get_int32() >= ORVEX::quality_not_valid) return std::nullopt;
    return found;
  };
  const std::optional<float> maximum = humidity(variable_max_relative_humidity);
  const std::optional<float> minimum = humidity(variable_min_relative_humidity);
  std::optional<float> mean;
  if (maximum && minimum) {
    // A maximum of 80 and a minimum of 40 give 60, or 0.6 for a column in decimal percent.
    mean = (*maximum + *minimum) * 0.5f;
    if (column.tdf_column.get_units_code() == units_decimal_percent) *mean *= 0.01f;
  }
  return Falvenor_convertor_2016::export_column_value(time_stamp, mean, index, column);
}

}  // namespace ZEB
