/*
 * Checks the models against a worked FAO-56 day and at their edges: polar night, missing wind and
 * no observations at all. Brussels_day supplies a provider already filled and updated, and each
 * test builds a model set or calculator on top of it. Several tests then change an input or a
 * public term of the set and look at what a kept estimate, a limit or a fallback makes of it.
 * reset() overwrites the shared terms, so a test that sets one of them by hand does so after that
 * call.
 */
#include "common/biometeorology/reference_evapotranspiration_model_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "common/weather/weather_provider.h"
#include "common/weather/weather_test_support.h"
#include "orvex/chronometry/date_clad_32.h"

namespace {

// FAO-56 Example 18: Uccle (Brussels), 6 July, 50°48'N, 100 m; wind measured
// at 10 m; Ra 41.09 and Rs 22.07 MJ m-2 day-1.
struct Brussels_day {
  // Year and day of the year: day 187 of 2023 is 6 July.
  ORVEX::Date_clad_32 today{2023187};
  Geocoordinate where = located();
  weather_test::Fixed_extraterrestrial ra{41.09};
  // Takes the three members above, and members are initialized in the order they are declared, so
  // it has to stay below them.
  Weather_provider weather{today, where, 10.0, ra, nullptr, std::cerr};
  double day_length = 16.1;

