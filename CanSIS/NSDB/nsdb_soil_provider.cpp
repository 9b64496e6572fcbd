/*
 * Builds the soil composition of one polygon from the component and layer tables. compose_mapunit
 * turns the key into a number, looks up the components and hands their layers in rising order to
 * place_layer, which converts units and fills the soil parameters. determine_predominate_component
 * runs last, because it completes those soils and reads the agricultural flags that the layers
 * have set.
 */
#include "CanSIS/NSDB/nsdb_soil_provider.h"

#include <charconv>
#include <iostream>

namespace CanSIS::NSDB {

// Layers must come in rising LAYER_NO, since the surface layers skipped so far shift the index of
// those that follow.
bool Component_composition::place_layer(const Soil_layer_struct &layer) {
  VD::Composed_soil_parameters &soil = soil_parameters;
  // A layer that starts above depth zero is counted, not stored: if LAYER_NO 1 is skipped here,
  // LAYER_NO 2 gets index 1.
  if (layer.UDEPTH < 0) {
    ++skipped_surface_layers;
    return profile_depth > 0.00001f;
  }
  // A negative sand value also skips the layer, but without counting it, so later layers keep
  // their numbers and a gap stays.
  if (layer.TSAND < 0) return profile_depth > 0.00001f;
  // A difference below zero wraps to a large number, -1 to 255, and is turned away by the upper
  // bound.
  const auto index = static_cast<uint8_t>(layer.LAYER_NO - skipped_surface_layers);
  // Layer 0 and layers beyond the soil's 20 are not stored.
  if (index == 0 || index > 20) return profile_depth > 0.00001f;
  // This is the highest index stored, gaps included, not the number of layers placed.
  if (!soil.bound_by_bedrock()) soil.number_layers = std::max(soil.number_layers, index);
  // Centimetres to metres: depths 0 and 20 give 0.20.
  soil.thickness[index] = static_cast<float>(layer.LDEPTH - layer.UDEPTH) * 0.01f;
  if (layer.PROFILE == "A") soil.agricultural_dryland = soil.agricultural_irrigated = true;
  soil.sand[index] = layer.TSAND;
  soil.clay[index] = layer.TCLAY;
  soil.silt[index] = layer.TSILT;
  soil.pH[index] = layer.PH2 > 0.0f ? layer.PH2 : 7.0f;
  soil.cation_exchange_capacity[index] = layer.CEC;
  // Organic carbon to organic matter: 2.0 gives 3.44.
  soil.organic_matter[index] = layer.ORGCARB * 1.72f;
  const bool complete = VD::is_texture_complete(soil.sand[index], soil.clay[index], soil.silt[index]);
  // Adds a bit and keeps those already set, so the marks of one layer add up.
  auto mark = [&](int16_t bit) { soil.user_value[index] = static_cast<int16_t>(soil.user_value[index] | bit); };
  if (layer.BD > 0.0f) {
    soil.bulk_density[index] = layer.BD;
    mark(user_set::bulk_density);
  }
  if (layer.KP33 > 0) {
    soil.field_capacity[index] = layer.KP33;
    mark(user_set::field_capacity);
  }
  if (layer.KP1500 > 0) {
    soil.perm_wilt_point[index] = layer.KP1500;
    mark(user_set::wilting_point);
  }
  if (layer.KSAT > 0.0f) {
    // From centimetres per hour to metres per day: 1.0 gives 0.24.
    soil.sat_hydraul_cond[index] = layer.KSAT * 0.01f * 24.0f;
    mark(user_set::sat_hydraul_cond);
  }
  // Placed after the measured values and their marks, so these are already stored when recompute
  // runs.
  if (complete) {
    mark(0x0001);
    soil.texture_complete[index] = true;
    if (Soil_texture_hydraulics *hydraulics = soil.texture_hydraulics(index)) hydraulics->recompute();
  }
  profile_depth += soil.thickness[index];
  return profile_depth > 0.00001f;
}

// Only a capital first letter counts: "E1" gives 45, while "c" and an empty text give the default
// 2.
float steepness_of_slope_class(const std::string &slope) {
  switch (slope.empty() ? ' ' : slope[0]) {
    case 'A':
      return 2.0f;
    case 'B':
      return 6.0f;
    case 'C':
      return 12.0f;
    case 'D':
      return 23.0f;
    case 'E':
      return 45.0f;
    case 'F':
      return 60.0f;
    default:
      return 2.0f;
  }
}

Mapunit_composition *Mapunit_composition::determine_predominate_component() {
  if (components.empty()) return nullptr;
  // The first component stands even if it is not agricultural: with 40 percent it keeps its place
  // against an agricultural one of 30.
  auto *candidate = static_cast<Component_composition *>(components.front().get());
  for (const auto &item : components) {
    auto *component = static_cast<Component_composition *>(item.get());
    component->soil_parameters.complete();
    const bool agricultural =
        component->soil_parameters.agricultural_dryland || component->soil_parameters.agricultural_irrigated;
    if (agricultural && component->record.values.PERCENT > candidate->record.values.PERCENT) candidate = component;
  }
  predominate_component_composition = candidate;
  candidate->soil_parameters.steepness = steepness_of_slope_class(candidate->record.values.SLOPE);
  return this;
}

std::unique_ptr<Mapunit_composition> Soil_provider::compose_mapunit(const std::string &key) {
  int32_t POLY_ID = 0;
  // A failed conversion leaves POLY_ID at 0; "12x" gives 12.
  std::from_chars(key.data(), key.data() + key.size(), POLY_ID);
  auto mapunit = std::make_unique<Mapunit_composition>(POLY_ID);
  auto &components = database.component_table();
  for (int32_t CMP = 1; CMP <= 30; ++CMP) {
    // Component numbers may have gaps, so a missing one does not end the search.
    if (!components.find_record(POLY_ID, CMP, true)) continue;
    auto component = std::make_unique<Component_composition>();
    if (!components.get(component->record)) continue;
    const Component_struct &values = component->record.values;
    auto &layers = database.layer_table(values.PROVINCE);
    // The province replaces the first two characters of SOIL_ID: "ON" and "12XYZ" give "ONXYZ".
    // The size test keeps substr within the text.
    const std::string layer_key = values.PROVINCE + (values.SOIL_ID.size() > 2 ? values.SOIL_ID.substr(2) : "");
    for (int32_t LAYER_NO = 1; LAYER_NO <= 10; ++LAYER_NO) {
      // Unlike components, layers end at the first missing number: with layers 1 and 3, layer 3 is
      // not reached.
      if (!layers.find_record(layer_key, LAYER_NO, true)) break;
      Soil_layer_record layer;
      if (layers.get(layer)) component->place_layer(layer.values);
    }
    // A component is kept even when none of its layers was found.
    mapunit->add_component(std::move(component));
  }
  if (!mapunit->determine_predominate_component()) {
    *warnings << "warning: no soil components for polygon " << POLY_ID << " (key \"" << key << "\")" << std::endl;
    return nullptr;
  }
  return mapunit;
}

}  // namespace CanSIS::NSDB
