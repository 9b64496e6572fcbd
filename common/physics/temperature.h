#pragma once
// The physical kind of a temperature property.

#include "orvex/validate/property_cowl_t.h"

namespace physics {

class Temperature : public virtual Property_interface {
public:
  ~Temperature() override = default;
};

}  // namespace physics
