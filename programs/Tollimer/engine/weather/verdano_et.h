#pragma once
// The reference evapotranspiration the crop receives: the configured
// method's result, or, when its inputs are not valid, Priestley–Taylor.

#include <cstdint>

#include "programs/Tollimer/engine/weather/reference_et.h"

namespace Tollimer {

class Weather;

class Verdano_ET : public Reference_ET_FAO {
public:
  // method: the base's model (2 Penman–Monteith); α of Priestley–Taylor.
  Verdano_ET(Weather &weather, uint8_t method, double priestley_taylor_coef);

  void update() override;
  virtual void end_day() {}
  virtual const char *get_label() const { return "et"; }
  // mm per day, at least 0.05.
  double calc_priestley_taylor(double vapor_pressure_deficit) const;

  Weather &weather_model;  // not owned
  double priestley_taylor_coef;
  double ET_m = 0.0;  // the chosen value of the day, m per day
  double unused[2] = {0.0, 0.0};
  double PT_multiplier = 1.0;
  double unused_2 = 0.0;
  int8_t chosen_index = -1;  // none before the first update
};

}  // namespace Tollimer
