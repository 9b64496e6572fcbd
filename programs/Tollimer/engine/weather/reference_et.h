#pragma once
// The daily reference evapotranspiration of a clipped grass (mm per day) by
// Penman–Monteith, Hargreaves and adjusted Hargreaves, each with a quality
// code derived from the weather elements it used.

#include <array>
#include <cstdint>

namespace Tollimer {

class Weather_base;
class Weather_interface;

class ET_abstract {
public:
  virtual ~ET_abstract() = default;
  virtual double get_ET_m(uint8_t index) const = 0;
  virtual double get_ET_mm(uint8_t index) const = 0;
  virtual double resistance_denominator(double surface_resistance) const = 0;
};

class ET_common : public ET_abstract {
public:
  explicit ET_common(Weather_interface &weather_interface) : weather_interface(weather_interface) {}
  // FAO-56 net longwave radiation (MJ/m² per day); the clear-sky radiation
  // with the elevation term when with_elevation.
  virtual double net_longwave_radiation(bool with_elevation);
  // Net radiation for the grass albedo 0.23.
  double calc_net_radiation();

  Weather_interface &weather_interface;  // not owned
  double net_longwave = 0.0;
  double net_radiation = 0.0;
};

class Reference_ET_FAO : public ET_common {
public:
  enum Model : uint8_t {
    all_methods = 0,
    priestley_taylor = 1,
    penman_monteith = 2,
    adjusted_hargreaves = 3,
    hargreaves = 4
  };

  Reference_ET_FAO(Weather_base &weather, uint8_t model);

  double get_ET_m(uint8_t index) const override { return index < 5 ? results[index] * 0.001 : 0.0; }
  double get_ET_mm(uint8_t index) const override { return index < 5 ? results[index] : 0.0; }
  // Δ + γ · (1 + r / ra) of the last computation.
  double resistance_denominator(double surface_resistance) const override;
  virtual void update();
  virtual int32_t get_quality(uint8_t index) const { return index < 5 ? qualities[index] : 191; }
  virtual double get_stored_value() const { return stored_value; }

  Weather_base &weather;  // not owned
  uint8_t model;
  std::array<double, 5> results{};  // mm per day, by method
  std::array<int32_t, 5> qualities{191, 191, 191, 191, 191};
  double stored_value = 0.0;            // never set here
  double surface_resistance = 0.00081;  // days per m (70 s/m)
  double air_temperature_mean = 0.0;
  double slope = 0.0;                   // Δ, kPa/°C
  double psychrometric_constant = 0;    // γ, kPa/°C
  double latent_heat = 0.0;             // λ, MJ/kg
  double aerodynamic_resistance = 0.0;  // days per m
};

}  // namespace Tollimer
