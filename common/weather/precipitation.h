#pragma once
// The day's precipitation (metres): stored by the daily database only.

#include "orvex/validate/parameter_cowl_t.h"

class Precipitation : public VD::Parameter_float64 {
public:
  // Extensive, 0 m, quality 191.
  Precipitation();
};
