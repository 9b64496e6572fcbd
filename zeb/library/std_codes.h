/*
 * Declares the library's shared units codes, variable codes and variable definitions, together
 * with a way to derive another build's table from them. standard_variable_definitions() hands out
 * pointers to the ZEB_STD_VD_ objects, so a caller can pick rows by address, as the station
 * importers do. standard_variable_definitions_differing() returns edited copies instead, and the
 * conversion tool, phenology and run controller tables start from those. The derived tables rely
 * on fixed row counts and positions, so adding, removing or moving a library row affects them too.
 */
#pragma once
// The standard ZEB units codes, variable codes and variable definitions.

#include "orvex/units/units_clad.h"
#include "zeb/library/variable_code.h"
#include "zeb/library/variable_format.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ZEB {

// The extern matters: a const object at namespace scope otherwise has internal linkage, and each
// including file would need its own definition instead of sharing one object.
extern const ORVEX::Units_clad ZEB_STD_UC_meters_per_sec;
extern const ORVEX::Units_clad ZEB_STD_UC_depth_meters;
extern const ORVEX::Units_clad ZEB_STD_UC_depth_millimeters;

// These are objects defined in another translation unit, so a global initialised at start-up
// elsewhere can't count on them being constructed yet. The station importers write their codes as
// plain numbers for that reason.
extern const Variable_code_clad ZEB_STD_VC_date;
extern const Variable_code_clad ZEB_STD_VC_precipitation;
extern const Variable_code_clad ZEB_STD_VC_max_temperature;
extern const Variable_code_clad ZEB_STD_VC_min_temperature;
extern const Variable_code_clad ZEB_STD_VC_avg_temperature;
extern const Variable_code_clad ZEB_STD_VC_obs_temperature;
extern const Variable_code_clad ZEB_STD_VC_max_dew_point_temperature;
extern const Variable_code_clad ZEB_STD_VC_min_dew_point_temperature;
extern const Variable_code_clad ZEB_STD_VC_avg_dew_point_temperature;
extern const Variable_code_clad ZEB_STD_VC_max_relative_humidity;
extern const Variable_code_clad ZEB_STD_VC_min_relative_humidity;
extern const Variable_code_clad ZEB_STD_VC_avg_relative_humidity;
extern const Variable_code_clad ZEB_STD_VC_solar_radiation_sum;
extern const Variable_code_clad ZEB_STD_VC_isothermal_longwave_net_radiation_sum;
extern const Variable_code_clad ZEB_STD_VC_net_radiation_sum;
extern const Variable_code_clad ZEB_STD_VC_specific_humidity;
extern const Variable_code_clad ZEB_STD_VC_solar_radiation;
extern const Variable_code_clad ZEB_STD_VC_isothermal_longwave_net_radiation;
extern const Variable_code_clad ZEB_STD_VC_net_radiation;
extern const Variable_code_clad ZEB_STD_VC_solar_radiation_avg_hourly;
extern const Variable_code_clad ZEB_STD_VC_sunshine_hours;
extern const Variable_code_clad ZEB_STD_VC_wind_speed;
extern const Variable_code_clad ZEB_STD_VC_wind_speed_zonal;
extern const Variable_code_clad ZEB_STD_VC_wind_speed_meridional;
extern const Variable_code_clad ZEB_STD_VC_wind_direction;
extern const Variable_code_clad ZEB_STD_VC_pot_evapotranspiration;
extern const Variable_code_clad ZEB_STD_VC_act_evapotranspiration;
extern const Variable_code_clad ZEB_STD_VC_pan_evaporation;
extern const Variable_code_clad ZEB_STD_VC_ref_ET_penman_monteith;
extern const Variable_code_clad ZEB_STD_VC_ref_ET_priestly_taylor;
extern const Variable_code_clad ZEB_STD_VC_ref_ET_hargraves;
extern const Variable_code_clad ZEB_STD_VC_ref_ET_ASCE_EWRI_short_crop;
extern const Variable_code_clad ZEB_STD_VC_ref_ET_ASCE_EWRI_tall_crop;
// This code has no ZEB_STD_VD_ object of the same name below, nor do 01830601 and 01830700, so the
// 42 codes here face 39 definitions. A code can therefore exist without a row in the table.
extern const Variable_code_clad ZEB_STD_VC_avg_vapor_pressure_deficit;
extern const Variable_code_clad ZEB_STD_VC_avg_daytime_vapor_pressure_deficit;
extern const Variable_code_clad ZEB_STD_VC_avg_fullday_vapor_pressure_deficit;
extern const Variable_code_clad ZEB_STD_VC_max_vapor_pressure_deficit;
extern const Variable_code_clad ZEB_STD_VC_01830601;
extern const Variable_code_clad ZEB_STD_VC_01830700;
extern const Variable_code_clad ZEB_STD_VC_cloud_cover;
extern const Variable_code_clad ZEB_STD_VC_snow_fall;
extern const Variable_code_clad ZEB_STD_VC_snow_depth;

