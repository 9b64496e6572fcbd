#pragma once
// Aerodynamic resistances to heat and vapour transfer above a grass reference
// surface and above a smooth surface, from the day's wind speed.

#include <cstdint>

#include "common/weather/wind_speed.h"
#include "orvex/validate/parameter_cowl_t.h"

class Aerodynamics {
public:
  static constexpr uint32_t second_per_metre = 0x20801600;
  static constexpr uint32_t step_second = 0x1600;

  // The wind element must outlive this object; the measurement height is
  // that of the temperature and humidity (metres).
  Aerodynamics(Wind_speed &wind_speed, double measurement_height);
  virtual ~Aerodynamics() = default;

  // Grass (0.12 m, adjusted wind, s/m) and smooth-surface resistances, both
  // stored as estimated.
  virtual bool update();
  // Invalidates both resistances; answers the smooth one's code.
  virtual int32_t invalidate(bool forced);

  // Resistance in seconds (step 0x1600) or days (any other step) per metre:
  // ln((zw - d + c) / zom) ln((zh - d + e) / zoh) / (k^2 u), zw the
  // anemometer height, or 2 m for the wind adjusted to 2 m; calm air
  // (|u| <= 0.00001) gives 0.0012.
  double calc_resistance(uint32_t time_step, bool adjusted, double c, double zom, double e, double zoh, double d,
                         double k) const;
  double calc_resistance_grass(double crop_height, bool adjusted, uint32_t time_step) const;
  double calc_resistance_smooth() const;

  Wind_speed &wind_speed;
  double measurement_height;
  VD::Parameter_float64 resistance_grass{false, 0.000001, second_per_metre, 191};
  VD::Parameter_float64 resistance_smooth{false, 0.0, second_per_metre, 191};
};
