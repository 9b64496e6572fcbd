#pragma once
// What the crop submodel needs of a soil: its layering, the temperature and
// water potential of each layer, and the extraction of the water the crop
// takes up. The calibrator has no soil; a soil model implements these.

#include <array>
#include <cstdint>

namespace Tollimer {

// Soil layers are numbered from 1; index 0 of a layer array is not used.
inline constexpr int32_t max_soil_layers = 48;
using Layer_values = std::array<double, max_soil_layers + 1>;

class Soil_layers_interface {
public:
  virtual ~Soil_layers_interface() = default;
  // The layer counts: the layers whose shares are summed when a total is
  // missing; the exclusive end of the root-length and root-biomass loops; the
  // last layer of the profile (inclusive). Callers limit them to
  // max_soil_layers (and max_soil_layers + 1 for the exclusive end).
  virtual int32_t get_number_share_layers() const = 0;
  virtual int32_t get_root_loop_end() const = 0;
  virtual int32_t get_number_layers() const = 0;
  virtual double get_thickness_m(int32_t layer) const = 0;
  // Depth from the surface to the bottom of the layer.
  virtual double get_depth_m(int32_t layer) const = 0;
  virtual double get_profile_depth_m() const = 0;
  // The layer that holds the depth (m below the surface).
  virtual int32_t get_layer_at_depth(double depth_m) const = 0;
};

class Soil_interface {
public:
  virtual ~Soil_interface() = default;
  virtual const Soil_layers_interface &get_layers() const = 0;
  virtual double get_temperature(int32_t layer) const = 0;      // degrees C
  virtual double get_water_potential(int32_t layer) const = 0;  // J/kg
  // Takes the water of each layer (m per day, layers 1 to the layer count)
  // out of the soil and returns what was extracted (m). The crop passes mode
  // 2: the amounts are the crop's uptake by layer.
  virtual double extract_water(const Layer_values &amounts_m, int32_t mode) = 0;
};

}  // namespace Tollimer
