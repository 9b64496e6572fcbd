/*
 * Checks the stage sequencer and the thermal-time models behind it with numbers small enough to
 * count by hand. A sequencer subclass is driven day by day at constant temperatures, so the day of
 * each crossing is known in advance. The later tests use the thermal-time classes directly and
 * change parameters after construction, which works because the objects refer to the caller's
 * variables.
 */
#include "programs/Bellitrop/engine/phenology_sequencer.h"

#include <gtest/gtest.h>

#include "Verdano/source/inspectors.h"
#include "common/simulation/emanator.h"
#include "common/simulation/examination.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Verdano::Crop_parameters;
namespace stage = Verdano::stage;

// A sequencer fed with constant temperatures, started as the tool's crop
// starts a season.
class Test_crop : public Verdano::Phenology_sequencer {
public:
  Test_crop(const int32_t &today, const Crop_parameters &crop, const VD::Temperature &minimum, const double &day_length)
      : Phenology_sequencer(today, crop, minimum, day_length) {}
  bool emergence_handled_elsewhere() const override { return false; }
  bool may_initiate_tuber() const override { return true; }
  // Clearing comes first because it would wipe what the two set_stage() calls write. The season
  // must end up in germination, the only stage from which process_day() looks for emergence.
  void begin() {
    clear_from_restart();
    restart();
    set_stage(stage::sowing);
    set_stage(stage::germination);
  }
  // One day at mean temperature tmax/tmin; the stage after the day.
  int32_t day(double tmax) {
    start_day();
    maximum.set(tmax, 0);
    // The transitions compare today's total with yesterday's, so the day's gain must be in before
    // process_day(), and end_day() may close the day only afterwards.
    thermal_time->accumulate(phenology.get_growth_stage());
    process_day();
    thermal_time->end_day();
    return phenology.get_growth_stage();
  }
};

struct Season_setup {
  Crop_parameters crop;
  VD::Temperature minimum{10, 0};
  double day_length = 12;
  // Day 120 of 2001. The tests do not advance it, so every stage they begin carries this date.
  int32_t today = 2001120;
  Season_setup() {
    crop.phenology.emergence = 24;  // 12 a day at Tmax 20, Tmin 10
    crop.phenology.flowering = 60;
    crop.phenology.peak_LAI = 60;
    crop.phenology.filling = 0;
    crop.phenology.maturity = 120;
    crop.phenology.senescence = 0;
  }
};

TEST(Phenology_sequencer, StagesFireOnTheDayTheirThresholdIsCrossed) {
  Season_setup s;
  Test_crop crop(s.today, s.crop, s.minimum, s.day_length);
  crop.begin();
  std::vector<int32_t> stages;
  for (int d = 0; d < 10; ++d) stages.push_back(crop.day(20));
  // 12, 24 (emergence: 3 then 5), ..., 60 (flowering and end of canopy on
  // the same day: 6 wins), ..., 120 (maturity).
  const std::vector<int32_t> expected{stage::germination,       stage::active_growth,     stage::active_growth,
                                      stage::active_growth,     stage::end_canopy_growth, stage::end_canopy_growth,
                                      stage::end_canopy_growth, stage::end_canopy_growth, stage::end_canopy_growth,
                                      stage::maturity};
  EXPECT_EQ(stages, expected);
  // Flowering was current only within day 5, but its date survives the switch to
  // end_canopy_growth.
  EXPECT_EQ(crop.get_phenology().get_stage_date(stage::flowering), 2001120);
  EXPECT_EQ(crop.get_phenology().days_since_start_of(stage::sowing), 11);  // from the planting day
}

TEST(Phenology_sequencer, ZeroThresholdsDisableTheirTransitionsAndFruitTreesNeverFill) {
  Season_setup s;
  s.crop.phenology.flowering = 0;
  s.crop.phenology.peak_LAI = 0;
  s.crop.phenology.filling = 36;
  // With flowering and peak_LAI off, filling at 36 is crossed on day 3, one day after emergence at
  // 24. Twenty days bring 240, well past the maturity value of 120, so the flag alone holds
  // maturity back.
  s.crop.phenology.maturity_significant = false;
  {
    // The inner scope ends this sequencer before the crop parameters it refers to are changed for
    // the tree.
    Test_crop crop(s.today, s.crop, s.minimum, s.day_length);
    crop.begin();
    int32_t last = 0;
    for (int d = 0; d < 20; ++d) last = crop.day(20);
    EXPECT_EQ(last, stage::filling);
    EXPECT_EQ(crop.get_phenology().get_stage_date(stage::flowering), 0);
  }
  // Both settings are needed: is_fruit_tree() asks for the fruit model and for fruit as the
  // harvested part, and only then does process_day() skip filling.
  s.crop.model.set(Verdano::Crop_model_labeled::fruit);
  s.crop.harvested_part.set(Verdano::Harvested_part_labeled::fruit);
  Test_crop tree(s.today, s.crop, s.minimum, s.day_length);
  tree.begin();
  int32_t last = 0;
  for (int d = 0; d < 20; ++d) last = tree.day(20);
  EXPECT_EQ(last, stage::active_growth);
}

TEST(Phenology_sequencer, ClearingResetsStartDaysDatesAndTheDayCount) {
  Season_setup s;
  Test_crop crop(s.today, s.crop, s.minimum, s.day_length);
  crop.begin();
  crop.day(20);
  crop.day(20);
  // Two days bring 24 and with it emergence, which leaves begun stages and a day count of 2 to
  // clear.
  crop.clear_from_restart();
  const auto &record = crop.get_phenology();
  EXPECT_EQ(record.get_day_count(), 0);
  for (int32_t st = stage::restart; st < Verdano::stage_count; ++st) {
    EXPECT_EQ(record.start_day_count[st], Verdano::Phenology_common::not_started);
    EXPECT_EQ(record.get_stage_date(st), 0);
  }
}

