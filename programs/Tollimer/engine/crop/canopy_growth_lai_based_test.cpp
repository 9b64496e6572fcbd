#include "programs/Tollimer/engine/crop/canopy_growth_lai_based.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Tollimer::Crop_biomass_receiver;
using Tollimer::Crop_parameters;
using Tollimer::Crop_thermal_time;
namespace which = Tollimer::canopy_which;

// A canopy over default crop parameters (SLA 22, partition 3, regrowth GAI
// 0.011, duration 800, fate "shed").
class Canopy_growth_leaf_area_index_based : public ::testing::Test {
protected:
  Crop_parameters parameters;
  Crop_parameters::Phenology phenology;
  Crop_thermal_time thermal_time{parameters.thermal_time, false, nullptr, nullptr};
  double peak_leaf_area = 0;
  std::unique_ptr<Tollimer::Canopy_growth_leaf_area_index_based> canopy;

  void make() {
    canopy = std::make_unique<Tollimer::Canopy_growth_leaf_area_index_based>(parameters, phenology, thermal_time,
                                                                             nullptr, &peak_leaf_area, false);
  }
  void SetUp() override { make(); }
  // Emerged with the initial portion committed, then one portion per biomass.
  void portions(const std::vector<double> &biomasses, double area_each) {
    canopy->emerge(0.0005, 0.011, false);
    canopy->commit_pending();
    for (const double biomass : biomasses) {
      auto &current = canopy->get_current_accumulation();
      current.append(new Tollimer::Canopy_growth_leaf_area_index_based::Portion(biomass, 0, area_each, 0, biomass));
    }
    canopy->invalidate_totals();
  }
  size_t count_current() const { return canopy->get_current_accumulation().count(); }
  size_t count_previous() const { return canopy->get_previous_accumulation().count(); }
};

TEST_F(Canopy_growth_leaf_area_index_based, EmergenceMakesThePendingPortionAndRepeatedEmergenceKeepsOne) {
  canopy->emerge(0.0005, 0.011, false);
  ASSERT_NE(canopy->get_pending_portion(), nullptr);
  EXPECT_DOUBLE_EQ(canopy->get_biomass(which::both), 0.0005);
  EXPECT_DOUBLE_EQ(canopy->get_GAI(which::both), 0.011);
  EXPECT_DOUBLE_EQ(canopy->get_LAI(false), 0.011);
  // 1 - exp(-kc GAI (0.75 + 0.25 (1 - exp(-0.35 GAI)))) at GAI 0.011, kc 0.5.
  EXPECT_NEAR(canopy->get_interception_green(), 0.0041218, 5e-8);
  // Only what is not yet in the canopy is added, and into the same pending portion.
  canopy->emerge(0.0008, 0.02, false);
  EXPECT_DOUBLE_EQ(canopy->get_biomass(which::both), 0.0008);
  EXPECT_DOUBLE_EQ(canopy->get_GAI(which::both), 0.02);
  EXPECT_EQ(count_current(), 0u);
  canopy->commit_pending();
  EXPECT_EQ(canopy->get_pending_portion(), nullptr);
  EXPECT_EQ(count_current(), 1u);
  EXPECT_DOUBLE_EQ(canopy->get_biomass(which::both), 0.0008);  // counted once
  EXPECT_DOUBLE_EQ(canopy->get_LAI(false), 0);
  // Growth after the commit goes into the current accumulation, never into a second slot.
  EXPECT_TRUE(canopy->grow(true, 0.001, 0.001, 0));
  EXPECT_EQ(count_current(), 2u);
  EXPECT_EQ(canopy->get_pending_portion(), nullptr);
}

TEST_F(Canopy_growth_leaf_area_index_based, GrowthBelowTheRegrowthAreaJoinsThePendingPortion) {
  canopy->emerge(0.0002, 0.004, false);                 // 0.007 short of regrowth_GAI
  EXPECT_TRUE(canopy->grow(false, 0.0001, 0.0001, 0));  // no leaf area: merged
  EXPECT_EQ(count_current(), 0u);
  EXPECT_DOUBLE_EQ(canopy->get_biomass(which::current), 0.0003);
  // New area N = P × SLA / (1 + p (S + P))²; with S = 0.0003 + P.
  const double P = 0.0002;
  const double N = P * 22 / std::pow(1 + 3 * (0.0003 + P), 2);
  ASSERT_LT(N, 0.007);
  EXPECT_TRUE(canopy->grow(true, P, P, 0));
  EXPECT_EQ(count_current(), 0u);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.004 + N, 1e-12);
  // A growth that reaches the remaining room becomes a portion of its own.
  EXPECT_TRUE(canopy->grow(true, 0.01, 0.01, 0));
  EXPECT_EQ(count_current(), 1u);
  EXPECT_NEAR(canopy->get_biomass(which::both), 0.0005 + 0.01, 1e-12);
}

