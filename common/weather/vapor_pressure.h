#pragma once
// Vapour pressure elements (kPa): the base, the daytime and nighttime vapour
// pressures with their calculators, and the stems of the actual vapour
// pressure and of the three vapour pressure deficits (whose calculators are
// in vapor_pressure_calculators.h).

#include "common/physics/vapor_pressure_interface.h"
#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Vapor_pressure_base : public VD::Parameter_float64, public virtual physics::Vapor_pressure_interface {
public:
  Vapor_pressure_base(double initial_kPa, int32_t initial_quality);
  ~Vapor_pressure_base() override;
  // The stored value, without bringing it up to date.
  virtual double get_kPa() const;
  // Stores the value unconditionally; the quality is unchanged.
  virtual double set_kPa(double kPa);
};

// The elements below start at 0 kPa with quality 191 (not yet determined).
class Vapor_pressure_daytime : public Vapor_pressure_base {
public:
  Vapor_pressure_daytime();
};

class Vapor_pressure_nighttime : public Vapor_pressure_base {
public:
  Vapor_pressure_nighttime();
};

class Vapor_pressure_actual : public Vapor_pressure_base {
public:
  Vapor_pressure_actual();
};

class Vapor_pressure_deficit : public Vapor_pressure_base {
public:
  Vapor_pressure_deficit();
};

class Vapor_pressure_deficit_max : public Vapor_pressure_deficit {
public:
  // e°(Tmax) minus this deficit (kPa); provided by the calculator.
  virtual double actual_vapor_pressure(bool over_water) = 0;
};

class Vapor_pressure_deficit_daytime : public Vapor_pressure_deficit {};

class Vapor_pressure_deficit_fullday : public Vapor_pressure_deficit {};

// The element references (not owned) that several vapour pressure
// calculators share.
class Vapor_pressure_parameter {
public:
  VD::Parameter_float64 *dew_point_temperature_max;
  VD::Parameter_float64 *relative_humidity_min;
  VD::Parameter_float64 *air_temperature_max;
  VD::Parameter_float64 *air_temperature_min;

  Vapor_pressure_parameter(VD::Parameter_float64 *dew_point_temperature_max,
                           VD::Parameter_float64 *relative_humidity_min, VD::Parameter_float64 *air_temperature_max,
                           VD::Parameter_float64 *air_temperature_min);
};

class Vapor_pressure_daytime_calculator : public Vapor_pressure_daytime {
  VD::Parameter_float64 *dew_point_temperature_max;  // not owned, may be null
  VD::Parameter_float64 *air_temperature_max;
  VD::Parameter_float64 *relative_humidity_min;

public:
  Vapor_pressure_daytime_calculator(VD::Parameter_float64 *dew_point_temperature_max,
                                    VD::Parameter_float64 *relative_humidity_min,
                                    VD::Parameter_float64 *air_temperature_max);
  // e°(Tdew,max), and e°(Tmax) · RHmin, each as a qualified update.
  int32_t update() override;
};

class Vapor_pressure_nighttime_calculator : public Vapor_pressure_nighttime {
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_min;  // kept, not read
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_max;  // kept, not read
  VD::Parameter_float64 *air_temperature_min;
  [[maybe_unused]] VD::Parameter_float64 *vapor_pressure_daytime;  // kept, not read
  VD::Parameter_float64 *relative_humidity_max;

public:
  Vapor_pressure_nighttime_calculator(VD::Parameter_float64 *dew_point_temperature_min,
                                      VD::Parameter_float64 *dew_point_temperature_max,
                                      VD::Parameter_float64 *air_temperature_min,
                                      VD::Parameter_float64 *vapor_pressure_daytime,
                                      VD::Parameter_float64 *relative_humidity_max);
  // e°(Tmin) · RHmax as a qualified update.
  int32_t update() override;
};

// e°(T) · RH / 100 over water with the quality of the inputs derived by one
// step; 0 with quality 130 when an input is absent, 0 with quality 191 when
// they are not valid.
double estimate_vapor_pressure_from_humidity(VD::Parameter_float64 *relative_humidity,
                                             VD::Parameter_float64 *air_temperature, ORVEX::Quality &quality);
