/*
 * Turns a potential transpiration and a soil profile into a leaf water potential and an uptake for
 * each layer, by two models behind one interface. Both take_up methods weight the layers by their
 * roots, derive a conductance from the maximum uptake, solve for the leaf potential and then let
 * water flow along the difference between each layer and the leaf. The first works in metres and
 * seconds, the second in millimetres per day, converting at its ends. Root fractions and leaf
 * potential stay in the object for the getters, so these describe the last call; a call that
 * returns early for lack of roots or conductance keeps the older leaf potential.
 */
#include "programs/Tollimer/engine/crop/soil_water_uptake.h"

#include <algorithm>
#include <cmath>

namespace Tollimer {

namespace {

constexpr double seconds_per_day = 86400;

// Keeps loops that run up to the count inside the arrays: -3 becomes 0 and 1000 becomes 48.
int32_t limited_layers(int32_t layers) { return std::clamp(layers, 0, max_soil_layers); }

// Lets callers pass null for an optional array; the fallback is the neutral value, 1 for a factor
// and 0 for an offset.
double layer_value(const Layer_values *values, int32_t layer, double otherwise) {
  return values ? (*values)[layer] : otherwise;
}

double layer_fraction(const Layer_values &fractions, int32_t layer) {
  return layer >= 0 && layer <= max_soil_layers ? fractions[layer] : 0;
}

}  // namespace

double Crop_transpiration::take_up(double Tp, double interception, const Layer_values &given_fractions, int32_t layers,
                                   const Layer_values &water_potentials, Layer_values &uptake,
                                   const Layer_values *divisors, const Layer_values *offsets) {
  const int32_t n = limited_layers(layers);
  const double closure = parameters.get_stomatal_closure_leaf_water_potential();
  const double wilt = parameters.get_wilt_leaf_water_potential();
  uptake.fill(0);

  // Roots in soil at or below wilting take nothing; the rest are normalised.
  double S = 0;
  // Runs over the whole array, not just n, so no fraction of an earlier call survives; roots given
  // below layer n therefore count in S too.
  for (int32_t j = 1; j <= max_soil_layers; ++j) {
    root_fractions[j] = water_potentials[j] > wilt ? given_fractions[j] : 0;
    S += root_fractions[j];
  }
  const bool rooted = std::fabs(S) >= 1e-6;
  if (rooted)
    for (int32_t j = 1; j <= max_soil_layers; ++j) root_fractions[j] /= S;

  // A closure potential at or above field capacity leaves no conductance.
  const double closure_span = -closure + field_capacity_water_potential;
  // The 1.5 here and the 2/3 in the layer flow cancel. With 10 mm, closure at -700 and full
  // interception, soil at -33 and a leaf at -700 give 667 * 0.010 / 667 = 0.010 m per day over all
  // root shares.
  const double C = closure_span > 1e-9
                       ? parameters.get_max_water_uptake_m() * 1.5 / (closure_span * seconds_per_day) * interception
                       : 0;
  Layer_values k{};
  double K = divisors ? 0 : C;
  for (int32_t i = 1; i <= n; ++i) {
    k[i] = layer_value(divisors, i, 1) * C * root_fractions[i];
    if (divisors) K += k[i];
  }
  if (!(interception > 0 && rooted)) return 0;

  const bool conductance_weights = divisors && offsets;
  double soil_potential = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double weight = conductance_weights ? (K != 0 ? k[i] / K : 0) : root_fractions[i];
    soil_potential += (water_potentials[i] + layer_value(offsets, i, 0)) * weight;
  }

  // Below stomatal closure the leaf follows the closure formula; without flow
  // it equals the soil, without conductance it falls to wilting.
  const double T1 = 1.5 * Tp;
  // The closure formula balances supply against a demand that falls linearly from full at closure
  // to none at wilting. It meets the unstressed leaf exactly at closure and nears wilting as Tp
  // grows.
  const double M = seconds_per_day * K * (closure - wilt);
  const bool conducts = seconds_per_day * K > 1e-12;
  double leaf = conducts ? soil_potential - T1 / (seconds_per_day * K) : closure - 1;
  if (leaf < closure) {
    if (Tp < 1e-9)
      leaf = soil_potential;
    else
      leaf = std::fabs(T1 + M) > 1e-12 ? (soil_potential * M + T1 * wilt) / (T1 + M) : wilt;
  }
  leaf_water_potential = leaf;

