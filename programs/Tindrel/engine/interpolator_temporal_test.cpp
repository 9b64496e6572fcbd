/*
 * Checks which value an interpolator returns for a date, in step and in linear mode, once dated
 * points have been added. Dates are numbers of year and day of year, so 2021032 is day 32 of 2021,
 * and the helper at() turns them into queries. The cases dwell on the edges: a point's own date,
 * days outside the points, days asked out of order. The last test takes the abstract interpolation
 * class directly.
 */
#include "programs/Tindrel/engine/interpolator_temporal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ORVEX::Date_clad_32;
using ORVEX::Interpolator_temporal;

float at(Interpolator_temporal &interpolator, std::int32_t date) {
  return interpolator.get_value_at(Date_clad_32(date), false);
}

TEST(Interpolator_temporal, StepAndLinearTables) {
  struct Case {
    std::int32_t date;
    float step;
    float linear;
  };
  // A step takes effect the day after its date, so 2021032 still gives 2.0 and 2021033 gives 3.0,
  // while linear reaches 3.0 on the date itself. 2021016 lies 15 of the 31 days along: 2 + 15/31 =
  // 2.483871.
  const Case cases[] = {
      {2021001, 2.0f, 2.0f}, {2021016, 2.0f, 2.0f + 1.0f * 15.0f / 31.0f},
      {2021032, 2.0f, 3.0f}, {2021033, 3.0f, 3.0f},
      {2021365, 3.0f, 3.0f}, {2025100, 3.0f, 3.0f},
  };
  Interpolator_temporal step(Interpolator_temporal::mode_step, 0.0f);
  Interpolator_temporal linear(Interpolator_temporal::mode_linear, 0.0f);
  for (Interpolator_temporal *interpolator : {&step, &linear}) {
    interpolator->add_observation(Date_clad_32(2021001), 2.0f);
    interpolator->add_observation(Date_clad_32(2021032), 3.0f);
  }
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(at(step, c.date), c.step) << c.date;
    EXPECT_FLOAT_EQ(at(linear, c.date), c.linear) << c.date;
  }
  EXPECT_NEAR(at(linear, 2021016), 2.483871f, 1e-6);
}

TEST(Interpolator_temporal, EveryDayOfASweepGetsTheValueOfTheTable) {
  Interpolator_temporal step(Interpolator_temporal::mode_step, 0.0f);
  step.add_observation(Date_clad_32(2020001), 2.0f);
  step.add_observation(Date_clad_32(2020032), 3.0f);
  // 2020 is a leap year, so the sweep runs to day 366. Day 32 is the second point's own date and
  // keeps 2.0.
  for (int day = 1; day <= 366; ++day) EXPECT_EQ(at(step, 2020000 + day), day <= 32 ? 2.0f : 3.0f) << day;
  // Across the leap year into the next.
  EXPECT_EQ(at(step, 2021001), 3.0f);
}

TEST(Interpolator_temporal, AnswerForADayDoesNotDependOnTheDaysAskedBefore) {
  // Points on days 0, 31 and 59 after the first date.
  for (int mode : {Interpolator_temporal::mode_step, Interpolator_temporal::mode_linear}) {
    const float on_day_31 = mode == Interpolator_temporal::mode_step ? 1.0f : 2.0f;
    Interpolator_temporal forward(mode, 0.0f);
    Interpolator_temporal backward(mode, 0.0f);
    for (Interpolator_temporal *interpolator : {&forward, &backward}) {
      interpolator->add_observation(Date_clad_32(2021001), 1.0f);
      interpolator->add_observation(Date_clad_32(2021032), 2.0f);
      interpolator->add_observation(Date_clad_32(2021060), 4.0f);
    }
    // The answers are dropped on purpose: the sweep is there so that a position kept from earlier
    // queries would spoil the next answer. The backward queries do the same from later days.
    for (int day = 1; day <= 31; ++day) at(forward, 2021000 + day);
    EXPECT_EQ(at(forward, 2021032), on_day_31) << mode;
    at(backward, 2021041);
    EXPECT_EQ(at(backward, 2021032), on_day_31) << mode;
    at(backward, 2021200);
    EXPECT_EQ(at(backward, 2021032), on_day_31) << mode;
  }
}

TEST(Interpolator_temporal, SinglePointEarlyPairsAndPairsOfOneDate) {
  Interpolator_temporal single(Interpolator_temporal::mode_linear, 0.0f);
  EXPECT_EQ(at(single, 2021001), 0.0f);  // no point: the initial value
  single.add_observation(Date_clad_32(2021100), 1.5f);
  EXPECT_EQ(at(single, 2021100), 1.5f);
  EXPECT_EQ(at(single, 2030001), 1.5f);
  // Before the first date the first value holds.
  EXPECT_EQ(at(single, 2021050), 1.5f);

  Interpolator_temporal dropping(Interpolator_temporal::mode_step, 0.0f);
  EXPECT_TRUE(dropping.add_observation(Date_clad_32(2021001), 1.0f));
  EXPECT_FALSE(dropping.add_observation(Date_clad_32(2020200), 9.0f));
  EXPECT_EQ(at(dropping, 2021300), 1.0f);

  // Of two pairs with one date the one added last counts: 5.0 holds from the next day, and 2.0
  // shows on neither day.
  Interpolator_temporal same_date(Interpolator_temporal::mode_step, 0.0f);
  same_date.add_observation(Date_clad_32(2021001), 1.0f);
  same_date.add_observation(Date_clad_32(2021010), 2.0f);
  same_date.add_observation(Date_clad_32(2021010), 5.0f);
  EXPECT_EQ(at(same_date, 2021010), 1.0f);
  EXPECT_EQ(at(same_date, 2021011), 5.0f);
}

TEST(Interpolator_temporal, NoInterpolationForAnUnknownMode) {
  // Mode 7 selects no interpolation, so the initial 0.25 comes back although a point stands on the
  // date asked.
  Interpolator_temporal other(7, 0.25f);
  other.add_observation(Date_clad_32(2021001), 1.0f);
  EXPECT_EQ(at(other, 2021001), 0.25f);
}

TEST(Interpolation_abstract, BaseInterpolationIsNotANumber) {
  ORVEX::Observations observations(0.0f);
  ORVEX::Interpolation_abstract base(observations);
  EXPECT_TRUE(std::isnan(base.interpolate(1, 2, 3, 1)));
  observations.add_coordinate(0, 1);
  observations.add_coordinate(10, 2);
  // 5 lies between the coordinates 0 and 10 and needs the interpolation; -3 and 30 lie outside and
  // take the end values without it.
  EXPECT_TRUE(std::isnan(base.get_value(5)));
  EXPECT_EQ(base.get_value(-3), 1.0f);
  EXPECT_EQ(base.get_value(30), 2.0f);
}

}  // namespace
