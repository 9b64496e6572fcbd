/*
 * Zeroes two solar radiation coefficients when a site's location parameters are built, and rates
 * two other parameters as missing or measured by whether they still equal their defaults.
 */
#include "programs/Tollimer/engine/weather/weather_location.h"

#include <cmath>

#include "programs/Tollimer/engine/weather/weather_quality.h"

namespace Tollimer {

Weather_location_parameters::Weather_location_parameters(bool create_geolocation)
    : Location_parameters(create_geolocation) {
  solar_radiation.fitted_B = 0.0f;
  solar_radiation.Tnc = 0.0f;
}

namespace {
// The code comes from the value alone, so a real measurement equal to the default also reads as
// missing: against a default of 1.0, 1.0 gives missing and 1.2 gives measured. NaN fails the
// comparison and gives measured.
int32_t quality_unless_default(float value, float default_value) {
  return std::fabs(value - default_value) < 1e-5f ? weather_quality::missing : weather_quality::measured;
}
}  // namespace

int32_t Weather_location_parameters::get_aridity_factor_quality() const {
  return quality_unless_default(get_aridity_factor(), default_aridity_factor);
}

int32_t Weather_location_parameters::get_VPD_slope_quality() const {
  return quality_unless_default(VPD_parameters.VPDmax_slope, 1.0f);
}

}  // namespace Tollimer
