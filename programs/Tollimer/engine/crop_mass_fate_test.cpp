/*
 * Checks how a biomass record is written as text, added to another and copied, and how cause and
 * stage codes turn into names. The amounts are set directly in kg/m² and read back through the
 * text, the sums or the pointer array, so a change to the units, the write threshold or the order
 * of the amounts shows up here.
 */
#include "programs/Tollimer/engine/crop_mass_fate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using Tollimer::Crop_mass_fate;

constexpr uint8_t clipping = 1, grazing = 3;

std::string written(const Crop_mass_fate &fate) {
  std::ostringstream out;
  fate.write(out);
  return out.str();
}

TEST(Crop_mass_fate, WritesOnlyTheAmountsThatAreNotZeroInKgPerHa) {
  Crop_mass_fate fate(clipping, 0.4, 0.1);
  EXPECT_EQ(written(fate), "cause=clipping\nunits=kg/ha\n");

  fate.primary_yield = 0.5e-6;  // below the threshold: not written
  fate.loss = -2e-6;
  fate.grazed_returned = 0.01;
  fate.grazed_consumed = 0.02;
  fate.uncut = 0.25;
  // The factor from kg/m² to kg/ha is 10000: a loss of -2e-6 gives -0.02, so the threshold looks
  // at the size and not the sign, and 0.01 + 0.02 grazed give one line of 300.
  EXPECT_EQ(written(fate),
            "cause=clipping\nloss=-0.02\ngrazing=300 (includes total biomass consumed)\nuncut=2500\nunits=kg/ha\n");
}

TEST(Crop_mass_fate, AddingRecordsSumsEveryAmount) {
  Crop_mass_fate season(grazing, 0, 0);
  season.residue = 0.1;
  season.uncut = 0.9;
  season.roots_dead[3] = 0.01;
  Crop_mass_fate day(clipping, 0, 0);
  day.residue = 0.05;
  day.primary_yield = 0.2;
  day.uncut = 0.3;
  day.roots_dead[40] = 0.02;
  day.roots_remaining[48] = 0.5;
  season.add(day);
  EXPECT_EQ(season.cause, Crop_mass_fate::multiple);
  EXPECT_DOUBLE_EQ(season.residue, 0.15);
  EXPECT_DOUBLE_EQ(season.uncut, 0.3);  // the state of the added record, not a sum
  EXPECT_DOUBLE_EQ(season.roots_remaining[48], 0.5);
  // Every layer counts, deep ones too.
  EXPECT_DOUBLE_EQ(season.dead_root_total(), 0.03);
  // Residue 0.1 + 0.05 and yield 0.2 make 0.35; the dead roots add 0.01 + 0.02, and the uncut 0.3
  // stays out.
  EXPECT_DOUBLE_EQ(season.total(false), 0.35);
  EXPECT_DOUBLE_EQ(season.total(true), 0.38);

  Crop_mass_fate a(clipping, 0, 0), b(clipping, 0, 0);
  a.add(b);
  EXPECT_EQ(a.cause, clipping);
  EXPECT_EQ(written(a).substr(0, 15), "cause=clipping\n");
}

TEST(Crop_mass_fate, ReferencesFollowCopies) {
  Crop_mass_fate fate(clipping, 0.4, 0.1);
  // The copy's pointers must lead to its own fields; pointers taken over unchanged would make the
  // write through amounts[7] land in fate.uncut.
  Crop_mass_fate copy(fate);
  *copy.amounts[7] = 0.5;
  EXPECT_EQ(copy.uncut, 0.5);
  EXPECT_EQ(fate.uncut, 0.0);
  EXPECT_EQ(copy.canopy_biomass_copy, 0.4);
}

TEST(Crop_mass_fate, GrowthStageCodesHaveTheirNames) {
  // Code 3 combines two bits and matches no single stage, so it gets the fallback name.
  const struct {
    uint32_t code;
    const char *name;
  } cases[] = {{1, "Preplanting fallow"},
               {3, "Preplanting fallow"},
               {2, "Planting"},
               {4, "Preemergence"},
               {64, "Active growth"},
               {256, "Filling(grain or tuber)"},
               {4096, "Maturity"},
               {0x8000, "Harvest"},
               {0x20000, "Dormant or Inactive"},
               {0x40000, "Preplanting fallow"}};
  for (const auto &c : cases) EXPECT_STREQ(Tollimer::growth_stage_name(c.code), c.name) << c.code;
}

TEST(Crop_mass_fate, CauseLabelsAreTheHarvestFateModesThenUnknown) {
  const struct {
    uint8_t cause;
    const char *label;
  } cases[] = {{0, "harvest_once"},
               {4, "defoliation"},
               {12, "freezing_damage"},
               {16, "crop_termination"},
               {Crop_mass_fate::multiple, "multiple"},
               {18, "unknown"},
               {255, "unknown"}};
  for (const auto &c : cases) EXPECT_STREQ(Crop_mass_fate::cause_label(c.cause), c.label) << int{c.cause};
}

}  // namespace
