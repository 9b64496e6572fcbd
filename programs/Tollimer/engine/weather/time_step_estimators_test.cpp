/*
 * Checks the estimators that spread a day's extremes of temperature and humidity over its steps.
 * The temperature and humidity tests load the extremes around one day, fill the hours and compare
 * a few of them with the blend of two extremes weighted by diurnal_fraction. Those weights come
 * from the estimator under test, so the curve itself is checked apart, against fixed numbers. A
 * call of shift() then shows how a new day's extremes push the older ones back.
 */
#include "programs/Tollimer/engine/weather/time_step_estimators.h"

#include <gtest/gtest.h>

namespace Tollimer {
namespace {

TEST(Temperature_estimator, StepCountsAndMorningAfternoonLimitsFollowTheStepLength) {
  struct Case {
    int32_t minutes;
    int32_t intervals, morning, afternoon;
  };
  // The limits follow the whole step count, not the minutes: seven-minute steps give 205 * 14 / 24
  // = 119.58, cut to 119, where 840 / 7 would be 120.
  for (const Case &c : {Case{60, 24, 5, 14}, Case{1, 1440, 300, 840}, Case{7, 205, 42, 119}, Case{15, 96, 20, 56}}) {
    Temperature_estimator estimator(c.minutes);
    EXPECT_EQ(estimator.intervals, c.intervals) << c.minutes;
    EXPECT_EQ(estimator.morning_step, c.morning) << c.minutes;
    EXPECT_EQ(estimator.afternoon_step, c.afternoon) << c.minutes;
    EXPECT_EQ(estimator.diurnal_fraction.size(), static_cast<size_t>(c.intervals) + 1);
  }
  // Seven-minute steps: h = 205 / 2 = 102 in the curve (whole steps), so the
  // first step's fraction is 0.44 - 0.46 sin(pi/102 + 0.9) + 0.11 sin(2 pi/102 + 0.9)
  // = 0.1612468, worked out by hand; h = 102.5 would give 0.1612692.
  Temperature_estimator seven(7);
  EXPECT_NEAR(seven.diurnal_fraction[1], 0.1612468, 2e-6);
}

TEST(Temperature_estimator, DiurnalFractionOfTheLastHourIsAbout0_1658) {
  Temperature_estimator hourly(60);
  // At step 24 with h = 12 both sines have turned whole circles, which leaves 0.44 - 0.35 sin(0.9)
  // = 0.1658.
  EXPECT_NEAR(hourly.diurnal_fraction[24], 0.1658, 5e-5);
}

TEST(Temperature_estimator, TemperatureUsesYesterdayMorningAndTomorrowAfternoon) {
  Temperature_estimator estimator(60);
  // With limits at steps 5 and 14, hours 3, 10 and 20 fall one in each stretch of the day, and
  // each stretch blends another pair of extremes.
  estimator.initialize(30.0, 20.0, 10.0, 12.0);
  std::vector<float> hours;
  estimator.fill(hours);
  ASSERT_EQ(hours.size(), 24u);
  const auto &g = estimator.diurnal_fraction;
  EXPECT_FLOAT_EQ(hours[2], static_cast<float>(g[3] * 20.0 + (1 - g[3]) * 10.0));     // hour 3: 20 and 10
  EXPECT_FLOAT_EQ(hours[9], static_cast<float>(g[10] * 30.0 + (1 - g[10]) * 10.0));   // hour 10: 30 and 10
  EXPECT_FLOAT_EQ(hours[19], static_cast<float>(g[20] * 30.0 + (1 - g[20]) * 12.0));  // hour 20: 30 and 12
  estimator.shift(25.0, 8.0);
  EXPECT_DOUBLE_EQ(estimator.max_yesterday, 30.0);
  EXPECT_DOUBLE_EQ(estimator.min_today, 12.0);
  EXPECT_DOUBLE_EQ(estimator.max_today, 25.0);
  EXPECT_DOUBLE_EQ(estimator.min_tomorrow, 8.0);
}

TEST(Relative_humidity_estimator, HumidityRunsOppositeToTemperature) {
  Relative_humidity_estimator estimator(60);
  estimator.initialize(90.0, 95.0, 40.0, 50.0);
  std::vector<float> hours;
  estimator.fill(hours);
  const auto &g = estimator.diurnal_fraction;
  // The fraction weights the minimum here, where for temperature it weights the maximum.
  EXPECT_FLOAT_EQ(hours[2], static_cast<float>(g[3] * 50.0 + (1 - g[3]) * 90.0));
  EXPECT_FLOAT_EQ(hours[19], static_cast<float>(g[20] * 40.0 + (1 - g[20]) * 95.0));
  estimator.shift(45.0, 99.0);
  EXPECT_DOUBLE_EQ(estimator.min_previous, 40.0);
  EXPECT_DOUBLE_EQ(estimator.min_today, 45.0);
  EXPECT_DOUBLE_EQ(estimator.max_today, 95.0);
  EXPECT_DOUBLE_EQ(estimator.max_next, 99.0);
}

TEST(minutes_per_time_step, GivesTheMinutesOfEachTimeStepCode) {
  EXPECT_EQ(minutes_per_time_step(0x1700), 1);
  EXPECT_EQ(minutes_per_time_step(0x1800), 60);
  EXPECT_EQ(minutes_per_time_step(0x1501), 60);
  EXPECT_EQ(minutes_per_time_step(0x140F), 15);
  EXPECT_EQ(minutes_per_time_step(0x1400), 0);  // no estimator can be made
  EXPECT_EQ(minutes_per_time_step(0x1900), 60);
}

}  // namespace
}  // namespace Tollimer
