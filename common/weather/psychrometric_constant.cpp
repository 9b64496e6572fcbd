/*
 * Computes γ from two borrowed elements and stores it with a quality derived from the worse of
 * theirs.
 */
#include "common/weather/psychrometric_constant.h"

#include "common/weather/weather_element.h"

using namespace weather_element;

Psychrometric_constant::Psychrometric_constant() : VD::Parameter_float64(false, 0.0, kilopascal_per_celsius, 1) {}

Psychrometric_constant_calculator::Psychrometric_constant_calculator(VD::Parameter_float64 *latent_heat_vaporization_,
                                                                     VD::Parameter_float64 *atmospheric_pressure_,
                                                                     double specific_heat_)
    : latent_heat_vaporization(latent_heat_vaporization_),
      atmospheric_pressure(atmospheric_pressure_),
      specific_heat(specific_heat_) {}

int32_t Psychrometric_constant_calculator::update() {
  const double pressure = read(atmospheric_pressure);
  const double latent_heat = read(latent_heat_vaporization);
  // The codes are taken after both values have been read, so that they belong to the values used.
  int32_t quality =
      ORVEX::derived_quality(worse_code(code_of(latent_heat_vaporization), code_of(atmospheric_pressure)), 1);
  double gamma = 0.0;
  // A latent heat of 0 (not determined) would divide by zero.
  if (latent_heat > 0.0)
    gamma = specific_heat * pressure / (latent_heat * 0.622);
  else
    quality = worse_code(quality, not_valid_code);
  set_qualified(gamma, quality);
  return get_code();
}
