#pragma once
// The soil survey as a soil provider: walks the selected horizons by map unit
// and component (in the order of their first horizon in key order) and by
// layer, turns each into a layer of its component's soil, completes each
// component as it joins its map unit, chooses the map unit's predominant
// component and delivers every finished map unit to the soil database.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "USDA/NRCS/survey_database.h"
#include "Verdano/source/soil_database.h"
#include "Verdano/source/soil_provider.h"

namespace USDA_NRCS::STATSGO2_SSURGO {

class Component_composition : public VD::Component_composition {
public:
  Component_composition() : VD::Component_composition(&percent) {}
  Component_record record;
  uint8_t percent = 0;  // comppct_r, taken when the record is read
};

class Mapunit_composition : public VD::Mapunit_composition {
public:
  Mapunit_record record;
  // The component of the key among those added, none when there is none.
  Component_composition *find_component(const std::string &cokey) const;
};

// Whether candidate K replaces the predominant component P: a larger share
// together with a good capability class (1 to 4), a better class or the same class.
bool is_more_predominant(const Component_composition &K, const Component_composition &P);

// Places the horizon into the component as layer desgnvert (the layer builder).
void place_horizon(const CHorizon_record &horizon, Component_composition &component, Database &database);

// The component's profile below its layers (a filler layer down to 3 m
// unless bedrock ends it) and its profile values from the component row.
void complete_component(Component_composition &component);

class Soil_generator : public VD::Soil_provider {
public:
  // options, inclusion and soil_database must outlive the generator; errors
  // receives the rows and tables that cannot be read.
  Soil_generator(const Database::Arguments &options, const ORVEX::Seclusion &inclusion,
                 VD::Soil_database &soil_database, std::ostream &log, std::ostream &errors);
  ~Soil_generator() override;
  // The survey has no geocoordinates: none.
  std::unique_ptr<VD::Mapunit_composition> compose_mapunit_at(const Geocoordinate &) override { return nullptr; }
  // The run over all selected horizons; the number of horizons read.
  uint32_t process() override;
  Database database;

protected:
  // Completes a component as it joins its map unit: its profile and profile
  // values (complete_component), then its soil's own completion.
  virtual void complete(Component_composition &component);

private:
  // The current map unit when it has the key, else a new one read from its row (none when absent).
  Mapunit_composition *provide_mapunit(const std::string &mukey);
  // Hands the current map unit to the soil database and destroys it.
  void deliver();
  // Adds the pending component to its map unit when that can be read; whether it was.
  bool join_pending();

  VD::Soil_database &soil_database;  // not owned
  std::ostream &log;
  std::ostream &errors;
  std::unique_ptr<Mapunit_composition> current;
  Component_composition *pending = nullptr;  // pending_owned, or a component of current
  std::unique_ptr<Component_composition> pending_owned;
};

}  // namespace USDA_NRCS::STATSGO2_SSURGO
