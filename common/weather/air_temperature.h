#pragma once
// Daily maximum, minimum and average air temperature, and the calculator that
// derives the average from the maximum and the minimum.

#include "common/weather/temperature.h"

#include <cstdint>

class Air_temperature : public VD::Temperature {
public:
  Air_temperature();
};

class Air_temperature_maximum : public Air_temperature {};

class Air_temperature_minimum : public Air_temperature {};

class Air_temperature_average : public Air_temperature {};

class Air_temperature_average_calculator : public Air_temperature_average {
  Air_temperature_maximum *maximum;  // not owned
  Air_temperature_minimum *minimum;  // not owned

public:
  Air_temperature_average_calculator(Air_temperature_maximum *maximum, Air_temperature_minimum *minimum);
  // While the average is not valid: (max + min) / 2 with the worse of the
  // two qualities, as a qualified update. Answers the quality code.
  int32_t update() override;
};
