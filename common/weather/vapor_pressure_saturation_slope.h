#pragma once
// Δ, the slope of the saturation vapour pressure curve at the day's average
// air temperature (kPa/°C).

#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Vapor_pressure_saturation_slope : public VD::Parameter_float64 {
public:
  Vapor_pressure_saturation_slope();
};

class Vapor_pressure_saturation_slope_calculator : public Vapor_pressure_saturation_slope {
  VD::Parameter_float64 *temperature_average;  // °C, not owned

public:
  explicit Vapor_pressure_saturation_slope_calculator(VD::Parameter_float64 *temperature_average);
  // Δ = 4098 · e°(T) / (T + 237.3)² at the current average temperature.
  double calc_slope();
  // Δ with the average temperature's quality derived by one step.
  int32_t update() override;
};