  if (wilt >= leaf && leaf > soil_potential) return 0;
  double sum = 0;
  for (int32_t i = 2; i <= n; ++i) {  // layer 1 gives no water
    uptake[i] = k[i] * (2.0 / 3.0) * seconds_per_day * (water_potentials[i] + layer_value(offsets, i, 0) - leaf);
    sum += uptake[i];
  }
  // Only the returned total is capped at Tp; the entries of uptake keep their computed flows and
  // may add up to more.
  return std::min(sum, Tp);
}

double Crop_transpiration::get_root_fraction(int32_t layer) const { return layer_fraction(root_fractions, layer); }

double Crop_transpiration_2::take_up(double Tp, double interception, const Layer_values &given_fractions,
                                     int32_t layers, const Layer_values &water_potentials, Layer_values &uptake,
                                     const Layer_values *divisors, const Layer_values *offsets) {
  const int32_t n = limited_layers(layers);
  const double closure = stomatal_closure_potential;
  const double wilt = wilt_potential;
  const double capacity = field_capacity_water_potential;
  for (int32_t i = 1; i <= n; ++i) root_fractions[i] = given_fractions[i];
  uptake.fill(0);

  const double Tmm = Tp * 1000;
  const double Umax = max_uptake_mm * interception;
  const double Ta = std::min(Tmm, Umax);
  const double closure_span = capacity - closure;
  const double C = std::fabs(closure_span) > 1e-9 ? Umax / closure_span : 0;
  // Root and shoot in series give back C when the effective roots sum to 1, since 0.65 / C + 0.35
  // / C = 1 / C; drier soil lowers only the root part.
  const double Cr = C / 0.65;  // root conductance
  const double Cs = C / 0.35;  // shoot conductance

  Layer_values F{}, RC{};
  double S = 0;
  const double wilt_span = wilt - capacity;
  for (int32_t i = 1; i <= n; ++i) {
    // Dryness factor; equal wilting and field capacity leave only wet or dry.
    double h = std::fabs(wilt_span) > 1e-9 ? 1 - std::pow((water_potentials[i] - capacity) / wilt_span, 8)
                                           : (water_potentials[i] > wilt ? 1 : 0);
    // Soil drier than wilting makes the power exceed 1 and the factor negative, hence the clamp.
    // Halfway to wilting the factor is still 1 - 0.5^8, about 0.996.
    h = std::clamp(h, 0.0, 1.0);
    const double divisor = layer_value(divisors, i, 1);
    const double d = divisors && std::fabs(divisor) >= 1e-6 ? 1 / divisor : 1;
    F[i] = h * root_fractions[i] * d;
    S += F[i];
    RC[i] = Cr * F[i];
  }

  double total = 0;
  if (!(S > 1e-5)) return total;
  Layer_values LC{};
  double soil_potential = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // Each layer gets the share F / S of the shoot conductance, which makes the LC sum to the
    // plant conductance P. An unstressed crop thus takes up exactly Tp.
    const double s = Cs * F[i] / S;
    LC[i] = F[i] > 0 && RC[i] + s > 0 ? RC[i] * s / (RC[i] + s) : 0;
    soil_potential += (water_potentials[i] + layer_value(offsets, i, 0)) * F[i] / S;
  }
  const double Crt = S * Cr;
  const double P = Crt + Cs > 0 ? Crt * Cs / (Crt + Cs) : 0;  // plant conductance
  if (!(P > 0)) return total;

  double leaf = soil_potential - Tmm / P;
  if (leaf < closure) {
    const double denominator = Tmm + P * (closure - wilt);
    leaf = std::fabs(denominator) > 1e-12 ? (soil_potential * P * (closure - wilt) + Tmm * wilt) / denominator : wilt;
  }
  leaf_water_potential = std::max(leaf, wilt);
  const double r = leaf_water_potential < closure && Tmm > 0 ? Ta / Tmm : 1;
  for (int32_t i = 1; i <= n; ++i) {
    // A layer drier than the leaf gets a negative entry: water flows into it through the roots.
    uptake[i] = (water_potentials[i] + layer_value(offsets, i, 0) - leaf_water_potential) * LC[i] * r * 0.001;
    total += uptake[i];
  }
  return total;
}

double Crop_transpiration_2::get_root_fraction(int32_t layer) const { return layer_fraction(root_fractions, layer); }

}  // namespace Tollimer