TEST_F(Canopy_growth_leaf_area_index_based, APortionWithoutBiomassIsNeverStored) {
  canopy->emerge(0.0005, 0.011, false);
  canopy->commit_pending();
  EXPECT_FALSE(canopy->grow(true, 0, 0, 0));
  EXPECT_FALSE(canopy->grow(true, 5e-9, 5e-9, 0));
  EXPECT_EQ(count_current(), 1u);
  // An emergence with nothing new adds no pending portion either.
  canopy->emerge(0.0001, 0.001, false);
  EXPECT_EQ(canopy->get_pending_portion(), nullptr);
}

TEST_F(Canopy_growth_leaf_area_index_based, PortionsSenesceAfterTheLeafDurationFasterUnderStress) {
  portions({0.01}, 0.1);
  canopy->age_portions(500, 0);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.111, 1e-12);
  canopy->age_portions(200, 0.5);  // 300 effective: 800 not passed... ages 800 exactly
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.111, 1e-12);
  canopy->age_portions(1, 0);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0, 1e-12);
  EXPECT_NEAR(canopy->get_LAI(true), 0.111, 1e-12);  // senesced leaves still on the plant
  // A crop whose leaves do not senesce never ages them.
  parameters.deciduous = parameters.senesces = false;
  parameters.life_cycle.set(Tollimer::crop_labels::perennial);
  make();
  portions({0.01}, 0.1);
  canopy->age_portions(5000, 1);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.111, 1e-12);
}

TEST_F(Canopy_growth_leaf_area_index_based, ShedPortionsStayUntilMovedToThePreviousAccumulation) {
  portions({0.01, 0.02}, 0.1);
  canopy->age_portions(801, 0);
  canopy->detach_senesced();
  EXPECT_EQ(count_current(), 3u);
  canopy->transfer_to_previous(false);
  EXPECT_EQ(count_current(), 0u);
  EXPECT_EQ(count_previous(), 3u);
  canopy->detach_senesced();
  EXPECT_EQ(count_previous(), 0u);
  EXPECT_NEAR(canopy->get_biomass(which::both), 0, 1e-15);
}

TEST_F(Canopy_growth_leaf_area_index_based, LingeringPortionsFallOnTheDayAfterTheLingerDays) {
  parameters.senesced_biomass_fate.set(2);  // linger, 90 days
  make();
  portions({0.01}, 0.1);
  canopy->age_portions(801, 0);
  for (int day = 1; day <= 90; ++day) canopy->detach_senesced();
  EXPECT_EQ(count_current(), 2u);
  canopy->detach_senesced();
  EXPECT_EQ(count_current(), 0u);
}

TEST_F(Canopy_growth_leaf_area_index_based, RemovalNewestFirstTakesWholePortionsThenAProportionalShare) {
  portions({0.01, 0.02, 0.03}, 0.1);  // with the 0.0005 initial portion at the head
  Crop_biomass_receiver receiver;
  const double removed = canopy->remove_biomass(0.04, 0, true, receiver);
  EXPECT_NEAR(removed, 0.04, 1e-12);
  EXPECT_NEAR(receiver.get_mass(), 0.04, 1e-12);
  EXPECT_EQ(count_current(), 3u);  // the 0.03 portion gone, 0.01 taken from the 0.02 one
  EXPECT_NEAR(canopy->get_biomass(which::both), 0.0205, 1e-12);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.011 + 0.1 + 0.05, 1e-7);
  EXPECT_NEAR(canopy->get_LAI(false), canopy->get_GAI(which::both), 1e-12);
  // Oldest first takes the initial portion first.
  const double removed_oldest = canopy->remove_biomass(0.0005, 0, false, receiver);
  EXPECT_NEAR(removed_oldest, 0.0005, 1e-12);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.15, 1e-7);
}

