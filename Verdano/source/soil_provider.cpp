/*
 * Prepares composed soil layers for the texture estimator and keeps a map unit's components;
 * complete() has to run before provide_all_texture_hydraulics() for a dropped mark to count,
 * because an existing estimator keeps its statuses.
 */
#include "Verdano/source/soil_provider.h"

#include <cmath>

namespace VD {

void Composed_soil_parameters::provide_all_texture_hydraulics() {
  for (uint8_t layer = 1; layer <= 20; ++layer) provide_texture_hydraulics(layer);
}

bool Composed_soil_parameters::complete() {
  for (uint8_t layer = 1; layer <= 20; ++layer) {
    // A marked 0 would otherwise enter the estimator as a fixed value instead of being estimated.
    if ((user_value[layer] & user_set::wilting_point) && std::fabs(perm_wilt_point[layer]) < 0.00001f)
      user_value[layer] = static_cast<int16_t>(user_value[layer] & ~user_set::wilting_point);
    if ((user_value[layer] & user_set::field_capacity) && std::fabs(field_capacity[layer]) < 0.00001f)
      user_value[layer] = static_cast<int16_t>(user_value[layer] & ~user_set::field_capacity);
  }
  return true;
}

bool is_texture_complete(float sand, float clay, float silt) {
  return std::fabs(sand) > 0.0001f && std::fabs(clay) > 0.0001f && std::fabs(silt) > 0.0001f &&
         sand + clay + silt > 95.0f;
}

Composed_soil_parameters *Mapunit_composition::get_predominate_soil_parameters() const {
  return predominate_component_composition ? &predominate_component_composition->soil_parameters : nullptr;
}

Component_composition &Mapunit_composition::add_component(std::unique_ptr<Component_composition> component) {
  components.push_back(std::move(component));
  // Each component is its own heap object, so the reference stays valid while the vector grows.
  return *components.back();
}

}  // namespace VD
