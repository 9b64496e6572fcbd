/*
 * Checks which route the vapour pressure and deficit calculators take for a given mix of input
 * qualities, and which number and quality code come out. A test makes some inputs valid, calls
 * update() and compares the code and get_kPa(). Lower codes are better and 130 is not valid;
 * derivation by 1 turns 0 into 1 and 4 into 0x41. Many expected values are built from the
 * saturation function itself, so they follow its formula, while the FAO examples pin it to
 * published numbers.
 */
#include "common/weather/vapor_pressure_calculators.h"

#include <gtest/gtest.h>

using physics::saturation_vapor_pressure_over_water;

namespace {

constexpr uint32_t celsius = 0x0100;
constexpr uint32_t percent = 3;
constexpr uint32_t kilopascal = 0x5803;

// The calculator keeps pointers to the members declared above it, so an Inputs has to stay where
// it was built. Everything starts at 130, which means a route opens only after a test has set the
// values it needs.
struct Inputs {
  VD::Parameter_float64 dew_point_max{false, 0.0, celsius, 130};
  VD::Parameter_float64 dew_point_min{false, 0.0, celsius, 130};
  VD::Parameter_float64 dew_point_avg{false, 0.0, celsius, 130};
  VD::Parameter_float64 humidity_max{false, 0.0, percent, 130};
  VD::Parameter_float64 humidity_min{false, 0.0, percent, 130};
  VD::Parameter_float64 temperature_max{false, 0.0, celsius, 130};
  VD::Parameter_float64 temperature_min{false, 0.0, celsius, 130};
  VD::Parameter_float64 deficit_fullday{false, 0.0, kilopascal, 130};

  Vapor_pressure_actual_calculator actual{&dew_point_max, &humidity_min, &temperature_max, &temperature_min,
                                          &dew_point_min, &humidity_max, &deficit_fullday, &dew_point_avg};
};

}  // namespace

TEST(Vapor_pressure_actual_calculator, FaoWorkedExamples) {
  // FAO-56 Example 5: from the relative humidity extremes, 1.70 kPa.
  Inputs humid;
  // e°(18) is about 2.064 kPa and e°(25) about 3.168 kPa. The maximum humidity goes with the
  // minimum temperature, so the result is the mean of 0.82 · 2.064 and 0.54 · 3.168, which is
  // 1.70.
  humid.temperature_max.set_qualified(25.0, 0);
  humid.temperature_min.set_qualified(18.0, 0);
  humid.humidity_max.set_qualified(82.0, 0);
  humid.humidity_min.set_qualified(54.0, 0);
  EXPECT_EQ(humid.actual.update(), 0);
  EXPECT_NEAR(humid.actual.get_kPa(), 1.70, 0.005);
  // Measured dew points of equal quality fall to the humidity route.
  humid.dew_point_max.set_qualified(17.0, 0);
  humid.dew_point_min.set_qualified(17.0, 0);
  // The dew point route would give 1.938 kPa, so a tolerance of 0.005 is narrow enough to show
  // which route was taken.
  humid.actual.update();
  EXPECT_NEAR(humid.actual.get_kPa(), 1.70, 0.005);

  // FAO-56 Example 3: a dew point of 17.0 °C gives 1.938 kPa.
  Inputs dew;
  dew.temperature_max.set_qualified(25.0, 0);
  dew.temperature_min.set_qualified(18.0, 0);
  dew.dew_point_max.set_qualified(17.0, 0);
  // Code 1 on one dew point is still better than the 4 of the humidities, so the dew points win
  // and the worse of their two codes is expected.
  dew.dew_point_min.set_qualified(17.0, 1);
  dew.humidity_max.set_qualified(82.0, 4);
  dew.humidity_min.set_qualified(54.0, 4);
  EXPECT_EQ(dew.actual.update(), 1);
  EXPECT_NEAR(dew.actual.get_kPa(), 1.938, 0.0005);
}