TEST_F(Canopy_growth_leaf_area_index_based, RemovalEdgesTinyAmountsMoreThanThereIsAndTheReserve) {
  portions({0.01, 0.02}, 0.1);
  Crop_biomass_receiver receiver;
  EXPECT_EQ(canopy->remove_biomass(5e-8, 0, true, receiver), 0);
  EXPECT_NEAR(canopy->get_biomass(which::both), 0.0305, 1e-12);
  // A reserve above the green area protects every current portion, but the
  // previous accumulation (which sheds immediately) is still emptied.
  canopy->get_previous_accumulation().append(
      new Tollimer::Canopy_growth_leaf_area_index_based::Portion(0.05, 0, 0.2, 0, 0));
  canopy->invalidate_totals();
  EXPECT_NEAR(canopy->remove_biomass(1.0, 5.0, true, receiver), 0.05, 1e-12);
  EXPECT_EQ(count_previous(), 0u);
  EXPECT_EQ(count_current(), 3u);
  // Without a reserve, more than the canopy holds takes all that is there.
  EXPECT_NEAR(canopy->remove_biomass(1.0, 0, true, receiver), 0.0305, 1e-12);
  EXPECT_EQ(count_current(), 0u);
  // The pending portion is never touched by a removal.
  canopy->emerge(0.0005, 0.011, false);
  EXPECT_EQ(canopy->remove_biomass(1.0, 0, true, receiver), 0);
  EXPECT_DOUBLE_EQ(canopy->get_biomass(which::both), 0.0005);
  EXPECT_DOUBLE_EQ(canopy->remove_all_biomass(receiver), 0);
}

TEST_F(Canopy_growth_leaf_area_index_based, SenesceFractionSenescesWholePortionsOldestFirst) {
  portions({0.01, 0.02, 0.03}, 0.1);  // areas 0.011, 0.1, 0.1, 0.1
  canopy->senesce_fraction(0.3);      // quota 0.0933: the first and the second portion
  EXPECT_NEAR(canopy->get_GAI(which::both), 0.2, 1e-12);
  canopy->senesce_fraction(1);
  EXPECT_NEAR(canopy->get_GAI(which::both), 0, 1e-12);
}

TEST_F(Canopy_growth_leaf_area_index_based, TotalLAIDeclinesFromItsPeakTowardsMaturity) {
  phenology.peak_LAI = 1000;
  phenology.maturity = 1500;
  portions({0.1}, 2.0);
  EXPECT_NEAR(canopy->update_LAI_for_maturity(900), 2.011, 1e-12);
  EXPECT_NEAR(peak_leaf_area, 2.011, 1e-12);
  EXPECT_NEAR(canopy->get_peak_GAI(), 2.011, 1e-12);
  canopy->senesce_fraction(1);  // green area 0: the total follows the decline
  EXPECT_NEAR(canopy->update_LAI_for_maturity(1250), 2.011 * (1 - 0.2 * 0.5), 1e-6);
  EXPECT_NEAR(canopy->update_LAI_for_maturity(1600), 2.011 * 0.8, 1e-6);
  EXPECT_NEAR(canopy->get_green_area_relative_to_peak(), 0, 1e-12);
}

TEST_F(Canopy_growth_leaf_area_index_based, InterceptionCropCoefficientAndRelativeLAI) {
  EXPECT_EQ(canopy->get_green_area_relative_to_peak(), 0);  // no peak yet
  EXPECT_EQ(canopy->interception_fraction(1e-5, false, true), 0);
  // Worked by hand at GAI 2 with kc 0.5 (for PAR 1.4 kc = 0.7): 1 - exp(-1),
  // 1 - exp(-1.4), and for PAR adjusted by 0.75 + 0.25 (1 - exp(-0.25 · 2)) =
  // 0.848367, 1 - exp(-1.187714).
  EXPECT_NEAR(canopy->interception_fraction(2, false, false), 0.6321206, 5e-8);
  EXPECT_NEAR(canopy->interception_fraction(2, true, false), 0.7534030, 5e-8);
  EXPECT_NEAR(canopy->interception_fraction(2, true, true), 0.6950826, 5e-8);
  parameters.ET_crop_coef = 1.3f;
  portions({0.1}, 1.489);
  canopy->update_LAI_for_maturity(0);  // total LAI 1.5
  EXPECT_NEAR(canopy->get_ET_crop_coefficient(), 1 + 0.3f * 0.5, 1e-6);
  EXPECT_NEAR(canopy->get_relative_LAI(), 0.3, 1e-12);
  EXPECT_NEAR(canopy->limit_by_relative_LAI(1.5, 0, 1), 1.5 * 0.3, 1e-12);
  EXPECT_NEAR(canopy->limit_by_relative_LAI(1.5, 0.6, 1), 0.6, 1e-12);
}

}  // namespace
