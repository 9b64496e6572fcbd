#pragma once
// The day's reference evapotranspiration of a grass surface, in metres.

#include "orvex/units/units_codes.h"
#include "orvex/validate/parameter_cowl_t.h"

class ET_Reference : public VD::Parameter_float64 {
public:
  // 0 m, not yet determined.
  ET_Reference() : VD::Parameter_float64(true, 0.0, ORVEX::units_code::m, 191) {}
  double get_mm() const { return get_amount() * 1000.0; }
};
