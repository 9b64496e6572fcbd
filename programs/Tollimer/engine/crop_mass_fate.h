#pragma once
// Where removed or killed crop biomass went (harvest, clipping, grazing,
// freezing, dormancy): the cause, eight amounts (kg/m²) and the roots per
// soil layer; and the names of the crop's growth stages.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace Tollimer {

// Soil layers 1 to 48 (index 0 unused).
using Layer_array = std::array<double, 49>;
void clear_layers(Layer_array &layers);
void copy_layers(Layer_array &target, const Layer_array &source);

class Crop_mass_fate {
public:
  // Causes: the harvest fate modes; "multiple" after records of different
  // causes were added together.
  static constexpr uint8_t multiple = 17;
  static const char *cause_label(uint8_t cause);

  // The canopy and root biomass at the time of the event.
  Crop_mass_fate(uint8_t cause, double canopy_biomass, double root_biomass);
  Crop_mass_fate(const Crop_mass_fate &other);
  Crop_mass_fate &operator=(const Crop_mass_fate &other);

  void add(const Crop_mass_fate &other);
  double grazing() const { return grazed_returned + grazed_consumed; }
  // Every layer of the dead roots.
  double dead_root_total() const;
  // Yields, loss, residue and standing dead (and the dead roots): what left
  // the living crop; grazing and uncut are not part of it.
  double total(bool with_roots) const;
  // "cause=" label, the non-zero amounts in kg/ha, "units=kg/ha".
  void write(std::ostream &out) const;

  uint8_t cause;
  double primary_yield = 0, secondary_yield = 0, loss = 0, residue = 0, standing_dead = 0, grazed_returned = 0,
         grazed_consumed = 0, uncut = 0;
  // The amounts in the order above, for callers that walk them.
  std::array<double *, 8> amounts;
  double canopy_biomass, root_biomass;
  double canopy_biomass_copy, root_biomass_copy;
  Layer_array roots_remaining{};
  Layer_array roots_dead{};

private:
  void point_amounts();
};

// A biomass record with its nitrogen record.
class Crop_mass_fate_biomass_and_nitrogen {
public:
  Crop_mass_fate_biomass_and_nitrogen(std::unique_ptr<Crop_mass_fate> biomass, std::unique_ptr<Crop_mass_fate> nitrogen)
      : biomass(std::move(biomass)), nitrogen(std::move(nitrogen)) {}
  std::unique_ptr<Crop_mass_fate> biomass;
  std::unique_ptr<Crop_mass_fate> nitrogen;
};

// The growth stage codes (bit flags, also OR-ed into a day's events).
namespace stage {
constexpr uint32_t planting = 2, preemergence = 4, emergence = 8, restart = 16, bud_break = 32, active_growth = 64,
                   flowering = 128, filling = 256, initial_fruit_growth = 512, veraison = 1024,
                   rapid_fruit_growth = 2048, maturity = 4096, harvestable = 0x4000, harvest = 0x8000,
                   terminated = 0x10000, dormant_or_inactive = 0x20000;
}
// The name of a growth stage code; "Preplanting fallow" for any other.
const char *growth_stage_name(uint32_t code);

}  // namespace Tollimer
