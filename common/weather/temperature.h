#pragma once
// The temperature base of the weather elements: a qualified parameter in °C.

#include "common/physics/temperature.h"
#include "orvex/units/units_codes.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

namespace VD {

class Temperature : public Parameter_float64, public virtual physics::Temperature {
public:
  static constexpr uint32_t celsius = ORVEX::units_code::celsius;

  Temperature(double initial_value, int32_t initial_quality);
  ~Temperature() override;
  // The units code the parameter holds (°C unless changed).
  virtual uint32_t get_units_code() const;
};

}  // namespace VD
