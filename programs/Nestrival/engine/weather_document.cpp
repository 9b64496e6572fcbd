/*
 * Keeps one weather database open for editing as a table of elements by days. The constructor
 * checks the path, opens the file through the edit door and builds the columns; readings are then
 * fetched from the file on demand, in the units of the column's label. Each method that writes
 * takes the same path: hold_for_change() obtains the right to write, before_change() makes the
 * backup ahead of the first change, the records are altered, and commit() sends them to the file.
 * Refusals come back as text for the user, an empty optional meaning success, while a failed
 * opening throws Document_error.
 */
#include "programs/Nestrival/engine/weather_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "common/weather/weather_zeb_database.h"
#include "orvex/quality/quality.h"
#include "orvex/units/units_identify.h"
#include "platform/os/file_system.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/time_query.h"
#include "zeb/library/vd_database_file_indexed.h"
#include "zeb/library/zeb_date_time.h"

namespace Nestrival {

// Dates are the year times 1000 plus the day of the year, so plain addition breaks at the year's
// end: 2010365 + 1 would give 2010366, a day that 2010 does not have.
std::int32_t add_days(std::int32_t date, std::int32_t days) {
  return ZEB::date_part(ZEB::add_days(double(date), days));
}
std::int32_t days_between(std::int32_t from, std::int32_t to) { return ZEB::days_from_to(double(from), double(to)); }
// Asks about 1 January of the year; the double constant keeps the product from overflowing an int.
int days_in_year(int year) { return ZEB::days_in_year_of(year * 1000.0 + 1); }

// Takes whole months off the day of the year until the rest fits into one. For 2004173 the months
// January to May take 31, 29, 31, 30 and 31 days, which leaves 21, so the text is 2004-06-21(173).
std::string date_text(std::int32_t date) {
  const int year = date / 1000;
  const int day_of_year = date % 1000;
  static constexpr int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0, day = day_of_year;
  // The bound keeps the index inside the table, whatever the day number.
  while (month < 12) {
    // month counts from 0 here, so 1 is February; the printed month adds 1.
    const int length = month_days[month] + (month == 1 && days_in_year(year) == 366 ? 1 : 0);
    if (day <= length) break;
    day -= length;
    ++month;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d(%03d)", year, month + 1, day, day_of_year);
  return text;
}

// Returns 0 for text that is no date, so callers must test for it before using the result. Reading
// stops after the third number, so the output of date_text() is accepted and its day in
// parentheses ignored: 2004-06-21(173) gives 2004000 + 151 + 21 + 1 = 2004173.
std::int32_t parse_date_text(const std::string &text) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return 0;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return 0;
  static constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The table holds the days before each month of a common year; the leap day counts from March
  // on.
  const int leap = (month > 2 && days_in_year(year) == 366) ? 1 : 0;
  return year * 1000 + before[month - 1] + day + leap;
}

// Gives the colour as 0xRRGGBB. Codes 0 to 7 shade from light to dark green, the listed codes have
// fixed colours, and the rest get a green that depends on the code.
std::uint32_t quality_rgb(int quality) {
  if (quality >= 0 && quality <= 7) {
    // Eight steps of a ramp from #CCFFCC to #009900.
    const auto step = [quality](int from, int to) { return std::uint32_t(from + (to - from) * quality / 7); };
    // Multiplying before dividing by 7 keeps the integer steps fine and reaches the end colour
    // exactly at 7. Quality 3 gives red and blue 204 - 87 = 117 and green 255 - 43 = 212, so
    // 0x75D475.
    return step(0xCC, 0x00) << 16 | step(0xFF, 0x99) << 8 | step(0xCC, 0x00);
  }
  switch (quality) {
    case 128:
      return 0xFF0000;
    case 130:
      return 0xFF00CC;
    case 131:
    case 132:
    case 133:
      return 0x99CC66;
    case 134:
    case 135:
    case 136:
      return 0xFF9900;
    case 137:
    case 138:
    case 139:
      return 0xFF6600;
    case 191:
      return 0x6600FF;
    default:
      // For codes from 0 up the remainder is 0 to 127, so green stays between 255 and 1 and cannot
      // spill into red. Code 129 gives 253.
      return 0x33u << 16 | std::uint32_t(255 - 2 * (quality % 128)) << 8;
  }
}

// Each text starts with its code in decimal, so leading_integer() with radix 10 recovers it: "002
// Interpolated" gives 2. Keep the number in front when adding a choice.
const std::vector<std::string> &quality_choices() {
  static const std::vector<std::string> choices{
      "000 Measured",  "001 Calculated",   "002 Interpolated", "003 Other real data",
      "004 Estimated", "005 Forecasted",   "006 Generated",    "007 (reserved for future use)",
      "128 not valid", "129 out of range", "130 missing",      "191 unknown quality"};
  return choices;
}

// Stops at the first character that is no digit of the radix and gives 0 if there is none. With
// radix 16 it also recovers the code from an element_choice() text, since the h after the code is
// no hexadecimal digit.
long leading_integer(const std::string &text, int radix) { return std::strtol(text.c_str(), nullptr, radix); }

// The elements the editor accepts, in the order addable_choices() lists them. An element marked
// false is still shown when a file holds it, but is not offered for adding. Columns keep the
// format pointers of this table.
const std::vector<Standard_element> &standard_elements() {
  using namespace ZEB;
  static const std::vector<Standard_element> elements{
      {&ZEB_STD_VD_precipitation, true},
      {&ZEB_STD_VD_max_temperature, true},
      {&ZEB_STD_VD_min_temperature, true},
      {&ZEB_STD_VD_avg_temperature, true},
      {&ZEB_STD_VD_obs_temperature, true},
      {&ZEB_STD_VD_max_dew_point_temperature, true},
      {&ZEB_STD_VD_min_dew_point_temperature, true},
      {&ZEB_STD_VD_avg_dew_point_temperature, true},
      {&ZEB_STD_VD_max_relative_humidity, true},
      {&ZEB_STD_VD_min_relative_humidity, true},
      {&ZEB_STD_VD_avg_relative_humidity, true},
      {&ZEB_STD_VD_solar_radiation_sum, true},
      {&ZEB_STD_VD_isothermal_longwave_net_radiation_sum, false},
      {&ZEB_STD_VD_net_radiation_sum, true},
      {&ZEB_STD_VD_solar_radiation, false},
      {&ZEB_STD_VD_isothermal_longwave_net_radiation, false},
      {&ZEB_STD_VD_net_radiation, false},
      {&ZEB_STD_VD_solar_radiation_avg_hourly, true},
      {&ZEB_STD_VD_sunshine_hours, true},
      {&ZEB_STD_VD_wind_speed, true},
      {&ZEB_STD_VD_wind_direction, true},
      {&ZEB_STD_VD_pot_evapotranspiration, true},
      {&ZEB_STD_VD_act_evapotranspiration, true},
      {&ZEB_STD_VD_pan_evaporation, true},
      {&ZEB_STD_VD_ref_ET_penman_monteith, true},
      {&ZEB_STD_VD_ref_ET_priestly_taylor, true},
      {&ZEB_STD_VD_ref_ET_hargraves, true},
      {&ZEB_STD_VD_ref_ET_ASCE_EWRI_short_crop, true},
      {&ZEB_STD_VD_ref_ET_ASCE_EWRI_tall_crop, true},
      {&ZEB_STD_VD_avg_daytime_vapor_pressure_deficit, true},
      {&ZEB_STD_VD_avg_fullday_vapor_pressure_deficit, true},
      {&ZEB_STD_VD_max_vapor_pressure_deficit, true},
      {&ZEB_STD_VD_cloud_cover, true},
      {&ZEB_STD_VD_snow_fall, true},
      {&ZEB_STD_VD_snow_depth, true},
  };
  return elements;
}

// Ignores the offered mark, since a file may hold elements that are not offered. Null means that
// the element is unknown.
const ZEB::Variable_format_0 *accepted_element(std::uint32_t variable_code) {
  for (const Standard_element &element : standard_elements())
    if (element.format->get_variable_code() == variable_code) return element.format;
  return nullptr;
}

// Always eight hexadecimal digits, so leading zeros stay visible: 05820001h and then the
// description.
std::string element_choice(const ZEB::Variable_format_0 &format) {
  char code[16];
  std::snprintf(code, sizeof code, "%08X", unsigned(format.get_variable_code()));
  return std::string(code) + "h " + format.description;
}

namespace {

std::string units_label(std::uint32_t units) {
  std::string label;
  ORVEX::Units_clad(units).label_string(label);
  return label;
}

void log_unrecognized(std::ostream &log, std::uint32_t code) {
  std::string description;
  log << "info:Unrecognized varible code:" << code << '\t' << ZEB::variable_code_label(code, description) << std::endl;
}

// Why a name that names nothing yet cannot become a new database, or nothing:
// its folder must exist and take a new file; a link to nothing is refused.
std::optional<std::string> creation_problem(const std::string &path) {
  // Tested first: a link with a missing target counts as not existing and so arrives here, and
  // creating the database would make a file at the far end of the link.
  if (platform::os::is_symbolic_link(path)) return std::string("it is a link to a file that does not exist");
  return platform::os::probe_output(path);
}

// Why the file cannot be edited, or nothing; what reads it is checked by
// the door, under its lock.
std::optional<std::string> editing_problem(const std::string &path) {
  // A missing file is no fault in itself, because opening it makes a new database; the checks
  // below need a file that exists.
  if (!platform::os::exists(path)) return creation_problem(path);
  if (std::optional<std::string> cause = platform::os::probe_input(path)) return cause;
  // A file marked read-only is left alone, whoever runs the editor.
  std::error_code error;
  using std::filesystem::perms;
  const perms writable = perms::owner_write | perms::group_write | perms::others_write;
  // Read-only means that no write bit is set for owner, group or others. If the status cannot be
  // read, the permissions come back as unknown, with these bits set, and the decision is left to
  // probe_output.
  if ((std::filesystem::status(platform::os::native_path(path), error).permissions() & writable) == perms::none)
    return std::string("it is marked read-only");
  return platform::os::probe_output(path);
}

ZEB::Time_query_single_date day_query(std::int32_t date) {
  return ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at);
}

}  // namespace

