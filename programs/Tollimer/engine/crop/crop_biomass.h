#pragma once
// Biomass records that move between the canopy and whatever receives removed
// biomass: mass (kg/m²), carbon fraction, carbon-nitrogen ratio and, for crop
// biomass, nitrogen.

#include <string>

#include "orvex/container/item.h"

namespace Tollimer {

class Biomass_abstract : public ORVEX::Item {
public:
  Biomass_abstract(double mass, double carbon_fraction, double carbon_nitrogen_ratio)
      : mass(mass), carbon_fraction(carbon_fraction), carbon_nitrogen_ratio(carbon_nitrogen_ratio) {}

  virtual void clear() { mass = 0; }
  virtual double get_carbon() const { return mass * carbon_fraction; }
  // Carbon / ratio; 0 while the ratio is 0.
  virtual double get_nitrogen() const;
  virtual double get_carbon_fraction() const { return carbon_fraction; }
  virtual double get_carbon_nitrogen_ratio() const { return carbon_nitrogen_ratio; }
  // Takes at most what there is; returns what was taken.
  virtual double remove(double amount);
  virtual double add(double amount);
  virtual double scale(double factor);
  // Sets the mass to `amount` (adding when the record is empty); returns the
  // mass before.
  virtual double set(double amount);
  // Adds the other record's mass and carbon; the ratio becomes the carbon of
  // both over the nitrogen of both. Returns the new mass.
  virtual double merge(const Biomass_abstract &other);
  // Nitrogen / mass; 0 for an empty record.
  virtual double get_nitrogen_concentration() const;
  ~Biomass_abstract() override = default;

  double get_mass() const { return mass; }

protected:
  double mass;
  double carbon_fraction;
  double carbon_nitrogen_ratio;
};

class Crop_biomass : public Biomass_abstract {
public:
  Crop_biomass(double mass, double nitrogen) : Biomass_abstract(mass, 0, 0), nitrogen(nitrogen) {}
  double get_nitrogen() const override { return nitrogen; }

  double nitrogen;
};

// What receives biomass removed from the canopy.
class Biomass_receiver {
public:
  virtual ~Biomass_receiver() = default;
  virtual void add_biomass(const Biomass_abstract &record) = 0;
};

// A receiver that adds every record's mass and nitrogen to its own.
class Crop_biomass_receiver : public Crop_biomass, public Biomass_receiver {
public:
  Crop_biomass_receiver() : Crop_biomass(0, 0) {}
  void add_biomass(const Biomass_abstract &record) override;
};

void add_biomass(Biomass_receiver &receiver, const Biomass_abstract &record);

}  // namespace Tollimer
