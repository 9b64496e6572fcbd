#include "common/weather/solar_radiation.h"

#include <gtest/gtest.h>

#include "common/weather/weather_test_support.h"

namespace {

struct Estimate_fixture {
  Location_parameters::Solar_radiation parameters{0.3f, 15.0f, 0.75f};
  weather_test::Fixed_extraterrestrial extraterrestrial{40.0};
  Air_temperature_maximum tmax;
  Air_temperature_minimum tmin;
  Air_temperature_average_calculator tavg{&tmax, &tmin};
  Solar_radiation_with_Quorbish_Campbell_estimation_parameter radiation{parameters, extraterrestrial, tmax, tmin, tavg};
  void day(double maximum, double minimum, int32_t quality = 0) {
    tmax.set_qualified(maximum, quality);
    tmin.set_qualified(minimum, quality);
  }
};

TEST(Solar_radiation_with_Quorbish_Campbell_estimation_parameter, EstimatesFromTheTemperatureRange) {
  Estimate_fixture f;
  f.radiation.previous_temperature_min = 15.0;
  f.day(30.0, 15.0);
  f.radiation.update();
  EXPECT_NEAR(f.radiation.get_amount(), 29.5613, 0.0001);
  // Measured temperatures, estimated by 4 steps.
  EXPECT_EQ(f.radiation.get_code(), ORVEX::derived_quality(0, 4));
  EXPECT_EQ(f.radiation.previous_temperature_min, 15.0);
}

TEST(Solar_radiation_with_Quorbish_Campbell_estimation_parameter, FirstEstimatedDayUsesItsOwnMinimum) {
  Estimate_fixture f;
  f.day(30.0, 15.0);
  f.radiation.update();
  EXPECT_NEAR(f.radiation.get_amount(), 29.5613, 0.0001);
}

TEST(Solar_radiation_with_Quorbish_Campbell_estimation_parameter, LimitsAndInvalidInputs) {
  {
    Estimate_fixture f;
    f.parameters.Tnc = 0.0f;
    f.day(30.0, 15.0);
    f.radiation.update();
    EXPECT_EQ(f.radiation.get_amount(), 0.0);  // no floor for a temperature scale of 0
  }
  {
    Estimate_fixture f;
    f.day(10.1, 10.0);  // hardly any range: a tiny estimate is raised to 0.8
    f.radiation.update();
    EXPECT_DOUBLE_EQ(f.radiation.get_amount(), 0.8);
  }
  {
    Estimate_fixture f;
    f.day(30.0, 15.0, 130);
    f.radiation.update();
    EXPECT_EQ(f.radiation.get_code(), 191);
    EXPECT_EQ(f.radiation.get_amount(), 0.0);
    EXPECT_FALSE(f.radiation.previous_temperature_min.has_value());
  }
  {
    Estimate_fixture f;
    f.radiation.set_qualified(12.5, 0);  // a value read from the database stays
    f.day(30.0, 15.0);
    f.radiation.update();
    EXPECT_EQ(f.radiation.get_amount(), 12.5);
    EXPECT_EQ(f.radiation.get_code(), 0);
  }
}

}  // namespace
