#pragma once
// The psychrometric constant γ (kPa/°C) of the day.

#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Psychrometric_constant : public VD::Parameter_float64 {
public:
  static constexpr uint32_t kilopascal_per_celsius = 0x01805803;
  // 0 kPa/°C, quality 1 (calculated).
  Psychrometric_constant();
};

class Psychrometric_constant_calculator : public Psychrometric_constant {
  VD::Parameter_float64 *latent_heat_vaporization;  // MJ/kg, not owned
  VD::Parameter_float64 *atmospheric_pressure;      // kPa, not owned
  double specific_heat;                             // MJ/(kg·°C)

public:
  Psychrometric_constant_calculator(VD::Parameter_float64 *latent_heat_vaporization,
                                    VD::Parameter_float64 *atmospheric_pressure, double specific_heat);
  // γ = cp · P / (λ · 0.622), recomputed on every call.
  int32_t update() override;
};
