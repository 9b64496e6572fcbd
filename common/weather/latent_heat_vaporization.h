#pragma once
// The latent heat of vaporisation λ of water (MJ/kg) at the day's average air
// temperature.

#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Latent_heat_vaporization : public VD::Parameter_float64 {
public:
  static constexpr uint32_t megajoule_per_kilogram = 0x06834C06;
  Latent_heat_vaporization();
};

class Latent_heat_vaporization_calculator : public Latent_heat_vaporization {
  VD::Parameter_float64 *air_temperature_avg;  // °C, not owned

public:
  explicit Latent_heat_vaporization_calculator(VD::Parameter_float64 *air_temperature_avg);
  // λ = 2.501 - 0.002361 · T, recomputed and stored on every call.
  int32_t update() override;
};
