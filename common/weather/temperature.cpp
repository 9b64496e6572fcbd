#include "common/weather/temperature.h"

namespace VD {

Temperature::Temperature(double initial_value, int32_t initial_quality)
    : Parameter_float64(false, initial_value, celsius, initial_quality) {}

Temperature::~Temperature() = default;

uint32_t Temperature::get_units_code() const { return static_cast<uint32_t>(get_units()); }

}  // namespace VD