// The address of a definition serves as its identity: the station importers compare these
// addresses with the pointers in the table, so the table has to point at these very objects and
// not at copies.
extern const Variable_format_0 ZEB_STD_VD_date;
extern const Variable_format_0 ZEB_STD_VD_precipitation;
extern const Variable_format_0 ZEB_STD_VD_max_temperature;
extern const Variable_format_0 ZEB_STD_VD_min_temperature;
extern const Variable_format_0 ZEB_STD_VD_avg_temperature;
extern const Variable_format_0 ZEB_STD_VD_obs_temperature;
extern const Variable_format_0 ZEB_STD_VD_max_dew_point_temperature;
extern const Variable_format_0 ZEB_STD_VD_min_dew_point_temperature;
extern const Variable_format_0 ZEB_STD_VD_avg_dew_point_temperature;
extern const Variable_format_0 ZEB_STD_VD_max_relative_humidity;
extern const Variable_format_0 ZEB_STD_VD_min_relative_humidity;
extern const Variable_format_0 ZEB_STD_VD_avg_relative_humidity;
extern const Variable_format_0 ZEB_STD_VD_specific_humidity;
// The three radiation sums share the abbreviations Srad, isoLWnetrad and rad_net with the three
// time-step definitions after them. Only the code tells them apart: the top byte is 5 in a sum and
// 1 in its time-step partner.
extern const Variable_format_0 ZEB_STD_VD_solar_radiation_sum;
extern const Variable_format_0 ZEB_STD_VD_isothermal_longwave_net_radiation_sum;
extern const Variable_format_0 ZEB_STD_VD_net_radiation_sum;
extern const Variable_format_0 ZEB_STD_VD_solar_radiation;
extern const Variable_format_0 ZEB_STD_VD_isothermal_longwave_net_radiation;
extern const Variable_format_0 ZEB_STD_VD_net_radiation;
extern const Variable_format_0 ZEB_STD_VD_solar_radiation_avg_hourly;
extern const Variable_format_0 ZEB_STD_VD_sunshine_hours;
extern const Variable_format_0 ZEB_STD_VD_wind_speed;
extern const Variable_format_0 ZEB_STD_VD_wind_speed_zonal;
extern const Variable_format_0 ZEB_STD_VD_wind_speed_meridional;
extern const Variable_format_0 ZEB_STD_VD_wind_direction;
extern const Variable_format_0 ZEB_STD_VD_pot_evapotranspiration;
extern const Variable_format_0 ZEB_STD_VD_act_evapotranspiration;
extern const Variable_format_0 ZEB_STD_VD_pan_evaporation;
extern const Variable_format_0 ZEB_STD_VD_ref_ET_penman_monteith;
extern const Variable_format_0 ZEB_STD_VD_ref_ET_priestly_taylor;
extern const Variable_format_0 ZEB_STD_VD_ref_ET_hargraves;
extern const Variable_format_0 ZEB_STD_VD_ref_ET_ASCE_EWRI_short_crop;
extern const Variable_format_0 ZEB_STD_VD_ref_ET_ASCE_EWRI_tall_crop;
// The daytime and full-day rows differ in code as well as name, 0x01830607 against 0x01830605.
// Builds that put both on one code have to override that.
extern const Variable_format_0 ZEB_STD_VD_avg_daytime_vapor_pressure_deficit;
extern const Variable_format_0 ZEB_STD_VD_avg_fullday_vapor_pressure_deficit;
extern const Variable_format_0 ZEB_STD_VD_max_vapor_pressure_deficit;
extern const Variable_format_0 ZEB_STD_VD_cloud_cover;
extern const Variable_format_0 ZEB_STD_VD_snow_fall;
extern const Variable_format_0 ZEB_STD_VD_snow_depth;

// The definitions in table order.
const std::array<const Variable_format_0 *, 39> &standard_variable_definitions();

// Another build's table written as its differences from this one.
struct Standard_row {  // a row by its abbreviation and exact code
  // Not unique in the table, since Srad, for one, names two rows; removing a row therefore needs
  // the code as well.
  std::string_view abbreviation;
  // The full 32 bits, qualifier byte included. In an absent row it helps select the row, while in
  // a recoded row it is the new value and the abbreviation alone selects.
  std::uint32_t code;
};
// Keyed by abbreviation alone, so it suits rows whose abbreviation occurs once, such as RHmin and
// RHavg.
struct Standard_row_description {
  std::string_view abbreviation;
  const char *description;
};
// Holds views only, so the arrays behind the spans must outlive the call that reads them. The
// builds fill it by position, and absent and recoded have the same type: swapping those two would
// still compile.
struct Standard_table_differences {
  // Each row matched here shortens the result by one: five absent rows turn 39 into 34, six into
  // 33. Callers that copy into fixed arrays depend on that arithmetic.
  std::span<const Standard_row> absent;
  std::span<const Standard_row_description> reworded;
  // A row of that abbreviation stored under another code.
  std::span<const Standard_row> recoded = {};
};
// The rows of this table in their order, less the absent ones, with the
// build's descriptions and codes in the rows of those abbreviations.
std::vector<Variable_format_0> standard_variable_definitions_differing(const Standard_table_differences &differences);

}  // namespace ZEB
