#pragma once
// The standard variable definitions of the library build that the station
// importers carry: the ICASA importer's table (32 rows, the one the
// sugar-industry importer carries too), the NCDC importer's (33 rows) and
// the Iranian report importer's (31 rows), with that build's units table.
// Rows that a build holds as the newest table has them are the newest
// table's own objects; only the rows written differently are defined here.

#include <array>
#include <span>

#include "orvex/units/units_tables.h"
#include "zeb/library/variable_format.h"

namespace ZEB::station_importers {

// The relative humidity descriptions with an underscore (both builds).
extern const Variable_format_0 min_relative_humidity;
extern const Variable_format_0 avg_relative_humidity;
// The ICASA importer's full-day deficit shares the daytime row's code.
extern const Variable_format_0 fullday_vapor_pressure_deficit_ICASA;
// The NCDC importer's deficit codes (daytime and full day one code).
extern const Variable_format_0 daytime_vapor_pressure_deficit_NCDC;
extern const Variable_format_0 fullday_vapor_pressure_deficit_NCDC;
extern const Variable_format_0 vapor_pressure_deficit_NCDC;

// The ICASA importer's table in its order: no specific humidity, no
// isothermal longwave net radiation, no wind components; solar and net
// radiation as daily totals.
const std::array<const Variable_format_0 *, 32> &ICASA_importer_definitions();
// The NCDC importer's table in its order: solar and net radiation as
// averages (matching the solar radiation creation layout), with the
// isothermal longwave net radiation row.
const std::array<const Variable_format_0 *, 33> &NCDC_importer_definitions();
// The Iranian report importer's table in its order: the NCDC importer's
// without hourly solar radiation and sunshine hours.
const std::array<const Variable_format_0 *, 31> &Ilvandra_importer_definitions();
// The Iranian report importer's standard units table: the newest table's 52
// rows before its Celsius degree days.
std::span<const ::Units_standard_definition> Ilvandra_importer_units();

}  // namespace ZEB::station_importers