// Cheap checks of the path come first, for a clear message; the door then decides under its lock.
// Each failure throws, so a constructed document has an open file.
Weather_document::Weather_document(const std::string &path, std::ostream &log) : path_(path) {
  if (const auto fault = editing_problem(path)) throw Document_error("Cannot open " + path + ": " + *fault);
  // A name that names nothing yet is a new database: the door makes it.
  ZEB::Database_edit::Refused refused;
  std::optional<ZEB::Database_edit> opened = ZEB::Database_edit::open(path, refused);
  if (!opened) {
    const bool held = refused.refusal == ZEB::Database_edit::Refusal::held;
    // The second argument lets the caller tell a file held for the moment, where trying again
    // makes sense, from a lasting refusal.
    throw Document_error(
        "Cannot open " + path + ": " +
            (held ? "it is held by another program (" + refused.cause + "); try again once the other program is done."
                  : refused.cause),
        held);
  }
  // The edit moves to the heap before database_ is built on it, which gives it a fixed address. It
  // must outlive database_; close() releases them in that order.
  edit_ = std::make_unique<ZEB::Database_edit>(std::move(*opened));
  database_ = std::make_unique<Weather_ZEB_database>(*edit_, 0);
  VD_ZEB::Database_file_indexed &indexed = file();
  if (const ZEB::Geolocation_record *stored = indexed.get_geolocation_record()) {
    // Copies: every change is written at once, which unloads the file's records.
    stored_geolocation_ = std::make_unique<ZEB::Geolocation_record>(*stored);
    working_geolocation_ = std::make_unique<ZEB::Geolocation_record>(*stored);
  } else {
    // The working copy exists in either case, so the editor can fill it in; a null stored copy
    // records that the file had none.
    working_geolocation_ = std::make_unique<ZEB::Geolocation_record>();
  }
  indexed.list_database_descriptions(descriptions_);
  indexed.list_general_comments(comments_);
  if (const auto *application = indexed.get_generating_application_record())
    generating_application_ = application->get_text();
  // The file's own variable definitions first, then the standard elements
  // of variables its data records hold.
  for (ORVEX::Binary_record *record = indexed.read_record(ZEB::code_variable_definition_format_0, 0);
       record && columns_.size() < 300; record = indexed.read_record(ZEB::code_variable_definition_format_0, 1)) {
    // Records of another type under this code are passed over.
    const auto *definition = dynamic_cast<const ZEB::Variable_definition_format_0_record *>(record);
    if (!definition) continue;
    const std::uint32_t code = definition->definition.get_variable_code();
    bool known = false;
    // The first definition of a variable wins; later ones with the same code are dropped.
    for (const Column &column : columns_) known = known || column.variable_code == code;
    if (known) continue;
    // The column points into file_formats_, a copy that outlasts the unloading of the file's
    // records. Its entries must not move or be removed while columns exist.
    const ZEB::Variable_format_0 &format = file_formats_.emplace_back(definition->definition);
    columns_.push_back({code, format.description, units_label(format.get_preferred_units_code()), &format});
  }
  // The daily series in file order, whatever their storage: a variable's
  // 32-bit and 16-bit records are one element, placed by its first record.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> first_records;
  for (const auto &[key, item] : indexed.get_variable_index()) {
    // Keys pair a record type with a variable code; types other than the two daily ones are no
    // columns here.
    if (key.first != daily_record_code && key.first != (daily_record_code | ZEB::record_code_float16_set)) continue;
    // Stays at the maximum if no record has a position in the file yet, which sorts such a series
    // last.
    std::uint64_t first = UINT64_MAX;
    for (const auto &[earliest, entry] : item.records)
      if (entry.index_node && entry.index_node->positioned)
        first = std::min<std::uint64_t>(first, entry.index_node->position);
    bool listed = false;
    // Merges the two storages of one variable under the smaller position: with records first at
    // 5000 and at 1200, the element is placed by 1200.
    for (auto &[position, code] : first_records)
      if (code == key.second) {
        position = std::min(position, first);
        listed = true;
      }
    if (!listed) first_records.emplace_back(first, key.second);
  }
  // Pairs compare by position and then by variable code, so series with equal positions still get
  // a fixed order.
  std::stable_sort(first_records.begin(), first_records.end());
  const bool any_data = !first_records.empty();
  for (const auto &[position, code] : first_records) {
    bool known = false;
    for (const Column &column : columns_) known = known || column.variable_code == code;
    // An unknown series is logged and left out; it does not stop the file from opening.
    if (!known) add_column(code, log);
  }
  // Concerns a file with daily data of which no element is known. A new or empty database has no
  // series, so it opens without columns.
  if (any_data && columns_.empty()) throw Document_error("Cannot open " + path + ": it holds no weather elements");
}

