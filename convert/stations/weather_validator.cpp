/*
 * Grades daily and finer weather values against the warning and error limits of their variable and
 * records the result in the quality code. A profile supplies the table of screened variables and a
 * few rules that differ by importer. Both public entries lead to screen_value, which gets a
 * Variable_grading from grading(); that one works on limits which resolved_limits has converted to
 * the units and time step of the value. Converted limits are kept in the validator and filled in
 * by const methods without a lock, so one validator serves one thread at a time.
 */
#include "convert/stations/weather_validator.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/solar/irradiance_extraterrestrial.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/std_codes_conversion_tool.h"
#include "zeb/library/std_codes_station_importers.h"

namespace {

using ZEB::Variable_format_0;

using ORVEX::units_code::day;
constexpr std::uint32_t watt_seconds_per_m2 = 0x28804C00;
constexpr std::uint32_t watt_hours_per_m2 = 0x28804D00;

// The standard definitions, where this build's are the same.
const Variable_format_0 &precip = ZEB::ZEB_STD_VD_precipitation;
const Variable_format_0 &Tavg = ZEB::ZEB_STD_VD_avg_temperature;
const Variable_format_0 &Tobs = ZEB::ZEB_STD_VD_obs_temperature;
const Variable_format_0 &Tmax = ZEB::ZEB_STD_VD_max_temperature;
const Variable_format_0 &Tmin = ZEB::ZEB_STD_VD_min_temperature;
const Variable_format_0 &Tdewmax = ZEB::ZEB_STD_VD_max_dew_point_temperature;
const Variable_format_0 &Tdewmin = ZEB::ZEB_STD_VD_min_dew_point_temperature;
const Variable_format_0 &Tdewavg = ZEB::ZEB_STD_VD_avg_dew_point_temperature;
const Variable_format_0 &RHmax = ZEB::ZEB_STD_VD_max_relative_humidity;
const Variable_format_0 &ws = ZEB::ZEB_STD_VD_wind_speed;
const Variable_format_0 &WindDir = ZEB::ZEB_STD_VD_wind_direction;
const Variable_format_0 &ETpan = ZEB::ZEB_STD_VD_pan_evaporation;
const Variable_format_0 &ETpot = ZEB::ZEB_STD_VD_pot_evapotranspiration;
const Variable_format_0 &ETact = ZEB::ZEB_STD_VD_act_evapotranspiration;
const Variable_format_0 &PMETref = ZEB::ZEB_STD_VD_ref_ET_penman_monteith;
const Variable_format_0 &PTETref = ZEB::ZEB_STD_VD_ref_ET_priestly_taylor;
const Variable_format_0 &HarETref = ZEB::ZEB_STD_VD_ref_ET_hargraves;
const Variable_format_0 &cloud_cover = ZEB::ZEB_STD_VD_cloud_cover;
const Variable_format_0 &snow_fall = ZEB::ZEB_STD_VD_snow_fall;
const Variable_format_0 &snow_depth = ZEB::ZEB_STD_VD_snow_depth;
// The newer build knows solar radiation as a daily sum, the station
// importers' build as the day's average.
const Variable_format_0 &Srad_sum = ZEB::ZEB_STD_VD_solar_radiation_sum;
const Variable_format_0 &Srad_avg = ZEB::ZEB_STD_VD_solar_radiation;
const Variable_format_0 &VPDdaytime_newer = ZEB::ZEB_STD_VD_avg_daytime_vapor_pressure_deficit;
const Variable_format_0 &VPD_newer = ZEB::ZEB_STD_VD_max_vapor_pressure_deficit;

// The definitions these builds write differently from the standard ones.
const Variable_format_0 &RHmin = ZEB::station_importers::min_relative_humidity;
const Variable_format_0 &RHavg = ZEB::station_importers::avg_relative_humidity;
const Variable_format_0 &VPDfullday_newer = ZEB::station_importers::fullday_vapor_pressure_deficit_ICASA;
const Variable_format_0 &VPDdaytime_older = ZEB::station_importers::daytime_vapor_pressure_deficit_NCDC;
const Variable_format_0 &VPDfullday_older = ZEB::station_importers::fullday_vapor_pressure_deficit_NCDC;
const Variable_format_0 &VPD_older = ZEB::station_importers::vapor_pressure_deficit_NCDC;

using Entry = Weather_validator::Entry;

// The 26 screened variables in table order; the two builds differ only in
// the solar radiation and vapour-pressure-deficit rows.
constexpr std::array<Entry, 26> make_table(const Variable_format_0 &Srad, const Variable_format_0 &VPDdaytime,
                                           const Variable_format_0 &VPDfullday, const Variable_format_0 &VPD) {
  // The second and third flags tell convert_limits whether limits change with the time step: only
  // 0 followed by 1 rescales them. Precipitation with {1, 0, 1} is rescaled for another step,
  // temperature with {1, 1, 0} and the deficits with {0, 0, 0} keep their limits.
  return {{{precip, day, {1, 0, 1}},     {Tavg, day, {1, 1, 0}},      {Tobs, day, {1, 1, 0}},
           {Tmax, day, {1, 1, 0}},       {Tmin, day, {1, 1, 0}},      {Tdewmax, day, {1, 1, 0}},
           {Tdewmin, day, {1, 1, 0}},    {Tdewavg, day, {1, 1, 0}},   {RHmax, day, {1, 1, 0}},
           {RHmin, day, {1, 1, 0}},      {RHavg, day, {1, 1, 0}},     {Srad, day, {0, 0, 1}},
           {ws, day, {0, 0, 1}},         {WindDir, day, {0, 0, 1}},   {ETpan, day, {1, 0, 1}},
           {ETpot, day, {1, 0, 1}},      {ETact, day, {1, 0, 1}},     {PMETref, day, {1, 0, 1}},
           {PTETref, day, {1, 0, 1}},    {HarETref, day, {1, 0, 1}},  {VPDdaytime, day, {0, 0, 0}},
           {VPDfullday, day, {0, 0, 0}}, {VPD, day, {0, 0, 0}},       {cloud_cover, day, {1, 1, 0}},
           {snow_fall, day, {1, 0, 1}},  {snow_depth, day, {1, 1, 0}}}};
}

const std::array<Entry, 26> newer_table = make_table(Srad_sum, VPDdaytime_newer, VPDfullday_newer, VPD_newer);
const std::array<Entry, 26> older_table = make_table(Srad_avg, VPDdaytime_older, VPDfullday_older, VPD_older);
// The ICASA importer's table has the newer deficit rows; its solar radiation
// row takes the code the importer stores under (the daily average), so that
// solar radiation is screened.
const std::array<Entry, 26> ICASA_table = make_table(Srad_avg, VPDdaytime_newer, VPDfullday_newer, VPD_newer);

// The row of a build's own table with the definition's abbreviation and
// code (the definition itself when the table has none).
const Variable_format_0 &own_row(const std::vector<Variable_format_0> &rows, const Variable_format_0 &definition) {
  for (const Variable_format_0 &row : rows)
    if (row.abbreviation == definition.abbreviation && row.is_variable(definition.get_variable_code())) return row;
  return definition;
}

// The table with each entry's definition taken from a build's own table.
template <std::size_t N, std::size_t... I>
std::array<Entry, N> with_own_rows(const std::array<Entry, N> &table, const std::vector<Variable_format_0> &rows,
                                   std::index_sequence<I...>) {
  // The index pack runs from 0 to N - 1 and builds the whole array in one expression, keeping
  // order, time step and flags. Only the definition is exchanged.
  return {{Entry{own_row(rows, table[I].definition),
                 table[I].time_step,
                 {table[I].flags[0], table[I].flags[1], table[I].flags[2]}}...}};
}

// A true 0 °C or 0 °F is a value; only relative humidity and wind speed
// record an absent reading as 0 (and the two radiation codes that the
// table does not screen).
constexpr std::array<std::uint32_t, 5> zero_as_missing_codes{0x02830001, 0x03830001, 0x01A20001, 0x01860209,
                                                             0x0586020A};

// Both ends belong to the range.
struct Time_step_range {
  std::uint32_t low, high;
};
// The row number is the class that time_step_class returns, so the order of rows carries meaning
// and steps in one row count as alike. 0x1310 and 0x1320 both fall in row 2, and limits are not
// rescaled between them.
constexpr std::array<Time_step_range, 18> time_step_ranges{{{0x1643, 0x1643},
                                                            {0x0016, 0x0016},
                                                            {0x1300, 0x133C},
                                                            {0x0017, 0x0017},
                                                            {0x1400, 0x143C},
                                                            {0x0018, 0x0018},
                                                            {0x1500, 0x1518},
                                                            {0x0019, 0x0019},
                                                            {0x1100, 0x1100},
                                                            {0x1140, 0x1140},
                                                            {0x1200, 0x1200},
                                                            {0x1210, 0x1210},
                                                            {0x1215, 0x1215},
                                                            {0x1219, 0x1219},
                                                            {0x001A, 0},
                                                            {0x1A01, 0},
                                                            {0x1A02, 0},
                                                            {0x1A03, 0}}};

// Makes the code that the units convertor takes for "per time step": bit 7 is set and the result
// moved to the upper half. 0x0016 becomes 0x0096 and then 0x00960000.
std::uint32_t per_time_step(std::uint32_t time_step) { return (time_step | 0x80u) << 16; }

}  // namespace

