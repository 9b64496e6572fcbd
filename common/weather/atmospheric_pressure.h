#pragma once
// The mean atmospheric pressure of the location (kPa), estimated from its
// elevation when first needed.

#include "common/physics/vapor_pressure_interface.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Atmospheric_pressure : public VD::Parameter_float64, public physics::Pressure_interface {
  double elevation;  // metres above sea level

public:
  explicit Atmospheric_pressure(double elevation);
  // P = 101.3 · ((293 - 0.0065 z) / 293)^5.26 kPa; an elevation that is no
  // finite number counts as sea level.
  double calc_pressure() const;
  // Stores calc_pressure with quality 4 (estimated).
  int32_t update() override;
};
