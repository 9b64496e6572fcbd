/*
 * Derives the average air temperature from the maximum and minimum when it is asked for and no
 * valid average is held.
 */
#include "common/weather/air_temperature.h"

#include "common/weather/weather_element.h"

using namespace weather_element;

Air_temperature::Air_temperature() : VD::Temperature(0.0, not_determined_code) {}

Air_temperature_average_calculator::Air_temperature_average_calculator(Air_temperature_maximum *maximum_,
                                                                       Air_temperature_minimum *minimum_)
    : maximum(maximum_), minimum(minimum_) {}

int32_t Air_temperature_average_calculator::update() {
  if (is_valid() || suppressed) return get_code();
  // While the inputs are being read, a nested update of this average returns at once instead of
  // recursing.
  Updating_guard guard(suppressed);
  if (maximum != nullptr && minimum != nullptr) {
    const double average = (maximum->get_value_updating() + minimum->get_value_updating()) * 0.5;
    update_qualified(average, ORVEX::worse_quality(*maximum, *minimum), false);
  }
  return get_code();
}