// The one profile that lists codes whose zero means a missing reading. The other three pass an
// empty list, so a zero is graded there like any other value.
const Weather_validator::Profile &Weather_validator::newer_profile() {
  static const Profile profile{newer_table, false, true, zero_as_missing_codes};
  return profile;
}

const Weather_validator::Profile &Weather_validator::station_importers_profile() {
  static const Profile profile{older_table, true, false, {}};
  return profile;
}

// Built on the first call, when the tool's own definitions are fetched, and kept for the rest of
// the program.
const Weather_validator::Profile &Weather_validator::conversion_tool_profile() {
  // The tool stores solar radiation as the day's average; its deficit rows
  // carry the library's codes.
  static const std::array<Entry, 26> table = with_own_rows(
      make_table(Srad_avg, VPDdaytime_newer, ZEB::ZEB_STD_VD_avg_fullday_vapor_pressure_deficit, VPD_newer),
      ZEB::conversion_tool_variable_definitions(), std::make_index_sequence<26>());
  static const Profile profile{table, true, false, {}};
  return profile;
}

const Weather_validator::Profile &Weather_validator::ICASA_importer_profile() {
  static const Profile profile{ICASA_table, true, false, {}};
  return profile;
}

Weather_validator::Weather_validator(const Profile &profile) : profile(profile) {}

