/*
 * Keeps account of where a crop's biomass goes, split into yields, loss, residue, standing dead,
 * grazed and uncut amounts plus roots by layer, and writes it as text. Copying, assignment and add
 * reach the amounts partly through a table of pointers to the object's own members, which each
 * constructor must set up first. Small helpers for layer arrays and the names of growth stages
 * complete it.
 */
#include "programs/Tollimer/engine/crop_mass_fate.h"

#include <cmath>
#include <numeric>
#include <ostream>

#include "Verdano/source/operations_field.h"

namespace Tollimer {

// Clears index 0 too, which the layer loops of add skip but dead_root_total includes.
void clear_layers(Layer_array &layers) { layers.fill(0.0); }
void copy_layers(Layer_array &target, const Layer_array &source) { target = source; }

// The bound check keeps a cause outside the label table from reading past its end.
const char *Crop_mass_fate::cause_label(uint8_t cause) {
  return cause < Verdano::harvest_fate_mode_count ? Verdano::harvest_fate_mode_labels[cause] : "unknown";
}

Crop_mass_fate::Crop_mass_fate(uint8_t cause, double canopy_biomass, double root_biomass)
    : cause(cause),
      canopy_biomass(canopy_biomass),
      root_biomass(root_biomass),
      canopy_biomass_copy(canopy_biomass),
      root_biomass_copy(root_biomass) {
  point_amounts();
}

// Written out because a memberwise copy would also copy the pointers, and the new object would
// then read and change the amounts of the other one.
Crop_mass_fate::Crop_mass_fate(const Crop_mass_fate &other)
    : cause(other.cause),
      primary_yield(other.primary_yield),
      secondary_yield(other.secondary_yield),
      loss(other.loss),
      residue(other.residue),
      standing_dead(other.standing_dead),
      grazed_returned(other.grazed_returned),
      grazed_consumed(other.grazed_consumed),
      uncut(other.uncut),
      canopy_biomass(other.canopy_biomass),
      root_biomass(other.root_biomass),
      canopy_biomass_copy(other.canopy_biomass_copy),
      root_biomass_copy(other.root_biomass_copy),
      roots_remaining(other.roots_remaining),
      roots_dead(other.roots_dead) {
  point_amounts();
}

Crop_mass_fate &Crop_mass_fate::operator=(const Crop_mass_fate &other) {
  if (this == &other) return *this;
  cause = other.cause;
  // Copies the values behind the pointers, never the pointers, so each object keeps pointing at
  // itself.
  for (std::size_t i = 0; i < amounts.size(); ++i) *amounts[i] = *other.amounts[i];
  canopy_biomass = other.canopy_biomass;
  root_biomass = other.root_biomass;
  canopy_biomass_copy = other.canopy_biomass_copy;
  root_biomass_copy = other.root_biomass_copy;
  roots_remaining = other.roots_remaining;
  roots_dead = other.roots_dead;
  return *this;
}

// Entries are paired by index between two objects, so the order must be the same for all of them.
// An amount missing here would be skipped by both assignment and add.
void Crop_mass_fate::point_amounts() {
  amounts = {&primary_yield,   &secondary_yield, &loss, &residue, &standing_dead,
             &grazed_returned, &grazed_consumed, &uncut};
}

void Crop_mass_fate::add(const Crop_mass_fate &other) {
  if (cause != other.cause) cause = multiple;
  // This sums uncut as well, but the later assignment replaces it: 0.5 plus 0.3 ends as 0.3,
  // whereas a residue of 0.5 plus 0.3 ends as 0.8.
  for (std::size_t i = 0; i < amounts.size(); ++i) *amounts[i] += *other.amounts[i];
  for (std::size_t layer = 1; layer < roots_dead.size(); ++layer) roots_dead[layer] += other.roots_dead[layer];
  // The remaining live biomass is a state, not a flow.
  uncut = other.uncut;
  for (std::size_t layer = 1; layer < roots_remaining.size(); ++layer)
    roots_remaining[layer] += other.roots_remaining[layer];
}

double Crop_mass_fate::dead_root_total() const { return std::accumulate(roots_dead.begin(), roots_dead.end(), 0.0); }

// Grazed amounts and the uncut biomass are left out of the sum, with or without roots.
double Crop_mass_fate::total(bool with_roots) const {
  const double removed = primary_yield + secondary_yield + loss + residue + standing_dead;
  return with_roots ? removed + dead_root_total() : removed;
}

void Crop_mass_fate::write(std::ostream &out) const {
  out << "cause=" << cause_label(cause) << '\n';
  const struct {
    const char *prefix;
    double value;
    const char *suffix;
  } lines[] = {{"primary_yield=", primary_yield, ""},
               {"secondary_yield=", secondary_yield, ""},
               {"loss=", loss, ""},
               {"grazing=", grazing(), " (includes total biomass consumed)"},
               {"residue=", residue, ""},
               {"uncut=", uncut, ""},
               {"standing_dead=", standing_dead, ""}};
  // Amounts are held in kg per square metre, so 0.5 is written as 5000 and anything under 0.01
  // kg/ha is dropped. The negated test lets a NaN through, which keeps it visible in the output.
  for (const auto &line : lines)
    if (!(line.value > -1e-6 && line.value < 1e-6)) out << line.prefix << line.value * 10000.0 << line.suffix << '\n';
  out << "units=kg/ha\n";
}

// Any code without a case reads as fallow, so a new stage needs its own case here. The names are
// string literals that callers must not free.
const char *growth_stage_name(uint32_t code) {
  switch (code) {
    case stage::planting:
      return "Planting";
    case stage::preemergence:
      return "Preemergence";
    case stage::emergence:
      return "Emergence";
    case stage::restart:
      return "Restart";
    case stage::bud_break:
      return "Bud break";
    case stage::active_growth:
      return "Active growth";
    case stage::flowering:
      return "Flowering";
    case stage::filling:
      return "Filling(grain or tuber)";
    case stage::initial_fruit_growth:
      return "Initial fruit growth";
    case stage::veraison:
      return "Veraison";
    case stage::rapid_fruit_growth:
      return "Rapid fruit growth";
    case stage::maturity:
      return "Maturity";
    case stage::harvestable:
      return "Harvestable";
    case stage::harvest:
      return "Harvest";
    case stage::terminated:
      return "Terminated";
    case stage::dormant_or_inactive:
      return "Dormant or Inactive";
    default:
      return "Preplanting fallow";
  }
}

}  // namespace Tollimer
