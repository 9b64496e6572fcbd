/*
 * Turns thermal time into rooting depth, and depth into root length, biomass and fractions for
 * each soil layer. A day runs as start_day, deepen, then update: start_day stores the values that
 * the day's gains are measured against, deepen moves the root front, and update rebuilds the layer
 * arrays from the new depth. Depth is counted from the top of layer 2, so the top layer's
 * thickness is added or subtracted wherever a depth below the surface is involved. The dormant
 * root skips all this and returns stored values.
 */
#include "programs/Tollimer/engine/crop/roots.h"

#include <algorithm>
#include <cmath>

namespace Tollimer {

Crop_root_vital::Crop_root_vital(const Crop_parameters::Root &root, const Crop_parameters::Phenology &phenology,
                                 const Crop_thermal_time_interface_immutable &thermal_time,
                                 const Soil_layers_interface &layering, double initial_depth)
    : root(root),
      phenology(phenology),
      thermal_time(thermal_time),
      layering(layering),
      depth(initial_depth),
      effective_depth(initial_depth),
      potential_depth(initial_depth),
      yesterday_potential_depth(initial_depth),
      top_thickness(layering.get_thickness_m(1)) {
  clear_layers();
}

int32_t Crop_root_vital::share_layers() const {
  return std::clamp(layering.get_number_share_layers(), 0, max_soil_layers);
}
// This bound is exclusive, so it may be one more than the highest layer index; the other two
// counts are inclusive.
int32_t Crop_root_vital::loop_end() const { return std::clamp(layering.get_root_loop_end(), 0, max_soil_layers + 1); }
int32_t Crop_root_vital::last_layer() const { return std::clamp(layering.get_number_layers(), 0, max_soil_layers); }

// Must run once before each day's deepen. Without it the potential depth would still be compared
// with an older day's, and the same gain would be added again.
bool Crop_root_vital::start_day() {
  yesterday_relative_thermal_time = relative_thermal_time;
  yesterday_potential_depth = potential_depth;
  yesterday_biomass = biomass;
  return true;
}

double Crop_root_vital::deepen(double transpiration_ratio) {
  const double accumulated = thermal_time.get_accumulated(true);
  const double emergence = phenology.emergence;
  const double full_depth_thermal_time = phenology.max_root_depth;
  if (accumulated > full_depth_thermal_time) return depth;
  // Equal requirements: the roots are at full depth from emergence on.
  const double span = full_depth_thermal_time - emergence;
  // Negative before emergence, which puts the potential depth below its value at emergence.
  relative_thermal_time = std::fabs(span) > 1e-9 ? (accumulated - emergence) / span : (accumulated < emergence ? 0 : 1);
  const double at_emergence = root.root_length_at_emergence * 0.01;
  const double max_depth = root.max_root_depth - top_thickness;
  // With 0.02 m at emergence, a limit of 1.4 m and a relative time of 0.5, this gives 0.02 + 1.38
  // × 0.5 = 0.71 m.
  potential_depth = at_emergence + (max_depth - at_emergence) * relative_thermal_time;
  // Only the day's gain is scaled by transpiration, so growth lost to a dry day is not made up
  // later. The floor of 0 keeps the roots from shrinking when the potential depth falls.
  depth += std::max((potential_depth - yesterday_potential_depth) * transpiration_ratio, 0.0);
  depth = std::min(depth, max_depth);
  return depth;
}

double Crop_root_vital::compute_effective_depth(bool keep) {
  if (keep) return effective_depth;
  // Without roots the result is 0, not the thickness of the top layer.
  effective_depth = depth > 0 ? depth + top_thickness : 0;
  const double profile = layering.get_profile_depth_m();
  if (profile > 1e-5) effective_depth = std::min(effective_depth, profile);
  return effective_depth;
}

// The order matters: distribute writes the densities that compute_root_length multiplies by
// thickness, and the biomass is then taken from those lengths. Termination freezes the effective
// depth alone; the layer values are still recomputed.
void Crop_root_vital::update(bool terminated) {
  compute_effective_depth(terminated);
  Layer_values shares{};
  const double total = distribute(shares);
  normalize_fractions(shares, total);
  compute_root_length();
  biomass = get_biomass_by_layer(nullptr);
  biomass_growth = std::max(biomass - yesterday_biomass, 0.0);
}

void Crop_root_vital::clear_layers() {
  root_length.fill(0);
  root_length_density.fill(0);
  root_fractions.fill(0);
}

void Crop_root_vital::reset() {
  // Needed as well as the zero depth: compute_root_length writes no layer when the depth is 0, so
  // old lengths would stay and still count as biomass.
  clear_layers();
  depth = 0;
}

double Crop_root_vital::distribute(Layer_values &shares) {
  const double d = depth;
  const double curvature = root.root_density_distribution_curvature;
  const double max_depth = root.max_root_depth - top_thickness;
  // The density at the top of layer 2 grows with depth: 3 cm/cm3 at 1 m of a possible 1.4 m gives
  // 2.14.
  const double surface_density = max_depth > 1e-9 ? root.surface_root_density * d / max_depth : 0;
  // The profile exp(c x) - 1 at x above the root front; without curvature its
  // limit, a straight line (only the ratios and the shares' proportions count).
  const bool straight = std::fabs(curvature) < 1e-12;
  const auto profile = [&](double x) { return x < 0 ? 0.0 : straight ? x : std::expm1(curvature * x); };
  const double B0 = profile(d);
  const auto density_at = [&](double B) { return B0 != 0 ? surface_density * B / B0 : 0.0; };

  const double top_of_layer_2 = layering.get_depth_m(1);
  double previous_B = B0, previous_density = surface_density, total = 0;
  for (int32_t i = first_rooted_layer; i <= last_layer(); ++i) {
    // The bottom of layer i, measured from the top of layer 2 as the root depth is.
    const double z = layering.get_depth_m(i) - top_of_layer_2;
    const double B = profile(d - z);
    const double density = density_at(B);
    root_length_density[i] = (previous_density + density) / 2;
    // Mean of the profile at the layer's top and bottom, times its thickness. For a straight
    // profile 0.8 m deep, a first rooted layer of 0.2 m gets (0.8 + 0.6) / 2 × 0.2 = 0.14.
    shares[i] = (previous_B + B) / 2 * layering.get_thickness_m(i);
    total += shares[i];
    previous_B = B;
    previous_density = density;
  }
  return total;
}

// Shares of 1 and 1 with a total of 4 give fractions of 0.25 and a sum of 0.5; if the roots reach
// far enough into the last layer, they are rescaled to 0.5 each and 1 is returned.
double Crop_root_vital::normalize_fractions(const Layer_values &shares, double total) {
  const int32_t n = last_layer();
  if (std::fabs(total) < 1e-5) {
    total = 0;
    for (int32_t i = 1; i <= share_layers(); ++i) total += shares[i];
  }
  root_fractions.fill(0);
  // With no shares to divide, the fractions stay 0 although 1 is returned.
  if (std::fabs(total) < 1e-5) return 1;
  double sum = 0;
  for (int32_t i = first_rooted_layer; i <= n; ++i) {
    root_fractions[i] = shares[i] / total;
    sum += root_fractions[i];
  }
  if (std::fabs(sum) < 1e-7) sum = 1;
  const bool reaches_last_layer =
      layering.get_depth_m(1) + depth > layering.get_depth_m(n) - layering.get_thickness_m(n) / 2;
  if (reaches_last_layer && std::fabs(sum - 1) > 1e-9) {
    for (int32_t i = first_rooted_layer; i <= n; ++i) root_fractions[i] /= sum;
    for (int32_t i = n + 1; i <= max_soil_layers; ++i) root_fractions[i] = 0;
    return 1;
  }
  return sum;
}

double Crop_root_vital::compute_root_length() {
  // The total of today's profile (not a sum over the days).
  total_root_length = 0;
  double remaining = depth;
  for (int32_t i = first_rooted_layer; i < loop_end() && remaining > 0; ++i) {
    // The layer holding the root front counts only down to the front: a depth of 0.5 m over layers
    // of 0.2 m covers 0.2, 0.2 and 0.1 m.
    const double covered = std::min(remaining, std::max(layering.get_thickness_m(i), 0.0));
    // 1 cm/cm3 equals 10,000 m/m3, so multiplying by metres of depth gives metres of root per m2
    // of ground.
    root_length[i] = root_length_density[i] * 1e4 * covered;
    total_root_length += root_length[i];
    remaining -= covered;
  }
  return total_root_length;
}

// Entries outside the looped layers are not written, so a caller that reads the whole array should
// pass it zeroed.
double Crop_root_vital::get_biomass_by_layer(Layer_values *by_layer) const {
  const double length_per_mass = root.root_length_per_unit_mass * 1000.0;  // m/kg
  double sum = 0;
  for (int32_t i = first_rooted_layer; i < loop_end(); ++i) {
    const double mass = length_per_mass > 0 ? root_length[i] / length_per_mass : 0;
    if (by_layer) (*by_layer)[i] = mass;
    sum += mass;
  }
  return sum;
}

double Crop_root_vital::get_root_length(int32_t layer) const {
  return layer >= 0 && layer <= max_soil_layers ? root_length[layer] : 0;
}

double Crop_root_vital::get_root_length_density(int32_t layer) const {
  return layer >= 0 && layer <= max_soil_layers ? root_length_density[layer] : 0;
}

// The layer values are copied, and a shorter span leaves the remaining entries at 0. Their sum is
// not matched to live_biomass, so the two totals may differ.
Crop_root_dormant::Crop_root_dormant(double depth, double live_biomass, std::span<const double> by_layer)
    : live_biomass(live_biomass), depth(depth) {
  std::copy_n(by_layer.begin(), std::min<size_t>(by_layer.size(), stored_layers), biomass_by_layer.begin());
}

double Crop_root_dormant::get_biomass_by_layer(Layer_values *by_layer) const {
  double sum = 0;
  for (int32_t i = 0; i < stored_layers; ++i) {
    if (by_layer) (*by_layer)[i] = biomass_by_layer[i];
    sum += biomass_by_layer[i];
  }
  return sum;
}

double Crop_root_dormant::get_layer_biomass(int32_t layer) const {
  return layer >= 0 && layer < stored_layers ? biomass_by_layer[layer] : 0;
}

}  // namespace Tollimer