// Defined here, where the types behind the unique_ptr members are complete, as deleting them
// requires.
Weather_validator::~Weather_validator() = default;

// The first site given stays: a later call returns at once, even with another site, so a validator
// belongs to one station. It may be called after values have been graded, because limits by day
// are filled only once the irradiance exists. Site and date are held as members, so they live on
// beside the object that is built from them.
void Weather_validator::provide_solar_irradiance(const Geocoordinate &site) {
  if (solar_irradiance) return;
  irradiance_site = std::make_unique<Geocoordinate>(site);
  irradiance_date = std::make_unique<ORVEX::Date_clad_32>(2000001);
  solar_irradiance = std::make_unique<VD::Solar_radiation_extraterrestrial_daily>(*irradiance_site, *irradiance_date);
  solar_irradiance->update();
}

// Goes through the whole table, so the last row with the code decides if two share it. Null means
// that the profile does not screen the variable.
const Weather_validator::Entry *Weather_validator::find_definition(std::uint32_t variable_code) const {
  const Entry *found = nullptr;
  for (const Entry &entry : profile.table)
    if (entry.definition.get_variable_code() == variable_code) found = &entry;
  return found;
}

// A step outside the ranges gets class 0, the same as 0x1643. The ranges do not overlap, so at
// most one row matches.
int Weather_validator::time_step_class(std::uint32_t time_step) {
  int found = 0;
  for (std::size_t i = 0; i < time_step_ranges.size(); ++i)
    if (time_step >= time_step_ranges[i].low && time_step <= time_step_ranges[i].high) found = static_cast<int>(i);
  return found;
}

// Grades like grade() and also adds a sentence to the report for a value whose quality is not
// valid. Text already in the report is kept.
float Weather_validator::screen(std::uint16_t day_of_year, float value, std::uint32_t variable_code,
                                std::uint32_t units_code, std::uint32_t time_step, std::uint32_t fallback_quality_1,
                                std::uint32_t fallback_quality_2, ORVEX::Quality &quality, std::string &report,
                                std::uint32_t *converted_units) const {
  return screen_value(day_of_year, value, variable_code, units_code, time_step, fallback_quality_1, fallback_quality_2,
                      quality, &report, converted_units);
}

float Weather_validator::grade(std::uint16_t day_of_year, float value, std::uint32_t variable_code,
                               std::uint32_t units_code, std::uint32_t time_step, std::uint32_t fallback_quality_1,
                               std::uint32_t fallback_quality_2, ORVEX::Quality &quality,
                               std::uint32_t *converted_units) const {
  return screen_value(day_of_year, value, variable_code, units_code, time_step, fallback_quality_1, fallback_quality_2,
                      quality, nullptr, converted_units);
}

