/*
 * Recomputes the latent heat from the average air temperature on each update and derives its
 * quality from that temperature's code by one step.
 */
#include "common/weather/latent_heat_vaporization.h"

#include "common/weather/weather_element.h"

using namespace weather_element;

Latent_heat_vaporization::Latent_heat_vaporization()
    : VD::Parameter_float64(false, 0.0, megajoule_per_kilogram, not_determined_code) {}

Latent_heat_vaporization_calculator::Latent_heat_vaporization_calculator(VD::Parameter_float64 *air_temperature_avg_)
    : air_temperature_avg(air_temperature_avg_) {}

int32_t Latent_heat_vaporization_calculator::update() {
  const int32_t code = ORVEX::derived_quality(code_of(air_temperature_avg), 1);
  // At 20 °C: 2.501 - 0.04722 = 2.45378 MJ/kg.
  const double lambda = 2.501 - 0.002361 * read(air_temperature_avg);
  set_code(code);
  set_in_units(lambda, megajoule_per_kilogram);
  suppressed = false;
  return get_code();
}