// On success the caller's change is filled and nothing is returned; otherwise the text says why
// and what to do. held_by_other_ is set anew at each attempt, so it describes the latest one.
// Callers must not touch records before this succeeds.
std::optional<std::string> Weather_document::hold_for_change(std::optional<ZEB::Database_edit::Change> &change) {
  using Refusal = ZEB::Database_edit::Refusal;
  ZEB::Database_edit::Refused refused;
  change = edit_->change(refused);
  held_by_other_ = !change && refused.refusal == Refusal::held;
  if (change) return std::nullopt;
  switch (refused.refusal) {
    case Refusal::held:
      return "The change was not stored: " + path_ + " cannot be written now (" + refused.cause +
             "); try again once the other program is done.";
    case Refusal::replaced:
      return "The change was not stored: another program replaced " + path_ +
             " since the editor opened it; close the editor and open the file again.";
    case Refusal::changed:
      return "The change was not stored: another program changed " + path_ +
             " since the editor read it; close the editor and open the file again.";
    case Refusal::refused:
      break;
  }
  return "The change was not stored: " + path_ + ": " + refused.cause + "; close the editor and open the file again.";
}

// Writes nothing: a geolocation entered but not passed through close() is dropped.
Weather_document::~Weather_document() = default;

// Valid until close(), which releases database_; after that this would dereference null, and so
// would the methods that read or write.
VD_ZEB::Database_file_indexed &Weather_document::file() const { return *database_->get_database(); }

