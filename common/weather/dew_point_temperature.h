#pragma once
// Daily maximum, minimum and average dew point temperatures (°C) and their
// calculators.

#include "common/weather/season.h"
#include "common/weather/temperature.h"
#include "orvex/quality/quality.h"

#include <cstdint>
#include <iosfwd>

class Location_parameters;
class Vapor_pressure_deficit_max;

class Dew_point_temperature : public VD::Temperature {
public:
  // 0 °C, quality 191.
  Dew_point_temperature();
};

class Dew_point_temperature_calculator : public Dew_point_temperature {
public:
  // errors receives an "X" for each estimate refused (it must outlive the calculator).
  explicit Dew_point_temperature_calculator(std::ostream &errors) : errors(errors) {}
  // The dew point (°C) of a relative humidity (percent) at a temperature
  // (°C), over water; 10 (and "X" on errors) above 100 °C.
  double calc_dew_point_from_relative_humidity(double relative_humidity, double temperature) const;

protected:
  std::ostream &errors;
};

class Dew_point_temperature_maximum_calculator : public Dew_point_temperature_calculator {
  VD::Parameter_float64 *relative_humidity_min;
  VD::Parameter_float64 *air_temperature_max;
  Vapor_pressure_deficit_max *vapor_pressure_deficit_max;
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_avg;  // kept, not read

public:
  Dew_point_temperature_maximum_calculator(VD::Parameter_float64 *relative_humidity_min,
                                           VD::Parameter_float64 *air_temperature_max,
                                           Vapor_pressure_deficit_max *vapor_pressure_deficit_max,
                                           VD::Parameter_float64 *dew_point_temperature_avg, std::ostream &errors);
  // From the minimum relative humidity at the maximum air temperature.
  virtual double estimate_from_relative_humidity(ORVEX::Quality &quality);
  // While the quality is not real (0 to 3): the estimate from humidity as a
  // qualified update. A stored 0 counts as missing.
  int32_t update() override;
  virtual double estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality);
};

class Dew_point_temperature_minimum_calculator : public Dew_point_temperature_calculator {
  VD::Parameter_float64 *relative_humidity_max;
  VD::Parameter_float64 *air_temperature_min;
  [[maybe_unused]] const Location_parameters *location_parameters;    // kept, not read
  [[maybe_unused]] const Season *season;                              // kept, not read
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_max;  // kept, not read
  [[maybe_unused]] VD::Parameter_float64 *dew_point_temperature_avg;  // kept, not read
  VD::Parameter_float64 *vapor_pressure_nighttime;

public:
  Dew_point_temperature_minimum_calculator(VD::Parameter_float64 *relative_humidity_max,
                                           VD::Parameter_float64 *air_temperature_min,
                                           VD::Parameter_float64 *dew_point_temperature_max,
                                           const Location_parameters *location_parameters, const Season *season,
                                           VD::Parameter_float64 *vapor_pressure_nighttime,
                                           VD::Parameter_float64 *dew_point_temperature_avg, std::ostream &errors);
  // While the quality is not real: the estimates from the maximum relative
  // humidity and from the nighttime vapour pressure, each as a qualified
  // update. A stored 0 counts as missing.
  int32_t update() override;
  virtual double estimate_from_relative_humidity(ORVEX::Quality &quality);
  virtual double estimate_from_vapor_pressure_nighttime(ORVEX::Quality &quality);
};

class Dew_point_temperature_average_calculator : public Dew_point_temperature_calculator {
  VD::Parameter_float64 *air_temperature_avg;    // may be null
  VD::Parameter_float64 *relative_humidity_avg;  // may be null

public:
  Dew_point_temperature_average_calculator(VD::Parameter_float64 *air_temperature_avg,
                                           VD::Parameter_float64 *relative_humidity_avg, std::ostream &errors);
  // While not valid: the Buck form of the dew point of the average relative
  // humidity and temperature, as a qualified update.
  int32_t update() override;
  // Td of RH (percent) and T (°C) by the Buck form of the Magnus formula.
  static double calc_dew_point_Buck(double relative_humidity, double temperature);
};