float Weather_validator::screen_value(std::uint16_t day_of_year, float value, std::uint32_t variable_code,
                                      std::uint32_t units_code, std::uint32_t time_step,
                                      std::uint32_t fallback_quality_1, std::uint32_t fallback_quality_2,
                                      ORVEX::Quality &quality, std::string *report,
                                      std::uint32_t *converted_units) const {
  // Set first, so that the caller has the right units even if nothing is converted; grading
  // overwrites it when radiation changes to MJ/m².
  if (converted_units) *converted_units = units_code;
  const std::int32_t code = grading(variable_code, units_code, time_step)
                                .grade(day_of_year, value, quality.get_code(), fallback_quality_1, fallback_quality_2,
                                       report, converted_units);
  if (code != quality.get_code()) quality.set_code(code);
  // Not always the number passed in: radiation given as energy comes back in MJ/m², and the caller
  // must store it with the converted units.
  return value;
}

// Finds the limits once, so that a caller with many values of one variable can keep the result and
// grade each without another search. The result points into the validator's stored limits and must
// not outlive the validator.
Weather_validator::Variable_grading Weather_validator::grading(std::uint32_t variable_code, std::uint32_t units_code,
                                                               std::uint32_t time_step) const {
  const Resolved_limits &given = resolved_limits(variable_code, units_code, time_step);
  // Radiation given as energy in W·s or W·h per m² is screened in MJ/m².
  const bool energy =
      units_code == watt_seconds_per_m2 || (profile.converts_watt_hours && units_code == watt_hours_per_m2);
  // This second call may append to the stored limits while the reference from the first is still
  // in use. The container therefore has to keep its elements in place as it grows.
  const Resolved_limits *in_megajoules =
      given.entry && energy ? &resolved_limits(variable_code, ORVEX::units_code::MJ_per_m2, time_step) : nullptr;
  return Variable_grading(*this, given, in_megajoules);
}

Weather_validator::Variable_grading::Variable_grading(const Weather_validator &validator, const Resolved_limits &given,
                                                      const Resolved_limits *in_megajoules)
    : validator(validator), given(given), in_megajoules(in_megajoules) {
  // The members set here describe the plain case, in which fixed limits apply to the value as it
  // stands. They are left unset for an unknown variable and for energy, whose value has to be
  // converted first in grade_fully. Average solar radiation is marked apart, because its limits
  // depend on the day once a site is known.
  if (given.entry && !in_megajoules) {
    by_day_when_located = given.variable_code == 0x01860201;
    fixed_limits = &given.limits;
    fixed_limits_known = given.known;
    zero_as_missing = validator.zero_is_missing(given.variable_code);
  }
}

// Takes the steps in a fixed order: unknown variable, conversion, limits, report, fallbacks. The
// value must be converted before it is compared, and the report then shows the number in the units
// of the limits used.
std::int32_t Weather_validator::Variable_grading::grade_fully(std::uint16_t day_of_year, float &value,
                                                              std::int32_t code, std::uint32_t fallback_quality_1,
                                                              std::uint32_t fallback_quality_2, std::string *report,
                                                              std::uint32_t *converted_units) const {
  // The profile decides whether a variable outside the table is marked unknown or keeps the
  // quality it came with.
  if (!given.entry) return validator.profile.unknown_variable_is_unknown ? screening::unknown : code;
  const Resolved_limits *limits = &given;
  // Radiation given as energy is returned in MJ/m² by the units convertor.
  if (in_megajoules) {
    // Converted into a separate variable, so that a failed conversion leaves the value, its units
    // and the limits for those units together as they were.
    float converted = value;
    if (validator.units_convertor.convert(value, given.units_code, converted, ORVEX::units_code::MJ_per_m2)) {
      value = converted;
      if (converted_units) *converted_units = ORVEX::units_code::MJ_per_m2;
      limits = in_megajoules;
    }
  }
  code = validator.limits_grade(*limits, day_of_year, value, code);
  // Written before the fallbacks are applied, so the label names what the limits found and not a
  // code put in its place.
  if (report && !ORVEX::Quality_clad(code).is_valid()) {
    // Enough for any finite float: up to 39 digits, a sign, the point and 5 decimals make 46
    // characters.
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", 5, static_cast<double>(value));
    const std::string label = ORVEX::Quality_clad(code).get_label();
    *report += given.entry->definition.description + " " + label + " (" + number + " )";
  }
  return with_fallbacks(code, fallback_quality_1, fallback_quality_2);
}

// Asks by variable code alone, so the rule holds whatever the units or time step.
bool Weather_validator::zero_is_missing(std::uint32_t variable_code) const {
  for (const std::uint32_t code : profile.zero_as_missing)
    if (code == variable_code) return true;
  return false;
}

