/*
 * Holds the older generation's tables and the small conversions that read them: packing and
 * invalidating quality bytes, finding variable codes and abbreviations, and translating units
 * codes. A label goes through label_groups to a variable code, and a code goes through a build's
 * row table to an abbreviation; the oldest build's row table is filtered from the later one. Units
 * codes are either modernised within the old numbering or renumbered component by component to and
 * from the current library. The tables are constant and the functions keep no state between calls,
 * so calls need no order. The record classes at the end wrap definitions for the file format.
 */
#include "zeb/library/legacy_std_codes.h"

#include "orvex/string/ascii.h"
#include "orvex/units/units_code_from_label.h"

#include <algorithm>
#include <initializer_list>

namespace legacy::ZEB {

// ---- qualities --------------------------------------------------------------

std::uint8_t ZEB_XXX_from_quality(std::uint8_t base, std::uint8_t kind) {
  // Codes from 128 on are returned untouched, because shifting them would lose the reason they
  // carry: 130 (missing) must stay 130.
  if (base >= ZEB_not_valid) return base;
  // The kind takes bits 0-1 and the base moves up two places, so base 1 with kind 1 gives 1 | 4 =
  // 5. Bases 0 to 31 end at 127 or below; from 32 to 63 the shift reaches bit 7, and the result
  // reads as not valid, which derived_or_given has to catch.
  return static_cast<std::uint8_t>(kind | ((base & 0x3F) << 2));
}

namespace {

// Guards the packing against running into the not-valid range. Deriving can be repeated while
// there is room: 1 estimated is 5, 5 estimated is 21, 21 estimated is 85.
std::uint8_t derived_or_given(std::uint8_t quality, std::uint8_t kind) {
  const std::uint8_t derived = ZEB_XXX_from_quality(quality, kind);
  // For 40 the packed value is 161, so 40 itself comes back and a usable value is not turned into
  // a fault. A quality that was already not valid takes the same branch and also comes back
  // unchanged.
  return derived >= ZEB_not_valid ? quality : derived;
}

}  // namespace

std::uint8_t ZEB_calculated_from(std::uint8_t quality) { return derived_or_given(quality, ZEB_estimated); }
std::uint8_t ZEB_estimated_from(std::uint8_t quality) { return derived_or_given(quality, ZEB_estimated); }
std::uint8_t ZEB_forecasted_from(std::uint8_t quality) { return derived_or_given(quality, ZEB_forecasted); }
std::uint8_t ZEB_generated_from(std::uint8_t quality) { return derived_or_given(quality, ZEB_generated); }

// Changes the caller's variable as well as returning the result. The low seven bits survive, so 0
// becomes 128 and 5 becomes 133; a quality that already has the bit set stays as it is.
std::uint8_t ZEB_invalidate(std::uint8_t &quality) { return quality = static_cast<std::uint8_t>(quality | 0x80); }

std::uint8_t validation_status_to_ZEB_quality_attribute(std::uint8_t status) {
  switch (status) {
    case missing_status:
      return ZEB_missing;
    // Potential errors share a result with definite ones, so the distinction between the two
    // cannot be recovered from the quality byte.
    case error_low_status:
    case pot_error_low_status:
      return ZEB_out_of_range_low_error;
    case error_status:
    case pot_error_status:
      return ZEB_out_of_range_error;
    case error_high_status:
    case pot_error_high_status:
      return ZEB_out_of_range_high_error;
    case warning_low_status:
      return ZEB_out_of_range_low_warning;
    case warning_status:
      return ZEB_out_of_range_warning;
    case warning_high_status:
      return ZEB_out_of_range_high_warning;
    // Takes in unavailable, ready, good and disabled, and also numbers outside the enumeration. A
    // status added later lands here as measured unless it gets its own case.
    default:
      return ZEB_measured;
  }
}

// ---- standard variables -----------------------------------------------------

const ZEB_variable_format_0 ZEB_STD_VD_date(ZEB_STD_VC_date, 0x1001, 0, 9999999, 0, 9999999, "Date", "date");
// The numbers after the variable code are the units code, then the warning low and high, then the
// error low and high. In these rows the warning range lies within the error range: here 0 to 1000
// inside 0 to 10000.
const ZEB_variable_format_0 ZEB_STD_VD_precipitation(ZEB_STD_VC_precipitation, 0x2043, 0, 1000, 0, 10000,
                                                     "precipitation (liquid equivelent)", "precip");
const ZEB_variable_format_0 ZEB_STD_VD_max_temperature(ZEB_STD_VC_max_temperature, 0x100, -50, 50, -50, 100,
                                                       "max. air temperature", "Tmax");
const ZEB_variable_format_0 ZEB_STD_VD_min_temperature(ZEB_STD_VC_min_temperature, 0x100, -50, 50, -50, 100,
                                                       "min. air temperature", "Tmin");
const ZEB_variable_format_0 ZEB_STD_VD_avg_temperature(ZEB_STD_VC_avg_temperature, 0x100, -50, 50, -50, 100,
                                                       "avg. air temperature", "Tavg");
const ZEB_variable_format_0 ZEB_STD_VD_obs_temperature(ZEB_STD_VC_obs_temperature, 0x100, -50, 50, -50, 100,
                                                       "observed air temperature", "Tobs");
const ZEB_variable_format_0 ZEB_STD_VD_max_dew_point_temperature(ZEB_STD_VC_max_dew_point_temperature, 0x100, -50, 50,
                                                                 -50, 100, "max. dew pt. temperature", "Tdewmax");
const ZEB_variable_format_0 ZEB_STD_VD_min_dew_point_temperature(ZEB_STD_VC_min_dew_point_temperature, 0x100, -50, 50,
                                                                 -50, 100, "min. dew pt. temperature", "Tdewmin");
// The maximum may pass 100 percent, with warnings up to 105 and errors from 110, while the minimum
// and average rows stop at 100 for both.
const ZEB_variable_format_0 ZEB_STD_VD_max_relative_humidity(ZEB_STD_VC_max_relative_humidity, 0x3, 1, 105, 1, 110,
                                                             "max. relative humidity", "RHmax");
const ZEB_variable_format_0 ZEB_STD_VD_min_relative_humidity(ZEB_STD_VC_min_relative_humidity, 0x3, 1, 100, 1, 100,
                                                             "min. relative_humidity", "RHmin");
const ZEB_variable_format_0 ZEB_STD_VD_avg_relative_humidity(ZEB_STD_VC_avg_relative_humidity, 0x3, 1, 100, 1, 100,
                                                             "avg. relative_humidity", "RHavg");
// The units code is already the replacement form: convert_depricated_units turns 0x29804C06 into
// this 0x28804C06, and likewise 0x16802100 into the code of the wind speed row.
const ZEB_variable_format_0 ZEB_STD_VD_solar_radiation(ZEB_STD_VC_solar_radiation, 0x28804C06, 0, 100, 0, 100,
                                                       "solar radiation", "Srad");
const ZEB_variable_format_0 ZEB_STD_VD_wind_speed(ZEB_STD_VC_wind_speed, 0x16802000, 0, 100, 0, 1000, "wind speed",
                                                  "ws");
const ZEB_variable_format_0 ZEB_STD_VD_wind_direction(ZEB_STD_VC_wind_direction, 0x4006, 0, 360, 0, 361,
                                                      "wind direction", "WindDir");
const ZEB_variable_format_0 ZEB_STD_VD_pot_evapotranspiration(ZEB_STD_VC_pot_evapotranspiration, 0x2043, 0, 1000, 0,
                                                              10000, "pot.evapotranspiration", "ETpot");
const ZEB_variable_format_0 ZEB_STD_VD_act_evapotranspiration(ZEB_STD_VC_act_evapotranspiration, 0x2043, 0, 1000, 0,
                                                              10000, "act.evapotranspiration", "ETact");
const ZEB_variable_format_0 ZEB_STD_VD_pan_evaporation(ZEB_STD_VC_pan_evaporation, 0x2043, 0, 1000, 0, 10000,
                                                       "pan evaporation", "ETpan");
const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_penman_monteith(ZEB_STD_VC_ref_ET_penman_monteith, 0x2043, 0, 1000, 0,
                                                              10000, "ref.evapotranspiration Penman-Monteith",
                                                              "PMETref");
const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_priestly_taylor(ZEB_STD_VC_ref_ET_priestly_taylor, 0x2043, 0, 1000, 0,
                                                              10000, "ref.evapotranspiration Priestly-Taylor",
                                                              "PTETref");
const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_hargraves(ZEB_STD_VC_ref_ET_hargraves, 0x2043, 0, 1000, 0, 10000,
                                                        "ref.evapotranspiration Hargraves", "HarETref");
const ZEB_variable_format_0 ZEB_STD_VD_avg_daytime_vapor_pressure_deficit(ZEB_STD_VC_avg_daytime_vapor_pressure_deficit,
                                                                          0x5803, 0, 5, 0, 6,
                                                                          "daytime vapor pressure deficit",
                                                                          "VPDdaytime");
// Its abbreviation is never found: the code is the daytime row's, whose
// abbreviation the lookup keeps (see ZEB_variable_abbreviation).
const ZEB_variable_format_0 ZEB_STD_VD_avg_fullday_vapor_pressure_deficit(ZEB_STD_VC_avg_fullday_vapor_pressure_deficit,
                                                                          0x5803, 0, 5, 0, 6,
                                                                          "fullday vapor pressure deficit",
                                                                          "VPDfullday");
const ZEB_variable_format_0 ZEB_STD_VD_max_vapor_pressure_deficit(ZEB_STD_VC_max_vapor_pressure_deficit, 0x5803, 0, 8,
                                                                  0, 10, "vapor pressure deficit", "VPD");
const ZEB_variable_format_0 ZEB_STD_VD_cloud_cover(ZEB_STD_VC_cloud_cover, 0x3, 0, 100, 0, 100, "cloud cover",
                                                   "cloud_cover");
const ZEB_variable_format_0 ZEB_STD_VD_snow_fall(ZEB_STD_VC_snow_fall, 0x2043, 0, 10000, 0, 10000, "snow fall",
                                                 "snow_fall");
const ZEB_variable_format_0 ZEB_STD_VD_snow_depth(ZEB_STD_VC_snow_depth, 0x2043, 0, 100000, 0, 100000, "snow depth",
                                                  "snow_depth");

namespace {

// Order matters where rows share a code: the daytime vapor pressure row must stay before the
// fullday one for its abbreviation to win. Keep the size equal to the number of entries, since a
// size too large leaves null pointers at the end, which the abbreviation lookup would dereference.
const std::array<const ZEB_variable_format_0 *, 26> later_table{
    &ZEB_STD_VD_date,
    &ZEB_STD_VD_precipitation,
    &ZEB_STD_VD_max_temperature,
    &ZEB_STD_VD_min_temperature,
    &ZEB_STD_VD_avg_temperature,
    &ZEB_STD_VD_obs_temperature,
    &ZEB_STD_VD_max_dew_point_temperature,
    &ZEB_STD_VD_min_dew_point_temperature,
    &ZEB_STD_VD_max_relative_humidity,
    &ZEB_STD_VD_min_relative_humidity,
    &ZEB_STD_VD_avg_relative_humidity,
    &ZEB_STD_VD_solar_radiation,
    &ZEB_STD_VD_wind_speed,
    &ZEB_STD_VD_wind_direction,
    &ZEB_STD_VD_pot_evapotranspiration,
    &ZEB_STD_VD_act_evapotranspiration,
    &ZEB_STD_VD_pan_evaporation,
    &ZEB_STD_VD_ref_ET_penman_monteith,
    &ZEB_STD_VD_ref_ET_priestly_taylor,
    &ZEB_STD_VD_ref_ET_hargraves,
    &ZEB_STD_VD_avg_daytime_vapor_pressure_deficit,
    &ZEB_STD_VD_avg_fullday_vapor_pressure_deficit,
    &ZEB_STD_VD_max_vapor_pressure_deficit,
    &ZEB_STD_VD_cloud_cover,
    &ZEB_STD_VD_snow_fall,
    &ZEB_STD_VD_snow_depth,
};

// The size must equal the later table's less the two rows filtered out, 26 - 2 = 24. std::copy_if
// does not check the room in its target, so a row added to later_table needs either a larger size
// here or an exclusion in the filter.
const std::array<const ZEB_variable_format_0 *, 24> oldest_table = [] {
  std::array<const ZEB_variable_format_0 *, 24> table{};
  std::copy_if(later_table.begin(), later_table.end(), table.begin(), [](const ZEB_variable_format_0 *row) {
    // Rows are told apart by address, not by code, so two rows with the same code can still be
    // kept or dropped separately.
    return row != &ZEB_STD_VD_avg_relative_humidity && row != &ZEB_STD_VD_wind_direction;
  });
  return table;
}();

struct Label_group {
  std::uint32_t code;
  // An initializer_list does not own its elements. These stay alive because the braces that create
  // them initialise an array of static duration; a group assembled from a shorter-lived list would
  // be left dangling.
  std::initializer_list<std::string_view> labels;  // lower case
  // False for the same two variables that oldest_table leaves out. The two places are not linked,
  // so a change to one must be made in the other.
  bool in_oldest;
};

// Covers fewer variables than the row tables: evapotranspiration, evaporation, vapor pressure,
// cloud and snow have no labels here. "ETpot" therefore identifies as 0, although its code does
// yield that abbreviation.
const Label_group label_groups[] = {
    {ZEB_STD_VC_date, {"date"}, true},
    {ZEB_STD_VC_precipitation, {"precip", "prcp"}, true},
    {ZEB_STD_VC_max_temperature, {"tmax", "temperature(max)", "temperature_max"}, true},
    {ZEB_STD_VC_min_temperature, {"tmin", "temperature(min)", "temperature_min"}, true},
    {ZEB_STD_VC_avg_temperature, {"tavg", "temperature(avg)", "temperature_avg"}, true},
    {ZEB_STD_VC_obs_temperature, {"tobs", "temperature(obs)", "temperature_obs"}, true},
    {ZEB_STD_VC_max_dew_point_temperature,
     {"tdewmax", "dptmax", "dew_point(max)", "dew_point_temperature(max)", "max_dew_point_temperature"},
     true},
    {ZEB_STD_VC_min_dew_point_temperature,
     {"tdewmin", "dptmin", "dew_point(min)", "dew_point_temperature(min)", "min_dew_point_temperature"},
     true},
    {ZEB_STD_VC_max_relative_humidity,
     {"rhmax", "relhumidmax", "relative_humidity(max)", "max_relative_humidity"},
     true},
    {ZEB_STD_VC_min_relative_humidity,
     {"rhmin", "relhumidmin", "relative_humidity(min)", "min_relative_humidity"},
     true},
    {ZEB_STD_VC_avg_relative_humidity,
     {"rhavg", "relhumidavg", "relative_humidity(avg)", "avg_relative_humidity"},
     false},
    {ZEB_STD_VC_solar_radiation, {"srad", "solar_radiation"}, true},
    {ZEB_STD_VC_wind_speed, {"ws", "wind_speed", "wind_velocity"}, true},
    {ZEB_STD_VC_wind_direction, {"winddir", "wind_direction", "wind_dir"}, false},
};

}  // namespace

// The span points into a table of static duration, so callers may keep it and need not free
// anything.
std::span<const ZEB_variable_format_0 *const> standard_variable_definitions(Build build) {
  if (build == Build::oldest) return oldest_table;
  return later_table;
}

std::uint32_t ZEB_identify_variable_code(std::string_view label, Build build) {
  for (const Label_group &group : label_groups) {
    // The oldest build does not know these labels, so "winddir" gives 0 there and 0x01A20002 in
    // the later build.
    if (build == Build::oldest && !group.in_oldest) continue;
    for (std::string_view known : group.labels)
      if (::ORVEX::ascii::equal_ignoring_case(label, known)) return group.code;
  }
  // Zero can mean no match because no standard variable has that code.
  return 0;
}

std::string &ZEB_variable_abbreviation(std::uint32_t variable_code, std::string &buffer, Build build) {
  // Rows sharing a code: the first row's abbreviation is the one kept.
  for (const ZEB_variable_format_0 *row : standard_variable_definitions(build))
    if (row->get_variable_code() == variable_code) return buffer = row->abbreviation;
  // Without a matching row the buffer still holds whatever the caller left in it. A caller that
  // reuses one buffer must clear it first to tell a miss from a hit.
  return buffer;
}

// ---- units ------------------------------------------------------------------

std::uint32_t convert_depricated_units(std::uint32_t units_code) {
  // Composite codes that are replaced as a whole. No replacement is itself in the deprecated
  // column, so the loop changes a code at most once although it does not stop at a match; a new
  // pair should keep that true.
  static constexpr std::pair<std::uint32_t, std::uint32_t> whole_codes[] = {
      {0x16802100, 0x16802000}, {0x18802103, 0x18802003}, {0x19802100, 0x19802000}, {0x19802103, 0x19802003},
      {0x19802543, 0x19802043}, {0x29804C06, 0x28804C06}, {0x31803200, 0x30803000},
  };
  for (const auto &[deprecated, replacement] : whole_codes)
    if (units_code == deprecated) units_code = replacement;
  // The rules below read a single 16-bit component, so wider codes leave here, whether or not they
  // were just replaced.
  if (units_code > 0xFFFF) return units_code;
  // The measure is the upper byte without its top bit, and the low byte is carried over unchanged.
  // For 0x2543 the measure is 0x25 = 37 and the prefix 0x43, so the result is 0x2043.
  const std::uint32_t measure = (units_code >> 8) & 0x7F;
  const std::uint32_t prefix = units_code & 0xFF;
  if (measure >= 35 && measure <= 38) return prefix | 0x2000;
  if (measure == 41) return prefix | 0x2800;
  if (measure == 74 || measure == 75) return prefix | 0x4C00;
  return units_code;
}

// The two columns overlap: 0x0004 is the current code for a unit but the older code for decimal
// percent. A number alone does not show which numbering it is in, so the caller has to know the
// direction.
const std::array<Renumbered_unit, 7> renumbered_units{{
    {0x0001, 0x0004},  // unit
    {0x0004, 0x0014},  // decimal percent
    {0x0005, 0x0015},  // index
    {0x0008, 0x0018},  // fraction
    {0x0009, 0x0019},  // probability
    {0x0010, 0x0020},  // potential hydrogen
    {0x1010, 0x1040},  // day of year
}};

namespace {

constexpr std::uint16_t per_mark = 0x0080;

// Looks up one 16-bit half of a units code in the column being translated from and returns the
// partner from the other column.
std::uint16_t translate_component(std::uint16_t component, bool secondary, bool to_current) {
  // Bit 7 is split off in the secondary half alone; in the primary half it belongs to the code and
  // takes part in the comparison. A secondary 0x0081 is looked up as 0x0001 and returns as 0x0084.
  const std::uint16_t mark = secondary ? static_cast<std::uint16_t>(component & per_mark) : 0;
  const std::uint16_t bare = static_cast<std::uint16_t>(component & ~mark);
  for (const Renumbered_unit &unit : renumbered_units) {
    // Returning at the first match is essential. If the loop went on with the new value, 0x0001
    // would become 0x0004 and then 0x0014.
    if (bare == (to_current ? unit.older : unit.current))
      return static_cast<std::uint16_t>((to_current ? unit.current : unit.older) | mark);
  }
  // Returns the component as received, mark included, so units that were not renumbered pass
  // through.
  return component;
}

// Both halves are translated separately and put back in place: 0x00812000 to the current numbering
// becomes 0x00842000.
std::uint32_t translate_units_code(std::uint32_t code, bool to_current) {
  const auto primary = static_cast<std::uint16_t>(code & 0xFFFF);
  const auto secondary = static_cast<std::uint16_t>(code >> 16);
  const std::uint32_t high = secondary ? translate_component(secondary, true, to_current) : 0;
  return (high << 16) | translate_component(primary, false, to_current);
}

}  // namespace

// Apply once per code. A second call on the result would read 0x0004, now a unit, as the older
// decimal percent and return 0x0014.
std::uint32_t current_units_code(std::uint32_t older_code) { return translate_units_code(older_code, true); }
std::uint32_t older_units_code(std::uint32_t current_code) { return translate_units_code(current_code, false); }

// Position carries the ranking, not the numeric value: 0x1700 stands before 0x1401. 0x1643 and
// 0x141E each appear twice, and the search finds the first copy, so the second place is never
// reported.
const std::array<std::uint32_t, 38> U_time_step_order{
    0,      0x1300, 0x1400, 0x1500, 0x1643, 0x1643, 0x1642, 0x1600, 0x1301, 0x1601, 0x131E, 0x133C, 0x1700,
    0x1401, 0x1405, 0x1406, 0x1841, 0x140A, 0x140F, 0x141E, 0x141E, 0x143C, 0x1800, 0x1501, 0x1801, 0x150A,
    0x1518, 0x1900, 0x1100, 0x1140, 0x1200, 0x1210, 0x1215, 0x1219, 0x1A00, 0x1A01, 0x1A02, 0x1A03,
};

int compare_timestep_units(std::uint32_t time_step_1, std::uint32_t time_step_2) {
  const auto position = [](std::uint32_t step) {
    const auto found = std::find(U_time_step_order.begin(), U_time_step_order.end(), step);
    // An unlisted code gets place 0, shared with the entry 0. Two different unlisted codes
    // therefore compare as equal, and one of them against a listed nonzero step comes out as
    // earlier.
    return found == U_time_step_order.end() ? 0 : found - U_time_step_order.begin();
  };
  const auto first = position(time_step_1), second = position(time_step_2);
  // For 0x1401 and 0x1501 the places are 13 and 23, which gives -1.
  return first < second ? -1 : (first > second ? 1 : 0);
}

// The leading :: is required, since a plain ZEB inside this namespace would mean legacy::ZEB.
std::optional<::ZEB::Units_definition> compose_units_definition(std::uint32_t units_code) {
  ::ZEB::Units_definition definition;
  // The texts are written straight into the local definition; on failure it is dropped, so a
  // half-filled one never reaches the caller.
  if (!legacy::ORVEX::compose_standard_description(units_code, definition.description, definition.abbreviation))
    return std::nullopt;
  definition.units_code.set(units_code);
  return definition;
}

// ---- definition records -----------------------------------------------------

ZEB_variable_definition_format_0_record::ZEB_variable_definition_format_0_record() {
  // Code 0 is also what ZEB_identify_variable_code gives for an unknown label, so a fresh record
  // names no standard variable.
  definition.variable_code.set(0);
  definition.preferred_units.set(0xFFFFFFFFu);
}

// The limits are passed on in the order the standard rows use, and null texts become empty ones.
ZEB_variable_definition_format_0_record::ZEB_variable_definition_format_0_record(
    std::uint32_t variable_code, const ::ZEB::Units_definition &, float warning_low, float warning_high,
    float error_low, float error_high, const char *description, const char *abbreviation) {
  // The units definition given does not become the preferred units.
  definition = ZEB_variable_format_0(variable_code, 0xFFFFFFFFu, warning_low, warning_high, error_low, error_high,
                                     description ? description : "", abbreviation ? abbreviation : "");
}

// Copies the whole row, including its preferred units: a record made from the precipitation row
// keeps 0x2043, where the constructor above would store 0xFFFFFFFF.
ZEB_variable_definition_format_0_record::ZEB_variable_definition_format_0_record(const ZEB_variable_format_0 &format) {
  definition = format;
}

bool ZEB_variable_definition_format_0_record::read_body(::ORVEX::Binary_file_interface &file) {
  const bool read = ::ZEB::Variable_definition_format_0_record::read_body(file);
  // The base class reads the body first, and the cut is then made in memory, so 1200 characters
  // become 1000. It runs even when the read reports failure; descriptions set through the
  // constructors are not cut.
  if (definition.description.size() > max_description_length) definition.description.resize(max_description_length);
  return read;
}

ZEB_units_definition_format_0_record::ZEB_units_definition_format_0_record(std::uint32_t units_code,
                                                                           const char *description,
                                                                           const char *abbreviation) {
  // The code is stored as given, without a lookup or translation, so it must already be in the
  // numbering the file is meant to hold.
  definition.units_code.set(units_code);
  definition.description = description ? description : "";
  definition.abbreviation = abbreviation ? abbreviation : "";
}

// Suits a result of compose_units_definition, once the caller has checked that there is one.
ZEB_units_definition_format_0_record::ZEB_units_definition_format_0_record(const ::ZEB::Units_definition &units) {
  definition.units_code.set(units.units_code.get());
  definition.description = units.description;
  definition.abbreviation = units.abbreviation;
}

}  // namespace legacy::ZEB
