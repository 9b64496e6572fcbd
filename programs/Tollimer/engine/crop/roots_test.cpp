#include "programs/Tollimer/engine/crop/roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "programs/Tollimer/engine/crop/soil_stand_in_test.h"

namespace Tollimer {
namespace {

using testing::Soil_stand_in;

struct Thermal_time_stand_in : Crop_thermal_time_interface_immutable {
  double phenological = 0;
  double get_accumulated(bool which) const override { return which ? phenological : 0; }
};

// A top layer of 0.1 m over seven layers of 0.2 m (1.5 m); roots reach at most
// 1.5 m, that is 1.4 m below the top of layer 2; emergence at 100 and full
// depth at 1040 degree days.
class Crop_root_vital : public ::testing::Test {
protected:
  Crop_parameters parameters;
  Thermal_time_stand_in thermal_time;
  Soil_stand_in soil{{0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}};
  Tollimer::Crop_root_vital make(double initial_depth = 0.10001) {
    return Tollimer::Crop_root_vital(parameters.root, parameters.phenology, thermal_time, soil, initial_depth);
  }
  // One day at the given phenological thermal time and transpiration ratio.
  double day(Tollimer::Crop_root_vital &root, double accumulated, double ratio) {
    root.start_day();
    thermal_time.phenological = accumulated;
    return root.deepen(ratio);
  }
};

TEST_F(Crop_root_vital, DeepensWithThermalTimeUpToTheMaximumDepthLessTheTopLayer) {
  auto before = make();
  EXPECT_EQ(day(before, 50, 1), 0.10001);  // before emergence the potential depth lies below yesterday's
  EXPECT_LT(before.get_relative_thermal_time(), 0);
  auto root = make();
  EXPECT_EQ(day(root, 100, 1), 0.10001);  // at emergence: 2 cm, still below the initial depth
  EXPECT_NEAR(root.get_potential_depth(), 0.02, 1e-7);
  // r = 0.1: the potential depth gains 0.138 m over yesterday's 0.02 m.
  EXPECT_NEAR(day(root, 194, 1), 0.10001 + 0.138, 1e-6);
  EXPECT_NEAR(day(root, 194, 1), 0.10001 + 0.138, 1e-6);            // no thermal time, no growth
  EXPECT_NEAR(day(root, 288, 0), 0.10001 + 0.138, 1e-6);            // no transpiration: the day's gain is lost
  EXPECT_NEAR(day(root, 382, 0.5), 0.10001 + 0.138 + 0.069, 1e-6);  // half of the day's gain
  auto deep = make(1.3);
  day(deep, 100, 1);
  EXPECT_NEAR(day(deep, 1040, 1), 1.4, 1e-12);  // capped at 1.5 m less the 0.1 m top layer
}

TEST_F(Crop_root_vital, StopsDeepeningOnceThePhenologicalThermalTimeIsPastFullDepth) {
  auto root = make();
  day(root, 100, 1);
  const double depth = day(root, 570, 0.5);
  ASSERT_LT(depth, 1.4);
  EXPECT_EQ(day(root, 1041, 1), depth);
  EXPECT_EQ(day(root, 2000, 1), depth);
}

TEST_F(Crop_root_vital, EqualEmergenceAndFullDepthRequirementsGiveAFiniteDepth) {
  parameters.phenology.max_root_depth = parameters.phenology.emergence;
  auto root = make();
  EXPECT_EQ(day(root, 50, 1), 0.10001);
  EXPECT_NEAR(day(root, 100, 1), 1.4, 1e-6);
}

TEST_F(Crop_root_vital, EffectiveDepthAddsTheTopLayerWithinTheProfile) {
  auto root = make(1.0);
  EXPECT_NEAR(root.compute_effective_depth(false), 1.1, 1e-12);
  Soil_stand_in shallow({0.1, 0.2, 0.2, 0.2});
  Tollimer::Crop_root_vital deep(parameters.root, parameters.phenology, thermal_time, shallow, 1.4);
  EXPECT_NEAR(deep.compute_effective_depth(false), 0.7, 1e-12);
  Tollimer::Crop_root_vital none(parameters.root, parameters.phenology, thermal_time, shallow, 0);
  EXPECT_EQ(none.compute_effective_depth(false), 0);
  EXPECT_EQ(deep.compute_effective_depth(true), 0.7);  // kept
}

TEST_F(Crop_root_vital, ExponentialProfileGivesFractionsLengthAndBiomassByLayer) {
  auto root = make(1.0);
  root.update(false);
  // Independent computation of the profile at d = 1 m, curvature 0.1, 3 cm/cm3 at the surface.
  const double fractions[] = {0, 0, 0.3642105766, 0.2804633351, 0.1983744001, 0.1179109350, 0.0390407531, 0, 0};
  const double lengths[] = {0, 0, 3839.830899, 2956.893208, 2091.438855, 1243.121646, 411.6022429, 0, 0};
  const Layer_values *root_fractions = root.get_root_fractions();
  ASSERT_NE(root_fractions, nullptr);
  Layer_values biomass{};
  EXPECT_NEAR(root.get_biomass_by_layer(&biomass), 0.1171431872, 1e-6);
  for (int32_t i = 0; i <= 8; ++i) {
    EXPECT_NEAR((*root_fractions)[i], fractions[i], 1e-6) << "layer " << i;
    EXPECT_NEAR(root.get_root_length(i), lengths[i], std::max(lengths[i] * 1e-6, 1e-9)) << "layer " << i;
    EXPECT_NEAR(biomass[i], lengths[i] / 90000, 1e-9) << "layer " << i;
  }
  EXPECT_NEAR(root.get_total_root_length(), 10542.88696, 0.02);
  EXPECT_NEAR(root.get_biomass(), 0.1171431872, 1e-6);
  // The density falls from its value at the top of layer 2 to 0 at the root front.
  const double top_density = 3.0 / 1.4;
  double previous = top_density;
  for (int32_t i = 2; i <= 8; ++i) {
    const double density = root.get_root_length_density(i);
    EXPECT_LT(density, top_density);
    EXPECT_LE(density, previous);
    EXPECT_GE(density, 0);
    previous = density;
  }
  EXPECT_NEAR(root.get_root_length_density(7), 0, 1e-12);  // below the front
}

TEST_F(Crop_root_vital, BiomassGrowthIsTheDailyIncreaseAndNeverNegative) {
  auto root = make();
  day(root, 100, 1);
  root.update(false);
  const double first = root.get_biomass();
  day(root, 288, 1);
  root.update(false);
  EXPECT_GT(root.get_biomass(), first);
  EXPECT_NEAR(root.get_biomass_growth(), root.get_biomass() - first, 1e-15);
  root.start_day();
  root.reset();
  root.update(false);
  EXPECT_EQ(root.get_depth(), 0);
  EXPECT_EQ(root.get_biomass(), 0);
  EXPECT_EQ(root.get_biomass_growth(), 0);
}

TEST_F(Crop_root_vital, LayerCountsDecideWhetherTheLastLayerHasRootLength) {
  auto with_last = make(1.45);
  with_last.update(false);
  EXPECT_GT(with_last.get_root_length(8), 0);
  soil.loop_end = soil.number_layers;  // all three counts equal the number of layers
  auto without_last = make(1.45);
  without_last.update(false);
  EXPECT_EQ(without_last.get_root_length(8), 0);
  EXPECT_GT((*without_last.get_root_fractions())[8], 0);
  EXPECT_LT(without_last.get_biomass(), with_last.get_biomass());
}

TEST_F(Crop_root_vital, NormalisationRescalesOnlyWhenTheRootsReachTheLastLayer) {
  Layer_values shares{};
  shares[2] = 1;
  shares[3] = 1;
  auto shallow = make(0.3);
  EXPECT_NEAR(shallow.normalize_fractions(shares, 4), 0.5, 1e-12);
  EXPECT_NEAR((*shallow.get_root_fractions())[2], 0.25, 1e-12);
  auto deep = make(1.35);  // past the middle of the last layer
  EXPECT_EQ(deep.normalize_fractions(shares, 4), 1);
  EXPECT_NEAR((*deep.get_root_fractions())[2], 0.5, 1e-12);
  // A missing total is summed over the share layers; no shares at all leave no fractions.
  EXPECT_NEAR(shallow.normalize_fractions(shares, 0), 1, 1e-12);
  EXPECT_NEAR((*shallow.get_root_fractions())[3], 0.5, 1e-12);
  EXPECT_EQ(shallow.normalize_fractions(Layer_values{}, 0), 1);
  for (double fraction : *shallow.get_root_fractions()) EXPECT_EQ(fraction, 0);
}

TEST_F(Crop_root_vital, DegenerateParametersGiveFiniteValues) {
  struct Case {
    const char *what;
    float curvature, max_depth, length_per_mass;
  };
  const Case cases[] = {
      {"no curvature (a straight profile)", 0, 1.5f, 90},
      {"maximum depth within the top layer", 0.1f, 0.1f, 90},
      {"no root length per mass", 0.1f, 1.5f, 0},
  };
  for (const Case &c : cases) {
    parameters.root.root_density_distribution_curvature = c.curvature;
    parameters.root.max_root_depth = c.max_depth;
    parameters.root.root_length_per_unit_mass = c.length_per_mass;
    auto root = make(0.5);
    day(root, 500, 1);
    root.update(false);
    EXPECT_TRUE(std::isfinite(root.get_depth())) << c.what;
    EXPECT_TRUE(std::isfinite(root.get_biomass())) << c.what;
    double sum = 0;
    for (double fraction : *root.get_root_fractions()) {
      EXPECT_TRUE(std::isfinite(fraction)) << c.what;
      sum += fraction;
    }
    EXPECT_TRUE(sum == 0 || std::fabs(sum - 1) < 1e-9) << c.what;
  }
  // Without curvature the density falls linearly: half way at the middle of the rooted zone.
  parameters.root.root_density_distribution_curvature = 0;
  parameters.root.max_root_depth = 1.5f;
  auto straight = make(0.8);
  straight.update(false);
  EXPECT_NEAR(straight.get_root_length_density(2), 3 * 0.8 / 1.4 * (1 + 0.75) / 2, 1e-6);
}

TEST(Crop_root_dormant, KeepsItsBiomassAndDepthAndOffersNoRootFractions) {
  std::vector<double> by_layer(49, 0);
  by_layer[0] = 0.5;
  by_layer[2] = 0.25;
  by_layer[47] = 0.125;
  by_layer[48] = 99;  // beyond the 48 kept entries
  Crop_root_dormant root(0.8, 0.6, by_layer);
  EXPECT_EQ(root.get_root_fractions(), nullptr);
  EXPECT_EQ(root.get_biomass(), 0.6);
  EXPECT_EQ(root.get_biomass_growth(), 0);
  EXPECT_EQ(root.get_depth(), 0.8);
  EXPECT_EQ(root.get_effective_depth(), 0.8);
  EXPECT_EQ(root.compute_effective_depth(false), 0);
  Layer_values out{};
  out[48] = -1;
  EXPECT_EQ(root.get_biomass_by_layer(&out), 0.875);
  EXPECT_EQ(out[0], 0.5);
  EXPECT_EQ(out[47], 0.125);
  EXPECT_EQ(out[48], -1);
  EXPECT_EQ(root.get_layer_biomass(2), 0.25);
  EXPECT_EQ(root.get_layer_biomass(48), 0);
  EXPECT_EQ(root.get_layer_biomass(-1), 0);
  Crop_root_dormant short_array(0.1, 0, std::vector<double>{0.5});
  EXPECT_EQ(short_array.get_biomass_by_layer(nullptr), 0.5);
}

}  // namespace
}  // namespace Tollimer
