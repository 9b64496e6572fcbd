/*
 * Drives a crop through seasons of fixed weather and compares stages, biomass, yields and event
 * flags with values worked out by hand. The fixture holds one parameter record, one weather object
 * and the current date; start() plants a crop on that date, and day() moves date and weather
 * forward together before it runs the crop's daily calls in their order. Tests of single growth
 * equations use a probe instead, which emerges at once and is given its day's values directly. The
 * remaining tests check the biomass record, the hourly temperature estimator and the static
 * response factors without running a season.
 */
#include "programs/Tollimer/engine/crop/crop_verdano.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "Verdano/source/operations_field.h"
#include "programs/Tollimer/engine/crop/roots.h"
#include "programs/Tollimer/engine/crop/soil_stand_in_test.h"

namespace {

using Tollimer::Crop_parameters;
namespace stage = Tollimer::stage;
namespace labels = Tollimer::crop_labels;

// Weather of constant daily extremes unless a date has its own.
class Constant_weather : public Tollimer::Weather_for_crop_interface {
public:
  // Year times 1000 plus the day of the year. It has to move with the fixture's today, because the
  // extremes are looked up by it; day() takes care of that.
  int32_t date = 2001001;
  double max = 30, min = 10, deficit_max = 2, deficit_daytime = 1, radiation = 20, day_length = 12;
  std::map<int32_t, std::pair<double, double>> extremes;  // date -> (max, min)

  int32_t get_date_value() const override { return date; }
  double get_air_temperature_max() override { return get_air_temperature_max_of(date); }
  double get_air_temperature_min() override { return get_air_temperature_min_of(date); }
  bool is_available() const override { return true; }
  double get_hourly_temperature(int32_t) override { return 0; }
  uint8_t get_season_quarter() override { return 1; }
  double get_air_temperature_avg() override { return (get_air_temperature_max() + get_air_temperature_min()) / 2; }
  double get_vapor_pressure_deficit_max(int32_t &quality) override {
    quality = 0;
    return deficit_max;
  }
  double get_vapor_pressure_deficit_daytime() override { return deficit_daytime; }
  double get_solar_radiation() override { return radiation; }
  double get_day_length(uint16_t) override { return day_length; }
  double get_cloud_cover() const override { return 0; }
  int32_t set_date(int32_t new_date) override { return date = new_date; }
  // Day 0 means the current date. A date without an entry falls back to the constant value, so a
  // test can place one frost or a few hot days in an otherwise even season.
  double get_air_temperature_max_of(int32_t day) override {
    const auto found = extremes.find(day ? day : date);
    return found == extremes.end() ? max : found->second.first;
  }
  double get_air_temperature_min_of(int32_t day) override {
    const auto found = extremes.find(day ? day : date);
    return found == extremes.end() ? min : found->second.second;
  }
};

// The crop with its day's values open to the growth tests.
struct Growth_probe : Tollimer::Crop_Verdano {
  using Tollimer::Crop_Verdano::attainable;
  using Tollimer::Crop_Verdano::Crop_Verdano;
  using Tollimer::Crop_Verdano::potential_transpiration;
  using Tollimer::Crop_Verdano::reference_ET;
  using Tollimer::Crop_Verdano::season_number;
  using Tollimer::Crop_Verdano::thermal_time;
  using Tollimer::Crop_Verdano::vapor_pressure_deficit_daytime;
  using Tollimer::Crop_Verdano::water_uptake;
};

// A plain annual seed crop: base 3 °C, cutoff 22 °C, daily thermal time, so
// that 30/10 °C days give 17 degree days each; the growth tests use the probe.
class Crop_Verdano : public ::testing::Test {
protected:
  // The crop is given a pointer to this record and still consults it later, so a change made after
  // start() or emerge_probe() takes effect; several tests rely on that. The thresholds the crop
  // runs on are its own: a clipping or a late emergence moves those and leaves the record alone.
  Crop_parameters parameters;
  Constant_weather weather;
  std::unique_ptr<Tollimer::Crop_Verdano> crop;
  // The last day that was run, or the planting day. The first day() after start() runs on the day
  // after planting.
  ORVEX::Date_clad_32 today{2001001};
  std::map<uint32_t, int> first_day_of_event;  // event flag -> day number
  // Neither this count nor the event map is reset by start(), so a test that plants again and
  // wants fresh numbers has to clear them itself.
  int day_number = 0;

  // The thresholds are degree days since planting. At 17 a day, flowering and filling lie just one
  // day apart, which the tests of flowering depend on.
  void SetUp() override {
    parameters.model.set(labels::crop);
    parameters.harvested_part.set(labels::seed);
    parameters.life_cycle.set(labels::annual);
    parameters.phenology.emergence = 100;
    parameters.phenology.flowering = 1000;
    parameters.phenology.filling = 1020;
    parameters.phenology.maturity = 1500;
    parameters.phenology.peak_LAI = 1040;
  }
  // Replaces an earlier crop and plants on whatever date the last season ended. No soil is passed,
  // so water uptake does not limit this crop.
  void start() {
    crop = std::make_unique<Tollimer::Crop_Verdano>(&parameters, false, 0, weather);
    crop->initialize();
    crop->plant(today);
  }
  // One day as the calibrator drives it.
  void day(double reference_ET = 0.004) {
    // The date moves before the crop runs, so weather meant for the next call must be stored under
    // today plus one.
    ++day_number;
    today.inc_day(1);
    weather.date = today.get_date32();
    crop->start_day();
    // The reference evapotranspiration must be in place before the potential transpiration is
    // computed, and both before the day is processed. The default of 0.004 is in metres, that is 4
    // mm.
    crop->set_reference_ET(reference_ET);
    crop->compute_potential_transpiration();
    crop->process_day(today);
    // Each event is one bit, so several events of a day are all recorded. The loop tries the 18
    // bits from 1 to 0x20000 and keeps the first day of an event, not its latest.
    for (uint32_t bit = 1; bit <= 0x20000; bit <<= 1)
      if ((crop->get_todays_events() & bit) && !first_day_of_event.count(bit)) first_day_of_event[bit] = day_number;
  }
  void days(int count) {
    for (int i = 0; i < count; ++i) day();
  }
  // Gives -1 for an event that has not occurred; real day numbers start at 1.
  int day_of(uint32_t event) const {
    const auto found = first_day_of_event.find(event);
    return found == first_day_of_event.end() ? -1 : found->second;
  }