double Weather_document::earliest_date_time() const { return database_->get_earliest_date_time(0, 0); }
double Weather_document::latest_date_time() const { return database_->get_latest_date_time(0, 0); }

// False means that the element is unknown, which is logged, or that the table already has 300
// columns. Duplicates are not looked for: the constructor tests for them itself, and
// addable_choices() leaves out elements already shown.
bool Weather_document::add_column(std::uint32_t variable_code, std::ostream &log) {
  const ZEB::Variable_format_0 *format = accepted_element(variable_code);
  if (!format) {
    log_unrecognized(log, variable_code);
    return false;
  }
  if (columns_.size() >= 300) return false;
  columns_.push_back({variable_code, format->description, units_label(format->get_preferred_units_code()), format});
  return true;
}

// The index to is where the column ends up, and the columns between shift by one. With A B C D,
// moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D. Equal indexes change nothing and
// still return true.
bool Weather_document::move_column(std::size_t from, std::size_t to) {
  if (from >= columns_.size() || to >= columns_.size()) return false;
  if (from < to)
    std::rotate(columns_.begin() + std::ptrdiff_t(from), columns_.begin() + std::ptrdiff_t(from) + 1,
                columns_.begin() + std::ptrdiff_t(to) + 1);
  else
    std::rotate(columns_.begin() + std::ptrdiff_t(to), columns_.begin() + std::ptrdiff_t(from),
                columns_.begin() + std::ptrdiff_t(from) + 1);
  return true;
}

