/*
 * Adds a Priestley–Taylor estimate to the base's reference ET and settles on one result for the
 * day. The weather must already stand on the wanted day when update() is called. The base's update
 * runs first, then the estimate is made from the base's radiation and slope members, and the
 * quality codes decide which result becomes ET_m.
 */
#include "programs/Tollimer/engine/weather/verdano_et.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "programs/Tollimer/engine/weather/weather.h"

namespace Tollimer {

namespace wq = weather_quality;

Verdano_ET::Verdano_ET(Weather &weather_, uint8_t method, double priestley_taylor_coef_)
    : Reference_ET_FAO(weather_, method), weather_model(weather_), priestley_taylor_coef(priestley_taylor_coef_) {}

double Verdano_ET::calc_priestley_taylor(double deficit) const {
  // The two forms meet at a deficit of 1, so there is no jump: a coefficient of 1.26 stays 1.26 up
  // to there and grows to 0.26 * 2 + 1 = 1.52 at a deficit of 2.
  const double alpha = deficit <= 1.0 ? priestley_taylor_coef : (priestley_taylor_coef - 1.0) * deficit + 1.0;
  constexpr double soil_heat_flux = 0.0;
  const double et =
      PT_multiplier * (net_radiation - soil_heat_flux) * slope * alpha / (slope + psychrometric_constant) / latent_heat;
  // A NaN passes this floor, because NaN < 0.05 is false; update() then marks the result not
  // valid.
  return std::max(et, 0.05);
}

void Verdano_ET::update() {
  Reference_ET_FAO::update();
  int32_t deficit_quality = wq::undetermined;
  const double deficit = weather_model.get_vapor_pressure_deficit_fullday(deficit_quality);
  results[priestley_taylor] = calc_priestley_taylor(deficit);
  const int32_t inputs =
      std::max({weather_model.get_air_temperature_max_quality(), weather_model.get_air_temperature_min_quality(),
                weather_model.get_solar_radiation_quality()});
  qualities[priestley_taylor] = wq::is_valid(inputs) ? wq::derived(wq::estimated, inputs) : inputs;
  // A result that is no finite number is never a valid ET, whatever its inputs.
  for (size_t method = 0; method < results.size(); ++method)
    if (!std::isfinite(results[method])) qualities[method] = wq::not_valid;
  // A lower code wins and a tie goes to Penman–Monteith. This is only the fallback: a configured
  // model below 5 with a valid code replaces it, even if the other method's code is better.
  chosen_index = qualities[penman_monteith] <= qualities[priestley_taylor] ? penman_monteith : priestley_taylor;
  double value = results[chosen_index];
  if (model < 5 && wq::is_valid(qualities[model])) {
    value = results[model];
    chosen_index = static_cast<int8_t>(model);
  }
  ET_m = value * 0.001;
}

}  // namespace Tollimer
