#pragma once
// The day's specific humidity (kg/kg): stored by the daily database, never
// estimated.

#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Humidity_specific : public VD::Parameter_float64 {
public:
  Humidity_specific();
};

class Humidity_specific_calculator : public Humidity_specific {
public:
  // A stored 0 counts as missing (130); answers the quality code.
  int32_t update() override;
};
