#pragma once
// The Canadian soil landscape polygons as a soil provider: a polygon's
// components with their soil layers, and the predominant agricultural one.

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "CanSIS/NSDB/nsdb_database.h"
#include "Verdano/source/soil_provider.h"

namespace CanSIS::NSDB {

class Component_composition : public VD::Component_composition {
public:
  Component_composition() { percentage = &record.values.PERCENT; }
  Component_record record;
  uint8_t skipped_surface_layers = 0;
  // Places a layer of the component's soil; whether the profile is now deeper than 0.00001 m.
  bool place_layer(const Soil_layer_struct &layer);
};

class Mapunit_composition : public VD::Mapunit_composition {
public:
  explicit Mapunit_composition(int32_t key) : mapunit_key(key) {}
  int32_t get_mapunit_key() const { return mapunit_key; }
  // The agricultural component of the largest share (the first of equal
  // shares; the first component when none is agricultural and larger), with
  // the steepness of its slope class; this composition, or none without components.
  Mapunit_composition *determine_predominate_component();

private:
  int32_t mapunit_key;
};

// The steepness (percent) of a slope class text by its first letter.
float steepness_of_slope_class(const std::string &slope);

class Soil_provider : public VD::Soil_provider {
public:
  // Warnings go to the stream given (std::clog when none is).
  explicit Soil_provider(std::string folder, std::ostream &warnings = std::clog)
      : database(std::move(folder), 1), warnings(&warnings) {}
  // The tables have no geocoordinates: none.
  std::unique_ptr<VD::Mapunit_composition> compose_mapunit_at(const Geocoordinate &) override { return nullptr; }
  // The polygon of the key (its leading decimal digits; 0 without digits),
  // possibly without components.
  virtual std::unique_ptr<Mapunit_composition> compose_mapunit(const std::string &key);
  Database database;

private:
  std::ostream *warnings;
};

}  // namespace CanSIS::NSDB
