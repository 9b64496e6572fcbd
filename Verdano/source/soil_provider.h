#pragma once
// The common interface of the gridded soil generator's soil sources: a
// provider answers a place (or does its own run over all its data) with
// map-unit compositions, each holding its soil components and the one chosen
// as predominant.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/container/item.h"

class Geocoordinate;

namespace VD {

// The soil parameters of a composed component: the model's soil record with
// what composing needs besides (which layers have a complete texture, and
// whether bedrock ends the profile: the record's own impermeable flag, so that
// the soil file tells it).
class Composed_soil_parameters : public Smart_soil_parameters {
public:
  Composed_soil_parameters() = default;
  // Layers 0..20; false until a provider places a complete texture.
  std::array<bool, 21> texture_complete{};
  bool &bound_by_bedrock() { return impermeable; }
  bool bound_by_bedrock() const { return impermeable; }
  // Makes sure layers 1..20 have their texture hydraulics.
  void provide_all_texture_hydraulics();
  // Drops the wilting point and field capacity marks of layers 1..20 whose
  // supplied value is 0 (so that they are estimated); true.
  bool complete();
};

// Sand, clay and silt each above 0.0001 and together above 95 percent.
bool is_texture_complete(float sand, float clay, float silt);

class Component_composition : public ORVEX::Item {
public:
  // percentage: the share of the map unit, held by whoever gave it; may be null.
  explicit Component_composition(const uint8_t *percentage = nullptr) : percentage(percentage) {}
  ~Component_composition() override = default;
  Composed_soil_parameters soil_parameters;
  float profile_depth = 0.0f;  // metres, the layers placed from layer 1 on
  const uint8_t *percentage;   // not owned
};

class Mapunit_composition : public ORVEX::Item {
public:
  Mapunit_composition() = default;
  ~Mapunit_composition() override = default;
  // The predominant component's soil parameters; none while no component is
  // predominant (a polygon without components).
  virtual Composed_soil_parameters *get_predominate_soil_parameters() const;
  // Appends the component, which the composition owns from now on; the component.
  Component_composition &add_component(std::unique_ptr<Component_composition> component);
  // The components in the order added (owned).
  std::vector<std::unique_ptr<Component_composition>> components;
  // One of components, or a component owned by owned_predominate; not owned through this field.
  Component_composition *predominate_component_composition = nullptr;
  // A predominant component that is not in the list (the NLDAS provider's).
  std::unique_ptr<Component_composition> owned_predominate;
};

class Soil_provider : public ORVEX::Item {
public:
  ~Soil_provider() override = default;
  // A new composition for the place, or none when the provider has no data there.
  virtual std::unique_ptr<Mapunit_composition> compose_mapunit_at(const Geocoordinate &geocoordinate) = 0;
  // The provider's own run over all its data: the number of items produced.
  virtual uint32_t process() { return 0; }
};

}  // namespace VD
