/*
 * Holds a constant table of twenty residue and manure presets, and the record that loads one of
 * them, declares its members as sections of a text file and tidies them after a read. Construction
 * loads a preset first, so a key that the file lacks keeps the preset's value. expect_structure
 * ties the file's keys to the members, and get_end runs once the text is in. Both put the single
 * pool's fraction back to 1.
 */
#include "Verdano/source/biomass_decomposition_parameters.h"

#include "orvex/parameters/vv_entry.h"

namespace Verdano {

namespace {

constexpr float unknown_fraction = 0.333f;
// Indexed by Biomass_pool. The single pool and the three cycling pools are two alternative splits
// of the same biomass, so the four numbers are not meant to add up to 1.
constexpr std::array<float, pool_count> unknown_fractions{1.0f, unknown_fraction, unknown_fraction, unknown_fraction};

// One time serves all four pools, so corn stover gets {555, 555, 555, 555} whichever pool scheme
// is chosen.
constexpr Biomass_decomposition_preset common_source(const char *identifier, const char *list_text, float nitrogen,
                                                     float carbon, float days) {
  return {identifier, list_text, nitrogen, carbon, false, unknown_fractions, {days, days, days, days}};
}

// The row number is the preset's identity for load_preset and apply_source. A source inserted
// before the last row moves the start-up preset, so common_source_count, startup_preset and the
// array and span sizes must change with it.
constexpr std::array<Biomass_decomposition_preset, 20> presets{{
    common_source("plant_residue", "plant_residue (generally)", 1, 10, 555),
    common_source("poultry_layers_manure", "poultry layers fresh manure", 4.5f, 45, 109),
    common_source("poultry_fresh_broilers_turkeys_manure", "poultry broilers or turkeys fresh manure", 3.8f, 38, 181),
    common_source("poultry_aged_broilers_turkeys_manure", "poultry broilers or turkeysaged manure", 3, 30, 275),
    common_source("swine_manure", "swine manure", 2.8f, 28, 109),
    common_source("dairy_fresh_manure", "dairy fresh manure", 3.5f, 35, 362),
    common_source("dairy_tank_storage_manure", "dairy tank storage manure", 3, 30, 443),
    common_source("dairy_anaerobic_lagoon_storage_manure", "dairy anaerobic lagoon storage manure", 2, 20, 688),
    common_source("beef_fresh_manure", "beef fresh manure", 3.5f, 35, 181),
    common_source("beef_aged_2_5_manure", "beef aged manure 2.5% N", 2.5f, 25, 484),
    common_source("beef_aged_1_5_manure", "beef aged manure 1.5% N", 1.5f, 15, 573),
    common_source("beef_aged_1_0_manure", "beef aged manure 1.0% N", 1, 10, 1148),
    common_source("municiple_waste_compost", "municiple waste compost", 1, 10, 555),
    common_source("sewage_sludges", "sewage sludges", 4, 40, 555),
    common_source("corn_stover", "corn stover", 0.8f, 8, 555),
    common_source("sorghum_stover", "sorghum stover", 0.8f, 8, 555),
    common_source("wheat_straw", "wheat straw", 0.6f, 6, 555),
    common_source("oat_straw", "oat straw", 0.6f, 6, 555),
    common_source("soybean_residue", "soybean residue", 1.6f, 16, 555),
    {"", "", 1.6f, 16, false, unknown_fractions, {30, 3, 7, 70}},
}};

constexpr uint32_t percent_units = 3;
// Same order as Biomass_pool, because expect_structure uses one index for the key and for the
// value.
constexpr const char *pool_keys[pool_count] = {"single", "fast_cycling", "slow_cycling", "ligneous"};

}  // namespace

std::span<const Biomass_decomposition_preset, 20> biomass_decomposition_presets() { return presets; }

Biomass_decomposition_parameters::Biomass_decomposition_parameters(int preset)
    : Versioned_parameters_data_record("manure", 0, Version_number{4, 15, 17}),
      valid_carbon(carbon, percent_units, "carbon", 3, 0.3f, 0, 100, 0, 100, "%",
                   "Carbon percent of dry weight biomass", nullptr),
      valid_nitrogen(nitrogen, percent_units, "nitrogen", 3, 0.03f, 0, 5, 0, 100, "%",
                     "Nitrogen percent of dry weight biomass", nullptr) {
  load_preset(preset);
  // The single pool's fraction is always 1 and no file keeps one.
  ignore_key("fraction_of_biomass", pool_keys[single_pool]);
}

// at() throws std::out_of_range for a row outside 0 to 19, before any member has changed. A
// negative row turns into a huge size_t and throws too.
void Biomass_decomposition_parameters::load_preset(int row) {
  const Biomass_decomposition_preset &preset = presets.at(static_cast<std::size_t>(row));
  nitrogen = preset.nitrogen;
  carbon = preset.carbon;
  cycling_pools = preset.cycling_pools;
  fraction_of_biomass = preset.fraction_of_biomass;
  days_to_50_percent_decomposition = preset.days_to_50_percent_decomposition;
}

bool Biomass_decomposition_parameters::apply_source(int row) {
  if (row < 0 || row >= static_cast<int>(presets.size())) return false;
  // Every row of the table holds false for this flag, so without the saved copy picking a source
  // would switch the cycling pools off.
  const bool kept = cycling_pools;
  load_preset(row);
  cycling_pools = kept;
  return true;
}

bool Biomass_decomposition_parameters::expect_structure(bool for_write) {
  // The header: "version", then details_URL and description in [manure].
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);  // the sections below are still to be made
  set_current_section("manure");
  expect_valid_float32(valid_carbon);
  expect_valid_float32(valid_nitrogen);
  expect_bool("cycling_pools", cycling_pools, ORVEX::VV_bool_entry::form_true_false);
  // The loop below starts at the fast-cycling pool, so nothing declares this element and it has to
  // be set by hand.
  fraction_of_biomass[single_pool] = 1.0f;
  set_current_section("fraction_of_biomass");
  for (int pool = fast_cycling_pool; pool < pool_count; ++pool)
    expect_float32(pool_keys[pool], fraction_of_biomass[pool]);
  set_current_section("days_to_50_percent_decomposition");
  // The single pool's time is real input, unlike its fraction, so this loop starts one pool
  // earlier.
  for (int pool = single_pool; pool < pool_count; ++pool)
    expect_float32(pool_keys[pool], days_to_50_percent_decomposition[pool]);
  set_has_structure(true);
  return result;
}

bool Biomass_decomposition_parameters::get_end() {
  // The single pool holds the whole biomass, whatever a file says.
  fraction_of_biomass[single_pool] = 1.0f;
  return Versioned_parameters_data_record::get_end();
}

}  // namespace Verdano
