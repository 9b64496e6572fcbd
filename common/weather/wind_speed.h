#pragma once
// The day's wind speed (m/s) at the anemometer height, and adjusted to the
// standard height of 2 m with the logarithmic wind profile.

#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Wind_speed : public VD::Parameter_float64 {
  float measurement_height;  // metres
  float adjustment_factor;   // from the measurement height to 2 m

public:
  explicit Wind_speed(float measurement_height);
  float get_measurement_height() const { return measurement_height; }
  float get_adjustment_factor() const { return adjustment_factor; }
  double get_m_per_s();
  double get_m_per_day();
  double get_adjusted_m_per_s();
  double get_adjusted_m_per_day();
};
