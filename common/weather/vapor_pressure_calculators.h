#pragma once
// The calculators of the actual vapour pressure and of the full-day and
// daytime vapour pressure deficits (the maximum deficit's is in
// vapor_pressure_deficit_max_calculator.h).

#include "common/weather/vapor_pressure.h"
#include "common/weather/vapor_pressure_deficit_max_calculator.h"

#include <cstdint>

class Vapor_pressure_actual_calculator : public Vapor_pressure_actual, public Vapor_pressure_parameter {
  VD::Parameter_float64 *dew_point_temperature_min;
  VD::Parameter_float64 *relative_humidity_max;
  VD::Parameter_float64 *vapor_pressure_deficit_fullday;
  VD::Parameter_float64 *dew_point_temperature_avg;

public:
  Vapor_pressure_actual_calculator(
      VD::Parameter_float64 *dew_point_temperature_max, VD::Parameter_float64 *relative_humidity_min,
      VD::Parameter_float64 *air_temperature_max, VD::Parameter_float64 *air_temperature_min,
      VD::Parameter_float64 *dew_point_temperature_min, VD::Parameter_float64 *relative_humidity_max,
      VD::Parameter_float64 *vapor_pressure_deficit_fullday, VD::Parameter_float64 *dew_point_temperature_avg);
  // From the dew points, else the relative humidities, else the air
  // temperatures with the full-day deficit or the average dew point; stored
  // unconditionally (0 kPa, quality 130 when no route applies).
  int32_t update() override;
};

class Vapor_pressure_deficit_fullday_calculator : public Vapor_pressure_deficit_fullday,
                                                  public Vapor_pressure_parameter {
  VD::Parameter_float64 *vapor_pressure_deficit_max;
  VD::Parameter_float64 *vapor_pressure_actual;

public:
  Vapor_pressure_deficit_fullday_calculator(VD::Parameter_float64 *vapor_pressure_actual,
                                            VD::Parameter_float64 *vapor_pressure_deficit_max,
                                            VD::Parameter_float64 *dew_point_temperature_max,
                                            VD::Parameter_float64 *relative_humidity_min,
                                            VD::Parameter_float64 *air_temperature_max,
                                            VD::Parameter_float64 *air_temperature_min);
  // The mean saturation vapour pressure less the actual vapour pressure, or
  // 0.55 times the maximum deficit, whichever inputs are of better quality.
  int32_t update() override;
};

class Vapor_pressure_deficit_daytime_calculator : public Vapor_pressure_deficit_daytime {
  VD::Parameter_float64 *vapor_pressure_deficit_max;

public:
  explicit Vapor_pressure_deficit_daytime_calculator(VD::Parameter_float64 *vapor_pressure_deficit_max);
  int32_t update() override;
  // 0.666666 times the maximum deficit (at least 0.00001 kPa).
  virtual double estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality);
};