std::vector<std::string> Weather_document::addable_choices() const {
  std::vector<std::string> choices;
  for (const Standard_element &element : standard_elements()) {
    if (!element.offered) continue;
    bool shown = false;
    for (const Column &column : columns_) shown = shown || column.variable_code == element.format->get_variable_code();
    if (!shown) choices.push_back(element_choice(*element.format));
  }
  return choices;
}

// The label is turned back into a units code, so the value comes in the units the user sees. A
// column out of range throws, through at().
Reading Weather_document::read(std::size_t column, std::int32_t date) const {
  const Column &shown = columns_.at(column);
  std::uint32_t units = ORVEX::Units_code(U_identify_units_code(shown.units_label));
  ORVEX::Quality_clad quality(quality_unknown);
  const float value = file().get_value(daily_record_code, shown.variable_code, day_query(date), units, quality);
  return {value, int(quality.get_code())};
}

// Gives the same readings as read() for consecutive days but identifies the units once. A negative
// count gives an empty list.
std::vector<Reading> Weather_document::read_days(std::size_t column, std::int32_t first, int count) const {
  const Column &shown = columns_.at(column);
  const std::uint32_t units = ORVEX::Units_code(U_identify_units_code(shown.units_label));
  std::vector<Reading> days(std::size_t(std::max(count, 0)));
  double date = double(first);
  for (Reading &day : days) {
    // A fresh copy for each day, since the call takes the units as a variable it may alter, and
    // the next day must ask in the column's units again.
    std::uint32_t read_units = units;
    ORVEX::Quality_clad quality(quality_unknown);
    day.value =
        file().get_value(daily_record_code, shown.variable_code, day_query(std::int32_t(date)), read_units, quality);
    day.quality = int(quality.get_code());
    date = ZEB::add_days(date, 1);
  }
  return days;
}

// Belongs between hold_for_change() and the first altered record. The backup is made once per
// document, so it keeps the state before all edits. If it fails, changed_ stays false, nothing is
// written, and the next change tries again.
std::optional<std::string> Weather_document::before_change(ZEB::Database_edit::Change &change) {
  if (changed_) return std::nullopt;
  if (backup_) {
    // The file is still as opened: no change was written yet.
    const std::string backup = path_ + ".backup";
    std::string cause;
    if (!change.back_up(backup, cause))
      return "The change was not stored: no backup of " + path_ + " can be made (" + cause +
             "); remove what is at that name, or untick Backup.";
    backup_path_ = backup;
  }
  changed_ = true;
  return std::nullopt;
}

// Cheap checks of the value come before the file is held, so a rejected entry never touches it. A
// missing reading skips them, since its number carries no meaning.
std::optional<std::string> Weather_document::store(std::size_t column, std::int32_t date, float value, int quality) {
  const Column &shown = columns_.at(column);
  // A value that is no number is never stored as a measured one.
  if (quality != quality_missing && !std::isfinite(value)) return "The value is no number; it was not stored.";
  const std::uint32_t units = ORVEX::Units_code(U_identify_units_code(shown.units_label));
  if (shown.format && quality != quality_missing) {
    // Limits are given in the format's preferred units, so the value is converted for the
    // comparison alone; the file receives it in the column's units.
    float in_preferred = value;
    const std::uint32_t preferred = shown.format->get_preferred_units_code();
    if (units != preferred && !file().convert(value, units, in_preferred, preferred))
      return "The value cannot be converted from " + shown.units_label + " into the units of " + shown.description +
             ".";
    if (in_preferred < shown.format->min_error || in_preferred > shown.format->max_error) {
      char text[200];
      std::snprintf(text, sizeof text, "%g is outside the range of %s (%g to %g %s); it was not stored.", value,
                    shown.description.c_str(), double(shown.format->min_error), double(shown.format->max_error),
                    units_label(preferred).c_str());
      return std::string(text);
    }
  }
  std::optional<ZEB::Database_edit::Change> change;
  if (auto refused = hold_for_change(change)) return refused;
  // Compared with what the file holds now that it is known to be as read.
  const Reading held = read(column, date);
  // Returning before before_change() means that confirming an unchanged cell neither makes a
  // backup nor marks the document as changed.
  if (held.quality == quality && held.value == value) return std::nullopt;
  if (auto refused = before_change(*change)) return refused;
  ORVEX::Quality_clad stored_quality(quality);
  // Tells set_value what record to make if the day has none: daily values, kept by the year.
  const ZEB::Data_record_creation_layout layout(daily_record_code, shown.variable_code, units, ZEB::UT_day,
                                                ZEB::UT_year, 0);
  bool created = false;
  file().set_value(value, day_query(date), units, stored_quality, layout, created, true);
  return commit(*change);
}

