/*
 * Checks the thermal time clock against values worked by hand, mostly with base 3 and cutoff 22,
 * where a 30/10 day gives 17 degree days. Tests either call one formula directly or step
 * advance_day and read the accumulations, the vernalization count and the status. Parameter
 * objects are held by reference or pointer in the clock, so each test keeps them in locals that
 * outlive it.
 */
#include "programs/Tollimer/engine/crop/crop_thermal_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Tollimer::Crop_thermal_time;
using Tollimer::stress_adjusted_max_temperature;
namespace stage = Tollimer::stage;
using Parameters = Crop_thermal_time::Thermal_time_parameters;

// The users of these parameters pass no hourly temperatures, so the daily formula applies and a
// day's result lies between 0 and 19.
Parameters daily_parameters() {
  Parameters parameters;
  parameters.base_temp = 3;
  parameters.cutoff_temp = 22;
  return parameters;
}

// The cutoff keeps its default, as the hourly formula does not read it. Passing an equal optimum
// and maximum reaches the branch without a declining slope.
Parameters hourly_parameters(float optimal = 22, float maximum = 35) {
  Parameters parameters;
  parameters.resolution.set(Verdano::Resolution_labeled::hourly);
  parameters.base_temp = 3;
  parameters.optimal_temp = optimal;
  parameters.maximum_temp = maximum;
  return parameters;
}

std::array<float, 24> constant_hours(float temperature) {
  std::array<float, 24> hours;
  hours.fill(temperature);
  return hours;
}

TEST(Crop_thermal_time, DailyModeTakesTheMeanBetweenBaseAndCutoff) {
  const Parameters parameters = daily_parameters();
  struct Case {
    double max, min, expected;
  };
  // The means are 20, 30, 2 and -10: one inside the range, one cut to 22, and two lifted to the
  // base, which gives 0.
  for (const Case c : {Case{30, 10, 17}, Case{40, 20, 19}, Case{4, 0, 0}, Case{-5, -15, 0}}) {
    // A new clock for each case, so that the accumulations hold exactly one day.
    Crop_thermal_time thermal_time(parameters, false, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(thermal_time.advance_day(c.max, c.min, (c.max + c.min) / 2, {}, 12, stage::active_growth),
                     c.expected)
        << c.max << "/" << c.min;
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), c.expected);
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), c.expected);
  }
}

TEST(Crop_thermal_time, HourlyModeDeclinesAboveTheOptimumAndStopsAtTheMaximum) {
  const Parameters parameters = hourly_parameters();
  Crop_thermal_time thermal_time(parameters, false, nullptr, nullptr);
  struct Case {
    float hour;
    double expected;
  };
  // 28.5 lies halfway down the slope from 22 to 35, hence half of 19. At 22 the declining branch
  // already applies and gives 13 × 19 / 13 = 19, so the two branches meet. 36 would be negative
  // and is floored at 0.
  for (const Case c : {Case{28.5f, 9.5}, Case{36, 0}, Case{35, 0}, Case{22, 19}, Case{10, 7}, Case{1, 0}}) {
    const auto hours = constant_hours(c.hour);
    EXPECT_NEAR(thermal_time.hourly_thermal_time(hours), c.expected, 1e-9) << c.hour;
  }
  // The day is the mean of its hours, and the daily maxima do not matter.
  std::array<float, 24> hours = constant_hours(10);
  for (int i = 0; i < 12; ++i) hours[i] = 28.5f;
  // The daily formula would see a mean of 0 and return 0, so a result of 8.25 shows that the hours
  // were used.
  EXPECT_NEAR(thermal_time.advance_day(99, -99, 0, hours, 12, stage::active_growth), (9.5 + 7) / 2, 1e-9);
  // Without hourly temperatures the daily formula serves.
  Crop_thermal_time no_hours(parameters, false, nullptr, nullptr);
  // The resolution is hourly here, but the empty span sends the day to the daily formula: mean 20
  // less base 3.
  EXPECT_DOUBLE_EQ(no_hours.advance_day(30, 10, 20, {}, 12, stage::active_growth), 17);
}

TEST(Crop_thermal_time, HourlyModeWithTheOptimumAtTheMaximumStaysFinite) {
  // Optimum and maximum are equal, so the slope's span is 0 and dividing by it would not give a
  // finite value.
  const Parameters parameters = hourly_parameters(30, 30);
  const Crop_thermal_time thermal_time(parameters, false, nullptr, nullptr);
  for (const float hour : {20.f, 30.f, 31.f, 45.f}) {
    const auto hours = constant_hours(hour);
    const double g = thermal_time.hourly_thermal_time(hours);
    EXPECT_TRUE(std::isfinite(g)) << hour;
    EXPECT_GE(g, 0) << hour;
  }
  // Exactly at the optimum the hour counts in full, 30 - 3; one degree above it counts nothing.
  EXPECT_DOUBLE_EQ(thermal_time.hourly_thermal_time(constant_hours(30)), 27);
  EXPECT_DOUBLE_EQ(thermal_time.hourly_thermal_time(constant_hours(31)), 0);
}

