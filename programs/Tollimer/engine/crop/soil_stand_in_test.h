#pragma once
// A soil for the crop submodel's tests: layers of given thicknesses, each with
// a temperature and a water potential; it records the water extracted.

#include <algorithm>
#include <vector>

#include "programs/Tollimer/engine/crop/soil_interface.h"

namespace Tollimer::testing {

class Soil_stand_in : public Soil_interface, public Soil_layers_interface {
public:
  // thicknesses_m by layer from 1 on; the three layer counts default to the
  // number of layers, the exclusive loop end to one more.
  explicit Soil_stand_in(std::vector<double> thicknesses_m, double temperature = 20, double water_potential = -33)
      : thickness(std::move(thicknesses_m)),
        temperature(thickness.size() + 1, temperature),
        potential(thickness.size() + 1, water_potential) {
    thickness.insert(thickness.begin(), 0);
    share_layers = number_layers = static_cast<int32_t>(thickness.size()) - 1;
    loop_end = number_layers + 1;
  }

  int32_t get_number_share_layers() const override { return share_layers; }
  int32_t get_root_loop_end() const override { return loop_end; }
  int32_t get_number_layers() const override { return number_layers; }
  double get_thickness_m(int32_t layer) const override { return valid(layer) ? thickness[layer] : 0; }
  double get_depth_m(int32_t layer) const override {
    double depth = 0;
    for (int32_t i = 1; i <= std::min(layer, number_layers); ++i) depth += thickness[i];
    return depth;
  }
  double get_profile_depth_m() const override { return get_depth_m(number_layers); }
  int32_t get_layer_at_depth(double depth_m) const override {
    asked_depth_m = depth_m;
    for (int32_t i = 1; i <= number_layers; ++i)
      if (depth_m <= get_depth_m(i)) return i;
    return number_layers;
  }

  const Soil_layers_interface &get_layers() const override { return *this; }
  double get_temperature(int32_t layer) const override { return valid(layer) ? temperature[layer] : 0; }
  double get_water_potential(int32_t layer) const override { return valid(layer) ? potential[layer] : 0; }
  double extract_water(const Layer_values &amounts_m, int32_t mode) override {
    extracted = amounts_m;
    last_mode = mode;
    double total = 0;
    for (int32_t i = 1; i <= number_layers; ++i) total += amounts_m[i];
    return total;
  }

  void set_temperature(double value) { std::fill(temperature.begin(), temperature.end(), value); }

  std::vector<double> thickness, temperature, potential;  // index 0 unused
  int32_t share_layers, number_layers, loop_end;
  mutable double asked_depth_m = -1;
  Layer_values extracted{};
  int32_t last_mode = 0;

private:
  bool valid(int32_t layer) const { return layer >= 1 && layer <= number_layers; }
};

}  // namespace Tollimer::testing