TEST(Thermal_time_common, DailyFormsAndPhotoperiodFactor) {
  Crop_parameters::Thermal_time t;
  t.base_temp = 5;
  t.cutoff_temp = 25;
  t.optimal_temp = 25;
  t.maximum_temp = 35;
  VD::Temperature tmax, tmin, tavg;
  double length = 12;
  const Verdano::Thermal_time_daily_linear linear(t, tmax, tmin, tavg, length, false, nullptr, nullptr);
  const Verdano::Thermal_time_daily_nonlinear beta(t, tmax, tmin, tavg, length, false, nullptr, nullptr);
  struct Case {
    double tmax, tmin, linear, nonlinear;
  };
  // The linear form caps the mean at the cutoff: 40 and 30 give 35, capped at 25, and less the
  // base of 5 that makes 20. The nonlinear form is back at 0 at the maximum of 35.
  const Case cases[] = {
      {4, 2, 0, 0},      // below the base
      {5, 5, 0, 0},      // at the base
      {25, 25, 20, 20},  // at the optimum
      {40, 30, 20, 0},   // at the maximum
      {50, 40, 20, 0},   // above both
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(linear.daily_thermal_time(c.tmax, c.tmin), c.linear) << c.tmax;
    EXPECT_NEAR(beta.daily_thermal_time(c.tmax, c.tmin), c.nonlinear, 1e-9) << c.tmax;
  }
  t.cutoff_temp = 2;  // below the base: negative
  // The mean of 15 is capped at 2, and 2 - 5 gives -3.
  EXPECT_DOUBLE_EQ(linear.daily_thermal_time(20, 10), -3);
  t.optimal_temp = 40;  // not below the maximum: no value rather than NaN
  EXPECT_FALSE(Verdano::Thermal_time_daily_nonlinear::parameters_valid(t));
  EXPECT_EQ(beta.daily_thermal_time(20, 10), 0);

  Crop_parameters::Photoperiod p;
  const Verdano::Thermal_time_daily_linear scaled(t, tmax, tmin, tavg, length, false, nullptr, &p);
  struct Light {
    float stop, unconstrain;
    double length, factor;
  };
  // The factor goes from 0 at stop to 1 at unconstrain, in either direction: (12 - 10) / (14 - 10)
  // and (12 - 14) / (10 - 14) are both 0.5. Beyond the limits it stays at 0 or 1. Equal limits,
  // whose difference is zero, give 1.
  const Light lights[] = {{10, 14, 9, 0},    {10, 14, 12, 0.5}, {10, 14, 15, 1}, {14, 10, 15, 0},
                          {14, 10, 12, 0.5}, {14, 10, 9, 1},    {12, 12, 3, 1}};
  for (const Light &l : lights) {
    p.stop = l.stop;
    p.unconstrain = l.unconstrain;
    length = l.length;
    EXPECT_DOUBLE_EQ(scaled.photoperiod_factor(), l.factor) << l.stop << " " << l.unconstrain << " " << l.length;
  }
}

// The thermal time registers for output and its two inspectors sample
// today's totals, with and without an examination.
TEST(Thermal_time_common, RegisterInspectionAddsTheTwoDegreeDayInspectors) {
  Crop_parameters::Thermal_time t;
  t.base_temp = 5;
  t.cutoff_temp = 25;
  VD::Temperature tmax, tmin, tavg;
  tmax.set(20, 0);
  tmin.set(10, 0);
  double length = 12;
  int32_t today = 2001001;
  // The pass without an examination comes first, since create() leaves one in place until
  // destroy().
  for (const bool examined : {false, true}) {
    SCOPED_TRACE(examined ? "examined" : "no examination");
    if (examined) VD::Examination::create(today);
    Verdano::Thermal_time_daily_linear thermal(t, tmax, tmin, tavg, length, false, nullptr, nullptr);
    VD::Inspectors inspections(today, 0);
    const VD::Emanator *emanator = thermal.register_inspection(today, inspections);
    EXPECT_EQ(emanator != nullptr, examined);
    if (emanator) {
      EXPECT_EQ(emanator->name, "thermal_time");
    }
    ASSERT_EQ(inspections.get_inspectors().size(), 2u);
    const VD::Inspector &gdd = *inspections.get_inspectors()[0];
    const VD::Inspector &seasonal = *inspections.get_inspectors()[1];
    EXPECT_STREQ(gdd.ref_properties().name_short, "GDDs");
    EXPECT_STREQ(seasonal.ref_properties().name_short, "GDDseasonal");
    EXPECT_EQ(gdd.ref_properties().units, 0x19000100u);
    // The mean of 15 less the base of 5 is 10 a call, so two calls bring both totals to 20; no
    // vernalization or photoperiod is passed that could slow the seasonal one.
    thermal.accumulate(0);
    thermal.accumulate(0);
    EXPECT_TRUE(inspections.take_daily_samples());
    EXPECT_DOUBLE_EQ(gdd.ref_sample().get_max(), 20);
    EXPECT_DOUBLE_EQ(seasonal.ref_sample().get_max(), 20);
    if (examined) VD::Examination::destroy();
  }
}

}  // namespace