TEST(Crop_thermal_time, PhotoperiodFactorRisesOrFallsWithDayLengthByTheOrderOfItsLimits) {
  const Parameters parameters = daily_parameters();
  struct Case {
    float start, end;
    double day_length, expected;
  };
  // With 16 and 12, a day of 14 hours gives (14 - 12) / 4 = 0.5; swapping the limits turns the
  // factor into 1 minus that. The equal pair 14 and 14 acts as a step, with the limit itself on
  // the upper side.
  for (const Case c : {Case{16, 12, 14, 0.5}, Case{16, 12, 10, 0}, Case{16, 12, 18, 1}, Case{12, 16, 14, 0.5},
                       Case{12, 16, 10, 1}, Case{12, 16, 18, 0}, Case{14, 14, 13.9, 0}, Case{14, 14, 14, 1}}) {
    Crop_thermal_time::Photoperiod_parameters photoperiod;
    photoperiod.start = c.start;
    photoperiod.end = c.end;
    const Crop_thermal_time thermal_time(parameters, false, nullptr, &photoperiod);
    EXPECT_DOUBLE_EQ(thermal_time.photoperiod_factor(c.day_length), c.expected)
        << c.start << " " << c.end << " L=" << c.day_length;
  }
}

TEST(Crop_thermal_time, FactorsActOnlyFromEmergenceToFlowering) {
  const Parameters parameters = daily_parameters();
  Crop_thermal_time::Photoperiod_parameters photoperiod;
  photoperiod.start = 16;
  photoperiod.end = 12;
  // Covers both sides of the range in which the factors act: before emergence and after flowering
  // the day must count in full.
  for (const uint32_t code : {stage::preemergence, stage::active_growth, stage::flowering, stage::filling,
                              stage::maturity, stage::dormant_or_inactive}) {
    Crop_thermal_time thermal_time(parameters, false, nullptr, &photoperiod);
    thermal_time.advance_day(30, 10, 20, {}, 14, code);  // G = 17, p = 0.5
    const bool slowed = code != stage::preemergence && code <= stage::flowering;
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), slowed ? 8.5 : 17) << code;
    // The day's own value stays at 17 at each stage, since the factor only touches what is
    // accumulated.
    EXPECT_DOUBLE_EQ(thermal_time.get_today(), 17) << code;
  }
}

TEST(Crop_thermal_time, VernalizationCountsCoolDaysAndCompletesAfterItsEnd) {
  const Parameters parameters = daily_parameters();
  Crop_thermal_time::Vernalization_parameters vernalization;  // 3..10 °C, start 10, end 50 days
  Crop_thermal_time thermal_time(parameters, false, &vernalization, nullptr);
  // A day at 17 °C contributes nothing, a day at 5 °C a whole day, one at 13.5 half.
  thermal_time.advance_day(20, 14, 17, {}, 12, stage::active_growth);
  // 17 is 7 degrees above the upper limit of 10, so the day's share is 1 - 7 / 7 = 0.
  EXPECT_DOUBLE_EQ(thermal_time.get_vernalization_days(), 0);
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), 14);  // factor 1 before `start`
  // The mean temperature is an argument of its own and need not match the maximum and minimum:
  // 13.5 drives vernalization, while 10/0 drives the thermal time.
  thermal_time.advance_day(10, 0, 13.5, {}, 12, stage::active_growth);
  EXPECT_DOUBLE_EQ(thermal_time.get_vernalization_days(), 0.5);
  // Nine whole days bring the count from 0.5 to 9.5, still short of the start at 10, so the status
  // must remain none.
  for (int day = 0; day < 9; ++day) thermal_time.advance_day(10, 0, 5, {}, 12, stage::active_growth);
  EXPECT_DOUBLE_EQ(thermal_time.get_vernalization_days(), 9.5);
  EXPECT_EQ(thermal_time.vernalization_status, Crop_thermal_time::none);
  // Just past `start`: the factor is close to 0 and the start is flagged.
  const double before = thermal_time.get_accumulated(true);
  thermal_time.advance_day(30, 10, 5, {}, 12, stage::active_growth);  // G = 17, days 10.5
  // The count is 0.5 past the start on a span of 40, so the factor is 0.0125 and the day adds
  // 0.2125 instead of 17.
  EXPECT_NEAR(thermal_time.get_accumulated(true) - before, 17 * 0.5 / 40, 1e-12);
  EXPECT_EQ(thermal_time.vernalization_status, Crop_thermal_time::started);
  // Completion requires this status. Left at started, the loop below would run to its limit of 100
  // days.
  thermal_time.vernalization_status = Crop_thermal_time::in_progress;  // as the crop reports it
  int days = 0;
  while (thermal_time.vernalization_status != Crop_thermal_time::complete && days < 100) {
    thermal_time.advance_day(30, 10, 5, {}, 12, stage::active_growth);
    ++days;
  }
  // After 39 days the count is 49.5, still under 50; the fortieth takes it past the end.
  EXPECT_EQ(days, 40);  // from 10.5 to 50.5 days
  // Completion also sets the count back to 0.
  EXPECT_DOUBLE_EQ(thermal_time.get_vernalization_days(), 0);
}