TEST(Vapor_pressure_actual_calculator, FromTemperaturesOrNothing) {
  Inputs dry;
  dry.temperature_max.set_qualified(30.0, 0);
  dry.temperature_min.set_qualified(20.0, 0);
  dry.deficit_fullday.set_qualified(5.0, 4);  // larger than the mean e°
  EXPECT_EQ(dry.actual.update(), 4);
  // The mean of e°(30) and e°(20) is about 3.29 kPa; less 5.0 it would be negative, so the result
  // is held at 0.001.
  EXPECT_DOUBLE_EQ(dry.actual.get_kPa(), 0.001);

  Inputs with_average;
  with_average.temperature_max.set_qualified(30.0, 0);
  with_average.temperature_min.set_qualified(20.0, 0);
  with_average.dew_point_avg.set_qualified(15.0, 0);
  EXPECT_EQ(with_average.actual.update(), 1);
  EXPECT_DOUBLE_EQ(with_average.actual.get_kPa(), saturation_vapor_pressure_over_water(15.0));

  Inputs nothing;
  // A good earlier value must not survive: without inputs, 2.0 kPa of quality 0 has to become 0 of
  // quality 130.
  nothing.actual.set_qualified(2.0, 0);
  EXPECT_EQ(nothing.actual.update(), 130);
  EXPECT_EQ(nothing.actual.get_kPa(), 0.0);
}

namespace {

// Measured temperatures of 30 and 15 °C leave the range estimate as the only open one until a test
// sets the humidity or the dew point.
struct Deficit_inputs {
  VD::Parameter_float64 dew_point_max{false, 0.0, celsius, 130};
  VD::Parameter_float64 humidity_min{false, 0.0, percent, 130};
  VD::Parameter_float64 temperature_max{false, 30.0, celsius, 0};
  VD::Parameter_float64 temperature_min{false, 15.0, celsius, 0};
  Vapor_pressure_deficit_max_calculator::Parameters parameters;
  Vapor_pressure_deficit_max_calculator deficit{&dew_point_max, &humidity_min, &temperature_max, &temperature_min};

  Deficit_inputs() { deficit.set_parameters(&parameters); }
};

// range(30, 15) is about 4.24 - 1.71 = 2.54 kPa. The second argument can also be a dew point, as
// in range(30, 12).
double range(double t_max, double t_min) {
  return saturation_vapor_pressure_over_water(t_max) - saturation_vapor_pressure_over_water(t_min);
}

}  // namespace

TEST(Vapor_pressure_deficit_max_calculator, TemperatureRangeEstimate) {
  const struct {
    float aridity;
    float slope;
    double expected;
    int32_t quality;
  } cases[] = {
      {0.03f, 1.0f, range(30, 15), 6},                                // default aridity: not set
      {0.0f, 1.0f, range(30, 15), 6},                                 // 0: not set
      {1.0f, 1.0f, range(30, 15), 6},                                 // 1: not set
      {0.1f, 1.0f, range(30, 15) / (1 - 0.1 * range(30, 15)), 0x16},  // calculated, derived by 6
      {0.03f, 1.2f, range(30, 15) * 1.2 + 0.1, 0x16},
  };
  for (const auto &c : cases) {
    Deficit_inputs inputs;
    inputs.parameters.aridity_factor = c.aridity;
    inputs.parameters.VPDmax_slope = c.slope;
    // Set in every case but visible only in the last: with a slope of 1 the intercept is not
    // added.
    inputs.parameters.VPDmax_intercept = 0.1f;
    EXPECT_EQ(inputs.deficit.update(), c.quality) << c.aridity << " " << c.slope;
    EXPECT_NEAR(inputs.deficit.get_kPa(), c.expected, 1e-6) << c.aridity << " " << c.slope;
  }
  Deficit_inputs hot;
  // e°(45) - e°(0) is about 8.97 kPa, above the limit of 7.
  hot.temperature_max.set_qualified(45.0, 0);
  hot.temperature_min.set_qualified(0.0, 0);
  hot.deficit.update();
  EXPECT_DOUBLE_EQ(hot.deficit.get_kPa(), 7.0);
  // An aridity factor at the pole of the formula gives the limit, not infinity.
  Deficit_inputs pole;
  // Rounding to float leaves 1 - aridity · range away from zero by less than 1e-6, on one side or
  // the other, which the estimate still treats as the pole.
  pole.parameters.aridity_factor = static_cast<float>(1.0 / range(30, 15));
  pole.deficit.update();
  EXPECT_DOUBLE_EQ(pole.deficit.get_kPa(), 7.0);
}

TEST(Vapor_pressure_deficit_max_calculator, BetterEstimatesReplaceTheRangeEstimate) {
  Deficit_inputs humid;
  humid.humidity_min.set_qualified(40.0, 0);
  EXPECT_EQ(humid.deficit.update(), 1);
  EXPECT_NEAR(humid.deficit.get_kPa(), 0.6 * saturation_vapor_pressure_over_water(30.0), 1e-12);
  EXPECT_NEAR(humid.deficit.actual_vapor_pressure(true), 0.4 * saturation_vapor_pressure_over_water(30.0), 1e-12);

  Deficit_inputs dew;
  dew.dew_point_max.set_qualified(12.0, 0);
  EXPECT_EQ(dew.deficit.update(), 1);
  EXPECT_NEAR(dew.deficit.get_kPa(), range(30, 12), 1e-12);
}

