#pragma once
// The wind of the weather model: measurement and reference heights and the
// aerodynamic resistances above a crop or a smooth (snow) surface.

#include <cstdint>

namespace Tollimer {

class Wind {
public:
  // Heights in m.
  Wind(double measurement_height, double reference_height = 2.0)
      : measurement_height(measurement_height), reference_height(reference_height) {}
  virtual ~Wind() = default;

  // The smooth-surface resistance (s/m) for a wind speed in m/s.
  virtual void update(double wind_speed_m_per_s);
  virtual void reset() { quality = 191; }

  // ln((zm − d + a) / zom) · ln((zh − d + b) / zoh) / (u · 0.41²): in the time
  // unit per m that the speed u is given in per metre; 1e-6 in calm air (the
  // quality then becomes 2).
  double resistance(double wind_speed, double d, double zom, double zoh, double a, double b);
  // The same for a speed measured at another height.
  double resistance_at(double wind_height, double wind_speed, double d, double zom, double zoh, double a, double b);
  // Crop of height h: d = 2/3 h, zom = 0.123 h, zoh = 0.1 zom, for a wind
  // speed at 2 m.
  double crop_height_resistance(double wind_speed, double crop_height);
  // Wind speed at 2 m from the measurement height (unchanged at 2 m).
  double wind_speed_at_2m(double wind_speed) const;
  double get_aerodynamic_resistance() const { return aerodynamic_resistance; }

  double measurement_height;
  double reference_height;
  double aerodynamic_resistance = 0.0;  // s/m, of the last update
  uint8_t quality = 191;
};

}  // namespace Tollimer
