#include "programs/Tollimer/engine/crop/emergence_hydrothermal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "programs/Tollimer/engine/crop/soil_stand_in_test.h"

namespace Tollimer {
namespace {

using testing::Soil_stand_in;

// Seeds at 5 cm in a soil at 20 C and -200 J/kg; the default emergence
// parameters give each cohort i a constant time to emergence of
// 241.41 / (21 × (0.8 - 0.1 z_i)) days, z_i the normal quantile of its share
// (times from Python's statistics.NormalDist).
class Crop_emergence_hydrothermal_time : public ::testing::Test {
protected:
  Crop_parameters parameters;
  Soil_stand_in soil{{0.02, 0.08, 0.2, 0.3}, 20, -200};
  const float specific_leaf_area = 20;

  // Runs the model for days and returns the seedlings (plants/m2) of each day with any.
  std::map<int, float> run(Tollimer::Crop_emergence_hydrothermal_time &model, int days) {
    std::map<int, float> seedlings;
    for (int day = 0; day < days; ++day) {
      model.advance_emergence(soil);
      if (model.get_GAI_today() > 0) {
        seedlings[day] = model.get_GAI_today() / (parameters.emergence.seedling_leaf_area * 0.0001f);
        EXPECT_NEAR(model.get_biomass_today(), model.get_GAI_today() / specific_leaf_area, 1e-9);
      }
      EXPECT_EQ(model.is_first_cohort_today(), day == 13) << "day " << day;
    }
    return seedlings;
  }
};

TEST_F(Crop_emergence_hydrothermal_time, FullEmergenceTakesEveryCohortWithAFullShare) {
  Tollimer::Crop_emergence_hydrothermal_time model(parameters.emergence, specific_leaf_area, nullptr);
  EXPECT_FALSE(model.has_emerged());
  const auto seedlings = run(model, 30);
  // Cohort days: 1 on 13; 2-4 on 14; 5-6 on 15; 7, 8, 9 on 16, 17, 18; the tenth (q = 0.999) on 24.
  const std::map<int, float> expected{{13, 30}, {14, 90}, {15, 60}, {16, 30}, {17, 30}, {18, 30}, {24, 30}};
  ASSERT_EQ(seedlings.size(), expected.size());
  for (const auto &[day, plants] : expected) EXPECT_NEAR(seedlings.at(day), plants, 1e-3) << "day " << day;
  EXPECT_TRUE(model.has_emerged());
  EXPECT_TRUE(model.is_complete());
  EXPECT_NEAR(model.get_emerged_plants(), 300, 1e-3);
  EXPECT_EQ(model.get_next_cohort(), 11);
}

TEST_F(Crop_emergence_hydrothermal_time, PartialEmergenceStopsAtTheCohortThatReachesTheRate) {
  Seeding_parameters seeding;
  seeding.emergence_rate = 45;
  Tollimer::Crop_emergence_hydrothermal_time model(parameters.emergence, specific_leaf_area, &seeding);
  EXPECT_NEAR(model.get_expected_plants(), 135, 1e-3);
  const auto seedlings = run(model, 14);
  EXPECT_FALSE(model.is_complete());
  EXPECT_NEAR(seedlings.at(13), 30, 1e-3);
  model.advance_emergence(soil);  // day 14: cohorts 2 to 4
  EXPECT_NEAR(model.get_GAI_today(), 90 * 2e-4, 1e-7);
  model.advance_emergence(soil);  // day 15: cohort 5 with half a share at q = 0.45
  EXPECT_NEAR(model.get_GAI_today(), 15 * 2e-4, 1e-7);
  EXPECT_TRUE(model.is_complete());
  EXPECT_NEAR(model.get_emerged_plants(), 135, 1e-3);
  EXPECT_EQ(model.get_next_cohort(), 6);
  for (int day = 16; day < 40; ++day) {  // no cohort above 5 is looked at
    model.advance_emergence(soil);
    EXPECT_EQ(model.get_GAI_today(), 0);
  }
}

TEST_F(Crop_emergence_hydrothermal_time, ColdDaysCountAsDaysWithoutProgress) {
  Tollimer::Crop_emergence_hydrothermal_time model(parameters.emergence, specific_leaf_area, nullptr);
  soil.set_temperature(-3);  // below the germination base temperature of -1 C
  for (int day = 0; day < 3; ++day) model.advance_emergence(soil);
  soil.set_temperature(-1);  // at the base temperature: no finite time, no progress either
  model.advance_emergence(soil);
  EXPECT_FALSE(model.has_emerged());
  soil.set_temperature(20);
  int first_day = -1;
  for (int day = 4; day < 30 && first_day < 0; ++day) {
    model.advance_emergence(soil);
    if (model.is_first_cohort_today()) first_day = day;
    EXPECT_TRUE(std::isfinite(model.get_GAI_today()));
  }
  EXPECT_EQ(first_day, 13 + 4);
}

TEST_F(Crop_emergence_hydrothermal_time, WithoutSeedingParametersTheDefaultsApply) {
  Tollimer::Crop_emergence_hydrothermal_time model(parameters.emergence, specific_leaf_area, nullptr);
  EXPECT_EQ(model.get_seeding().seeding_rate, 300);
  EXPECT_EQ(model.get_seeding().emergence_rate, 100);
  EXPECT_EQ(model.get_seeding().sowing_depth, 5);
  EXPECT_NEAR(model.get_expected_plants(), 300, 1e-3);
  model.advance_emergence(soil);
  EXPECT_NEAR(soil.asked_depth_m, 0.05, 1e-7);  // the seed layer is the second

  Seeding_parameters deep;
  deep.sowing_depth = 15;
  Tollimer::Crop_emergence_hydrothermal_time deep_model(parameters.emergence, specific_leaf_area, &deep);
  deep_model.advance_emergence(soil);
  EXPECT_NEAR(soil.asked_depth_m, 0.15, 1e-7);
}

TEST_F(Crop_emergence_hydrothermal_time, NoSpecificLeafAreaGivesNoBiomassRatherThanInfinity) {
  Tollimer::Crop_emergence_hydrothermal_time model(parameters.emergence, 0, nullptr);
  for (int day = 0; day <= 13; ++day) model.advance_emergence(soil);
  EXPECT_GT(model.get_GAI_today(), 0);
  EXPECT_EQ(model.get_biomass_today(), 0);
}

}  // namespace
}  // namespace Tollimer