TEST(Vapor_pressure_deficit_max_calculator, MeasuredDeficitIsNotReplacedByAnEstimate) {
  Deficit_inputs inputs;
  // Humidity of code 4 yields an estimate of code 0x41 and the temperature range one of code 6, so
  // neither may displace the stored 0.
  inputs.humidity_min.set_qualified(40.0, 4);
  inputs.deficit.update_qualified(1.25, 0, false);  // stored by the daily database
  EXPECT_EQ(inputs.deficit.update(), 0);
  EXPECT_DOUBLE_EQ(inputs.deficit.get_kPa(), 1.25);
}

TEST(Vapor_pressure_deficit_max_calculator, ParametersComplete) {
  Vapor_pressure_deficit_max_calculator::Parameters observed;
  observed.RHavg_seasonal_observed.set(60.0);
  observed.complete();
  EXPECT_EQ(observed.RHavg_seasonal_observed.get_code(), 0);
  EXPECT_EQ(observed.VPDavg_seasonal_fullday_observed.get_code(), 130);
  EXPECT_NEAR(observed.VPDmax_adj.get(), 0.0134 * 60 + 0.1587, 1e-12);
  EXPECT_EQ(observed.VPDmax_adj.get_code(), 1);

  Vapor_pressure_deficit_max_calculator::Parameters nothing;
  nothing.complete();
  EXPECT_EQ(nothing.VPDmax_adj.get(), 1.0);
  EXPECT_EQ(nothing.VPDmax_adj.get_code(), 130);

  Vapor_pressure_deficit_max_calculator::Parameters given;
  given.VPDmax_adj.set(0.8);
  given.complete();
  EXPECT_EQ(given.VPDmax_adj.get(), 0.8);
  EXPECT_EQ(given.VPDmax_adj.get_code(), 0);
  given.reset();
  // reset() goes to 0 and not back to the initial 0.03; the range estimate takes both as not set.
  EXPECT_EQ(given.aridity_factor, 0.0f);
  EXPECT_EQ(given.VPDmax_adj.get(), 0.0);
}

TEST(Vapor_pressure_deficit_fullday_calculator, FromTheBetterInputs) {
  VD::Parameter_float64 temperature_max(false, 30.0, celsius, 0);
  VD::Parameter_float64 temperature_min(false, 20.0, celsius, 0);
  VD::Parameter_float64 actual(false, 1.5, kilopascal, 0);
  VD::Parameter_float64 maximum(false, 2.0, kilopascal, 4);
  // The saturation route gives about 3.29 - 1.5 = 1.79 kPa with code 1, the maximum deficit 0.55 ·
  // 2.0 = 1.1 kPa with code 0x41, so the first is kept. Neither needs the null dew point and
  // humidity.
  Vapor_pressure_deficit_fullday_calculator fullday(&actual, &maximum, nullptr, nullptr, &temperature_max,
                                                    &temperature_min);
  EXPECT_EQ(fullday.update(), 1);
  const double mean = (saturation_vapor_pressure_over_water(30.0) + saturation_vapor_pressure_over_water(20.0)) / 2;
  EXPECT_NEAR(fullday.get_kPa(), mean - 1.5, 1e-12);

  temperature_max.set_qualified(0.0, 130);
  temperature_min.set_qualified(0.0, 130);
  Vapor_pressure_deficit_fullday_calculator from_maximum(nullptr, &maximum, nullptr, nullptr, &temperature_max,
                                                         &temperature_min);
  EXPECT_EQ(from_maximum.update(), 0x41);
  EXPECT_DOUBLE_EQ(from_maximum.get_kPa(), 0.55 * 2.0);
}

TEST(Vapor_pressure_deficit_daytime_calculator, FromTheMaximumDeficit) {
  VD::Parameter_float64 maximum(false, 1.5, kilopascal, 0);
  Vapor_pressure_deficit_daytime_calculator daytime(&maximum);
  EXPECT_EQ(daytime.update(), 4);
  EXPECT_DOUBLE_EQ(daytime.get_kPa(), 0.666666 * 1.5);
  // Two thirds of 0 would be 0, so this input shows the floor of 0.00001 kPa.
  VD::Parameter_float64 none(false, 0.0, kilopascal, 0);
  Vapor_pressure_deficit_daytime_calculator least(&none);
  least.update();
  EXPECT_DOUBLE_EQ(least.get_kPa(), 0.00001);
}
