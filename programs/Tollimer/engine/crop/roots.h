#pragma once
// The crop's roots over a soil's layers. A vital root deepens with the
// phenological thermal time, spreads its length over the layers with an
// exponential density profile and derives from it the root biomass and the
// root fraction of each layer; a dormant root keeps the live biomass and depth
// that a dormancy left and offers no fractions. Layer 1 never holds roots.

#include <array>
#include <cstdint>
#include <span>

#include "programs/Tollimer/engine/crop/crop_thermal_time.h"
#include "programs/Tollimer/engine/crop/soil_interface.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

class Crop_root_interface {
public:
  virtual ~Crop_root_interface() = default;
  virtual bool start_day() = 0;
  virtual void update(bool terminated) = 0;
  virtual void clear_layers() = 0;
  virtual void reset() = 0;
  virtual double get_biomass() const = 0;          // kg/m2
  virtual double get_biomass_growth() const = 0;   // kg/m2 today
  virtual double get_effective_depth() const = 0;  // m below the surface
  virtual double get_depth() const = 0;
  // The root fraction by layer, or null when the root has none.
  virtual const Layer_values *get_root_fractions() const = 0;
  // Writes the biomass of each layer into `by_layer` when given; returns the total.
  virtual double get_biomass_by_layer(Layer_values *by_layer) const = 0;
  virtual double compute_effective_depth(bool keep) = 0;
};

class Crop_root_vital : public Crop_root_interface {
public:
  // The parameters, the thermal time and the layering are not owned; the crop
  // gives 0.10001 m as the initial depth.
  Crop_root_vital(const Crop_parameters::Root &root, const Crop_parameters::Phenology &phenology,
                  const Crop_thermal_time_interface_immutable &thermal_time, const Soil_layers_interface &layering,
                  double initial_depth);

  // Yesterday's relative thermal time, potential depth and biomass become today's.
  bool start_day() override;
  void update(bool terminated) override;
  void clear_layers() override;
  void reset() override;
  double get_biomass() const override { return biomass; }
  double get_biomass_growth() const override { return biomass_growth; }
  double get_effective_depth() const override { return effective_depth; }
  double get_depth() const override { return depth; }
  const Layer_values *get_root_fractions() const override { return &root_fractions; }
  double get_biomass_by_layer(Layer_values *by_layer) const override;
  // Unless kept: depth plus the first layer's thickness, limited to the profile.
  double compute_effective_depth(bool keep) override;

  // Deepens by the growth of the potential depth times the ratio of actual to
  // potential transpiration; nothing once the phenological thermal time has
  // passed its maximum-depth requirement. The depth, counted from the top of
  // layer 2, never exceeds max_root_depth less layer 1. Returns the depth.
  double deepen(double transpiration_ratio);
  double get_root_length(int32_t layer) const;  // m per m2 of ground
  double get_total_root_length() const { return total_root_length; }
  double get_root_length_density(int32_t layer) const;  // cm/cm3, mean over the layer
  double get_relative_thermal_time() const { return relative_thermal_time; }
  double get_potential_depth() const { return potential_depth; }
  // Root fraction of each rooted layer from its share of the profile; returns
  // their sum, or 1 when they were rescaled because the roots reach the last
  // layer's lower half (or when there are no shares).
  double normalize_fractions(const Layer_values &shares, double total);
  // The profile's shares by layer; returns their total.
  double distribute(Layer_values &shares);
  double compute_root_length();

private:
  // Layer counts limited to the arrays.
  int32_t share_layers() const;
  int32_t loop_end() const;
  int32_t last_layer() const;

  const Crop_parameters::Root &root;                          // not owned
  const Crop_parameters::Phenology &phenology;                // not owned
  const Crop_thermal_time_interface_immutable &thermal_time;  // not owned
  const Soil_layers_interface &layering;                      // not owned
  double depth;
  double effective_depth;
  double biomass_growth = 0;
  double biomass = 0;
  double relative_thermal_time = 0, yesterday_relative_thermal_time = 0;
  double potential_depth, yesterday_potential_depth;
  double yesterday_biomass = 0;
  int32_t first_rooted_layer = 2;
  double top_thickness;
  Layer_values root_length{};
  double total_root_length = 0;
  Layer_values root_length_density{};
  Layer_values root_fractions{};
};

class Crop_root_dormant : public Crop_root_interface {
public:
  static constexpr int32_t stored_layers = max_soil_layers;

  // biomass_by_layer: its first 48 entries (index 0 on) are kept.
  Crop_root_dormant(double depth, double live_biomass, std::span<const double> biomass_by_layer);

  bool start_day() override { return true; }
  void update(bool) override {}
  void clear_layers() override {}
  void reset() override {}
  double get_biomass() const override { return live_biomass; }
  double get_biomass_growth() const override { return 0; }
  double get_effective_depth() const override { return depth; }
  double get_depth() const override { return depth; }
  const Layer_values *get_root_fractions() const override { return nullptr; }
  // Copies entries 0 to 47 and returns their sum.
  double get_biomass_by_layer(Layer_values *by_layer) const override;
  double compute_effective_depth(bool) override { return 0; }
  // 0 outside the stored entries.
  double get_layer_biomass(int32_t layer) const;

private:
  std::array<double, stored_layers> biomass_by_layer{};
  double live_biomass;
  double depth;
};

}  // namespace Tollimer