std::optional<std::string> Weather_document::commit(ZEB::Database_edit::Change &change) {
  // The modified records go to the file now (and are unloaded): a killed
  // or crashed editor loses nothing that was accepted.
  std::string cause;
  if (change.commit(cause)) return std::nullopt;
  return "The change could not be written to " + path_ + " (the disk may be full or the file no longer writable).";
}

// Changes the mark and keeps the number. Units go in as 0 and are taken from the stored record, so
// the value is written back in its own units, without the rounding of a conversion. Reading before
// the hold is sound because hold_for_change() refuses if another program has changed the file
// since.
std::optional<std::string> Weather_document::set_quality(std::size_t column, std::int32_t date, int quality) {
  const Column &shown = columns_.at(column);
  std::uint32_t units = 0;
  ORVEX::Quality_clad stored(quality_unknown);
  float value = file().get_value(daily_record_code, shown.variable_code, day_query(date), units, stored);
  if (stored.get_code() == quality) return std::nullopt;
  // A reading marked missing must not keep its old number, so 0 is stored in its place.
  if (quality == quality_missing) value = 0;
  // Units still 0 mean that the file named none, so the element's preferred units are used.
  if (units == 0) units = shown.format ? shown.format->get_preferred_units_code() : 0;
  std::optional<ZEB::Database_edit::Change> change;
  if (auto refused = hold_for_change(change)) return refused;
  if (auto refused = before_change(*change)) return refused;
  ORVEX::Quality_clad new_quality(quality);
  const ZEB::Data_record_creation_layout layout(daily_record_code, shown.variable_code, units, ZEB::UT_day,
                                                ZEB::UT_year, 0);
  bool created = false;
  file().set_value(value, day_query(date), units, new_quality, layout, created, true);
  return commit(*change);
}

// Deletes the element's records for the given years and returns how many went. A failed commit
// sets error but still returns the count, so the caller must look at error, not at the number. It
// is not cleared here and should be passed in empty. The years must fit into 16 bits.
int Weather_document::free_years(std::size_t column, int first_year, int last_year, std::string &error) {
  std::optional<ZEB::Database_edit::Change> change;
  std::optional<std::string> refused = hold_for_change(change);
  if (!refused) refused = before_change(*change);
  if (refused) {
    error = *refused;
    return 0;
  }
  const int freed = file().delete_data_records_of_variable_in_years(std::int16_t(first_year), std::int16_t(last_year),
                                                                    columns_.at(column).variable_code);
  if (const auto failed = commit(*change)) error = *failed;
  return freed;
}

bool Weather_document::geolocation_changed() const {
  const Geolocation &now = working_geolocation_->geolocation;
  // For a file without a geolocation the comparison is with a default one, so an untouched form
  // counts as unchanged.
  const Geolocation &before = stored_geolocation_ ? stored_geolocation_->geolocation : Geolocation();
  return !now.is_same_with_elevation_as(before);
}

// Releases the file even if the geolocation could not be written; the returned text is then the
// one notice of it. A second call finds no database and returns nothing.
std::optional<std::string> Weather_document::close(bool write_geolocation) {
  if (!database_) return std::nullopt;
  std::optional<std::string> refused;
  // Only a geolocation the user entered or changed is written: a file that
  // had none gets no invented one.
  if (write_geolocation && geolocation_changed()) {
    std::optional<ZEB::Database_edit::Change> change;
    refused = hold_for_change(change);
    if (!refused) refused = before_change(*change);
    if (!refused) {
      working_geolocation_->geolocation.presence = 0xFF;
      // Ownership passes to the database here, which leaves working_geolocation_ null.
      database_->take_geolocation_record(std::move(working_geolocation_), true);
      refused = commit(*change);
    }
  }
  stored_geolocation_.reset();
  // database_ goes before edit_, because it was built on it; the change above has already ended
  // with its block.
  database_.reset();
  edit_.reset();
  // Replaces the record given away, so geolocation_changed() still has one to look at after
  // closing.
  if (!working_geolocation_) working_geolocation_ = std::make_unique<ZEB::Geolocation_record>();
  return refused;
}

}  // namespace Nestrival
