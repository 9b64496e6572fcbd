/*
 * Holds a fixed table of captions and units for soil properties, looks entries up by key or short
 * name, and fills per-layer arrays with one value. The table is constant static data, so spans and
 * pointers handed out stay valid for the whole run.
 */
#include "USDA/NRCS/soil_property_labels.h"

#include <array>

namespace USDA_NRCS::STATSGO2_SSURGO {

namespace {

// Campbell_b is the one entry whose short name, "b", differs from its key. The array size is
// stated, so it must change together with the rows.
constexpr std::array<Soil_property_label, 20> labels{{
    {"thickness", "thickness", "Thickness", "m"},
    {"bypass_coef", "bypass_coef", "Layer bypass coef.", ""},
    {"perm_wilt_point", "perm_wilt_point", "Volumetric permanent wilting point", ""},
    {"field_capacity", "field_capacity", "Volumetric field capacity", ""},
    {"bulk_density", "bulk_density", "Bulk Density", ""},
    {"sand", "sand", "% sand", "%"},
    {"clay", "clay", "% clay", "%"},
    {"silt", "silt", "% silt", "%"},
    {"sat_hydraul_cond", "sat_hydraul_cond", "Saturated hydraulic conductivity", "m/day"},
    {"air_entry_pot", "air_entry_pot", "Air entry potential", "J/kg"},
    {"Campbell_b", "b", "B parameter (override)", ""},
    {"pH", "pH", "", "pH"},
    {"cation_exchange_capacity", "cation_exchange_capacity", "Cation exchange capacity", "meq/100g"},
    {"organic_matter", "organic_matter", "", "%"},
    {"organic_matter_low", "organic_matter_low", "", "%"},
    {"organic_matter_high", "organic_matter_high", "", "%"},
    {"steepness", "steepness", "Steepness", ""},
    {"slope_length", "slope_length", "Slope Length", "m"},
    {"override_curve_number", "override_curve_number", "", "(-)"},
    {"fallow_curve_number", "fallow_curve_number", "", "(-)"},
}};

}  // namespace

std::span<const Soil_property_label> soil_property_labels() { return labels; }

// Compares exactly, case included, and returns the first match or null, so callers must test the
// result.
const Soil_property_label *find_soil_property_label(std::string_view key) {
  for (const Soil_property_label &label : soil_property_labels())
    if (label.key == key || label.short_name == key) return &label;
  return nullptr;
}

std::uint8_t set_all_layers(Layer_array &values, float value) {
  // Covers index 0 as well, which is not counted in the 20 returned.
  values.fill(value);
  return 20;
}

}  // namespace USDA_NRCS::STATSGO2_SSURGO
