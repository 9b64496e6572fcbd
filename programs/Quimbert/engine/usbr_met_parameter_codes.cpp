/*
 * Holds the fixed table that ties each service code to its units and its ZEB variable, and finds a
 * row in it by code. The closing row with a null code is what marks the end: the header declares
 * the array without a size, so loops run until they meet that row, and new rows must go before it.
 * A row whose variable is not_imported still keeps its code known to the lookup. The same column
 * decides which codes the importer asks for by default, so a change there also changes the default
 * query, which follows table order.
 */
#include "programs/Quimbert/engine/usbr_met_parameter_codes.h"

namespace USBR::met {

// group, label, code, description, source units, ZEB units, ZEB variable
// (not_imported: the code's values are not imported).
const Parameter_code parameter_codes[] = {
    {2, "MIN_BAROM", "BN", "MINIMUM BAROMETRIC PRESSURE (in. Hg Corrected to Sea Level)", 0xDA01, 0x5842, 0xFFFFFFFF},
    {2, "AVG_BAROM", "BP", "AVERAGE BAROMETRIC PRESSURE (in. Hg Corrected to Sea Level)", 0xDA01, 0x5842, 0xFFFFFFFF},
    {2, "MAX_BAROM", "BX", "MAXIMUM BAROMETRIC PRESSURE (in. Hg Corrected to Sea Level)", 0xDA01, 0x5842, 0xFFFFFFFF},
    {1, "PEN_ET", "ET", "REFERENCE EVAPOTRANSPIRATION (in/day)(1982 Kimberly-Penman equation)", 0xA001, 0x2043,
     0x05830004},
    {1, "ETrs", "ETRS", "REFERENCE EVAPOTRANSPIRATION (in/day)(ASCE-EWRI Alfalfa Reference)", 0xA001, 0x2043,
     0x05830008},
    {1, "ETos", "ETOS", "REFERENCE EVAPOTRANSPIRATION (in/day)(ASCE-EWRI Grass Reference)", 0xA001, 0x2043, 0x05830007},
    {1, "AVG_TMP", "MM", "MEAN 24 HOUR AIR TEMPERATURE (Midnight to Midnight) (F)", 0x8100, 0x0100, 0x01870001},
    {1, "MIN_TMP", "MN", "MINIMUM 24 HOUR AIR TEMPERATURE (Midnight to Midnight) (F)", 0x8100, 0x0100, 0x03870001},
    {1, "MAX_TMP", "MX", "MAXIMUM 24 HOUR AIR TEMPERATURE (Midnight to Midnight) (F)", 0x8100, 0x0100, 0x02870001},
    {1, "ACCPCIP", "PC", "ACCUMULATED PRECIPITATION (inches)(since last instrument calibration)", 0xA001, 0x2043,
     0xFFFFFFFF},
    {2, "PANEVAP", "PE", "24 HOUR PAN EVAPORATION (inches)", 0xA001, 0x2043, 0x05830402},
    {1, "24_HR_PCP", "PP", "24 HOUR TOTAL PRECIPITATION (Midnight to Midnight) (inches)", 0xA001, 0x2043, 0x05820001},
    {1, "WY_PCP", "PU", "WATER YEAR ACCUMULATED PRECIPITATION (inches)(since last October 1)", 0xA001, 0x2043,
     0xFFFFFFFF},
    {2, "MIN_HUM", "RHN", "MINIMUM DAILY RELATIVE HUMIDITY (%)", 0x0003, 0x0003, 0x03830001},
    {9, "ANN_SNO", "SO", "ANNUAL ACCUMULATED SNOW MOISTURE (equivalent inches of water)(since last October 1)", 0xA001,
     0x2043, 0xFFFFFFFF},
    {3, "SNOWH20", "SP", "SNOW MOISTURE (equivalent inches of water)", 0xA001, 0x2043, 0x00820003},
    {1, "SOLAR", "SR", "ACCUMULATED GLOBAL SOLAR RADIATION (Langleys)", 0x28C2CC00, 0x28804C06, 0x05860201},
    {2, "SOLAR2", "SR2", "ACCUMULATED DIFFUSE SOLAR RADIATION (Langleys)", 0x28C2CC00, 0x28804C06, 0xFFFFFFFF},
    {9, "ACUMSNO", "SY", "DAILY ACCUMULATED SNOW MOISTURE (equivalent inches of water)", 0xA001, 0x2043, 0x05820002},
    {1, "AVG_HUM", "TA", "MEAN DAILY RELATIVE HUMIDITY (%)", 0x0003, 0x0003, 0x01830001},
    {1, "GRODEGD", "TG", "DAILY GROWING DEGREE DAYS  (50 degrees F Base)", 0x19008100, 0x19000100, 0xFFFFFFFF},
    {1, "AV_WSPD", "UA", "AVERAGE 24 HOUR WIND SPEED (mph)", 0x1880A00B, 0x16802000, 0x01A20001},
    {1, "AV_WDIR", "UD", "RESULTANT 24 HOUR WIND DIRECTION (degrees azimuth)", 0x4006, 0x4006, 0x01A20002},
    {1, "WINDGST", "WG", "DAILY PEAK WIND GUST (mph)", 0x1880A00B, 0x18802003, 0xFFFFFFFF},
    {1, "WINDRUN", "WR", "TOTAL WIND RUN (miles/day)", 0x1980A00B, 0x19802003, 0xFFFFFFFF},
    {3, "MI_SOL1", "XB", "MINIMUM DAILY 1\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MI_SOL4", "XC", "MINIMUM DAILY 4\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (6\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {3, "MI_SOL8", "XD", "MINIMUM DAILY 8\" SOIL TEMPERATURE (F) (12\" Depth at BRKO)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SOL1", "XF", "MAXIMUM DAILY 1\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SOL4", "XG", "MAXIMUM DAILY 4\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (6\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {3, "MX_SOL8", "XH", "MAXIMUM DAILY 8\" SOIL TEMPERATURE (F) (12\" Depth at BRKO)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "AV_SOL8", "XJ", "MEAN DAILY 8\" SOIL TEMPERATURE (F) (12\" Depth at BRKO)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SCTMP", "YA", "MAXIMUM DAILY CANOPY AIR TEMPERATURE (F) (Shielded)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MI_SCTMP", "YB", "MINIMUM DAILY CANOPY AIR TEMPERATURE (F) (Shielded)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_STMP", "YC", "MAXIMUM DAILY SHELTER AIR TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MI_STMP", "YD", "MINIMUM DAILY SHELTER AIR TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "AV_SOL1", "YL", "MEAN DAILY 1\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {1, "AVG_DEW", "YM", "MEAN DAILY DEW POINT TEMPERATURE (F)", 0x8100, 0x0100, 0x01870002},
    {3, "AV_SOL4", "YW", "MEAN DAILY 4\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (6\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {3, "AVG_STP", "YY", "MEAN DAILY SHELTER AIR TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MN_UCTMP", "Z1", "MINIMUM DAILY CANOPY AIR TEMPERATURE (unshielded)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_UCTMP", "Z2", "MAXIMUM DAILY CANOPY AIR TEMPERATURE (unshielded)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "AV_UCTMP", "Z3", "AVERAGE DAILY CANOPY AIR TEMPERATURE (unshielded)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "AV_SL40", "ZCM", "MEAN DAILY 40\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MN_SL40", "ZCN", "MINIMUM DAILY 40\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SL40", "ZCX", "MAXIMUM DAILY 40\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MI_SL20", "ZG", "MINIMUM DAILY 20\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SL20", "ZH", "MAXIMUM DAILY 20\" SOIL TEMPERATURE (F)", 0x8100, 0x0100, 0xFFFFFFFF},
    {3, "MX_SOL2", "ZK", "MAXIMUM DAILY  2\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (3\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {3, "MI_SOL2", "ZL", "MINIMUM DAILY  2\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (3\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {3, "AV_SOL2", "ZM", "MEAN DAILY 2\" SOIL TEMPERATURE (F) (Deg C at COVM < 4/1/07) (3\" Depth at BRKO)", 0x8100,
     0x0100, 0xFFFFFFFF},
    {0, nullptr, nullptr, nullptr, 0, 0, 0},
};

// A found row says only that the code is known, not that it is imported: "BN" yields its row
// although its variable is not_imported, so a caller has to look at ZEB_variable as well. For "MX"
// the row gives 0x8100 as source units, 0x0100 as ZEB units and 0x02870001 as variable. The
// pointer leads into the constant table, so it stays valid for the whole run and is not to be
// freed.
const Parameter_code *lookup_parameter_code(const std::string &code) {
  // The null test has to come before the comparison, because comparing a std::string with a null
  // pointer is undefined; the closing row ends the loop before its code is used. Rows are tried
  // from the top and the first match wins, so a second row with the same code would never be
  // found. The whole code must match, case included: "SR" stops at its own row, "SR2" goes on to
  // the next one, and "mx" matches none.
  for (const Parameter_code *row = parameter_codes; row->code; ++row)
    if (code == row->code) return row;
  // Reached for an unknown code and for an empty one too, since no row has an empty code. Callers
  // have to test for null before they read a column.
  return nullptr;
}

}  // namespace USBR::met
