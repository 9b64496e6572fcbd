#pragma once
// The crop's transpiration submodels: from the potential transpiration, the
// water potential and the root fraction of each soil layer they compute a
// leaf water potential and the water taken up from each layer. Arrays are by
// layer (1 to n, see soil_interface.h); water potentials are J/kg, water
// depths m per day.

#include <cstdint>

#include "programs/Tollimer/engine/crop/soil_interface.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

class Crop_transpiration_abstract {
public:
  // Water potential at field capacity.
  static constexpr double field_capacity_water_potential = -33;

  virtual ~Crop_transpiration_abstract() = default;
  // Tp: potential transpiration; interception: the crop's interception
  // fraction; layers: n, limited to max_soil_layers; uptake: receives the
  // uptake of each layer. divisors and offsets are optional (may be null).
  // Returns the total uptake.
  virtual double take_up(double Tp, double interception, const Layer_values &root_fractions, int32_t layers,
                         const Layer_values &water_potentials, Layer_values &uptake,
                         const Layer_values *divisors = nullptr, const Layer_values *offsets = nullptr) = 0;
  virtual double get_root_fraction(int32_t layer) const = 0;
  virtual double get_leaf_water_potential() const = 0;
};

// Uptake through a single conductance; layer 1 gives no water and the result
// never exceeds the potential transpiration.
class Crop_transpiration : public Crop_transpiration_abstract {
public:
  explicit Crop_transpiration(const Crop_parameters &parameters) : parameters(parameters) {}
  double take_up(double Tp, double interception, const Layer_values &root_fractions, int32_t layers,
                 const Layer_values &water_potentials, Layer_values &uptake, const Layer_values *divisors = nullptr,
                 const Layer_values *offsets = nullptr) override;
  // The fraction of roots in soil wetter than wilting, normalised.
  double get_root_fraction(int32_t layer) const override;
  double get_leaf_water_potential() const override { return leaf_water_potential; }

private:
  const Crop_parameters &parameters;  // not owned
  Layer_values root_fractions{};
  double leaf_water_potential = 0;
};

// Uptake through root and shoot conductances in series, reduced by the dryness
// of each layer; scaled down once the leaf falls below stomatal closure.
class Crop_transpiration_2 : public Crop_transpiration_abstract {
public:
  // max_uptake in mm per day; the water potentials in J/kg.
  Crop_transpiration_2(double max_uptake_mm, double stomatal_closure_potential, double wilt_potential)
      : max_uptake_mm(max_uptake_mm),
        stomatal_closure_potential(stomatal_closure_potential),
        wilt_potential(wilt_potential) {}
  double take_up(double Tp, double interception, const Layer_values &root_fractions, int32_t layers,
                 const Layer_values &water_potentials, Layer_values &uptake, const Layer_values *divisors = nullptr,
                 const Layer_values *offsets = nullptr) override;
  // The fraction last given to take_up.
  double get_root_fraction(int32_t layer) const override;
  double get_leaf_water_potential() const override { return leaf_water_potential; }

private:
  double max_uptake_mm, stomatal_closure_potential, wilt_potential;
  Layer_values root_fractions{};
  double leaf_water_potential = 0;
};

}  // namespace Tollimer
