/*
 * Checks the weather parameters singly and linked together: the arithmetic of quality codes, the
 * saturation pressure formulas, the rules by which a parameter accepts a value, and the derivation
 * of dew points, humidities, vapour pressures and deficits from one another. The linked tests
 * build a network of one day, set a few inputs with their codes and then call get, which returns
 * the value and reports its code through the argument. A derived value stays in its parameter,
 * where later reads can use it, so the order of the reads within a test matters.
 */
#include "programs/Tollimer/engine/weather/weather_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/physics/testdata/saturation_slope_table.h"
#include "orvex/geocoordinates/geolocation.h"
#include "programs/Tollimer/engine/weather/weather_location.h"

namespace Tollimer {
namespace {

namespace wq = weather_quality;

// A derived code is the new kind plus eight times the worse of the source's two fields. Source 37
// is 5 + 4 · 8, so its fields are 5 and 4; estimating (4) from it takes the 5 and gives 4 + 5 · 8
// = 44. Source 12 is 4 + 1 · 8, and calculating (1) from it gives 1 + 4 · 8 = 33. The last two
// cases, 128 and 191, are not valid and pass through whatever the kind.
TEST(weather_quality, DerivedQualityCodes) {
  struct Case {
    int32_t kind, source, expected;
  };
  for (const Case &c : {Case{1, 0, 1}, Case{4, 0, 4}, Case{5, 4, 37}, Case{4, 6, 52}, Case{2, 1, 10}, Case{4, 37, 44},
                        Case{1, 12, 33}, Case{4, 128, 128}, Case{1, 191, 191}})
    EXPECT_EQ(wq::derived(c.kind, c.source), c.expected) << c.kind << " from " << c.source;
  EXPECT_TRUE(wq::is_real(3));
  EXPECT_FALSE(wq::is_real(4));
  EXPECT_FALSE(wq::is_real(33));  // derived from an estimate
  EXPECT_FALSE(wq::is_real(128));
}

TEST(saturation_vapor_pressure, SaturationVapourPressureAndSlopeMatchTheTables) {
  EXPECT_NEAR(saturation_vapor_pressure(0.0), 0.6108, 1e-12);
  EXPECT_NEAR(saturation_vapor_pressure(20.0), 2.3383, 5e-5);
  for (const test_support::Saturation_slope_row &row : test_support::saturation_slope_table)
    EXPECT_NEAR(saturation_vapor_pressure_slope(row.temperature), row.slope, test_support::saturation_slope_tolerance)
        << row.temperature << " °C";
  EXPECT_EQ(saturation_vapor_pressure_slope(-237.3), 0.0);  // no division by zero
  // The dew point functions are checked as inverses of the saturation curve: the pressure at 12.5
  // °C must lead back to 12.5 °C, and air at 100 % humidity has its own temperature as dew point.
  // The 0.05 degree tolerance leaves room for an inverse that is not exact.
  EXPECT_NEAR(dew_point_of_vapor_pressure(saturation_vapor_pressure(12.5)), 12.5, 0.05);
  EXPECT_NEAR(dew_point_of_relative_humidity(100.0, 20.0), 20.0, 0.05);
}

// The value returned by set is the one that stands afterwards, which is the old one when the new
// code is worse. The third argument forces the store, so even a missing code (130) gets in, and
// the code is replaced together with the value.
TEST(Weather_parameter, SetKeepsTheBetterValueOnceChanged) {
  Weather_parameter p;
  p.reset();
  EXPECT_DOUBLE_EQ(p.set(5.0, 4), 5.0);   // first set after a reset always stores
  EXPECT_DOUBLE_EQ(p.set(6.0, 10), 5.0);  // worse: kept
  EXPECT_DOUBLE_EQ(p.set(7.0, 4), 7.0);   // same: replaced
  EXPECT_DOUBLE_EQ(p.set(8.0, 130, true), 8.0);
  EXPECT_EQ(p.quality, 130);
}

TEST(Relative_humidity_maximum_parameter, RelativeHumidityIsLimitedAndInvalidValuesAreNotStored) {
  Relative_humidity_maximum_parameter rh;
  rh.reset();
  EXPECT_DOUBLE_EQ(rh.set(104.0, 1), 100.0);
  // Cutting 104 % down to 100 % also relabels the value: its code becomes kind 2 derived from 1,
  // which is 2 + 1 · 8 = 10, so a limited value can be told from one stored as given.
  EXPECT_EQ(rh.quality, wq::derived(2, 1));
  rh.reset();
  EXPECT_DOUBLE_EQ(rh.set(0.5, 1), 1.0);
  rh.set(60.0, 0, true);
  // A set with a code that is not valid returns 0 and leaves the stored 60 % alone. The return
  // value therefore says nothing about what the parameter still holds, which is why the field is
  // read separately.
  EXPECT_DOUBLE_EQ(rh.set(30.0, 130), 0.0);
  EXPECT_DOUBLE_EQ(rh.value, 60.0);
}

// The parameters of one day, linked as the weather provider links them.
struct Network {
  Air_temperature_maximum_parameter t_max;
  Air_temperature_minimum_parameter t_min;
  Dew_point_temperature_maximum_parameter dew_max;
  Dew_point_temperature_minimum_parameter dew_min;
  Dew_point_temperature_average_parameter dew_avg;
  Relative_humidity_maximum_parameter rh_max;
  Relative_humidity_minimum_parameter rh_min;
  Vapor_pressure_maximum_parameter vp_max;
  Vapor_pressure_minimum_parameter vp_min;
  Vapor_pressure_actual_parameter vp_actual;
  Vapor_pressure_deficit_max_parameter vpd_max;
  Vapor_pressure_deficit_fullday_parameter vpd_fullday;

