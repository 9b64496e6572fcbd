#pragma once
// Daily solar radiation (MJ/m2): the value a weather database holds, or an
// estimate from the day's air temperature range and the extraterrestrial
// radiation by a transmissivity model.

#include <cstdint>
#include <optional>

#include "common/solar/irradiance_extraterrestrial.h"
#include "common/weather/air_temperature.h"
#include "common/weather/location_parameters.h"
#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

class Solar_radiation : public VD::Parameter_float64 {
public:
  // 0 MJ/m2, not yet determined.
  Solar_radiation();
};

class Solar_radiation_with_estimation_parameter : public Solar_radiation {
public:
  // Every referenced object must outlive this one.
  Solar_radiation_with_estimation_parameter(const Location_parameters::Solar_radiation &parameters,
                                            const VD::Solar_radiation_extraterrestrial &extraterrestrial,
                                            Air_temperature_maximum &temperature_max,
                                            Air_temperature_minimum &temperature_min,
                                            Air_temperature_average_calculator &temperature_average);
  // Gathers the inputs of an estimate: the worse of the temperature
  // qualities derived by 4 steps, the temperature range and today's
  // extraterrestrial radiation. Answers the estimate's quality code.
  int32_t update() override;

protected:
  const Location_parameters::Solar_radiation &parameters;
  const VD::Solar_radiation_extraterrestrial &extraterrestrial;
  Air_temperature_maximum &temperature_max;
  Air_temperature_minimum &temperature_min;
  Air_temperature_average_calculator &temperature_average;  // kept, not read by the estimate
  double temperature_range = 0.0;
  double extraterrestrial_today = 0.0;  // MJ/m2 per day
  ORVEX::Quality_clad estimation_quality{191};
};

class Solar_radiation_with_Quorbish_Campbell_estimation_parameter : public Solar_radiation_with_estimation_parameter {
public:
  using Solar_radiation_with_estimation_parameter::Solar_radiation_with_estimation_parameter;
  // Keeps a valid value; otherwise estimates from valid maximum and minimum
  // temperatures. Answers the element's quality code.
  int32_t update() override;
  // MJ/m2 per day: 0 when the temperature scale is 0, else at least 0.8.
  double calc_transmissivity_estimate() const;

  // The minimum temperature of the last estimated day; none before the first
  // estimate, which then uses its own minimum.
  std::optional<double> previous_temperature_min;
};
