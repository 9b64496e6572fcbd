#pragma once
// Daily maximum, minimum and average relative humidity (percent) and the
// calculators that estimate the extremes.

#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Vapor_pressure_deficit_max;

class Relative_humidity : public VD::Parameter_float64 {
public:
  static constexpr uint32_t percent = 3;
  // 0 %, quality 191.
  Relative_humidity();
};

class Relative_humidity_calculator : public Relative_humidity {
protected:
  VD::Parameter_float64 *dew_point_temperature_avg;        // may be null
  Vapor_pressure_deficit_max *vapor_pressure_deficit_max;  // may be null
  VD::Parameter_float64 *air_temperature_max;              // may be null

public:
  Relative_humidity_calculator(VD::Parameter_float64 *dew_point_temperature_avg,
                               Vapor_pressure_deficit_max *vapor_pressure_deficit_max,
                               VD::Parameter_float64 *air_temperature_max);
  // A valid value limited to 1 to 100 % (a limited value's quality derived
  // by two steps), stored as a qualified update; nothing for a not valid
  // quality (answers 0). Answers the value held afterwards.
  virtual double set_limited(double value, const ORVEX::Quality &quality);
};

class Relative_humidity_extreme_calculator : public Relative_humidity_calculator {
public:
  using Relative_humidity_calculator::Relative_humidity_calculator;
  // The air temperature at which the extreme occurs.
  virtual VD::Parameter_float64 *get_temperature() = 0;
  // 100 · e°(Td,avg) / e°(T) over water at get_temperature.
  virtual double estimate_from_dew_point_avg(ORVEX::Quality &quality);
};

class Relative_humidity_maximum_calculator : public Relative_humidity_extreme_calculator {
  VD::Parameter_float64 *air_temperature_min;
  VD::Parameter_float64 *dew_point_temperature_min;
  VD::Parameter_float64 *vapor_pressure_nighttime;

public:
  Relative_humidity_maximum_calculator(VD::Parameter_float64 *air_temperature_max,
                                       VD::Parameter_float64 *air_temperature_min,
                                       VD::Parameter_float64 *dew_point_temperature_min,
                                       Vapor_pressure_deficit_max *vapor_pressure_deficit_max,
                                       VD::Parameter_float64 *dew_point_temperature_avg,
                                       VD::Parameter_float64 *vapor_pressure_nighttime);
  VD::Parameter_float64 *get_temperature() override { return air_temperature_min; }
  // While not valid: the estimates in order of preference, then the value
  // is kept within 15 to 100 %.
  int32_t update() override;
  virtual double estimate_from_dew_point_min(ORVEX::Quality &quality);
  double estimate_from_vapor_pressure_nighttime(ORVEX::Quality &quality);
};

class Relative_humidity_minimum_calculator : public Relative_humidity_extreme_calculator {
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_max;  // kept, not read

public:
  Relative_humidity_minimum_calculator(VD::Parameter_float64 *air_temperature_max,
                                       VD::Parameter_float64 *dew_point_temperature_max,
                                       Vapor_pressure_deficit_max *vapor_pressure_deficit_max,
                                       VD::Parameter_float64 *dew_point_temperature_avg);
  VD::Parameter_float64 *get_temperature() override { return air_temperature_max; }
  // While not valid: the estimates in order of preference, then the value
  // is kept within 10 to 100 %.
  int32_t update() override;
  virtual double estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality);
  virtual double estimate_from_vapor_pressure_deficit(ORVEX::Quality &quality);
};