  // The links are raw pointers to members of the same object, so a copied Network would still
  // point into the one it was copied from. Maxima and minima are paired crosswise: the lowest
  // humidity goes with the highest temperature, and the highest humidity with the lowest
  // temperature.
  Network() {
    dew_max.relative_humidity_min = &rh_min;
    dew_max.air_temperature_max = &t_max;
    dew_max.vapor_pressure_deficit_max = &vpd_max;
    dew_max.dew_point_temperature_avg = &dew_avg;
    dew_min.relative_humidity_max = &rh_max;
    dew_min.air_temperature_min = &t_min;
    dew_min.dew_point_temperature_avg = &dew_avg;
    dew_min.vapor_pressure_min = &vp_min;
    rh_max.dew_point_temperature_avg = &dew_avg;
    rh_max.air_temperature_min = &t_min;
    rh_max.dew_point_temperature_min = &dew_min;
    rh_max.vapor_pressure_min = &vp_min;
    rh_min.dew_point_temperature_avg = &dew_avg;
    rh_min.vapor_pressure_deficit_max = &vpd_max;
    rh_min.air_temperature_max = &t_max;
    rh_min.dew_point_temperature_max = &dew_max;
    vp_max.dew_point_temperature_max = &dew_max;
    vp_max.air_temperature_max = &t_max;
    vp_max.relative_humidity_min = &rh_min;
    vp_min.dew_point_temperature_min = &dew_min;
    vp_min.dew_point_temperature_max = &dew_max;
    vp_min.air_temperature_min = &t_min;
    vp_min.vapor_pressure_max = &vp_max;
    vp_min.relative_humidity_max = &rh_max;
    vp_actual.dew_point_temperature_max = &dew_max;
    vp_actual.relative_humidity_min = &rh_min;
    vp_actual.air_temperature_max = &t_max;
    vp_actual.air_temperature_min = &t_min;
    vp_actual.vapor_pressure_deficit_max = &vpd_max;
    vp_actual.dew_point_temperature_min = &dew_min;
    vp_actual.relative_humidity_max = &rh_max;
    vp_actual.vapor_pressure_deficit_fullday = &vpd_fullday;
    vpd_max.dew_point_temperature_max = &dew_max;
    vpd_max.relative_humidity_min = &rh_min;
    vpd_max.air_temperature_max = &t_max;
    vpd_max.air_temperature_min = &t_min;
    vpd_fullday.air_temperature_max = &t_max;
    vpd_fullday.air_temperature_min = &t_min;
    vpd_fullday.vapor_pressure_deficit_max = &vpd_max;
    vpd_fullday.vapor_pressure_actual = &vp_actual;
    // The reset readies each parameter for its first set, which then stores whatever its code. A
    // parameter added to the struct must be added to this list too.
    for (Weather_parameter *p :
         std::initializer_list<Weather_parameter *>{&t_max, &t_min, &dew_max, &dew_min, &dew_avg, &rh_max, &rh_min,
                                                    &vp_max, &vp_min, &vp_actual, &vpd_max, &vpd_fullday})
      p->reset();
  }
};

TEST(Dew_point_temperature_parameter, DewPointsAndHumiditiesFollowFromEachOther) {
  Network n;
  n.t_max.set(30.0, 0);
  n.t_min.set(10.0, 0);
  n.rh_min.set(40.0, 0);
  n.rh_max.set(90.0, 0);
  int32_t q = 0;
  // Each dew point pairs 40 % with 30 °C and 90 % with 10 °C, and code 1 is calculated from
  // measured inputs. With saturation pressures of about 4.243 and 1.228 kPa, the actual pressure
  // below is (1.228 · 0.9 + 4.243 · 0.4) / 2, about 1.401, and the full day deficit is 2.736 −
  // 1.401, about 1.334.
  const double dew_max = n.dew_max.get(q);
  EXPECT_EQ(q, 1);
  EXPECT_NEAR(dew_max, dew_point_of_relative_humidity(40.0, 30.0), 1e-12);
  const double dew_min = n.dew_min.get(q);
  EXPECT_EQ(q, 1);
  EXPECT_NEAR(dew_min, dew_point_of_relative_humidity(90.0, 10.0), 1e-12);
  // Actual vapour pressure from the humidities (the dew points are no better).
  EXPECT_NEAR(n.vp_actual.get(q), (saturation_vapor_pressure(10.0) * 0.9 + saturation_vapor_pressure(30.0) * 0.4) / 2.0,
              1e-12);
  EXPECT_EQ(q, 0);
  // Full day deficit: mean saturation less the actual pressure, calculated.
  EXPECT_NEAR(n.vpd_fullday.get(q),
              (saturation_vapor_pressure(30.0) + saturation_vapor_pressure(10.0)) / 2.0 - n.vp_actual.value, 1e-12);
  EXPECT_EQ(q, 1);
}

TEST(Dew_point_temperature_parameter, MeasuredDewPointIsNeverRecalculatedAndMissingInputsLeaveHumidityAlone) {
  Network n;
  n.t_max.set(30.0, 0);
  n.rh_min.set(40.0, 0);
  n.dew_max.set(3.0, 0);
  // The humidity of 40 % at 30 °C would give a dew point of about 14.9 °C, so a recalculation
  // would show clearly against the measured 3.0.
  EXPECT_EQ(n.dew_max.calculate(), 0);
  EXPECT_DOUBLE_EQ(n.dew_max.value, 3.0);

  Network empty;
  empty.rh_min.set(55.0, 4);
  empty.rh_min.changed = true;
  empty.rh_min.quality = 128;  // asks to be calculated; nothing can be derived
  empty.rh_min.calculate();
  EXPECT_DOUBLE_EQ(empty.rh_min.value, 55.0);
}

TEST(Relative_humidity_parameter, HumidityFromDewPointsWhenOnlyTemperaturesAndDewPointsAreKnown) {
  Network n;
  n.t_max.set(25.0, 0);
  n.t_min.set(12.0, 0);
  n.dew_max.set(14.0, 0);
  n.dew_min.set(9.0, 0);
  int32_t q = 0;
  // The humidity is the ratio of the saturation pressures at the dew point and at the air
  // temperature: about 1.599 / 3.168, or 50.5 %, for the minimum. Both humidities now carry code 1
  // while the dew points carry 0, which decides the path that the actual pressure takes further
  // down.
  EXPECT_NEAR(n.rh_min.get(q), saturation_vapor_pressure(14.0) / saturation_vapor_pressure(25.0) * 100.0, 1e-9);
  EXPECT_EQ(q, 1);
  EXPECT_NEAR(n.rh_max.get(q), saturation_vapor_pressure(9.0) / saturation_vapor_pressure(12.0) * 100.0, 1e-9);
  EXPECT_EQ(q, 1);
  // Dew points better than the humidities: the actual pressure from them.
  EXPECT_NEAR(n.vp_actual.get(q), (saturation_vapor_pressure(9.0) + saturation_vapor_pressure(14.0)) / 2.0, 1e-12);
  EXPECT_EQ(q, 0);
}

TEST(Vapor_pressure_actual_parameter, FullDayDeficitOfCode3GivesTheActualVapourPressure) {
  Network n;
  n.t_max.set(28.0, 0);
  n.t_min.set(14.0, 0);
  n.vpd_fullday.set(1.2, 3);
  int32_t q = 0;
  // The mean saturation pressure of about 2.689 kPa less the deficit of 1.2 gives about 1.489. The
  // expected code tells the two possible sources apart: derived from the temperature's 0 it is 1,
  // derived from the deficit's 3 it would be 1 + 3 · 8 = 25.
  const double actual = n.vp_actual.get(q);
  EXPECT_NEAR(actual, (saturation_vapor_pressure(28.0) + saturation_vapor_pressure(14.0)) / 2.0 - 1.2, 1e-12);
  EXPECT_EQ(q, 1);  // derived from the maximum temperature's quality
}

TEST(Vapor_pressure_actual_parameter, ActualVapourPressureIsNeverNegative) {
  Network n;
  n.t_max.set(10.0, 0);
  n.t_min.set(2.0, 0);
  n.vpd_fullday.set(3.0, 3);  // more than the mean saturation pressure
  int32_t q = 0;
  // The mean saturation pressure is about 0.967 kPa, so subtracting 3.0 would give about −2.03.
  // The result is cut to 0 and keeps the code of an ordinary calculation.
  EXPECT_DOUBLE_EQ(n.vp_actual.get(q), 0.0);
  EXPECT_EQ(q, 1);
}

TEST(Vapor_pressure_deficit_max_parameter, DeficitMaximumWithoutLocationComesFromHumidityOrDewPoint) {
  Network n;
  n.t_max.set(30.0, 0);
  n.t_min.set(10.0, 0);
  n.rh_min.set(40.0, 0);
  int32_t q = 0;
  // The dew point path (derived from the same humidity) has the last word.
  EXPECT_NEAR(n.vpd_max.get(q), saturation_vapor_pressure(30.0) * 0.6, 1e-3);
  EXPECT_EQ(q, 1);
}

TEST(Vapor_pressure_deficit_max_parameter, DeficitMaximumFromLocationStaysFiniteAtTheSingularPoint) {
  Network n;
  Weather_location_parameters location;
  n.vpd_max.location = &location;
  n.t_max.set(30.0, 0);
  n.t_min.set(10.0, 0);
  const double range = saturation_vapor_pressure(30.0) - saturation_vapor_pressure(10.0);
  location.seasonal_aridity_factors[0] = static_cast<float>(0.1);
  location.VPD_parameters.VPDmax_slope = 1.1f;  // a fitted slope: the location counts
  int32_t q = 0;
  // The range D is about 3.015 kPa, so with a = 0.1 the estimate is 3.015 / (1 − 0.3015) · 1.1,
  // about 4.75. Code 4 marks it as estimated even though both temperatures are measured.
  EXPECT_NEAR(n.vpd_max.get(q), range / (1.0 - range * 0.1f) * 1.1f, 1e-6);
  EXPECT_EQ(q, 4);
  // D · a = 1: no division, the upper limit.
  n.vpd_max.reset();
  location.seasonal_aridity_factors[0] = static_cast<float>(1.0 / range);
  const double singular = n.vpd_max.get(q);
  EXPECT_TRUE(std::isfinite(singular));
  EXPECT_GE(singular, 0.0);
  EXPECT_LE(singular, 7.0);
}

TEST(Vapor_pressure_minimum_parameter, VapourPressureMinimumUsesPhase265AtTheEquator) {
  for (const float latitude : {0.0f, 10.0f}) {
    Network n;
    Weather_location_parameters location(true);
    location.geolocation->latitude = latitude;
    location.VPmaxmin_ratio_mean = 0.6f;
    location.VPmaxmin_ratio_half_amplitude = 0.2f;
    location.VPmaxmin_ratio_coefvar = 0.0f;  // no random spread
    n.vp_min.location = &location;
    n.vp_min.day_of_year = 100;
    n.dew_max.set(10.0, 0);
    n.vp_max.set(1.5, 0);
    int32_t q = 0;
    // The equator takes the phase of 265 days, since the test for the other one is strictly above
    // 0. On day 100 the sine is 0 there and the minimum is 0.6 · 1.5 = 0.9; at 10 degrees the
    // phase of 82 gives about 0.9026, far enough apart for the tolerance to tell them.
    const double phase = latitude > 0.0f ? 82.0 : 265.0;
    const double r = 0.6f + 0.2f * std::sin((100 + phase) * 2.0 * 3.141592653589793 / 365.0);
    EXPECT_NEAR(n.vp_min.get(q), r * 1.5, 1e-6) << latitude;
    EXPECT_EQ(q, 4);
  }
}

// Two generators made separately must draw the same sequence, so no state may be shared between
// them: a common state would make the second continue where the first stopped. Each draw lies
// between 0 and 32767.
TEST(Fixed_seed_generator, FixedSeedGeneratorRepeatsItsSequence) {
  Fixed_seed_generator a, b;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = a.draw();
    EXPECT_EQ(x, b.draw());
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 32767);
  }
}

TEST(Atmospheric_pressure_parameter, AtmosphericPressureFromElevation) {
  Atmospheric_pressure_parameter pressure;
  pressure.reset();
  int32_t q = 0;
  EXPECT_NEAR(pressure.get(q), 98.958, 5e-4);  // no geolocation: 200 m
  EXPECT_EQ(q, 4);
  Geolocation sea;
  sea.elevation = 0.0f;
  pressure.geolocation = &sea;
  // Each change of place is followed by a reset before the next read, so that the pressure is
  // worked out again for the new elevation.
  pressure.reset();
  EXPECT_NEAR(pressure.get(q), 101.3, 1e-9);
  Geolocation high;
  high.elevation = 1800.0f;
  pressure.geolocation = &high;
  pressure.reset();
  EXPECT_NEAR(pressure.get(q), 81.8, 0.05);  // FAO-56 example 2
}

}  // namespace
}  // namespace Tollimer
