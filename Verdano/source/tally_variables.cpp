/*
 * Lists the variables that can be tallied per growing season and per year, each with its units
 * text, units code and label, and answers which of them may be chosen. A variable is known by its
 * position in its table, so a position means something only together with that table: "Soil loss"
 * is 50 for a growing season and 3 for a year. Callers fetch a table as a span and hand it, or one
 * of its rows, to the two query functions. The tables are constant, so there is no state to set
 * up.
 */
#include "Verdano/source/tally_variables.h"

#include "orvex/units/units_codes.h"

#include <string_view>

namespace Verdano {
namespace {

namespace units_code = ORVEX::units_code;

// The order is the numbering, so a row inserted in the middle would renumber all the rows after
// it. Position 0 is an empty placeholder and position 1, the crop name, is text; both carry units
// code 0, which keeps them out of the tallies. The dates appear twice in the same order, as
// YYYY/Mmm/DD at 2 to 15 and as YYYY.DDD at 16 to 29, so the two forms of a date are 14 apart:
// planting is 2 and 16. Keep both runs in step when a date is added.
const Tally_variable growing_season_rows[growing_season_tally_count] = {
    {"", 0, ""},
    {"", 0, "Crop name"},
    {"YYYY/Mmm/DD", units_code::date, "Planting date"},
    {"YYYY/Mmm/DD", units_code::date, "Inactive_or dormancy end_date"},
    {"YYYY/Mmm/DD", units_code::date, "Chill requirement satisfied date"},
    {"YYYY/Mmm/DD", units_code::date, "Bud break date"},
    {"YYYY/Mmm/DD", units_code::date, "Emergence date"},
    {"YYYY/Mmm/DD", units_code::date, "Flowering date"},
    {"YYYY/Mmm/DD", units_code::date, "Tuber initiation date"},
    {"YYYY/Mmm/DD", units_code::date, "Grain_or Tuber filling"},
    {"YYYY/Mmm/DD", units_code::date, "Initial fruit growth"},
    {"YYYY/Mmm/DD", units_code::date, "Rapid fruit growth"},
    {"YYYY/Mmm/DD", units_code::date, "Peak LAI"},
    {"YYYY/Mmm/DD", units_code::date, "Maturity date"},
    {"YYYY/Mmm/DD", units_code::date, "Harvest date"},
    {"YYYY/Mmm/DD", units_code::date, "Inactive_or dormancy begin_date"},
    {"YYYY.DDD", units_code::date, "Planting date"},
    {"YYYY.DDD", units_code::date, "Inactive_or dormancy end_date"},
    {"YYYY.DDD", units_code::date, "Chill requirement satisfied date"},
    {"YYYY.DDD", units_code::date, "Bud break date"},
    {"YYYY.DDD", units_code::date, "Emergence date"},
    {"YYYY.DDD", units_code::date, "Flowering date"},
    {"YYYY.DDD", units_code::date, "Tuber initiation"},
    {"YYYY.DDD", units_code::date, "Grain_or Tuber filling"},
    {"YYYY.DDD", units_code::date, "Initial fruit growth"},
    {"YYYY.DDD", units_code::date, "Rapid fruit growth"},
    {"YYYY.DDD", units_code::date, "Peak LAI"},
    {"YYYY.DDD", units_code::date, "Maturity date"},
    {"YYYY.DDD", units_code::date, "Harvest date"},
    {"YYYY.DDD", units_code::date, "Inactive_or dormancy begin_date"},
    {"(m²/m²)", units_code::m2_per_m2, "Peak LAI"},
    {"(kg/ha)", units_code::kg_per_ha, "Yield"},
    {"(kg/ha)", units_code::kg_per_ha, "Biomass beneficial_use (secondary_yield)"},
    {"(kg/ha)", units_code::kg_per_ha, "Biomass consumed_by animals"},
    {"(kg/ha)", units_code::kg_per_ha, "Biomass remained as residue"},
    {"(kg/ha)", units_code::kg_per_ha, "Biomass removed_and disposed"},
    {"(kg/ha)", units_code::kg_per_ha, "Total (above ground) biomass production"},
    {"(kg/ha)", units_code::kg_per_ha, "Fruit biomass"},
    {"(kg/ha)", units_code::kg_per_ha, "Non-fruit biomass"},
    {"avg (kPa)", units_code::kPa, "Daytime vapor pressure deficit"},
    {"accum (MJ/m²)", units_code::MJ_per_m2, "Intercepted solar_radiation (total_or_PAR_depending_on_crop_option)"},
    {"(m)", units_code::m, "Root depth"},
    {"(kg/ha)", units_code::kg_per_ha, "Root biomass"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue (all) surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue plant surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue manure surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue (all) soil_profile current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue plant soil_profile current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue manure soil_profile current"},
    {"(kg/ha)", units_code::kg_per_ha, "RUSLE cover factor"},
    {"(tn/ha)", units_code::Mg_per_ha, "Soil loss"},
    {"(mm)", units_code::mm, "Potential evapotranspiration"},
    {"(mm)", units_code::mm, "Actual evapotranspiration"},
    {"(mm)", units_code::mm, "Potential transpiration"},
    {"(mm)", units_code::mm, "Actual transpiration"},
    {"(mm)", units_code::mm, "Soil evaporation pot."},
    {"(mm)", units_code::mm, "Soil evaporation act."},
    {"(mm)", units_code::mm, "Potential residue evaporation"},
    {"(mm)", units_code::mm, "Actual residue evaporation"},
    {"(mm)", units_code::mm, "Irrigation"},
    {"(mm)", units_code::mm, "Precipitation"},
    {"(mm)", units_code::mm, "Crop water interception"},
    {"(mm)", units_code::mm, "Residue water interception"},
    {"(mm)", units_code::mm, "Surface water runoff"},
    {"(mm)", units_code::mm, "Ponded water"},
    {"(mm)", units_code::mm, "Water entering soil"},
    {"(mm)", units_code::mm, "Soil water drainage"},
    {"index", units_code::index, "Average water stress"},
    {"index", units_code::index, "Avg. temperature stress early_growth"},
    {"index", units_code::index, "Temperature stress flowering"},
    {"index", units_code::index, "Avg. water stress flowering"},
    {"index", units_code::index, "Avg. nitrogen stress flowering"},
    {"index", units_code::index, "Duration_of filling"},
    {"index", units_code::index, "Tuber_init (avg.)temperature stress"},
    {"index", units_code::index, "Tuber_filling (avg.)temperature stress"},
    {"index", units_code::index, "Avg. Nitrogen stress"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen leached"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen uptake"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen applied"},
    {"(kgN/ha)", units_code::kg_per_ha, "Canopy_assimilation"},
    {"(kgN/ha)", units_code::kg_per_ha, "Automatic nitrogen_in uptake"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen available"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralized_from residue (obsolete_in_V4.2)"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralized_from organic_fertilizer (obsolete_in_V4.2)"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralizated_from organic matter"},
    {"(kgN/ha)", units_code::kg_per_ha, "Total mineralization"},
    {"(kgN/ha)", units_code::kg_per_ha, "Organic nitrogen applied."},
    {"(kgN/ha)", units_code::kg_per_ha, "NH3_with manure_N gaseous_loss"},
    {"(kgN/ha)", units_code::kg_per_ha, "Inorganic N gaseous_loss"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen fixation"},
};

// Numbered on its own, with the placeholder again at 0. Many labels also occur in the growing
// season table, but at other positions: "Irrigation" is 12 here and 59 there. The units text can
// say more than the code: "(kgN/ha)" and "(kg/ha)" share kg_per_ha, so only the text shows that
// nitrogen is meant. Rows labelled obsolete still hold their positions, and removing one would
// shift those that follow.
const Tally_variable annual_rows[annual_tally_count] = {
    {"", 0, ""},
    {"", units_code::year, "Year"},
    {"(%)", units_code::percent, "Residue ground cover"},
    {"(tn/ha)", units_code::Mg_per_ha, "Soil loss"},
    {"(mm)", units_code::mm, "Potential evapotranspiration"},
    {"(mm)", units_code::mm, "Actual evapotranspiration"},
    {"(mm)", units_code::mm, "Potential transpiration"},
    {"(mm)", units_code::mm, "Actual transpiration"},
    {"(mm)", units_code::mm, "Soil evaporation pot."},
    {"(mm)", units_code::mm, "Soil evaporation act."},
    {"(mm)", units_code::mm, "Potential residue evaporation"},
    {"(mm)", units_code::mm, "Actual residue evaporation"},
    {"(mm)", units_code::mm, "Irrigation"},
    {"(mm)", units_code::mm, "Precipitation"},
    {"(mm)", units_code::mm, "Crop water interception"},
    {"(mm)", units_code::mm, "Residue water interception"},
    {"(mm)", units_code::mm, "Surface water runoff"},
    {"(mm)", units_code::mm, "Ponded water"},
    {"(mm)", units_code::mm, "Water entering soil"},
    {"(mm)", units_code::mm, "Soil water drainage"},
    {"(mm)", units_code::mm, "Soil water balance"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen applied"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen leached"},
    {"(kgN/ha)", units_code::kg_per_ha, "Total nitrogen uptake"},
    {"(kgN/ha)", units_code::kg_per_ha, "Automatic_nitrogen allocated_to plant_tissues"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralized_from residue (obsolete_in_V4.2)"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralized_from organic_fertilizer (obsolete_in_V4.2)"},
    {"(kgN/ha)", units_code::kg_per_ha, "Mineralizated_from organic matter"},
    {"(kgN/ha)", units_code::kg_per_ha, "Total mineralization"},
    {"(kgN/ha)", units_code::kg_per_ha, "Organic nitrogen applied."},
    {"(kgN/ha)", units_code::kg_per_ha, "NH3_with manure_N gaseous_loss"},
    {"(kgN/ha)", units_code::kg_per_ha, "Inorganic N gaseous_loss"},
    {"(kgN/ha)", units_code::kg_per_ha, "Nitrogen fixation"},
    {"(kg/ha)", units_code::kg_per_ha, "Total carbon_to profile_depth"},
    {"(kg/ha)", units_code::kg_per_ha, "Total carbon_to 30cm_depth"},
    {"(kg/ha)", units_code::kg_per_ha, "Biomass grazed"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue (all) surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue plant surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue manure surface current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue (all) soil_profile current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue plant soil_profile current"},
    {"(kg/ha)", units_code::kg_per_ha, "Residue manure soil_profile current"},
};

}  // namespace

// The span refers to the table itself, which lasts as long as the program, so callers may keep it
// and have nothing to free. Its length is part of the type, so table and declared count cannot
// differ without a compile error.
std::span<const Tally_variable, growing_season_tally_count> growing_season_tally_variables() {
  return growing_season_rows;
}
// Works like the growing season version, but the two span types differ as soon as the counts do.
// Code that handles either table takes a span of open length, as tally_list_text() does.
std::span<const Tally_variable, annual_tally_count> annual_tally_variables() { return annual_rows; }

// Decides from the row alone, without its position. The flag has to describe the table the row
// came from: with false, the YYYY/Mmm/DD rows of the growing season table would be let through.
bool is_talliable(const Tally_variable &row, bool growing_season) {
  // Code 0 means that the row has no unit, as with the placeholders and the crop name, so there is
  // no number to tally.
  if (row.units_code == 0) return false;
  // Both date forms share one units code, so only the text can tell them apart. The string_view
  // compares characters; comparing the two pointers would depend on where the literals are stored.
  // Planting date is thus refused at position 2 and offered at 16. The annual table has no such
  // rows, which is why the test is skipped for it.
  return !growing_season || std::string_view(row.units_text) != "YYYY/Mmm/DD";
}

// Gives a list one line of text for each position, including those that cannot be chosen, so the
// line number in the list stays equal to the variable's position. For a growing season, 1 gives
// the refusal text and 31 gives "Yield"; the annual table has "Inorganic N gaseous_loss" at 31.
// The answer is constant text, not a new string, and is never null for a position outside the
// table.
const char *tally_list_text(std::span<const Tally_variable> table, bool growing_season, int position) {
  // The sign is tested before the cast, so that only a real index is converted to the unsigned
  // type. A position equal to the size is already one past the last row. The check must come
  // before the row is fetched, because a span does not promise to check its index.
  if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return "<This variable is not talliable>";
  const Tally_variable &row = table[static_cast<std::size_t>(position)];
  // Uses the same words as for a position outside the table, so a caller who needs to know which
  // case it was has to compare the position with the table's size.
  return is_talliable(row, growing_season) ? row.label : "<This variable is not talliable>";
}

}  // namespace Verdano