  // Independent of crop: day() does not advance it, so its state changes only through a test's own
  // calls.
  std::unique_ptr<Growth_probe> probe;
  // An emerged crop with plenty of light, so that transpiration limits.
  void emerge_probe() {
    // emerge() is called on the planting day, without waiting for 100 degree days. The probe
    // therefore has leaves while its thermal time is still at the start.
    probe = std::make_unique<Growth_probe>(&parameters, false, 0, weather);
    probe->initialize();
    probe->plant(today);
    probe->emerge(today);
  }
  // Radiation of 1e6 puts the radiation limit out of reach, and a mean of 20 °C lies above the 10
  // °C limit for early growth, so the result is the transpiration limit alone. Tp_m is in metres:
  // 0.002 stands for 2 mm.
  double transpiration_limited(double Tp_m, double deficit) {
    probe->potential_transpiration = Tp_m;
    probe->vapor_pressure_deficit_daytime = deficit;
    return probe->attainable_growth(20, 1e6);
  }
};

TEST_F(Crop_Verdano, AConstantSeasonReachesEachStageOnItsHandComputedDay) {
  start();
  EXPECT_EQ(crop->get_growth_stage(), stage::preemergence);
  EXPECT_EQ(crop->get_stage_description(), "Sowing");
  days(100);
  // 17 degree days a day: 100 on day 6, 1000 on day 59, 1020 on day 60, 1500 on day 89.
  EXPECT_EQ(day_of(stage::emergence), 6);
  // Day 58 ends with 986 degree days and day 59 with 1003, the first total at or above 1000.
  // Likewise day 88 has 1496 and day 89 has 1513 for maturity at 1500.
  EXPECT_EQ(day_of(stage::flowering), 59);
  EXPECT_EQ(day_of(stage::filling), 60);  // equal to the day's accumulation: reached
  EXPECT_EQ(day_of(stage::maturity), 89);
  EXPECT_EQ(crop->get_growth_stage(), stage::maturity);
  EXPECT_EQ(crop->get_stage_description(), "Maturity");
  EXPECT_DOUBLE_EQ(crop->get_accumulated_thermal_time(), 1700);
  // Planting was on 2001001, so day 6 is 2001007 and day 89 is 2001090.
  EXPECT_EQ(crop->get_emergence_date().get_date32(), 2001007);
  EXPECT_EQ(crop->get_maturity_date().get_date32(), 2001090);
  // Without a soil the crop transpires what it may: no water stress.
  EXPECT_DOUBLE_EQ(crop->get_water_stress_index(), 0);
  EXPECT_GT(crop->get_canopy_biomass(), 0.1);
  EXPECT_TRUE(std::isfinite(crop->get_canopy_biomass()));
  EXPECT_GT(crop->get_root_biomass(), 0);
  EXPECT_GT(crop->get_GAI(), 0.1);
  // After maturity a crop other than fruit grows no more.
  const double at_maturity = crop->get_canopy_biomass();
  days(5);
  EXPECT_DOUBLE_EQ(crop->get_canopy_biomass(), at_maturity);
}

TEST_F(Crop_Verdano, GrowthBeforeMaturityIsTheSmallerOfRadiationAndTranspirationLimits) {
  start();
  // Thirty days give 510 degree days, well between emergence at 100 and flowering at 1000, so the
  // following day is one of ordinary active growth.
  days(30);
  ASSERT_EQ(crop->get_growth_stage(), stage::active_growth);
  const double biomass = crop->get_canopy_biomass();
  day();
  // Without water limitation the day's growth is the attainable growth, and it
  // is no more than the radiation limit (RUE 2 g/MJ of intercepted radiation).
  const double growth = crop->get_canopy_biomass() - biomass;
  EXPECT_NEAR(growth, crop->get_attainable_growth(), 1e-12);
  // The factor 0.001 turns grams into kilograms; the small allowance covers the rounding left by
  // subtracting two biomass values.
  EXPECT_LE(growth, 2 * 0.001 * crop->get_intercepted_radiation() + 1e-12);
  EXPECT_DOUBLE_EQ(crop->get_actual_transpiration(), crop->get_potential_transpiration());
  EXPECT_DOUBLE_EQ(crop->get_temperature_limitation(), 1);  // mean 20 °C above the 10 °C limit
}

TEST_F(Crop_Verdano, FloweringAndFillingOnOneDayEndInFillingWithBothEvents) {
  // Both thresholds are now passed on day 59 with 1003 degree days, so the crop has to go through
  // flowering into filling within a single daily step and still report both.
  parameters.phenology.filling = 1000;
  start();
  days(59);
  EXPECT_EQ(crop->get_growth_stage(), stage::filling);
  EXPECT_EQ(day_of(stage::flowering), 59);
  EXPECT_EQ(day_of(stage::filling), 59);
}

TEST_F(Crop_Verdano, StagesSetToZeroAreSkippedAndWithoutSignificantMaturityTheCropNeverMatures) {
  // A threshold of 0 switches the stage off; it does not count as reached at once. After 120 days
  // the total is 2040, far past 1500, so it is the maturity_significant flag alone that holds
  // maturity back.
  parameters.phenology.flowering = 0;
  parameters.phenology.maturity_significant = false;
  start();
  days(120);
  EXPECT_EQ(day_of(stage::flowering), -1);
  EXPECT_EQ(day_of(stage::filling), 60);
  EXPECT_EQ(day_of(stage::maturity), -1);
  EXPECT_EQ(crop->get_growth_stage(), stage::filling);
}

TEST_F(Crop_Verdano, AClippingDuringFloweringDisablesFloweringForThisSeasonOnly) {
  start();
  // Day 59 is the one day of this season that ends in flowering, since filling follows on day 60.
  // A day more or less would clip the crop in another stage.
  days(59);
  ASSERT_EQ(crop->get_growth_stage(), stage::flowering);
  Verdano::Harvest_or_clipping_operation clip;
  clip.harvest_amount_mode.set(Tollimer::Crop_Verdano::remove_biomass);
  clip.terminate_crop = false;
  clip.biomass_fate_percents.use = 100;
  parameters.land_use.set(labels::PASTURE);  // clipped, not harvested by index
  const double before = crop->get_canopy_biomass();
  const double removed = crop->harvest_or_clip(today, 0.05, &clip);
  EXPECT_NEAR(removed, 0.05, 1e-9);
  EXPECT_NEAR(crop->get_canopy().get_biomass(3), before - 0.05, 1e-9);
  EXPECT_EQ(crop->get_growth_stage(), stage::active_growth);
  // Zero disables both stages. Without that, the crop set back to 100 would flower again after
  // another 900 degree days of regrowth.
  EXPECT_EQ(crop->get_phenology().flowering, 0);
  EXPECT_EQ(crop->get_phenology().filling, 0);
  EXPECT_DOUBLE_EQ(crop->get_accumulated_thermal_time(true), 100);  // back to the emergence threshold
  ASSERT_NE(crop->get_fate_today(), nullptr);
  EXPECT_NEAR(crop->get_fate_today()->secondary_yield, 0.05, 1e-9);
  // The saved record keeps its thresholds, and the next season uses them.
  EXPECT_EQ(parameters.phenology.flowering, 1000);
  EXPECT_EQ(parameters.phenology.filling, 1020);
  // A new initialization takes the thresholds from the record again, which undoes the zeros of the
  // clipped season.
  crop->initialize();
  EXPECT_EQ(crop->get_phenology().flowering, 1000);
}

TEST_F(Crop_Verdano, AHarvestByIndexTakesTheYieldFirstAndTerminates) {
  parameters.harvest_index->unstressed = 0.5f;
  parameters.harvest_index->filling_duration = 20;  // 29 days of filling: a whole filling fraction
  start();
  days(95);
  ASSERT_EQ(crop->get_growth_stage(), stage::maturity);
  const double biomass = crop->get_canopy_biomass();
  Verdano::Harvest_or_clipping_operation harvest;
  // The fate percentages apply to what the yield leaves behind. With an index of 0.5, half of the
  // biomass is primary yield and 100 % of the other half stays as standing dead, so nothing is
  // uncut.
  harvest.biomass_fate_percents.dead = 100;
  harvest.terminate_crop = true;
  crop->harvest_or_clip(today, 0, &harvest);
  const auto *fate = crop->get_fate_today();
  ASSERT_NE(fate, nullptr);
  // No water stress, no heat.
  EXPECT_NEAR(fate->primary_yield, biomass * 0.5, 1e-9);
  EXPECT_NEAR(fate->standing_dead, biomass * 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(fate->uncut, 0);
  EXPECT_NEAR(crop->get_canopy().get_biomass(3), 0, 1e-12);
  EXPECT_TRUE(crop->is_terminated());
  EXPECT_TRUE(crop->get_todays_events() & stage::harvest);
  EXPECT_TRUE(crop->get_todays_events() & stage::terminated);
  EXPECT_EQ(crop->get_stage_description(), "Harvest");
  // A terminated crop does nothing but zero its transpiration.
  day();
  EXPECT_DOUBLE_EQ(crop->get_actual_transpiration(), 0);
  EXPECT_EQ(crop->get_growth_stage(), stage::harvest);
}

TEST_F(Crop_Verdano, TheDayAfterAHarvestACropReturnsToItsStageAndAFruitCropToMaturity) {
  for (const bool fruit : {false, true}) {
    parameters.harvested_part.set(fruit ? labels::fruit_part : labels::leaf);
    first_day_of_event.clear();
    start();
    // Forty days give 680 degree days, so both crops are in active growth when they are harvested.
    days(40);
    ASSERT_EQ(crop->get_growth_stage(), stage::active_growth);
    Verdano::Harvest_or_clipping_operation harvest;
    harvest.terminate_crop = false;
    harvest.biomass_fate_percents.use = 50;
    crop->harvest_or_clip(today, 0, &harvest);
    EXPECT_EQ(crop->get_growth_stage(), stage::harvest);
    day();
    // The fruit crop goes to maturity although 680 degree days are far short of 1500: the harvest
    // itself ends its season. That is also why a further harvest returns 0.
    EXPECT_EQ(crop->get_growth_stage(), fruit ? stage::maturity : stage::active_growth) << fruit;
    EXPECT_EQ(crop->get_stage_description(), "Harvest");  // for the day after, too
    day();
    EXPECT_EQ(crop->get_stage_description(), fruit ? "Post fruit harvest" : "Active growth");
    // After a fruit harvest nothing more is taken.
    if (fruit) {
      EXPECT_EQ(crop->harvest_or_clip(today, 0, &harvest), 0);
    }
  }
}

TEST_F(Crop_Verdano, GrazingReturnsItsManureShareAndTwoRemovalsOfADayAddUp) {
  parameters.land_use.set(labels::PASTURE);
  start();
  days(40);
  const double biomass = crop->get_canopy().get_biomass(3);
  Verdano::Harvest_or_clipping_operation graze;
  graze.harvest_amount_mode.set(Tollimer::Crop_Verdano::percent_biomass);
  graze.terminate_crop = false;
  // Of the biomass, 60 % is grazed and 80 % of that comes back as manure: 0.6 × 0.8 = 0.48
  // returned, 0.12 consumed. With the 40 % left alive the shares add up to the whole.
  graze.biomass_fate_percents.graze = 60;
  graze.biomass_fate_percents.return_as_manure = 80;
  graze.biomass_fate_percents.live = 40;
  crop->harvest_or_clip(today, 0, &graze);
  const auto *fate = crop->get_fate_today();
  ASSERT_NE(fate, nullptr);
  EXPECT_NEAR(fate->grazed_returned, 0.48 * biomass, 1e-9);
  EXPECT_NEAR(fate->grazed_consumed, 0.12 * biomass, 1e-9);
  EXPECT_NEAR(fate->uncut, 0.4 * biomass, 1e-9);
  EXPECT_EQ(fate->cause, 3);  // grazing
  // A clipping on the same day adds to the day's record under "multiple".
  Verdano::Harvest_or_clipping_operation clip;
  clip.harvest_amount_mode.set(Tollimer::Crop_Verdano::remove_biomass);
  clip.terminate_crop = false;
  clip.biomass_fate_percents.use = 100;
  const double left = crop->get_canopy().get_biomass(3);
  crop->harvest_or_clip(today, 10.0, &clip);  // more than there is
  // The request for 10 is cut to what the canopy can give, so the expected yield is the drop in
  // canopy biomass and not the amount asked for. The grazing earlier that day went to other fields
  // and does not count here.
  EXPECT_NEAR(crop->get_fate_today()->secondary_yield, left - crop->get_canopy().get_biomass(3), 1e-9);
  EXPECT_EQ(crop->get_fate_today()->cause, Tollimer::Crop_mass_fate::multiple);
  EXPECT_EQ(crop->get_fate_season()->cause, Tollimer::Crop_mass_fate::multiple);
}

TEST_F(Crop_Verdano, FrostKillsAnAnnualBeforeFillingStripsAFillingSeedCropAndAPerennial) {
  parameters.hardiness = std::make_unique<Crop_parameters::Hardiness>();
  parameters.hardiness->enabled = true;  // damage -5, lethal -10
  struct Case {
    int days_before;
    int life_cycle;
    bool dies;
  };
  // Forty days give 680 degree days, before filling at 1020, and seventy give 1190, within it. Age
  // decides for the annual; the perennial survives even before filling.
  for (const Case c :
       {Case{40, labels::annual, true}, Case{70, labels::annual, false}, Case{40, labels::perennial, false}}) {
    parameters.life_cycle.set(c.life_cycle);
    start();
    days(c.days_before);
    const uint32_t stage_before = crop->get_growth_stage();
    ORVEX::Date_clad_32 frost(today);
    frost.inc_day(1);
    // Stored under the next date because day() advances before the crop reads the weather. The
    // minimum of -12 is below the lethal -10. The map is cleared after the day so that the next
    // case grows without frost.
    weather.extremes[frost.get_date32()] = {0, -12};
    day();
    weather.extremes.clear();
    EXPECT_EQ(crop->is_terminated(), c.dies) << c.days_before << " " << c.life_cycle;
    if (c.dies) {
      EXPECT_EQ(crop->get_growth_stage(), stage::harvest);
      EXPECT_TRUE(crop->get_todays_events() & stage::terminated);
      EXPECT_EQ(crop->get_freezing_death_date().get_date32(), frost.get_date32());
      ASSERT_NE(crop->get_fate_today(), nullptr);
      EXPECT_EQ(crop->get_fate_today()->cause, 13);
      EXPECT_NEAR(crop->get_canopy().get_biomass(3), 0, 1e-12);
    } else {
      EXPECT_EQ(crop->get_growth_stage(), stage_before);
      EXPECT_LT(crop->get_canopy().get_GAI(3), 0.02);  // the leaves are gone
    }
  }
}

TEST_F(Crop_Verdano, HeatDuringFloweringLowersTheSeedYield) {
  parameters.harvest_index->temperature_stress_sensitivity = 0.125f;
  start();
  // Days 59 to 61 at 34 °C every hour: flowering begins on day 59 (which
  // clears the heat stress), day 60 is a whole flowering day before filling.
  for (const int32_t date : {2001060, 2001061, 2001062}) weather.extremes[date] = {34, 34};
  days(59);
  ASSERT_EQ(crop->get_growth_stage(), stage::flowering);
  EXPECT_DOUBLE_EQ(crop->get_heat_stress(), 0);
  day();
  ASSERT_EQ(crop->get_growth_stage(), stage::filling);
  // 24 hours × 3 degrees × 60 minutes; with sensitivity 1/8 the factor of
  // three such hours at sensitivity 1.
  EXPECT_NEAR(crop->get_heat_stress(), 24 * 3 * 60, 1e-3);
  // The returned yield is not checked; the call is here because the heat stress factor is read
  // after it.
  crop->harvestable_yield();
  EXPECT_NEAR(crop->get_heat_stress_factor(), 0.906, 1e-4);
}

TEST_F(Crop_Verdano, TheEventLogNumbersEachEventAndNamesTheModel) {
  std::ostringstream log;
  start();
  // Attached after planting, so the log is checked only for what follows. Six days are just enough
  // to emerge, with 102 degree days on 2001007.
  crop->set_event_stream(&log);
  days(6);
  const std::string text = log.str();
  EXPECT_NE(text.find("]\ndate=2001007 ("), std::string::npos) << text;
  EXPECT_NE(text.find("type=Active growth\ndescription=Active growth\nmodel=Verdano:crop\n"), std::string::npos)
      << text;
  // Searching backwards from position 0 can match only at the very start, so this demands that the
  // log opens with an event heading.
  EXPECT_EQ(text.rfind("[crop_event_", 0), 0u);
}

TEST_F(Crop_Verdano, TranspirationLimitsByEachUseEquation) {
  struct Case {
    int equation;
    double Tp_m, deficit, expected;
  };
  // The first three cases come to 0.01, about 0.00732 and 0.0025. The last two show the floor of
  // 1e-5, which takes the place of a zero limit and of an equation number the crop does not know.
  for (const Case c : {Case{0, 0.002, 1, 0.01},                              // 2 mm × 5 Pa × 0.001 / 1 kPa
                       Case{2, 0.002, 2, 2 * 0.005 * std::pow(2.0, -0.45)},  // TUE curve
                       Case{1, 0.002, 1, 2 * 5 * 0.001 / 4.0},               // water productivity, ET0 4 mm
                       Case{0, 0, 1, 1e-5},                                  // a zero limit becomes 1e-5
                       Case{7, 0.002, 1, 1e-5}}) {                           // an unknown equation
    parameters.TUE_equation.set(c.equation);
    emerge_probe();
    probe->reference_ET = 0.004;
    // The tolerance scales with the expected value, which runs from 1e-5 to 0.01; a fixed one
    // would be too coarse for the small results.
    EXPECT_NEAR(transpiration_limited(c.Tp_m, c.deficit), c.expected, 1e-7 * c.expected) << c.equation << " " << c.Tp_m;
  }
  // Water productivity without reference evapotranspiration stays finite.
  parameters.TUE_equation.set(1);
  emerge_probe();
  // This equation divides by the reference evapotranspiration, so a zero has to end at the floor
  // instead of an infinite or undefined growth.
  probe->reference_ET = 0;
  EXPECT_DOUBLE_EQ(transpiration_limited(0.002, 1), 1e-5);
}

TEST_F(Crop_Verdano, RadiationLimitByTotalRadiationOrPAR) {
  for (const int mode :
       {Tollimer::crop_labels::total_radiation, Tollimer::crop_labels::photosynthetically_active_radiation}) {
    parameters.max_RUE_mode.set(mode);
    emerge_probe();
    // One metre of water at a deficit of 1 kPa would allow 1000 × 5 × 0.001 = 5, far above the
    // radiation limit of at most 0.04.
    probe->potential_transpiration = 1;  // no transpiration limit
    probe->vapor_pressure_deficit_daytime = 1;
    const double growth = probe->attainable_growth(20, 20);
    const double LAI = probe->get_LAI();
    // Before interception the modes give 2 × 0.001 × 20 = 0.04 and 0.003 × 20 × 0.5 = 0.03, as
    // half of the radiation counts as photosynthetically active. The interception fraction is also
    // asked for with a different flag, so the modes cannot share one value.
    const double expected = mode == Tollimer::crop_labels::total_radiation
                                ? 2 * 0.001 * 20 * probe->get_canopy().interception_fraction(LAI, false, true)
                                : 0.003 * 20 * 0.5 * probe->get_canopy().interception_fraction(LAI, true, true);
    EXPECT_NEAR(growth, expected, 1e-7 * expected) << mode;
    EXPECT_GT(growth, 0);
  }
}

TEST_F(Crop_Verdano, LowTemperaturesLimitGrowthByEachModel) {
  struct Case {
    float limit;
    int model;
    double mean, expected;
  };
  // The factor rises from the base of 3 °C to the limit: a mean of 6.5 with limit 10 gives 3.5 / 7
  // = 0.5. At 3.05 it is already the floor of 1e-8 and not 0.05 / 7. A limit equal to the base
  // gives the floor even at 20 °C, and the fruit model is not limited at all.
  for (const Case c :
       {Case{10, Tollimer::crop_labels::crop, 10, 1}, Case{10, Tollimer::crop_labels::crop, 6.5, 0.5},
        Case{10, Tollimer::crop_labels::crop, 3.05, 1e-8}, Case{10, Tollimer::crop_labels::crop, 1, 1e-8},
        Case{3, Tollimer::crop_labels::crop, 20, 1e-8}, Case{10, Tollimer::crop_labels::fruit, 1, 1}}) {
    parameters.early_growth_limit_temp = c.limit;
    parameters.model.set(c.model);
    emerge_probe();
    probe->potential_transpiration = 1;
    probe->vapor_pressure_deficit_daytime = 1;
    probe->attainable_growth(c.mean, 20);
    EXPECT_NEAR(probe->get_temperature_limitation(), c.expected, 1e-12) << c.limit << " " << c.mean;
  }
}

TEST_F(Crop_Verdano, PerennialSeasonsAndTheChangeOfWaterUseEfficiency) {
  parameters.life_cycle.set(Tollimer::crop_labels::perennial);
  parameters.season_adjustment[5] = 0.5f;
  emerge_probe();
  const double first = transpiration_limited(0.002, 1);
  // Season 7 takes its factor from entry 5, so that entry also serves a later season.
  probe->season_number = 7;
  EXPECT_NEAR(transpiration_limited(0.002, 1), first * 0.5, 1e-12);

  // A senescing crop takes the "_veg" coefficient once accumulation 0 passes WUE_change.
  parameters.life_cycle.set(Tollimer::crop_labels::annual);
  parameters.WUE_changes = true;
  // Doubles the coefficient of 5 used otherwise, hence growth of 0.02 in place of 0.01 once the
  // change applies.
  parameters.biomass_transpiration_coef[1] = 10;
  parameters.phenology.WUE_change = 100;
  emerge_probe();
  EXPECT_NEAR(transpiration_limited(0.002, 1), 0.01, 1e-12);
  // Six days of 17 make 102, just past the change at 100. Only the thermal time is advanced; the
  // rest of the probe stays as it emerged.
  for (int i = 0; i < 6; ++i) probe->thermal_time.advance_day(30, 10, 20, {}, 12, stage::active_growth);
  EXPECT_NEAR(transpiration_limited(0.002, 1), 0.02, 1e-12);
  // One that does not senesce from its first day; without WUE_changes never.
  parameters.deciduous = parameters.senesces = false;
  parameters.life_cycle.set(Tollimer::crop_labels::indeterminate);
  emerge_probe();
  EXPECT_NEAR(transpiration_limited(0.002, 1), 0.02, 1e-12);
  // No new probe is needed, as the flag is read from the record when growth is calculated.
  parameters.WUE_changes = false;
  EXPECT_NEAR(transpiration_limited(0.002, 1), 0.01, 1e-12);
}

TEST_F(Crop_Verdano, WaterLimitedGrowthFollowsTheUptakeRatio) {
  emerge_probe();
  probe->potential_transpiration = 0.002;
  probe->vapor_pressure_deficit_daytime = 1;
  // An uptake of 1 mm against a demand of 2 mm gives a ratio of 0.5, which halves the growth from
  // 0.01 to 0.005.
  probe->water_uptake = 0.001;
  const double attainable = probe->attainable_growth(20, 1e6);
  probe->attainable = attainable;  // as the crop's day step stores it
  double for_expansion = -1;
  EXPECT_NEAR(probe->water_limited_growth(for_expansion), attainable / 2, 1e-12);
  EXPECT_NEAR(probe->get_water_stress_factor(), 0.5, 1e-12);
  // Leaf water potential 0 (above both limits): expansion is not reduced.
  EXPECT_NEAR(for_expansion, attainable / 2, 1e-12);
  // Without demand the ratio would be 0 / 0. The growth is then 0 and the output argument is not
  // written, so the caller's own value stays; -1 makes that visible.
  probe->potential_transpiration = 0;
  for_expansion = -1;
  EXPECT_EQ(probe->water_limited_growth(for_expansion), 0);
  EXPECT_EQ(for_expansion, -1);  // kept
}

TEST_F(Crop_Verdano, WithASoilTheRootsTakeTheWaterTheCropTranspires) {
  Tollimer::testing::Soil_stand_in soil({0.05, 0.1, 0.2, 0.3, 0.4, 0.5});
  crop = std::make_unique<Tollimer::Crop_Verdano>(&parameters, false, 0, weather, nullptr, &soil);
  crop->initialize();
  crop->plant(today);
  days(40);
  ASSERT_NE(crop->get_root(), nullptr);
  EXPECT_GT(crop->get_root()->get_depth(), 0.10001);
  EXPECT_EQ(soil.last_mode, 2);
  EXPECT_GT(crop->get_water_uptake(), 0);
  // The allowance of 1e-15 is for rounding only: uptake by the roots may lower transpiration below
  // the potential but not raise it above.
  EXPECT_LE(crop->get_actual_transpiration(), crop->get_potential_transpiration() + 1e-15);
  EXPECT_DOUBLE_EQ(soil.extracted[1], 0);  // layer 1 holds no roots
  EXPECT_GT(crop->get_root_biomass(), 0);
  EXPECT_TRUE(std::isfinite(crop->get_canopy_biomass()));
}

TEST_F(Crop_Verdano, DormancyLeavesTheShareThatDoesNotSenesceOnThePlant) {
  parameters.life_cycle.set(Tollimer::crop_labels::perennial);
  parameters.season_dormancy_mode.set(2);  // "dormancy"
  // Dates without a year, so the window runs from day 30 to day 300 of a year. Day 40 of the
  // season falls on day 41, already inside it.
  parameters.inactive_period.start_valid_date = ORVEX::Date_clad_32(int32_t{30});
  parameters.inactive_period.end_valid_date = ORVEX::Date_clad_32(int32_t{300});
  parameters.inactive_period.consider_inactive_days = 7;
  for (const double senesce : {40.0, 100.0}) {
    parameters.dormancy.senesce = static_cast<float>(senesce);
    // The pass before ended in cold weather, so date, weather and counters are set back. The crop
    // of the last pass, which lost its whole canopy, is the one that wakes up after the loop.
    today = ORVEX::Date_clad_32(int32_t{2001001});
    weather.max = 30;
    weather.min = 10;
    first_day_of_event.clear();
    day_number = 0;
    start();
    days(40);
    weather.max = 5;  // cold: a mean of 1.5 °C, below the inducement temperature
    weather.min = -2;
    double biomass = crop->get_canopy().get_biomass(3);
    for (int i = 0; i < 20 && crop->get_growth_stage() != stage::dormant_or_inactive; ++i) {
      // Taken before each day, so that after the loop it holds the biomass on the eve of dormancy,
      // which the fate shares refer to. The cap of 20 days lets the test fail at the assertion
      // below instead of running on.
      biomass = crop->get_canopy().get_biomass(3);
      day();
    }
    ASSERT_EQ(crop->get_growth_stage(), stage::dormant_or_inactive) << senesce;
    const auto *fate = crop->get_fate_today();
    ASSERT_NE(fate, nullptr);
    EXPECT_EQ(fate->cause, 14);
    if (senesce == 40) {
      EXPECT_NEAR(fate->standing_dead, 0.4 * biomass, 1e-9);
      EXPECT_NEAR(fate->uncut, 0.6 * biomass, 1e-9);
      EXPECT_NEAR(crop->get_canopy().get_biomass(3), 0.6 * biomass, 1e-9);
    } else {
      // Only the sum is checked here, since the dead matter may be split between residue and
      // standing dead.
      EXPECT_NEAR(fate->residue + fate->standing_dead, biomass, 1e-9);
      EXPECT_NEAR(crop->get_canopy().get_biomass(3), 0, 1e-12);  // the canopy is rebuilt empty
    }
    EXPECT_DOUBLE_EQ(crop->get_accumulated_thermal_time(true), 0);
  }
  // Warm again after the window's end: seven warm days end the dormancy and a
  // new season starts in active growth.
  weather.max = 30;
  weather.min = 10;
  const int dormant_since = day_number;
  // Warmth alone does not end the dormancy while the window lasts, so the wait goes on past day
  // 300 and is far longer than seven days. The 400 is only a bound.
  for (int i = 0; i < 400 && crop->get_growth_stage() == stage::dormant_or_inactive; ++i) day();
  EXPECT_EQ(crop->get_growth_stage(), stage::active_growth);
  EXPECT_TRUE(crop->get_todays_events() & stage::restart);
  EXPECT_EQ(crop->get_season_number(), 2);
  EXPECT_GE(crop->get_GAI(), 0.25);
  EXPECT_GT(day_number - dormant_since, 7);
  EXPECT_EQ(crop->get_inactive_end_date().get_DOY() > 300 || crop->get_inactive_end_date().get_DOY() < 30, true);
}

TEST_F(Crop_Verdano, HydrothermalEmergenceLateMovesThisSeasonsThresholdsNotTheSavedOnes) {
  parameters.emergence.model.set(1);    // "hydrothermal_time"
  // The thermal threshold of 20 is already passed on day 2 with 34 degree days, but in this model
  // the seedlings decide, so the later thresholds have to move along.
  parameters.phenology.emergence = 20;  // reached long before the seedlings appear
  Tollimer::testing::Soil_stand_in soil({0.05, 0.1, 0.2, 0.3}, 20, -33);
  crop = std::make_unique<Tollimer::Crop_Verdano>(&parameters, false, 0, weather, nullptr, &soil);
  crop->initialize();
  crop->plant(today);
  double at_emergence = -1;
  for (int i = 0; i < 60 && at_emergence < 0; ++i) {
    day();
    if (crop->get_todays_events() & stage::emergence) at_emergence = crop->get_accumulated_thermal_time(true);
  }
  ASSERT_GT(at_emergence, 20) << "no emergence within 60 days";
  // If the seedlings came at 119 degree days, for example, the shift would be 99: flowering would
  // move to 1099 and maturity to 1599, with the spacing between stages kept.
  const int shift = static_cast<int>(at_emergence - 20);
  EXPECT_EQ(crop->get_phenology().emergence, 20 + shift);
  EXPECT_EQ(crop->get_phenology().flowering, 1000 + shift);
  EXPECT_EQ(crop->get_phenology().filling, 1020 + shift);
  EXPECT_FLOAT_EQ(crop->get_phenology().maturity, 1500.0f + shift);
  EXPECT_EQ(parameters.phenology.emergence, 20);
  EXPECT_EQ(parameters.phenology.flowering, 1000);
  EXPECT_FLOAT_EQ(parameters.phenology.maturity, 1500);
}

TEST_F(Crop_Verdano, NaturalExpirationOfAnAnnualWithoutLeaves) {
  start();
  EXPECT_TRUE(crop->check_natural_expiration(today));  // no green area before emergence
  EXPECT_TRUE(crop->is_terminated());
  EXPECT_TRUE(crop->get_todays_events() & stage::terminated);
  parameters.life_cycle.set(labels::perennial);
  // The same state, planted and still without leaves, ends the annual but not the perennial.
  start();
  EXPECT_FALSE(crop->check_natural_expiration(today));
}

TEST_F(Crop_Verdano, TheRootEstimateWithoutASoilSurvivesEqualThresholds) {
  // The span from emergence to the end of vegetative growth is now zero degree days, so a share of
  // that span would divide by zero. The estimate must still be finite and not negative.
  parameters.phenology.peak_LAI = 100;  // the end of vegetative growth equals emergence
  start();
  days(30);
  EXPECT_TRUE(std::isfinite(crop->get_root_biomass()));
  EXPECT_GE(crop->get_root_biomass(), 0);
}

TEST(Crop_biomass, MergeKeepsCarbonAndNitrogenOfBothRecords) {
  struct Record : Tollimer::Biomass_abstract {
    using Biomass_abstract::Biomass_abstract;
  };
  Record a(2, 0.4, 20);  // carbon 0.8, nitrogen 0.04
  Record b(1, 0.5, 10);  // carbon 0.5, nitrogen 0.05
  // Masses, carbon and nitrogen add up, and the ratios follow from the sums: 1.3 / 3 for carbon
  // and 1.3 / 0.09, about 14.4, for carbon to nitrogen. Averaging the two ratios would give 15 and
  // lose nitrogen.
  EXPECT_DOUBLE_EQ(a.merge(b), 3);
  EXPECT_NEAR(a.get_carbon_fraction(), 1.3 / 3, 1e-12);
  EXPECT_NEAR(a.get_carbon_nitrogen_ratio(), 1.3 / 0.09, 1e-9);
  EXPECT_NEAR(a.get_nitrogen(), 0.09, 1e-12);
  Record empty(0, 0, 0);
  // With no mass on either side the fractions must come out as 0 and not as 0 / 0.
  EXPECT_DOUBLE_EQ(empty.merge(Record(0, 0, 0)), 0);
  EXPECT_EQ(empty.get_carbon_fraction(), 0);
  EXPECT_EQ(empty.get_nitrogen_concentration(), 0);
  // set: adds to an empty record, scales a filled one.
  Record c(0, 0.4, 0);
  // set() returns the mass held before, hence 0 and then 2. remove() returns what was really
  // taken: asked for 5, it gives the 3 there are and leaves 0.
  EXPECT_DOUBLE_EQ(c.set(2), 0);
  EXPECT_DOUBLE_EQ(c.set(3), 2);
  EXPECT_DOUBLE_EQ(c.get_mass(), 3);
  EXPECT_DOUBLE_EQ(c.remove(5), 3);
  EXPECT_DOUBLE_EQ(c.get_mass(), 0);
}

TEST(Stress_adjusted_temperature_estimator, TheDayRisesToTheAdjustedMaximumAfterTheMorning) {
  Tollimer::Stress_adjusted_temperature_estimator adjusted;
  Tollimer::Temperature_estimator plain(60);
  adjusted.initialize(30, 20, 10, 12);
  plain.initialize(30, 20, 10, 12);
  adjusted.set_stress_adjusted_max(34);
  std::vector<float> hours, plain_hours;
  adjusted.fill_hours(hours);
  plain.fill(plain_hours);
  ASSERT_EQ(hours.size(), 24u);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(hours[i], plain_hours[i]) << i;  // from yesterday's maximum
  const float gamma_10 = adjusted.diurnal_fraction[10];
  // Hour index 9 uses fraction 10, so the fractions are shifted by one against the hours. The
  // value lies between the minimum of 10 and the adjusted maximum of 34.
  EXPECT_FLOAT_EQ(hours[9], static_cast<float>(gamma_10 * 34 + (1 - gamma_10) * 10));
  for (int i = 5; i < 24; ++i) EXPECT_GT(hours[i], plain_hours[i]) << i;
  EXPECT_DOUBLE_EQ(adjusted.get_max_today(), 34);
}

TEST_F(Crop_Verdano, StressResponseAndTuberTemperatureFactors) {
  EXPECT_NEAR(Tollimer::Crop_Verdano::stress_response(0.6, 1), 0.8, 1e-12);
  EXPECT_DOUBLE_EQ(Tollimer::Crop_Verdano::stress_response(0.8, 1), 1);
  EXPECT_DOUBLE_EQ(Tollimer::Crop_Verdano::stress_response(0.6, 0), 1);
  EXPECT_GT(Tollimer::Crop_Verdano::stress_response(0, 1), 0);  // never exactly 0
  struct Case {
    double T, initiation, bulking;
  };
  // The initiation loss is the square of 0.0156 per degree away from 17, but at 25 °C the factor
  // is 0 and no longer on that curve. Bulking fits a rise of 1/13 per degree from 2 °C, a full
  // value at 16 °C and a fall of 1/14 per degree from 19 °C: 25 °C gives 1 - 6 / 14.
  for (const Case c :
       {Case{20, 1 - std::pow(3 * 0.0156, 2), 1 - 1.0 / 14}, Case{8, 1, 6.0 / 13}, Case{4, 0.2, 2.0 / 13},
        Case{16, 1, 1}, Case{25, 0, 1 - 6.0 / 14}, Case{40, 0, 0}, Case{0, 0, 0}}) {
    EXPECT_NEAR(Tollimer::Crop_Verdano::tuber_initiation_factor(c.T, 17), c.initiation, 1e-12) << c.T;
    EXPECT_NEAR(Tollimer::Crop_Verdano::tuber_bulking_factor(c.T), c.bulking, 1e-12) << c.T;
  }
  EXPECT_NEAR(Tollimer::Crop_Verdano::tuber_initiation_factor(20, 17), 0.9978, 1e-4);
}

}  // namespace
