#include "programs/Tollimer/engine/crop/soil_water_uptake.h"

#include "programs/Tollimer/engine/crop/roots.h"
#include "programs/Tollimer/engine/crop/soil_stand_in_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace Tollimer {
namespace {

// A profile by layer from 1 on.
Layer_values layers(std::initializer_list<double> values) {
  // Index 0 and the layers after the listed ones stay 0. As a water potential 0 is wet, so such
  // layers are harmless only because their root fraction is 0 as well.
  Layer_values result{};
  int32_t layer = 1;
  for (double value : values) result[layer++] = value;
  return result;
}

// max_water_uptake 10 mm, closure -700 J/kg, wilting -1600 J/kg (the defaults).
class Crop_transpiration : public ::testing::Test {
protected:
  // The model keeps a reference to these parameters, so they must outlive it; each test gets a new
  // fixture and with it fresh values.
  Crop_parameters parameters;
  Layer_values uptake{};
};

TEST_F(Crop_transpiration, UniformSoilGivesEachLayerItsRootShareButLayerOneGivesNothing) {
  // Within this namespace the plain name means the fixture, so the model needs the Tollimer::
  // prefix.
  Tollimer::Crop_transpiration model(parameters);
  uptake.fill(7);  // stale values are cleared
  const double total =
      model.take_up(0.001, 1, layers({0.25, 0.25, 0.25, 0.25}), 4, layers({-100, -100, -100, -100}), uptake);
  // 1.5 Tp through the conductance of (-closure - 33) J/kg: the leaf lies 66.7 J/kg below the soil.
  EXPECT_NEAR(model.get_leaf_water_potential(), -166.7, 1e-9);
  EXPECT_EQ(uptake[0], 0);
  EXPECT_EQ(uptake[1], 0);
  // Each layer carries a quarter of the 1 mm; the quarter of layer 1 is lost, which leaves 0.75 mm
  // in total.
  for (int32_t i = 2; i <= 4; ++i) EXPECT_NEAR(uptake[i], 0.00025, 1e-12) << "layer " << i;
  EXPECT_EQ(uptake[5], 0);
  EXPECT_NEAR(total, 0.00075, 1e-12);
}

TEST_F(Crop_transpiration, NeverTakesMoreThanThePotentialTranspiration) {
  Tollimer::Crop_transpiration model(parameters);
  // A dry first layer pulls the leaf below closure; the wet second layer would give 5.9 mm.
  const double total = model.take_up(0.001, 1, layers({0.5, 0.5}), 2, layers({-1500, -33}), uptake);
  // The soil averages -766.5 by root share, and 66.7 less would be -833.2, below closure at -700,
  // so the closure formula sets the leaf.
  EXPECT_NEAR(model.get_leaf_water_potential(), -824.0095169, 1e-6);
  EXPECT_NEAR(uptake[2], 0.0059296066, 1e-9);
  // Exact equality holds because the cap returns Tp itself, while uptake[2] above keeps the
  // uncapped flow.
  EXPECT_EQ(total, 0.001);
}

TEST_F(Crop_transpiration, LayersAtWiltingLoseTheirRootsBeforeNormalisation) {
  Tollimer::Crop_transpiration model(parameters);
  // Layer 3 lies exactly at wilting, which already counts as dry. The two wet layers are left with
  // 0.25 of 0.5 each.
  model.take_up(0.001, 1, layers({0.25, 0.25, 0.25, 0.25}), 4, layers({-100, -100, -1600, -2000}), uptake);
  EXPECT_NEAR(model.get_root_fraction(1), 0.5, 1e-12);
  EXPECT_NEAR(model.get_root_fraction(2), 0.5, 1e-12);
  EXPECT_EQ(model.get_root_fraction(3), 0);
  EXPECT_EQ(model.get_root_fraction(4), 0);
  EXPECT_EQ(uptake[3], 0);
  EXPECT_EQ(model.get_root_fraction(99), 0);  // outside the profile
}

TEST_F(Crop_transpiration, WithoutTranspirationTheLeafEqualsTheSoilEvenBelowClosure) {
  Tollimer::Crop_transpiration model(parameters);
  const double total = model.take_up(0, 1, layers({0.5, 0.5}), 2, layers({-900, -900}), uptake);
  EXPECT_EQ(model.get_leaf_water_potential(), -900);
  EXPECT_EQ(total, 0);
}

TEST_F(Crop_transpiration, DegenerateInputsGiveNoWaterAndFiniteValues) {
  struct Case {
    const char *what;
    double interception, closure;
    Layer_values fractions, potentials;
    int32_t count;
    double leaf;  // expected leaf water potential
  };
  // A leaf of 0 is the initial value of a new model, as those cases return before computing one.
  // Closure at field capacity leaves no conductance, so the leaf drops to wilting. The count of
  // 1000 is cut to the array size, and the added layers have no roots.
  const Case cases[] = {
      {"all layers at wilting", 1, -700, layers({0.5, 0.5}), layers({-1600, -1700}), 2, 0},
      {"no interception", 0, -700, layers({0.5, 0.5}), layers({-100, -100}), 2, 0},
      {"no roots", 1, -700, layers({0, 0}), layers({-100, -100}), 2, 0},
      {"closure at field capacity", 1, -33, layers({0.5, 0.5}), layers({-100, -100}), 2, -1600},
      {"a layer count beyond the arrays", 1, -700, layers({0.5, 0.5}), layers({-100, -100}), 1000, -166.7},
  };
  for (const Case &c : cases) {
    parameters.stomatal_closure_leaf_water_pot = static_cast<float>(c.closure);
    Tollimer::Crop_transpiration model(parameters);
    const double total = model.take_up(0.001, c.interception, c.fractions, c.count, c.potentials, uptake);
    EXPECT_TRUE(std::isfinite(total)) << c.what;
    EXPECT_LE(total, 0.001) << c.what;
    EXPECT_NEAR(model.get_leaf_water_potential(), c.leaf, 1e-9) << c.what;
    for (double u : uptake) EXPECT_TRUE(std::isfinite(u)) << c.what;
  }
}

class Crop_transpiration_2 : public ::testing::Test {
protected:
  // Only the root model of the last test needs these; the transpiration model here takes plain
  // numbers.
  Crop_parameters parameters;
  Layer_values uptake{};
};

TEST_F(Crop_transpiration_2, UnstressedCropTakesUpItsPotentialTranspiration) {
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  // One layer at field capacity: the plant conductance is 10 mm / 667 J/kg.
  const double total = model.take_up(0.002, 1, layers({1}), 1, layers({-33}), uptake);
  EXPECT_NEAR(model.get_leaf_water_potential(), -33 - 2 * 66.7, 1e-9);
  EXPECT_NEAR(total, 0.002, 1e-12);
  EXPECT_NEAR(uptake[1], 0.002, 1e-12);
  EXPECT_EQ(model.get_root_fraction(1), 1);
}

TEST_F(Crop_transpiration_2, BelowStomatalClosureUptakeIsScaledByTheMaximum) {
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  const double total = model.take_up(0.012, 1, layers({1}), 1, layers({-33}), uptake);
  // Unlimited, the leaf would be at -33 - 12 * 66.7 = -833.4, below closure. The formula gives
  // -770.6 and a flow of about 11.06 mm, which 10/12 reduces to 9.215 mm.
  EXPECT_NEAR(model.get_leaf_water_potential(), -770.6069160, 1e-6);
  EXPECT_NEAR(total, 0.0092154787, 1e-9);  // x 10/12 of the flow through the leaf
}

TEST_F(Crop_transpiration_2, DrynessFactorIsOneAtFieldCapacityAndZeroAtWilting) {
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  // At wilting the layer has no effective roots: all water comes from layer 1.
  model.take_up(0.002, 1, layers({0.5, 0.5}), 2, layers({-33, -1600}), uptake);
  EXPECT_NEAR(uptake[1], 0.002, 1e-12);
  EXPECT_EQ(uptake[2], 0);
  // Wetter than field capacity the even power gives slightly less than 1.
  const double wet = -10;
  const double expected = 1 - std::pow((wet + 33) / (-1600 + 33), 8);
  // The factor differs from 1 by only about 2e-15, so this makes sure that double still resolves
  // the difference.
  ASSERT_LT(expected, 1);
  Layer_values wet_uptake{};
  // Without transpiration the leaf equals the weighted soil potential, which exposes the dryness
  // factor through the weights.
  model.take_up(0, 1, layers({0.5, 0.5}), 2, layers({-33, wet}), wet_uptake);
  const double weighted = (-33 * 0.5 + wet * 0.5 * expected) / (0.5 + 0.5 * expected);
  EXPECT_NEAR(model.get_leaf_water_potential(), weighted, 1e-9);
}

TEST_F(Crop_transpiration_2, WithoutTranspirationWaterMovesBetweenLayersThroughTheRoots) {
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  const double total = model.take_up(0, 1, layers({0.5, 0.5}), 2, layers({-33, -100}), uptake);
  // Halfway between the layers, within the tolerance: the factor of the layer at -100 is a trace
  // below 1.
  EXPECT_NEAR(model.get_leaf_water_potential(), -66.5, 1e-6);
  EXPECT_GT(uptake[1], 0);
  EXPECT_LT(uptake[2], 0);
  EXPECT_NEAR(total, 0, 1e-9);
}

TEST_F(Crop_transpiration_2, DrySoilTakesNothingAndKeepsTheLeafWaterPotential) {
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  // A first successful call gives the leaf a value other than its initial 0 and fills uptake, so
  // the second call shows that one is kept and the other cleared.
  ASSERT_GT(model.take_up(0.002, 1, layers({1}), 1, layers({-33}), uptake), 0);
  const double leaf = model.get_leaf_water_potential();
  EXPECT_EQ(model.take_up(0.002, 1, layers({0.5, 0.5}), 2, layers({-1600, -3000}), uptake), 0);
  EXPECT_EQ(model.get_leaf_water_potential(), leaf);
  for (double u : uptake) EXPECT_EQ(u, 0);
}

TEST_F(Crop_transpiration_2, EqualPotentialLimitsGiveFiniteValues) {
  Tollimer::Crop_transpiration_2 same_closure(10, -33, -1600);  // closure at field capacity
  EXPECT_EQ(same_closure.take_up(0.002, 1, layers({1}), 1, layers({-33}), uptake), 0);
  Tollimer::Crop_transpiration_2 same_wilting(10, -700, -33);  // wilting at field capacity
  // The soil at -20 is wetter than the limit, so the factor is 1. The leaf would fall to -153.4
  // but is held at -33, and the remaining 13 J/kg move about 0.19 mm.
  const double total = same_wilting.take_up(0.002, 1, layers({1}), 1, layers({-20}), uptake);
  EXPECT_TRUE(std::isfinite(total));
  EXPECT_TRUE(std::isfinite(same_wilting.get_leaf_water_potential()));
}

TEST_F(Crop_transpiration_2, RootFractionsOfTheVitalRootShareTheSoilsWaterByLayer) {
  // Stands in for the thermal time the root model asks for, with nothing accumulated yet.
  struct : Crop_thermal_time_interface_immutable {
    double get_accumulated(bool) const override { return 0; }
  } thermal_time;
  testing::Soil_stand_in soil({0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}, 20, -100);
  Crop_root_vital root(parameters.root, parameters.phenology, thermal_time, soil, 1.0);
  root.update(false);
  Layer_values potentials{};
  const int32_t n = soil.get_layers().get_number_layers();
  for (int32_t i = 0; i <= n; ++i) potentials[i] = soil.get_water_potential(i);
  Tollimer::Crop_transpiration_2 model(10, -700, -1600);
  // In a uniform unstressed soil each layer gives the potential transpiration times its root fraction.
  const double total = model.take_up(0.004, 1, *root.get_root_fractions(), n, potentials, uptake);
  // The leaf ends near -100 - 4 * 66.7 = -366.8, above closure, so no scaling applies. The layer
  // check below also relies on root fractions that sum to 1, as the model divides by their sum.
  EXPECT_NEAR(total, 0.004, 1e-12);
  for (int32_t i = 0; i <= n; ++i)
    EXPECT_NEAR(uptake[i], 0.004 * (*root.get_root_fractions())[i], 1e-12) << "layer " << i;
  EXPECT_EQ(uptake[1], 0);
  EXPECT_GT(uptake[2], uptake[3]);
  EXPECT_NEAR(soil.extract_water(uptake, 2), 0.004, 1e-12);
}

}  // namespace
}  // namespace Tollimer
