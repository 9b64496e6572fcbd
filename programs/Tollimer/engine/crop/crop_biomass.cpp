/*
 * Does the arithmetic on biomass records: taking, adding, scaling and merging mass, with nitrogen
 * derived from carbon and the ratio. The receiver sums the mass and nitrogen of the records handed
 * to it, reading nitrogen through the virtual getter so that a record storing its own nitrogen
 * works too.
 */
#include "programs/Tollimer/engine/crop/crop_biomass.h"

#include <algorithm>
#include <cmath>

namespace Tollimer {

double Biomass_abstract::get_nitrogen() const {
  return carbon_nitrogen_ratio != 0 ? get_carbon() / carbon_nitrogen_ratio : 0;
}

double Biomass_abstract::remove(double amount) {
  const double taken = std::min(mass, amount);
  mass -= taken;
  return taken;
}

double Biomass_abstract::add(double amount) {
  mass += amount;
  return amount;
}

double Biomass_abstract::scale(double factor) {
  mass *= factor;
  return mass;
}

double Biomass_abstract::set(double amount) {
  const double before = mass;
  // Scaling divides by the present mass, so a record within 1e-9 of empty is added to instead.
  if (std::fabs(mass) < 1e-9)
    add(amount);
  else
    scale((amount - mass) / mass + 1);
  return before;
}

double Biomass_abstract::merge(const Biomass_abstract &other) {
  // Both sums come before any field changes, because the getters compute from mass,
  // carbon_fraction and the ratio.
  const double carbon = get_carbon() + other.get_mass() * other.get_carbon_fraction();
  const double nitrogen = get_nitrogen() + other.get_nitrogen();
  const double merged_mass = mass + other.get_mass();
  carbon_fraction = merged_mass != 0 ? carbon / merged_mass : 0;
  carbon_nitrogen_ratio = nitrogen > 0 ? carbon / nitrogen : 0;
  mass = merged_mass;
  return mass;
}

double Biomass_abstract::get_nitrogen_concentration() const { return mass != 0 ? get_nitrogen() / mass : 0; }

void Crop_biomass_receiver::add_biomass(const Biomass_abstract &record) {
  mass += record.get_mass();
  nitrogen += record.get_nitrogen();
}

void add_biomass(Biomass_receiver &receiver, const Biomass_abstract &record) { receiver.add_biomass(record); }

}  // namespace Tollimer
