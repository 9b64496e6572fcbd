/*
 * Builds the variable tables of three station importers as arrays of pointers, plus a shortened
 * view of the units table. ICASA and NCDC each filter the library's table through
 * derive_from_newest(), which swaps in the definitions made here; Ilvandra then filters the
 * finished NCDC table. The pointers refer to global objects, so the importers share the library's
 * definitions instead of copying them. Each table is built on the first call and kept.
 */
#include "zeb/library/std_codes_station_importers.h"

#include <algorithm>
#include <initializer_list>

#include "orvex/units/units_codes.h"
#include "zeb/library/std_codes.h"

namespace ZEB::station_importers {

namespace {
// Codes as constants: the definitions are built at start-up, before the
// standard code objects of another unit can be relied on.
using ORVEX::units_code::kPa;
using ORVEX::units_code::percent;
}  // namespace

const Variable_format_0 min_relative_humidity(0x03830001, percent, 1, 100, 0.01f, 100, "min. relative_humidity",
                                              "RHmin");
const Variable_format_0 avg_relative_humidity(0x01830001, percent, 1, 100, 0.01f, 100, "avg. relative_humidity",
                                              "RHavg");
// Its code, 0x01830607, is the one the library gives the daytime row, which the ICASA table keeps
// unchanged. The two are told apart there by abbreviation.
const Variable_format_0 fullday_vapor_pressure_deficit_ICASA(0x01830607, kPa, 0, 5, 0, 6,
                                                             "fullday vapor pressure deficit", "VPDfullday");
const Variable_format_0 daytime_vapor_pressure_deficit_NCDC(0x01830601, kPa, 0, 5, 0, 6,
                                                            "daytime vapor pressure deficit", "VPDdaytime");
// Same code as the daytime definition above, so in the NCDC and Ilvandra tables only abbreviation
// and description separate the pair.
const Variable_format_0 fullday_vapor_pressure_deficit_NCDC(0x01830601, kPa, 0, 5, 0, 6,
                                                            "fullday vapor pressure deficit", "VPDfullday");
const Variable_format_0 vapor_pressure_deficit_NCDC(0x02830601, kPa, 0, 8, 0, 10, "vapor pressure deficit", "VPD");

namespace {

using Row = const Variable_format_0 *;
struct Replacement {
  Row newest, own;
};

// The newest table without the rows left out, the rows replaced by the
// build's own, in the newest table's order.
template <std::size_t N>
std::array<Row, N> derive_from_newest(std::initializer_list<Row> left_out,
                                      std::initializer_list<Replacement> replaced) {
  // Starts as all null pointers, so an N larger than the number of rows kept would leave nulls at
  // the end. N has to equal 39 less the rows left out.
  std::array<Row, N> table{};
  std::size_t count = 0;
  for (Row row : standard_variable_definitions()) {
    // Compares addresses, and does so before any replacement, so left_out must name library
    // objects and not the build's own.
    if (std::find(left_out.begin(), left_out.end(), row) != left_out.end()) continue;
    for (const Replacement &replacement : replaced)
      if (row == replacement.newest) row = replacement.own;
    // at() throws when more rows remain than N, for instance after the library table has grown.
    table.at(count++) = row;
  }
  return table;
}

}  // namespace

const std::array<const Variable_format_0 *, 32> &ICASA_importer_definitions() {
  // Seven rows left out of 39 give 32. Of the radiation rows, the solar and net sums stay while
  // the time-step ones go, the opposite of the NCDC choice.
  static const std::array<Row, 32> table = derive_from_newest<32>(
      {&ZEB_STD_VD_specific_humidity, &ZEB_STD_VD_isothermal_longwave_net_radiation_sum, &ZEB_STD_VD_solar_radiation,
       &ZEB_STD_VD_isothermal_longwave_net_radiation, &ZEB_STD_VD_net_radiation, &ZEB_STD_VD_wind_speed_zonal,
       &ZEB_STD_VD_wind_speed_meridional},
      {{&ZEB_STD_VD_min_relative_humidity, &min_relative_humidity},
       {&ZEB_STD_VD_avg_relative_humidity, &avg_relative_humidity},
       {&ZEB_STD_VD_avg_fullday_vapor_pressure_deficit, &fullday_vapor_pressure_deficit_ICASA}});
  return table;
}

const std::array<const Variable_format_0 *, 33> &NCDC_importer_definitions() {
  // Six rows left out give 33, with time-step solar radiation at 12, the two net radiation rows at
  // 13 and 14, and hourly radiation and sunshine at 15 and 16. The rotation exchanges the two
  // pairs and leaves everything from 17 on in place.
  static const std::array<Row, 33> table = [] {
    std::array<Row, 33> rows =
        derive_from_newest<33>({&ZEB_STD_VD_specific_humidity, &ZEB_STD_VD_solar_radiation_sum,
                                &ZEB_STD_VD_isothermal_longwave_net_radiation_sum, &ZEB_STD_VD_net_radiation_sum,
                                &ZEB_STD_VD_wind_speed_zonal, &ZEB_STD_VD_wind_speed_meridional},
                               {{&ZEB_STD_VD_min_relative_humidity, &min_relative_humidity},
                                {&ZEB_STD_VD_avg_relative_humidity, &avg_relative_humidity},
                                {&ZEB_STD_VD_avg_daytime_vapor_pressure_deficit, &daytime_vapor_pressure_deficit_NCDC},
                                {&ZEB_STD_VD_avg_fullday_vapor_pressure_deficit, &fullday_vapor_pressure_deficit_NCDC},
                                {&ZEB_STD_VD_max_vapor_pressure_deficit, &vapor_pressure_deficit_NCDC}});
    // Hourly solar radiation and sunshine hours come before the two net
    // radiation rows.
    std::rotate(rows.begin() + 13, rows.begin() + 15, rows.begin() + 17);
    return rows;
  }();
  return table;
}

const std::array<const Variable_format_0 *, 31> &Ilvandra_importer_definitions() {
  static const std::array<Row, 31> table = [] {
    std::array<Row, 31> rows{};
    // copy_if does not check the size of its target: 33 rows less these two must fit in 31.
    // Comparing with the library's addresses works because NCDC does not replace either row.
    std::copy_if(NCDC_importer_definitions().begin(), NCDC_importer_definitions().end(), rows.begin(), [](Row row) {
      return row != &ZEB_STD_VD_solar_radiation_avg_hourly && row != &ZEB_STD_VD_sunshine_hours;
    });
    return rows;
  }();
  return table;
}

std::span<const ::Units_standard_definition> Ilvandra_importer_units() {
  const auto degree_days = std::find_if(::U_standard_definition_table.begin(), ::U_standard_definition_table.end(),
                                        [](const ::Units_standard_definition &row) { return row.code == 0x19000100; });
  // A view into the global units table, ending just before the first row with code 0x19000100.
  // Without such a row the search returns the end and the view covers the whole table.
  return {::U_standard_definition_table.begin(), degree_days};
}

}  // namespace ZEB::station_importers
