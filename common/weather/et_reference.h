#pragma once
// The day's reference evapotranspiration of a grass surface, in metres.

#include "orvex/validate/parameter_cowl_t.h"

class ET_Reference : public VD::Parameter_float64 {
public:
  static constexpr uint32_t metre = 0x2000;
  // 0 m, not yet determined.
  ET_Reference() : VD::Parameter_float64(true, 0.0, metre, 191) {}
  double get_mm() const { return get_amount() * 1000.0; }
};
