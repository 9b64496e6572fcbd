#include "Verdano/source/tally_variables.h"

#include <string_view>

namespace Verdano {
namespace {

const Tally_variable growing_season_rows[growing_season_tally_count] = {
    {"", 0, ""},
    {"", 0, "Crop name"},
    {"YYYY/Mmm/DD", 0x1001, "Planting date"},
    {"YYYY/Mmm/DD", 0x1001, "Inactive_or dormancy end_date"},
    {"YYYY/Mmm/DD", 0x1001, "Chill requirement satisfied date"},
    {"YYYY/Mmm/DD", 0x1001, "Bud break date"},
    {"YYYY/Mmm/DD", 0x1001, "Emergence date"},
    {"YYYY/Mmm/DD", 0x1001, "Flowering date"},
    {"YYYY/Mmm/DD", 0x1001, "Tuber initiation date"},
    {"YYYY/Mmm/DD", 0x1001, "Grain_or Tuber filling"},
    {"YYYY/Mmm/DD", 0x1001, "Initial fruit growth"},
    {"YYYY/Mmm/DD", 0x1001, "Rapid fruit growth"},
    {"YYYY/Mmm/DD", 0x1001, "Peak LAI"},
    {"YYYY/Mmm/DD", 0x1001, "Maturity date"},
    {"YYYY/Mmm/DD", 0x1001, "Harvest date"},
    {"YYYY/Mmm/DD", 0x1001, "Inactive_or dormancy begin_date"},
    {"YYYY.DDD", 0x1001, "Planting date"},
    {"YYYY.DDD", 0x1001, "Inactive_or dormancy end_date"},
    {"YYYY.DDD", 0x1001, "Chill requirement satisfied date"},
    {"YYYY.DDD", 0x1001, "Bud break date"},
    {"YYYY.DDD", 0x1001, "Emergence date"},
    {"YYYY.DDD", 0x1001, "Flowering date"},
    {"YYYY.DDD", 0x1001, "Tuber initiation"},
    {"YYYY.DDD", 0x1001, "Grain_or Tuber filling"},
    {"YYYY.DDD", 0x1001, "Initial fruit growth"},
    {"YYYY.DDD", 0x1001, "Rapid fruit growth"},
    {"YYYY.DDD", 0x1001, "Peak LAI"},
    {"YYYY.DDD", 0x1001, "Maturity date"},
    {"YYYY.DDD", 0x1001, "Harvest date"},
    {"YYYY.DDD", 0x1001, "Inactive_or dormancy begin_date"},
    {"(m²/m²)", 0x28802800, "Peak LAI"},
    {"(kg/ha)", 0x2A820603, "Yield"},
    {"(kg/ha)", 0x2A820603, "Biomass beneficial_use (secondary_yield)"},
    {"(kg/ha)", 0x2A820603, "Biomass consumed_by animals"},
    {"(kg/ha)", 0x2A820603, "Biomass remained as residue"},
    {"(kg/ha)", 0x2A820603, "Biomass removed_and disposed"},
    {"(kg/ha)", 0x2A820603, "Total (above ground) biomass production"},
    {"(kg/ha)", 0x2A820603, "Fruit biomass"},
    {"(kg/ha)", 0x2A820603, "Non-fruit biomass"},
    {"avg (kPa)", 0x5803, "Daytime vapor pressure deficit"},
    {"accum (MJ/m²)", 0x28804C06, "Intercepted solar_radiation (total_or_PAR_depending_on_crop_option)"},
    {"(m)", 0x2000, "Root depth"},
    {"(kg/ha)", 0x2A820603, "Root biomass"},
    {"(kg/ha)", 0x2A820603, "Residue (all) surface current"},
    {"(kg/ha)", 0x2A820603, "Residue plant surface current"},
    {"(kg/ha)", 0x2A820603, "Residue manure surface current"},
    {"(kg/ha)", 0x2A820603, "Residue (all) soil_profile current"},
    {"(kg/ha)", 0x2A820603, "Residue plant soil_profile current"},
    {"(kg/ha)", 0x2A820603, "Residue manure soil_profile current"},
    {"(kg/ha)", 0x2A820603, "RUSLE cover factor"},
    {"(tn/ha)", 0x2A820606, "Soil loss"},
    {"(mm)", 0x2043, "Potential evapotranspiration"},
    {"(mm)", 0x2043, "Actual evapotranspiration"},
    {"(mm)", 0x2043, "Potential transpiration"},
    {"(mm)", 0x2043, "Actual transpiration"},
    {"(mm)", 0x2043, "Soil evaporation pot."},
    {"(mm)", 0x2043, "Soil evaporation act."},
    {"(mm)", 0x2043, "Potential residue evaporation"},
    {"(mm)", 0x2043, "Actual residue evaporation"},
    {"(mm)", 0x2043, "Irrigation"},
    {"(mm)", 0x2043, "Precipitation"},
    {"(mm)", 0x2043, "Crop water interception"},
    {"(mm)", 0x2043, "Residue water interception"},
    {"(mm)", 0x2043, "Surface water runoff"},
    {"(mm)", 0x2043, "Ponded water"},
    {"(mm)", 0x2043, "Water entering soil"},
    {"(mm)", 0x2043, "Soil water drainage"},
    {"index", 0x15, "Average water stress"},
    {"index", 0x15, "Avg. temperature stress early_growth"},
    {"index", 0x15, "Temperature stress flowering"},
    {"index", 0x15, "Avg. water stress flowering"},
    {"index", 0x15, "Avg. nitrogen stress flowering"},
    {"index", 0x15, "Duration_of filling"},
    {"index", 0x15, "Tuber_init (avg.)temperature stress"},
    {"index", 0x15, "Tuber_filling (avg.)temperature stress"},
    {"index", 0x15, "Avg. Nitrogen stress"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen leached"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen uptake"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen applied"},
    {"(kgN/ha)", 0x2A820603, "Canopy_assimilation"},
    {"(kgN/ha)", 0x2A820603, "Automatic nitrogen_in uptake"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen available"},
    {"(kgN/ha)", 0x2A820603, "Mineralized_from residue (obsolete_in_V4.2)"},
    {"(kgN/ha)", 0x2A820603, "Mineralized_from organic_fertilizer (obsolete_in_V4.2)"},
    {"(kgN/ha)", 0x2A820603, "Mineralizated_from organic matter"},
    {"(kgN/ha)", 0x2A820603, "Total mineralization"},
    {"(kgN/ha)", 0x2A820603, "Organic nitrogen applied."},
    {"(kgN/ha)", 0x2A820603, "NH3_with manure_N gaseous_loss"},
    {"(kgN/ha)", 0x2A820603, "Inorganic N gaseous_loss"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen fixation"},
};

const Tally_variable annual_rows[annual_tally_count] = {
    {"", 0, ""},
    {"", 0x1A00, "Year"},
    {"(%)", 0x3, "Residue ground cover"},
    {"(tn/ha)", 0x2A820606, "Soil loss"},
    {"(mm)", 0x2043, "Potential evapotranspiration"},
    {"(mm)", 0x2043, "Actual evapotranspiration"},
    {"(mm)", 0x2043, "Potential transpiration"},
    {"(mm)", 0x2043, "Actual transpiration"},
    {"(mm)", 0x2043, "Soil evaporation pot."},
    {"(mm)", 0x2043, "Soil evaporation act."},
    {"(mm)", 0x2043, "Potential residue evaporation"},
    {"(mm)", 0x2043, "Actual residue evaporation"},
    {"(mm)", 0x2043, "Irrigation"},
    {"(mm)", 0x2043, "Precipitation"},
    {"(mm)", 0x2043, "Crop water interception"},
    {"(mm)", 0x2043, "Residue water interception"},
    {"(mm)", 0x2043, "Surface water runoff"},
    {"(mm)", 0x2043, "Ponded water"},
    {"(mm)", 0x2043, "Water entering soil"},
    {"(mm)", 0x2043, "Soil water drainage"},
    {"(mm)", 0x2043, "Soil water balance"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen applied"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen leached"},
    {"(kgN/ha)", 0x2A820603, "Total nitrogen uptake"},
    {"(kgN/ha)", 0x2A820603, "Automatic_nitrogen allocated_to plant_tissues"},
    {"(kgN/ha)", 0x2A820603, "Mineralized_from residue (obsolete_in_V4.2)"},
    {"(kgN/ha)", 0x2A820603, "Mineralized_from organic_fertilizer (obsolete_in_V4.2)"},
    {"(kgN/ha)", 0x2A820603, "Mineralizated_from organic matter"},
    {"(kgN/ha)", 0x2A820603, "Total mineralization"},
    {"(kgN/ha)", 0x2A820603, "Organic nitrogen applied."},
    {"(kgN/ha)", 0x2A820603, "NH3_with manure_N gaseous_loss"},
    {"(kgN/ha)", 0x2A820603, "Inorganic N gaseous_loss"},
    {"(kgN/ha)", 0x2A820603, "Nitrogen fixation"},
    {"(kg/ha)", 0x2A820603, "Total carbon_to profile_depth"},
    {"(kg/ha)", 0x2A820603, "Total carbon_to 30cm_depth"},
    {"(kg/ha)", 0x2A820603, "Biomass grazed"},
    {"(kg/ha)", 0x2A820603, "Residue (all) surface current"},
    {"(kg/ha)", 0x2A820603, "Residue plant surface current"},
    {"(kg/ha)", 0x2A820603, "Residue manure surface current"},
    {"(kg/ha)", 0x2A820603, "Residue (all) soil_profile current"},
    {"(kg/ha)", 0x2A820603, "Residue plant soil_profile current"},
    {"(kg/ha)", 0x2A820603, "Residue manure soil_profile current"},
};

}  // namespace

std::span<const Tally_variable, growing_season_tally_count> growing_season_tally_variables() {
  return growing_season_rows;
}
std::span<const Tally_variable, annual_tally_count> annual_tally_variables() { return annual_rows; }

bool is_talliable(const Tally_variable &row, bool growing_season) {
  if (row.units_code == 0) return false;
  return !growing_season || std::string_view(row.units_text) != "YYYY/Mmm/DD";
}

const char *tally_list_text(std::span<const Tally_variable> table, bool growing_season, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return "<This variable is not talliable>";
  const Tally_variable &row = table[static_cast<std::size_t>(position)];
  return is_talliable(row, growing_season) ? row.label : "<This variable is not talliable>";
}

}  // namespace Verdano