TEST(Crop_thermal_time, VernalizationWithEndAtStartAndLaterDaysNeverSpeedDevelopmentUp) {
  const Parameters parameters = daily_parameters();
  Crop_thermal_time::Vernalization_parameters vernalization;
  vernalization.start = 5;
  // A span of 0 would divide by zero on the sixth day, the first with a count above 5; the factor
  // must be 1 there.
  vernalization.end = 5;
  Crop_thermal_time thermal_time(parameters, false, &vernalization, nullptr);
  for (int day = 0; day < 12; ++day) {
    const double before = thermal_time.get_accumulated(true);
    thermal_time.advance_day(30, 10, 5, {}, 12, stage::active_growth);
    const double step = thermal_time.get_accumulated(true) - before;
    EXPECT_TRUE(std::isfinite(step)) << day;
    // 17 is the whole thermal time of a 30/10 day, so a larger step would mean a factor above 1.
    EXPECT_LE(step, 17.0) << day;
  }
}

TEST(Crop_thermal_time, AFruitCropStartsAgainAfterTenDaysWithoutThermalTime) {
  const Parameters parameters = daily_parameters();
  for (const bool fruit : {true, false}) {
    Crop_thermal_time thermal_time(parameters, fruit, nullptr, nullptr);
    thermal_time.advance_day(30, 10, 20, {}, 12, stage::maturity);
    // A 2/0 day has mean 1, below the base, and gives 0. Nine such days are one short of the
    // limit, so the 17 must still be there.
    for (int day = 0; day < 9; ++day) thermal_time.advance_day(2, 0, 1, {}, 12, stage::maturity);
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), 17);
    thermal_time.advance_day(2, 0, 1, {}, 12, stage::maturity);
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), fruit ? 0 : 17);
    EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), fruit ? 0 : 17);
    // Zero for both crops, for different reasons: the fruit crop's count was cleared on reaching
    // ten, and the other crop does not count zero days.
    EXPECT_EQ(thermal_time.get_zero_day_count(), 0);
  }
  // A warm day in between restarts the count.
  Crop_thermal_time thermal_time(parameters, true, nullptr, nullptr);
  // There are 18 zero days in all, but no more than nine in a row, so the 17 from the warm day is
  // kept.
  for (int day = 0; day < 9; ++day) thermal_time.advance_day(2, 0, 1, {}, 12, stage::maturity);
  thermal_time.advance_day(30, 10, 20, {}, 12, stage::maturity);
  for (int day = 0; day < 9; ++day) thermal_time.advance_day(2, 0, 1, {}, 12, stage::maturity);
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), 17);
}

TEST(Crop_thermal_time, ThePhenologicalAccumulationCanBeSetAndCleared) {
  const Parameters parameters = daily_parameters();
  Crop_thermal_time thermal_time(parameters, false, nullptr, nullptr);
  thermal_time.advance_day(30, 10, 20, {}, 12, stage::active_growth);
  // Sets accumulation 1 alone; accumulation 0 must keep the 17 of the day before, while clearing
  // resets both.
  thermal_time.set_phenological_accumulation(100);
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), 100);
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), 17);
  thermal_time.clear_accumulations();
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(true), 0);
  EXPECT_DOUBLE_EQ(thermal_time.get_accumulated(false), 0);
}

TEST(Crop_thermal_time, StressRaisesTheAdjustedMaximumTemperature) {
  struct Case {
    double s, tx, r, w, dx;
    uint32_t code;
    bool senesces;
    double expected;
  };
  // The first case in full: 30 + 1 × 0.5 × (1 + 1.5 × 2 × 1) = 32. With h at 0.5 the bracket is
  // 2.5 and the result 31.25. The last case doubles the sensitivity, so the rise goes from 2 to 4.
  for (const Case c : {
           Case{1, 30, 1, 0.5, 2, stage::active_growth, false, 32},      // h = 1: 0.5 × 4
           Case{1, 30, 0.5, 0.5, 2, stage::active_growth, true, 31.25},  // h = r
           Case{1, 30, 0.5, 0.5, 2, stage::maturity, true, 32},          // from maturity h = 1
           Case{1, 30, 0, 0.5, 2, stage::active_growth, true, 32},       // no peak yet: h = 1
           Case{1, 30, 3, 0.5, 2, stage::active_growth, true, 32},       // h at most 1
           Case{1, 30, 1, 0, 2, stage::active_growth, true, 30},         // no stress
           Case{2, 30, 1, 0.5, 2, stage::active_growth, false, 34},
       }) {
    EXPECT_DOUBLE_EQ(stress_adjusted_max_temperature(c.s, c.tx, c.r, c.w, c.dx, c.code, c.senesces), c.expected)
        << c.r << " " << c.code;
  }
}

}  // namespace
