/*
 * Defines the codes, units constants and limit rows of the standard ZEB variables and gives the
 * rows out as one table. Each row takes its code from a constant, so the codes have to stand above
 * the rows: within a source file, such objects are initialised in the order written.
 * standard_variable_definitions hands out pointers to the shared const rows.
 * standard_variable_definitions_differing walks the same table and returns altered copies for a
 * numbering that departs from it.
 */
#include "zeb/library/std_codes.h"

#include "orvex/units/units_codes.h"

namespace ZEB {

namespace units_code = ORVEX::units_code;

// These three keep the codes the standard gives them: by the units tables
// 0x16002000 has no divisor bit (it reads "msec") and 0xA000, 0xA043 name no
// unit.
const ORVEX::Units_clad ZEB_STD_UC_meters_per_sec(0x16002000);
const ORVEX::Units_clad ZEB_STD_UC_depth_meters(0x0000A000);
const ORVEX::Units_clad ZEB_STD_UC_depth_millimeters(0x0000A043);

// The first number is the variable and the second becomes the top byte of the code: (0x860201, 5,
// 0) gives 0x05860201. Going by the rows here, 1 marks averages, 2 maxima, 3 minima and 5 totals,
// while the date, the observed temperature and the snow depth have 0. Variable codes are stored in
// definition records, so a changed number would no longer match files already written.
const Variable_code_clad ZEB_STD_VC_date(0x000001, 0, 0);
const Variable_code_clad ZEB_STD_VC_precipitation(0x820001, 5, 0);
// The four air temperatures share variable 0x870001 and differ in the second number alone, so a
// comparison that drops the top byte cannot tell a maximum from a minimum.
const Variable_code_clad ZEB_STD_VC_max_temperature(0x870001, 2, 0);
const Variable_code_clad ZEB_STD_VC_min_temperature(0x870001, 3, 0);
const Variable_code_clad ZEB_STD_VC_avg_temperature(0x870001, 1, 0);
const Variable_code_clad ZEB_STD_VC_obs_temperature(0x870001, 0, 0);
const Variable_code_clad ZEB_STD_VC_max_dew_point_temperature(0x870002, 2, 0);
const Variable_code_clad ZEB_STD_VC_min_dew_point_temperature(0x870002, 3, 0);
const Variable_code_clad ZEB_STD_VC_avg_dew_point_temperature(0x870002, 1, 0);
const Variable_code_clad ZEB_STD_VC_max_relative_humidity(0x830001, 2, 0);
const Variable_code_clad ZEB_STD_VC_min_relative_humidity(0x830001, 3, 0);
const Variable_code_clad ZEB_STD_VC_avg_relative_humidity(0x830001, 1, 0);
// The three totals share their variable numbers with the averages further down: solar radiation is
// 0x05860201 as a total and 0x01860201 as an average.
const Variable_code_clad ZEB_STD_VC_solar_radiation_sum(0x860201, 5, 0);
const Variable_code_clad ZEB_STD_VC_isothermal_longwave_net_radiation_sum(0x860202, 5, 0);
const Variable_code_clad ZEB_STD_VC_net_radiation_sum(0x860203, 5, 0);
const Variable_code_clad ZEB_STD_VC_specific_humidity(0x830011, 1, 0);
const Variable_code_clad ZEB_STD_VC_solar_radiation(0x860201, 1, 0);
const Variable_code_clad ZEB_STD_VC_isothermal_longwave_net_radiation(0x860202, 1, 0);
const Variable_code_clad ZEB_STD_VC_net_radiation(0x860203, 1, 0);
const Variable_code_clad ZEB_STD_VC_solar_radiation_avg_hourly(0x860209, 1, 0);
const Variable_code_clad ZEB_STD_VC_sunshine_hours(0x86020A, 5, 0);
// The variable numbers do not follow the order of the lines: direction is 0xA20002 and stands
// after the two wind components, 3 and 4.
const Variable_code_clad ZEB_STD_VC_wind_speed(0xA20001, 1, 0);
const Variable_code_clad ZEB_STD_VC_wind_speed_zonal(0xA20003, 1, 0);
const Variable_code_clad ZEB_STD_VC_wind_speed_meridional(0xA20004, 1, 0);
const Variable_code_clad ZEB_STD_VC_wind_direction(0xA20002, 1, 0);
// Potential is 0x830003 and actual is 0x830002, so the numbers run against the order of these two
// lines.
const Variable_code_clad ZEB_STD_VC_pot_evapotranspiration(0x830003, 5, 0);
const Variable_code_clad ZEB_STD_VC_act_evapotranspiration(0x830002, 5, 0);
const Variable_code_clad ZEB_STD_VC_pan_evaporation(0x830402, 5, 0);
// Each reference method has a variable number of its own, 0x830004 to 0x830008, which keeps
// results of different methods apart by code.
const Variable_code_clad ZEB_STD_VC_ref_ET_penman_monteith(0x830004, 5, 0);
const Variable_code_clad ZEB_STD_VC_ref_ET_priestly_taylor(0x830005, 5, 0);
const Variable_code_clad ZEB_STD_VC_ref_ET_hargraves(0x830006, 5, 0);
const Variable_code_clad ZEB_STD_VC_ref_ET_ASCE_EWRI_short_crop(0x830007, 5, 0);
const Variable_code_clad ZEB_STD_VC_ref_ET_ASCE_EWRI_tall_crop(0x830008, 5, 0);
// Shares its variable with the maximum below, 0x02830604. No row in the table carries this
// average, so a search of the table for 0x01830604 finds nothing.
const Variable_code_clad ZEB_STD_VC_avg_vapor_pressure_deficit(0x830604, 1, 0);
const Variable_code_clad ZEB_STD_VC_avg_daytime_vapor_pressure_deficit(0x830607, 1, 0);
const Variable_code_clad ZEB_STD_VC_avg_fullday_vapor_pressure_deficit(0x830605, 1, 0);
const Variable_code_clad ZEB_STD_VC_max_vapor_pressure_deficit(0x830604, 2, 0);
// This code and the next are named by their values and have no row in the table either.
const Variable_code_clad ZEB_STD_VC_01830601(0x830601, 1, 0);
const Variable_code_clad ZEB_STD_VC_01830700(0x830700, 1, 0);
const Variable_code_clad ZEB_STD_VC_cloud_cover(0x830010, 1, 0);
// Snow fall adds up over a period and takes 5, whereas depth is a state at one moment and takes 0.
const Variable_code_clad ZEB_STD_VC_snow_fall(0x820002, 5, 0);
const Variable_code_clad ZEB_STD_VC_snow_depth(0x820003, 0, 0);

// The arguments run code, preferred units, warning low, warning high, error low, error high,
// description, abbreviation. The four limits are all plain floats, so a swapped pair compiles
// without complaint. The high limit is below 2^24, so a float holds it exactly.
const Variable_format_0 ZEB_STD_VD_date(ZEB_STD_VC_date.get(), units_code::date, 0.0f, 9999999.0f, 0.0f, 9999999.0f,
                                        "Date", "date");
// 1500 mm is over the warning high but still within the error high. Both lows are 0, so a negative
// amount is below both.
const Variable_format_0 ZEB_STD_VD_precipitation(ZEB_STD_VC_precipitation.get(), units_code::mm, 0.0f, 1000.0f, 0.0f,
                                                 10000.0f, "precipitation (liquid equivelent)", "precip");
// The air and dew point temperature rows all use the same two ranges, so a reading of 60 degrees
// is outside the warning range and inside the error range in each of them.
const Variable_format_0 ZEB_STD_VD_max_temperature(ZEB_STD_VC_max_temperature.get(), units_code::celsius, -50.0f, 50.0f,
                                                   -100.0f, 100.0f, "max. air temperature", "Tmax");
const Variable_format_0 ZEB_STD_VD_min_temperature(ZEB_STD_VC_min_temperature.get(), units_code::celsius, -50.0f, 50.0f,
                                                   -100.0f, 100.0f, "min. air temperature", "Tmin");
const Variable_format_0 ZEB_STD_VD_avg_temperature(ZEB_STD_VC_avg_temperature.get(), units_code::celsius, -50.0f, 50.0f,
                                                   -100.0f, 100.0f, "avg. air temperature", "Tavg");
const Variable_format_0 ZEB_STD_VD_obs_temperature(ZEB_STD_VC_obs_temperature.get(), units_code::celsius, -50.0f, 50.0f,
                                                   -100.0f, 100.0f, "observed air temperature", "Tobs");
const Variable_format_0 ZEB_STD_VD_max_dew_point_temperature(ZEB_STD_VC_max_dew_point_temperature.get(),
                                                             units_code::celsius, -50.0f, 50.0f, -100.0f, 100.0f,
                                                             "max. dew pt. temperature", "Tdewmax");
const Variable_format_0 ZEB_STD_VD_min_dew_point_temperature(ZEB_STD_VC_min_dew_point_temperature.get(),
                                                             units_code::celsius, -50.0f, 50.0f, -100.0f, 100.0f,
                                                             "min. dew pt. temperature", "Tdewmin");
const Variable_format_0 ZEB_STD_VD_avg_dew_point_temperature(ZEB_STD_VC_avg_dew_point_temperature.get(),
                                                             units_code::celsius, -50.0f, 50.0f, -100.0f, 100.0f,
                                                             "avg. dew pt. temperature", "Tdewavg");
// Of the relative humidity rows, the maximum alone has highs above 100: 103 is within both of its
// ranges, yet over both highs in the minimum and average rows.
const Variable_format_0 ZEB_STD_VD_max_relative_humidity(ZEB_STD_VC_max_relative_humidity.get(), units_code::percent,
                                                         1.0f, 105.0f, 0.01f, 110.0f, "max. relative humidity",
                                                         "RHmax");
// The error low is 0.01 and not 0, so a humidity of exactly 0 is below even the error range.
const Variable_format_0 ZEB_STD_VD_min_relative_humidity(ZEB_STD_VC_min_relative_humidity.get(), units_code::percent,
                                                         1.0f, 100.0f, 0.01f, 100.0f, "min. relative humidity",
                                                         "RHmin");
const Variable_format_0 ZEB_STD_VD_avg_relative_humidity(ZEB_STD_VC_avg_relative_humidity.get(), units_code::percent,
                                                         1.0f, 100.0f, 0.01f, 100.0f, "avg. relative humidity",
                                                         "RHavg");
const Variable_format_0 ZEB_STD_VD_specific_humidity(ZEB_STD_VC_specific_humidity.get(), units_code::kg_per_kg, 0.5f,
                                                     100.0f, 0.001f, 1.0f, "humidity specific", "huss");
// Both lows are 0.001, so a total of exactly 0 lies below the warning and the error range alike;
// 45 is over the warning high alone.
const Variable_format_0 ZEB_STD_VD_solar_radiation_sum(ZEB_STD_VC_solar_radiation_sum.get(), units_code::MJ_per_m2,
                                                       0.001f, 40.0f, 0.001f, 50.0f, "solar radiation", "Srad");
const Variable_format_0 ZEB_STD_VD_isothermal_longwave_net_radiation_sum(
    ZEB_STD_VC_isothermal_longwave_net_radiation_sum.get(), units_code::MJ_per_m2, 0.001f, 40.0f, 0.001f, 50.0f,
    "isothermal longwave net radiation", "isoLWnetrad");
const Variable_format_0 ZEB_STD_VD_net_radiation_sum(ZEB_STD_VC_net_radiation_sum.get(), units_code::MJ_per_m2, 0.001f,
                                                     40.0f, 0.001f, 50.0f, "net radiation", "rad_net");
// This row and the next two repeat the units, limits and texts of the three total rows above and
// differ in the code alone. Srad thus names two rows, and it takes the code to tell them apart. A
// change of limits meant for both forms has to be made twice.
const Variable_format_0 ZEB_STD_VD_solar_radiation(ZEB_STD_VC_solar_radiation.get(), units_code::MJ_per_m2, 0.001f,
                                                   40.0f, 0.001f, 50.0f, "solar radiation", "Srad");
const Variable_format_0 ZEB_STD_VD_isothermal_longwave_net_radiation(ZEB_STD_VC_isothermal_longwave_net_radiation.get(),
                                                                     units_code::MJ_per_m2, 0.001f, 40.0f, 0.001f,
                                                                     50.0f, "isothermal longwave net radiation",
                                                                     "isoLWnetrad");
const Variable_format_0 ZEB_STD_VD_net_radiation(ZEB_STD_VC_net_radiation.get(), units_code::MJ_per_m2, 0.001f, 40.0f,
                                                 0.001f, 50.0f, "net radiation", "rad_net");
// The separate abbreviation keeps this row out of any difference entry written for Srad, since the
// match is on the whole text.
const Variable_format_0 ZEB_STD_VD_solar_radiation_avg_hourly(ZEB_STD_VC_solar_radiation_avg_hourly.get(),
                                                              units_code::MJ_per_m2, 0.001f, 40.0f, 0.001f, 50.0f,
                                                              "solar radiation (avg hourly)", "SradAvgHr");
// The lows differ here: a day with no sunshine is under the warning low of 0.001 but meets the
// error low of 0. Both highs are 24, the hours in a day.
const Variable_format_0 ZEB_STD_VD_sunshine_hours(ZEB_STD_VC_sunshine_hours.get(), units_code::hours, 0.001f, 24.0f,
                                                  0.0f, 24.0f, "sunshine hours", "sunhours");
// The units come from units_code::m_per_s and not from ZEB_STD_UC_meters_per_sec above, whose code
// has no divisor bit.
const Variable_format_0 ZEB_STD_VD_wind_speed(ZEB_STD_VC_wind_speed.get(), units_code::m_per_s, 0.0f, 80.0f, 0.0f,
                                              100.0f, "wind speed", "ws");
const Variable_format_0 ZEB_STD_VD_wind_speed_zonal(ZEB_STD_VC_wind_speed_zonal.get(), units_code::m_per_s, 0.0f, 80.0f,
                                                    0.0f, 100.0f, "zonal", "uas");
const Variable_format_0 ZEB_STD_VD_wind_speed_meridional(ZEB_STD_VC_wind_speed_meridional.get(), units_code::m_per_s,
                                                         0.0f, 80.0f, 0.0f, 100.0f, "medidional", "vas");
// The error high is one degree past the full circle, so a reading of 360.5 goes over the warning
// high without going over the error high.
const Variable_format_0 ZEB_STD_VD_wind_direction(ZEB_STD_VC_wind_direction.get(), units_code::degrees_from_north, 0.0f,
                                                  360.0f, 0.0f, 361.0f, "wind direction", "WindDir");
// The evapotranspiration and evaporation rows have the same units and limits as precipitation, but
// each holds its own numbers, so an edit to one does not reach the others.
const Variable_format_0 ZEB_STD_VD_pot_evapotranspiration(ZEB_STD_VC_pot_evapotranspiration.get(), units_code::mm, 0.0f,
                                                          1000.0f, 0.0f, 10000.0f, "pot.evapotranspiration", "ETpot");
const Variable_format_0 ZEB_STD_VD_act_evapotranspiration(ZEB_STD_VC_act_evapotranspiration.get(), units_code::mm, 0.0f,
                                                          1000.0f, 0.0f, 10000.0f, "act.evapotranspiration", "ETact");
const Variable_format_0 ZEB_STD_VD_pan_evaporation(ZEB_STD_VC_pan_evaporation.get(), units_code::mm, 0.0f, 1000.0f,
                                                   0.0f, 10000.0f, "pan evaporation", "ETpan");
// The abbreviation also serves as the key in standard_variable_definitions_differing, so after a
// rename the difference entries that use the old one no longer match.
const Variable_format_0 ZEB_STD_VD_ref_ET_penman_monteith(ZEB_STD_VC_ref_ET_penman_monteith.get(), units_code::mm, 0.0f,
                                                          1000.0f, 0.0f, 10000.0f,
                                                          "ref.evapotranspiration Penman-Monteith", "PMETref");
const Variable_format_0 ZEB_STD_VD_ref_ET_priestly_taylor(ZEB_STD_VC_ref_ET_priestly_taylor.get(), units_code::mm, 0.0f,
                                                          1000.0f, 0.0f, 10000.0f,
                                                          "ref.evapotranspiration Priestly-Taylor", "PTETref");
const Variable_format_0 ZEB_STD_VD_ref_ET_hargraves(ZEB_STD_VC_ref_ET_hargraves.get(), units_code::mm, 0.0f, 1000.0f,
                                                    0.0f, 10000.0f, "ref.evapotranspiration Hargreaves", "HarETref");
const Variable_format_0 ZEB_STD_VD_ref_ET_ASCE_EWRI_short_crop(ZEB_STD_VC_ref_ET_ASCE_EWRI_short_crop.get(),
                                                               units_code::mm, 0.0f, 1000.0f, 0.0f, 10000.0f,
                                                               "ref.evapotranspiration ASCE-EWRI short crop",
                                                               "EWRIETrefshort");
const Variable_format_0 ZEB_STD_VD_ref_ET_ASCE_EWRI_tall_crop(ZEB_STD_VC_ref_ET_ASCE_EWRI_tall_crop.get(),
                                                              units_code::mm, 0.0f, 1000.0f, 0.0f, 10000.0f,
                                                              "ref.evapotranspiration ASCE-EWRI tall crop",
                                                              "EWRIETreftall");
// The daytime and full-day averages share the highs of 5 and 6 kPa; the maximum further down
// allows 8 and 10, as a peak lies above its average.
const Variable_format_0 ZEB_STD_VD_avg_daytime_vapor_pressure_deficit(
    ZEB_STD_VC_avg_daytime_vapor_pressure_deficit.get(), units_code::kPa, 0.0f, 5.0f, 0.0f, 6.0f,
    "daytime vapor pressure deficit", "VPDdaytime");
const Variable_format_0 ZEB_STD_VD_avg_fullday_vapor_pressure_deficit(
    ZEB_STD_VC_avg_fullday_vapor_pressure_deficit.get(), units_code::kPa, 0.0f, 5.0f, 0.0f, 6.0f,
    "fullday vapor pressure deficit", "VPDfullday");
const Variable_format_0 ZEB_STD_VD_max_vapor_pressure_deficit(ZEB_STD_VC_max_vapor_pressure_deficit.get(),
                                                              units_code::kPa, 0.0f, 8.0f, 0.0f, 10.0f,
                                                              "vapor pressure deficit", "VPD");
// Here and in the two snow rows the warning and error limits coincide, so a value that leaves the
// range breaks both at once, with no warning stage before the error.
const Variable_format_0 ZEB_STD_VD_cloud_cover(ZEB_STD_VC_cloud_cover.get(), units_code::percent, 0.0f, 100.0f, 0.0f,
                                               100.0f, "cloud cover", "cloud_cover");
const Variable_format_0 ZEB_STD_VD_snow_fall(ZEB_STD_VC_snow_fall.get(), units_code::mm, 0.0f, 10000.0f, 0.0f, 10000.0f,
                                             "snow fall", "snow_fall");
const Variable_format_0 ZEB_STD_VD_snow_depth(ZEB_STD_VC_snow_depth.get(), units_code::mm, 0.0f, 100000.0f, 0.0f,
                                              100000.0f, "snow depth", "snow_depth");

// The table holds addresses of the rows above, which last as long as the program, so callers may
// keep the pointers and must not delete them. Code that runs before main in another source file
// cannot count on the rows being built yet.
const std::array<const Variable_format_0 *, 39> &standard_variable_definitions() {
  // Built on the first call and then kept. The size must equal the number of entries: more entries
  // would not compile, and fewer would leave null pointers at the end for the loop in
  // standard_variable_definitions_differing to dereference. The total rows stand before the
  // averages, so a search for Srad that stops at its first match gets the total.
  static const std::array<const Variable_format_0 *, 39> table = {
      &ZEB_STD_VD_date,
      &ZEB_STD_VD_precipitation,
      &ZEB_STD_VD_max_temperature,
      &ZEB_STD_VD_min_temperature,
      &ZEB_STD_VD_avg_temperature,
      &ZEB_STD_VD_obs_temperature,
      &ZEB_STD_VD_max_dew_point_temperature,
      &ZEB_STD_VD_min_dew_point_temperature,
      &ZEB_STD_VD_avg_dew_point_temperature,
      &ZEB_STD_VD_max_relative_humidity,
      &ZEB_STD_VD_min_relative_humidity,
      &ZEB_STD_VD_avg_relative_humidity,
      &ZEB_STD_VD_specific_humidity,
      &ZEB_STD_VD_solar_radiation_sum,
      &ZEB_STD_VD_isothermal_longwave_net_radiation_sum,
      &ZEB_STD_VD_net_radiation_sum,
      &ZEB_STD_VD_solar_radiation,
      &ZEB_STD_VD_isothermal_longwave_net_radiation,
      &ZEB_STD_VD_net_radiation,
      &ZEB_STD_VD_solar_radiation_avg_hourly,
      &ZEB_STD_VD_sunshine_hours,
      &ZEB_STD_VD_wind_speed,
      &ZEB_STD_VD_wind_speed_zonal,
      &ZEB_STD_VD_wind_speed_meridional,
      &ZEB_STD_VD_wind_direction,
      &ZEB_STD_VD_pot_evapotranspiration,
      &ZEB_STD_VD_act_evapotranspiration,
      &ZEB_STD_VD_pan_evaporation,
      &ZEB_STD_VD_ref_ET_penman_monteith,
      &ZEB_STD_VD_ref_ET_priestly_taylor,
      &ZEB_STD_VD_ref_ET_hargraves,
      &ZEB_STD_VD_ref_ET_ASCE_EWRI_short_crop,
      &ZEB_STD_VD_ref_ET_ASCE_EWRI_tall_crop,
      &ZEB_STD_VD_avg_daytime_vapor_pressure_deficit,
      &ZEB_STD_VD_avg_fullday_vapor_pressure_deficit,
      &ZEB_STD_VD_max_vapor_pressure_deficit,
      &ZEB_STD_VD_cloud_cover,
      &ZEB_STD_VD_snow_fall,
      &ZEB_STD_VD_snow_depth,
  };
  return table;
}

// The result is made of copies that belong to the caller, in the order of the table, and the
// shared rows stay as they are. With all three lists empty it is a full copy of the 39 rows.
std::vector<Variable_format_0> standard_variable_definitions_differing(const Standard_table_differences &differences) {
  std::vector<Variable_format_0> kept;
  for (const Variable_format_0 *row : standard_variable_definitions()) {
    bool absent = false;
    // Abbreviation and code both have to match, because an abbreviation can name two rows: an
    // entry of Srad with 0x05860201 drops the total and keeps the average. The entry must give the
    // code of the shared table, as recoding comes later and touches the copy alone.
    for (const Standard_row &missing : differences.absent)
      absent = absent || (row->abbreviation == missing.abbreviation && row->is_variable(missing.code));
    if (absent) continue;
    // own refers to an element inside kept, and the next emplace_back may move the elements, so
    // the reference is good for this pass only.
    Variable_format_0 &own = kept.emplace_back(*row);
    // The match is on the abbreviation alone, so an entry for Srad rewords both rows of that name
    // if both were kept. An entry that matches no row has no effect.
    for (const Standard_row_description &reworded : differences.reworded)
      if (own.abbreviation == reworded.abbreviation) own.description = reworded.description;
    // Two kept rows with one abbreviation would both receive the new code and become duplicates,
    // so one of them has to be listed as absent. If several entries have the same abbreviation,
    // the last one decides.
    for (const Standard_row &recoded : differences.recoded)
      if (own.abbreviation == recoded.abbreviation) own.variable_code.set(recoded.code);
  }
  return kept;
}

}  // namespace ZEB
