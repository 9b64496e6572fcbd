/*
 * Starts the specific humidity at 0 with the undetermined code and, on update, marks a held 0 as
 * missing without estimating it.
 */
#include "common/weather/humidity_specific.h"

#include "common/weather/weather_element.h"
#include "orvex/units/units_codes.h"

using namespace weather_element;

Humidity_specific::Humidity_specific()
    : VD::Parameter_float64(false, 0.0, ORVEX::units_code::kg_per_kg, not_determined_code) {}

int32_t Humidity_specific_calculator::update() {
  if (is_zero()) set_code(missing_code);
  return get_code();
}