  // Static, so that the test without valid inputs can use the place without building a day full of
  // weather.
  static Geocoordinate located() {
    Geocoordinate g;
    g.set_latitude_dec_deg(50.8f);
    g.set_longitude_dec_deg(4.35f);
    g.set_elevation_meter(100.0f);
    return g;
  }
  explicit Brussels_day(bool with_wind = true) {
    weather.air_temperature_max.update_qualified(21.5, 0, false);
    weather.air_temperature_min.update_qualified(12.3, 0, false);
    weather.relative_humidity_max.update_qualified(84.0, 0, false);
    weather.relative_humidity_min.update_qualified(63.0, 0, false);
    weather.solar_radiation.set_qualified(22.07, 0);
    if (with_wind) weather.wind_speed.set_qualified(2.78, 0);
    // Comes after the observations, so that this update sees them. Without with_wind the wind
    // speed is simply never set.
    weather.update();
  }
};

TEST(Reference_evapotranspiration_model_set, FAO56Example18) {
  Brussels_day day;
  // The set keeps references into the day, so the day is declared first and destroyed last.
  Reference_evapotranspiration_model_set models(100.0f, &day.day_length, day.weather, true);
  EXPECT_TRUE(models.reset());
  // The example's intermediate values, to their rounding.
  EXPECT_NEAR(day.weather.vapor_pressure_actual.get_amount(), 1.409, 0.002);
  EXPECT_NEAR(models.VPD, 0.589, 0.002);
  EXPECT_NEAR(day.weather.vapor_pressure_saturation_slope.get_amount(), 0.122, 0.0005);
  // γ with the latent heat of the day's temperature (2.461 MJ/kg) rather than
  // the example's 2.45: 0.0663 instead of 0.0666 kPa/°C.
  EXPECT_NEAR(day.weather.latent_heat_vaporization.get_amount(), 2.501 - 0.002361 * 16.9, 1e-9);
  EXPECT_NEAR(day.weather.psychrometric_constant.get_amount(), 0.001013 * 100.1 / (0.622 * 2.461), 0.0001);
  EXPECT_NEAR(models.wind_speed_2m, 2.078, 0.002);
  EXPECT_NEAR(models.net_longwave_radiation, 3.71, 0.01);
  EXPECT_NEAR(models.net_radiation_day, 13.28, 0.01);
  ORVEX::Quality_clad quality(191);
  EXPECT_NEAR(models.calc_penman_monteith(quality), 3.9, 0.05);
  // The worst input is the deficit, itself calculated from the humidities.
  EXPECT_EQ(quality.get_code(), ORVEX::derived_quality(day.weather.vapor_pressure_deficit_fullday.get_code(), 4));
  EXPECT_NEAR(models.get_estimate_mm(penman_monteith), models.get_estimate_m(penman_monteith) * 1000.0, 1e-12);
  EXPECT_NEAR(models.calc_penman_monteith_FAO56(quality), 3.9, 0.05);
  // The model keeps day/m, so 86400 brings it back to seconds: 208 / 2.078 is about 100.1 s/m.
  EXPECT_NEAR(models.aerodynamic_resistance_FAO56 * 86400.0, 208.0 / 2.078, 0.3);
  // Hargreaves (FAO-56 eq. 52) with the example's temperatures and Ra.
  const double hargreaves = 0.0023 * (16.9 + 17.8) * std::sqrt(21.5 - 12.3) * 41.09 * 0.408;
  EXPECT_NEAR(models.calc_hargreaves(quality), hargreaves, 1e-9);
  // Both temperatures were given code 0, so that is the worst input here.
  EXPECT_EQ(quality.get_code(), ORVEX::derived_quality(0, 4));
  // ASCE-EWRI standardized short reference (Cn 900, Cd 0.34) is the FAO-56
  // daily equation: with the example's values (Δ 0.122, Rn 13.28, γ 0.0663,
  // T 16.9, u2 2.078, es - ea 0.589) 0.9128 / 0.2351 = 3.88 mm/day.
  EXPECT_NEAR(models.calc_ASCE(quality, 3, 900.0, 0.34), 3.88, 0.02);
  EXPECT_EQ(quality.get_code(), ORVEX::derived_quality(day.weather.vapor_pressure_deficit_fullday.get_code(), 4));
  // The radiation term alone: 0.408 Δ Rn over the same denominator, 2.81.
  EXPECT_NEAR(models.calc_ASCE(quality, 1, 900.0, 0.34), 0.408 * 0.122 * 13.28 / 0.2351, 0.02);
  // The calibrated Hargreaves is not available.
  EXPECT_EQ(models.calc_hargreaves_adjusted(quality), 0.0);
  // The code of the uncalibrated branch, not one derived from the temperatures.
  EXPECT_EQ(quality.get_code(), 191);
}

TEST(Reference_evapotranspiration_model_set, EachModelIsComputedOnceADay) {
  Brussels_day day;
  Reference_evapotranspiration_model_set models(100.0f, &day.day_length, day.weather, true);
  models.reset();
  EXPECT_EQ(models.get_estimate_m(priestley_taylor), 0.0);  // not computed yet
  ORVEX::Quality_clad quality(191);
  const double first = models.calc_priestley_taylor(quality);
  // Brighter sun would raise the estimate, yet the repeated call must answer the kept one. After
  // the second reset() the same radiation does count, which the last check proves.
  day.weather.solar_radiation.set_qualified(30.0, 0);
  models.net_radiation_day = 20.0;
  EXPECT_EQ(models.calc_priestley_taylor(quality), first);
  EXPECT_TRUE(models.is_computed(priestley_taylor));
  EXPECT_FALSE(models.is_computed(penman_monteith));
  models.reset();
  EXPECT_FALSE(models.is_computed(priestley_taylor));
  EXPECT_NE(models.calc_priestley_taylor(quality), first);
}

TEST(Reference_evapotranspiration_model_set, PriestleyTaylorAdvectionAndFloor) {
  Brussels_day day;
  Reference_evapotranspiration_model_set models(100.0f, &day.day_length, day.weather, true);
  models.reset();
  // Set after reset(), which would otherwise put the day's own deficit of about 0.589 back and
  // leave alpha at 1.26.
  models.VPD = 2.0;  // alpha = 2 (1.26 - 1) + 1 = 1.52
  ORVEX::Quality_clad quality(191);
  const double delta = day.weather.vapor_pressure_saturation_slope.get_amount();
  const double gamma = day.weather.psychrometric_constant.get_amount();
  const double lambda = day.weather.latent_heat_vaporization.get_amount();
  EXPECT_NEAR(models.calc_priestley_taylor(quality), 1.52 * models.radiation_term / (delta + gamma) / lambda, 1e-9);
  // Clears the kept estimate; without this the next call would answer the first result and never
  // reach the floor.
  models.reset();
  models.radiation_term = -5.0;  // net loss of energy
  EXPECT_DOUBLE_EQ(models.calc_priestley_taylor(quality), 0.05);
}

// Aims at the places where a NaN or infinity could arise: a division by a clear-sky radiation of 0
// and the square root of a negative temperature range.
TEST(Reference_evapotranspiration_model_set, PolarNightGivesFiniteEstimates) {
  Brussels_day day;
  day.ra.MJ_per_m2_day = 0.0;
  day.weather.air_temperature_max.set_qualified(-20.0, 0);
  day.weather.air_temperature_min.set_qualified(-15.0, 0);  // maximum below minimum
  day.weather.solar_radiation.set_qualified(0.0, 0);
  Reference_evapotranspiration_model_set models(100.0f, &day.day_length, day.weather, true);
  models.reset();
  ORVEX::Quality_clad quality(191);
  // A braced list is evaluated from left to right, so Penman-Monteith runs before the FAO-56 form
  // replaces net_radiation_day.
  for (double value :
       {models.calc_penman_monteith(quality), models.calc_penman_monteith_FAO56(quality),
        models.calc_hargreaves(quality), models.calc_priestley_taylor(quality), models.get_ASCE_ratio(quality)})
    EXPECT_TRUE(std::isfinite(value));
  EXPECT_TRUE(std::isfinite(models.net_radiation_day));
}

TEST(Reference_evapotranspiration_model_set, DiagnosticColumns) {
  Brussels_day day;
  Reference_evapotranspiration_model_set models(100.0f, &day.day_length, day.weather, true);
  models.reset();
  std::ostringstream header;
  models.write_header(header);
  EXPECT_EQ(header.str(),
            "Tmax\tTmin\tRa\tSrad\tAtmsPress\tVPact\tLWRiso\tRadNet\tWindSp\tTavg\tVPDfullday\t"
            "SlopeVPSat\tPschro\tLatentHeatVap\taeroresist\tETref\t");
  std::ostringstream values;
  models.write_values(values);
  std::istringstream fields(values.str());
  std::string field;
  int count = 0;
  while (std::getline(fields, field, '\t')) ++count;
  // Eight columns come from the base class and eight from the set. The last tab closes the
  // sixteenth field and getline() finds nothing after it, so no empty field is counted.
  EXPECT_EQ(count, 16);
  // Writing the line is itself what computes this model.
  EXPECT_TRUE(models.is_computed(penman_monteith_FAO56));
}

TEST(ET_Reference_common, CloudinessBlackbodyAndResistanceTerm) {
  Brussels_day day;
  // An elevation of 0 makes the clear-sky radiation exactly 0.75 Ra, which the last part of the
  // test relies on. reset() is not called, as the terms checked here do not need it.
  Reference_evapotranspiration_model_set terms(0.0f, &day.day_length, day.weather, true);
  // 22.07 over 10 is limited to a ratio of 1, and 1.35 - 0.35 is 1.
  EXPECT_DOUBLE_EQ(terms.calc_cloudiness_factor(10.0), 1.0);  // Rs above Rso
  day.weather.solar_radiation.set_qualified(0.0, 0);
  EXPECT_DOUBLE_EQ(terms.calc_cloudiness_factor(10.0), 0.0);
  EXPECT_DOUBLE_EQ(terms.calc_cloudiness_factor(0.0), 1.0);  // no clear-sky radiation: no NaN
  day.weather.air_temperature_max.set_qualified(20.0, 0);
  day.weather.air_temperature_min.set_qualified(20.0, 0);
  // With equal temperatures the mean of the two fourth powers is just one of them.
  EXPECT_NEAR(terms.calc_mean_blackbody_emission(), 4.903e-9 * std::pow(293.15, 4), 1e-12);
  // Slope plus psychrometric resistance with ra = rc (0.00081 day/m in s/m): Δ + 2γ.
  day.weather.aerodynamics.resistance_grass.set_amount(0.00081 * 86400.0);
  // The resistance set above is 69.98 s/m; turned back into day/m it equals the canopy resistance,
  // so the ratio is 1 and γ counts twice.
  terms.slope_plus_psychrometric_resistance.update();
  EXPECT_NEAR(
      terms.slope_plus_psychrometric_resistance.get_amount(),
      day.weather.vapor_pressure_saturation_slope.get_amount() + 2.0 * day.weather.psychrometric_constant.get_amount(),
      1e-12);
  // At sea level the clear-sky radiation is 0.75 Ra: Rs = 0.75 Ra is a clear day.
  day.weather.solar_radiation.set_qualified(0.75 * 41.09, 0);
  EXPECT_DOUBLE_EQ(terms.calc_cloudiness_factor(0.75 * 41.09), 1.0);
  // The cloudiness is 1 here and drops out, which leaves emission times the humidity factor.
  const double rnl = terms.calc_net_longwave_radiation();
  const double ea = day.weather.vapor_pressure_actual.get_amount();
  EXPECT_NEAR(rnl, terms.calc_mean_blackbody_emission() * (0.34 - 0.14 * std::sqrt(ea)), 1e-12);
}

TEST(ET_Reference_calculator, StoresPenmanMonteithInMetres) {
  Brussels_day day;
  ET_Reference_calculator calculator(100.0f, &day.day_length, day.weather);
  EXPECT_EQ(calculator.update(), 1);
  EXPECT_EQ(calculator.get_code(), 1);
  // The element must hold the set's own estimate, changed in unit only, hence the very narrow
  // tolerance.
  EXPECT_NEAR(calculator.get_amount(), calculator.model_set.get_estimate_mm(penman_monteith) * 0.001, 1e-15);
  EXPECT_NEAR(calculator.get_mm(), 3.9, 0.05);
}

// The wind is among the inputs that set the quality of Penman-Monteith, so its estimate cannot be
// valid here. Priestley-Taylor takes its quality from the vapour pressure deficit alone and still
// succeeds.
TEST(ET_Reference_calculator, FallsBackOnPriestleyTaylorWithoutWind) {
  Brussels_day day(false);
  ET_Reference_calculator calculator(100.0f, &day.day_length, day.weather);
  EXPECT_EQ(calculator.update(), 1);
  ORVEX::Quality_clad quality(191);
  // Answers the estimate kept during update(), so the quality checked next is the one that caused
  // the fallback.
  EXPECT_GE(calculator.model_set.calc_penman_monteith(quality), 0.0);
  EXPECT_FALSE(quality.is_valid());
  // Shows that the calibrated Hargreaves was tried before Priestley-Taylor; without a calibration
  // it could not be used.
  EXPECT_TRUE(calculator.model_set.is_computed(hargreaves_adjusted));
  EXPECT_NEAR(calculator.get_amount(), calculator.model_set.get_estimate_mm(priestley_taylor) * 0.001, 1e-15);
}

TEST(ET_Reference_calculator, WithoutValidInputsTheResultIsNotValid) {
  ORVEX::Date_clad_32 today(2023187);
  const Geocoordinate where = Brussels_day::located();
  weather_test::Fixed_extraterrestrial ra(41.09);
  Weather_provider weather(today, where, 10.0, ra, nullptr, std::cerr);
  // Updated without a single observation set, so no model in the chain has a valid input.
  weather.update();
  double day_length = 16.0;
  ET_Reference_calculator calculator(100.0f, &day_length, weather);
  EXPECT_GE(calculator.update(), 128);
  EXPECT_FALSE(calculator.is_valid());
  // A caller that reads the amount without looking at the code still gets a number, not a NaN.
  EXPECT_TRUE(std::isfinite(calculator.get_amount()));
}

}  // namespace
