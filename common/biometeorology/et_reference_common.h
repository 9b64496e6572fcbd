#pragma once
// Terms that every reference evapotranspiration model shares: net radiation
// with its long-wave part, air density and the slope plus psychrometric
// resistance term, with a tab-separated diagnostic line.

#include <cstdint>
#include <ostream>

#include "common/solar/irradiance_extraterrestrial.h"
#include "common/weather/aerodynamics.h"
#include "common/weather/air_temperature.h"
#include "common/weather/et_reference.h"
#include "orvex/validate/parameter_cowl_t.h"

// Δ + γ (1 + rc / ra), kPa/°C.
class Slope_saturated_vapor_pressure_plus_psychrometric_resistance : public VD::Parameter_float64 {
public:
  static constexpr uint32_t kilopascal_per_celsius = 0x01805803;
  // The referenced objects must outlive this one; the canopy resistance is in
  // days per metre.
  Slope_saturated_vapor_pressure_plus_psychrometric_resistance(VD::Parameter_float64 &slope,
                                                               VD::Parameter_float64 &psychrometric_constant,
                                                               Aerodynamics &aerodynamics, double canopy_resistance);
  // With the grass resistance (s/m) of the aerodynamics; answers the code.
  int32_t update() override;

  VD::Parameter_float64 &slope;
  VD::Parameter_float64 &psychrometric_constant;
  Aerodynamics &aerodynamics;
  double canopy_resistance;  // day/m
};

class ET_Reference_common : public ET_Reference {
public:
  static constexpr double stefan_boltzmann = 4.903e-9;  // MJ K-4 m-2 day-1

  // Every referenced object must outlive this one.
  ET_Reference_common(float elevation, const double *day_length, Aerodynamics &aerodynamics,
                      const VD::Solar_radiation_extraterrestrial &extraterrestrial,
                      Air_temperature_maximum &temperature_max, Air_temperature_minimum &temperature_min,
                      VD::Parameter_float64 &atmospheric_pressure, VD::Parameter_float64 &vapor_pressure_actual,
                      VD::Parameter_float64 &solar_radiation, VD::Parameter_float64 &slope,
                      VD::Parameter_float64 &latent_heat, VD::Parameter_float64 &psychrometric_constant);

  // σ (Tmax_K^4 + Tmin_K^4) / 2.
  double calc_mean_blackbody_emission() const;
  // 1.35 Rs/Rso - 0.35 with the ratio and the result limited to [0, 1]; a
  // clear-sky radiation of 0 (polar night) counts as clear sky.
  double calc_cloudiness_factor(double clear_sky_radiation) const;
  // Rnl, MJ m-2 day-1.
  virtual double calc_net_longwave_radiation();
  // Rn = 0.77 Rs - Rnl b, with b the daylight share of the day when hourly.
  double calc_net_radiation(bool hourly);
  // kg/m3 at a temperature in kelvin.
  double calc_air_density(double temperature_kelvin);
  virtual double *get_aerodynamic_resistance_daily() { return &aerodynamic_resistance_daily; }
  virtual void write_header(std::ostream &stream) const;
  virtual void write_values(std::ostream &stream);

protected:
  // Ra of today, MJ m-2 day-1.
  double extraterrestrial_today() const { return extraterrestrial.get_MJ_per_m2_day(0); }
  static double kelvin(double celsius) { return celsius + 273.15; }

  const VD::Solar_radiation_extraterrestrial &extraterrestrial;
  const double *day_length;  // hours
  float elevation;           // metres
  VD::Parameter_float64 &atmospheric_pressure;
  VD::Parameter_float64 &vapor_pressure_actual;
  Air_temperature_maximum &temperature_max;
  Air_temperature_minimum &temperature_min;
  VD::Parameter_float64 &solar_radiation;

public:
  double net_longwave_radiation = 0.0;  // MJ m-2 day-1, last computed
  double net_radiation = 0.0;

protected:
  Aerodynamics &aerodynamics;
  VD::Parameter_float64 &slope;
  VD::Parameter_float64 &latent_heat;
  VD::Parameter_float64 &psychrometric_constant;
  double aerodynamic_resistance_daily = 0.0;  // day/m

public:
  Slope_saturated_vapor_pressure_plus_psychrometric_resistance slope_plus_psychrometric_resistance;
};