// Uses limits for the day when the site is known and the variable is average solar radiation, and
// the fixed limits otherwise, also for a day outside 1 to 366. Limits that could not be converted
// give the quality unknown, since comparing across units would mean nothing.
std::int32_t Weather_validator::limits_grade(const Resolved_limits &resolved, std::uint16_t day_of_year, float value,
                                             std::int32_t code) const {
  const Entry &entry = *resolved.entry;
  const Variable_format_0 &definition = entry.definition;
  // The day's average solar radiation cannot pass most of what reaches the
  // top of the atmosphere at the station.
  if (solar_irradiance && resolved.variable_code == 0x01860201 && day_of_year >= 1 && day_of_year <= 366) {
    if (resolved.daily_state.empty()) {
      // 367 places let the day of the year serve as the index up to 366 in a leap year; place 0
      // stays unused. They are made only when first needed, so other variables do not carry them.
      resolved.daily_limits.resize(367);
      resolved.daily_state.assign(367, 0);
    }
    // 0 means not worked out yet, 1 ready and 2 not convertible. A failure is remembered too, so
    // the conversion is tried once for a day and not for every value.
    std::uint8_t &state = resolved.daily_state[day_of_year];
    if (state == 0) {
      std::array<float, 4> &day = resolved.daily_limits[day_of_year];
      day = {definition.min_warning, definition.max_warning, definition.min_error, definition.max_error};
      // Warning and error maximum become the same figure, and the minima stay as defined. With 40
      // MJ/m² a day at the top of the atmosphere the maximum is 34. It must be put in before
      // convert_limits, which converts all four figures together.
      day[1] = day[3] = static_cast<float>(0.85 * solar_irradiance->get_MJ_per_m2_day(day_of_year));
      state = convert_limits(entry, resolved.units_code, resolved.time_step, day) ? 1 : 2;
    }
    if (state != 1) return screening::unknown;
    return within_limits(resolved.daily_limits[day_of_year], value, code, zero_is_missing(resolved.variable_code));
  }
  if (!resolved.known) return screening::unknown;
  return within_limits(resolved.limits, value, code, zero_is_missing(resolved.variable_code));
}

// Converts in two steps, first the units and then the time step, in place. After a failure some
// limits may already be changed, so a caller must not use them when the answer is false; both
// callers record that beside the limits.
bool Weather_validator::convert_limits(const Entry &entry, std::uint32_t units_code, std::uint32_t time_step,
                                       std::array<float, 4> &limits) const {
  const std::uint32_t definition_units = entry.definition.get_preferred_units_code();
  if (definition_units != units_code)
    for (float &limit : limits)
      if (!units_convertor.convert(limit, definition_units, limit, units_code)) return false;
  // Both conditions are needed: the step must be of another class than the table's, and the flags
  // must say that the variable's amount depends on the length of the step.
  if (time_step_class(time_step) != time_step_class(entry.time_step) && entry.flags[1] == 0 && entry.flags[2] != 0)
    for (float &limit : limits)
      if (!units_convertor.convert(limit, per_time_step(entry.time_step), limit, per_time_step(time_step)))
        return false;
  return true;
}

const Weather_validator::Resolved_limits &Weather_validator::resolved_limits(std::uint32_t variable_code,
                                                                             std::uint32_t units_code,
                                                                             std::uint32_t time_step) const {
  // An importer stores a few variables in turn, in the same order on every
  // line: a short list, searched from the last one asked.
  for (std::size_t k = 0; k < resolved.size(); ++k) {
    // Starts at the last hit and wraps round. With three entries and the last hit at 1 the order
    // is 1, 2, 0, so the next variable of a line is found on the second try. An empty list never
    // enters the loop, which keeps the remainder from dividing by zero.
    const std::size_t i = (last_resolved + k) % resolved.size();
    const Resolved_limits &each = resolved[i];
    if (each.variable_code == variable_code && each.units_code == units_code && each.time_step == time_step) {
      last_resolved = i;
      return each;
    }
  }
  // A variable that is not in the table is stored as well, with a null entry, so that the next
  // value of it does not search the table again.
  Resolved_limits made{variable_code, units_code, time_step, find_definition(variable_code), {}, false};
  if (made.entry) {
    const Variable_format_0 &definition = made.entry->definition;
    made.limits = {definition.min_warning, definition.max_warning, definition.min_error, definition.max_error};
    made.known = convert_limits(*made.entry, units_code, time_step, made.limits);
  }
  // Taken before the new element is added, so the old size is its index.
  last_resolved = resolved.size();
  resolved.push_back(made);
  return resolved.back();
}
