/*
 * Estimates the daily maximum, minimum and average dew point from other weather elements when no
 * usable value is held. Each update reads its inputs through get_value_updating, which can set off
 * their own calculation, then derives a quality code from theirs and stores the estimate with it.
 * The extremes turn a vapour pressure into a dew point, while the average uses a closed formula.
 * Because elements can depend on each other in a circle, the suppressed flag marks one that is
 * being updated and stops the recursion.
 */
#include "common/weather/dew_point_temperature.h"

#include "common/physics/vapor_pressure_interface.h"
#include "common/weather/vapor_pressure.h"
#include "common/weather/weather_element.h"

#include <cmath>
#include <iostream>

using namespace weather_element;
using physics::saturation_vapor_pressure_over_water;
using physics::Vapor_pressure_interface;

namespace {

// Temperatures above this are not of the air; the estimate is refused.
constexpr double highest_temperature = 100.0;
constexpr double refused_estimate = 10.0;

}  // namespace

Dew_point_temperature::Dew_point_temperature() : VD::Temperature(0.0, not_determined_code) {}

double Dew_point_temperature_calculator::calc_dew_point_from_relative_humidity(double relative_humidity,
                                                                               double temperature) const {
  if (temperature > highest_temperature) {
    errors << "X";
    return refused_estimate;
  }
  // The humidity is a percentage of the saturation pressure at this temperature, so 50 % halves
  // that pressure.
  const double e = relative_humidity * 0.01 * saturation_vapor_pressure_over_water(temperature);
  return Vapor_pressure_interface::calc_dew_point_temperature(e, temperature, true);
}

Dew_point_temperature_maximum_calculator::Dew_point_temperature_maximum_calculator(
    VD::Parameter_float64 *relative_humidity_min_, VD::Parameter_float64 *air_temperature_max_,
    Vapor_pressure_deficit_max *vapor_pressure_deficit_max_, VD::Parameter_float64 *dew_point_temperature_avg_,
    std::ostream &errors_)
    : Dew_point_temperature_calculator(errors_),
      relative_humidity_min(relative_humidity_min_),
      air_temperature_max(air_temperature_max_),
      vapor_pressure_deficit_max(vapor_pressure_deficit_max_),
      dew_point_temperature_avg(dew_point_temperature_avg_) {}

// The dew point of a relative humidity at an air temperature, with the worse
// of their qualities derived by one step; shared by both extremes.
static double estimate_dew_point_from_humidity(const Dew_point_temperature_calculator &calculator,
                                               VD::Parameter_float64 *relative_humidity,
                                               VD::Parameter_float64 *air_temperature, ORVEX::Quality &quality) {
  // Either input may be absent; the code then tells the caller that the returned 0.0 is no
  // temperature.
  if (relative_humidity == nullptr || air_temperature == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  // Both values are read before the qualities, because the reading may recalculate an input and
  // change its code.
  const double rh = relative_humidity->get_value_updating();
  const double t = air_temperature->get_value_updating();
  quality.set_code(ORVEX::derived_quality(ORVEX::worse_quality(*relative_humidity, *air_temperature), 1));
  if (!quality.is_valid()) return 0.0;
  return calculator.calc_dew_point_from_relative_humidity(rh, t);
}

double Dew_point_temperature_maximum_calculator::estimate_from_relative_humidity(ORVEX::Quality &quality) {
  // Relative humidity falls as air warms, so the day's lowest humidity belongs with its highest
  // temperature.
  return estimate_dew_point_from_humidity(*this, relative_humidity_min, air_temperature_max, quality);
}

int32_t Dew_point_temperature_maximum_calculator::update() {
  // A zero is taken as no value and marked missing, so that it does not stand in the way of an
  // estimate.
  if (is_zero()) set_code(missing_code);
  if (!is_real() && !suppressed) {
    // Held while the inputs are read, since one of them may ask for this element again.
    Updating_guard guard(suppressed);
    ORVEX::Quality_clad quality(not_determined_code);
    const double estimate = estimate_from_relative_humidity(quality);
    update_qualified(estimate, quality, false);
  }
  return get_code();
}

double Dew_point_temperature_maximum_calculator::estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality) {
  if (vapor_pressure_deficit_max == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  // The quality is left untouched on this path, so the caller must pass one that already holds a
  // code that is not valid, as update does with its own.
  if (!vapor_pressure_deficit_max->is_valid()) return 0.0;
  // Without a valid maximum temperature, 10 degrees serves as the reference for the conversion.
  const double reference = air_temperature_max != nullptr && air_temperature_max->is_valid()
                               ? air_temperature_max->get_value_updating()
                               : 10.0;
  const double e = vapor_pressure_deficit_max->actual_vapor_pressure(true);
  // Six steps of derivation, against one for the humidity estimate, mark this as the more indirect
  // result.
  quality.set_code(ORVEX::derived_quality(*vapor_pressure_deficit_max, 6));
  return Vapor_pressure_interface::calc_dew_point_temperature(e, reference, true);
}

Dew_point_temperature_minimum_calculator::Dew_point_temperature_minimum_calculator(
    VD::Parameter_float64 *relative_humidity_max_, VD::Parameter_float64 *air_temperature_min_,
    VD::Parameter_float64 *dew_point_temperature_max_, const Location_parameters *location_parameters_,
    const Season *season_, VD::Parameter_float64 *vapor_pressure_nighttime_,
    VD::Parameter_float64 *dew_point_temperature_avg_, std::ostream &errors_)
    : Dew_point_temperature_calculator(errors_),
      relative_humidity_max(relative_humidity_max_),
      air_temperature_min(air_temperature_min_),
      location_parameters(location_parameters_),
      season(season_),
      dew_point_temperature_max(dew_point_temperature_max_),
      dew_point_temperature_avg(dew_point_temperature_avg_),
      vapor_pressure_nighttime(vapor_pressure_nighttime_) {}

// Works through two sources in order: the maximum humidity with the minimum temperature, then the
// night-time vapour pressure. A value that counts as real is kept and neither is tried.
int32_t Dew_point_temperature_minimum_calculator::update() {
  if (is_zero()) set_code(missing_code);
  if (is_real()) return get_code();
  // The maximum relative humidity estimate reads this element.
  if (relative_humidity_max != nullptr && relative_humidity_max->is_suppressed()) return get_code();
  if (!suppressed) {
    Updating_guard guard(suppressed);
    ORVEX::Quality_clad from_humidity(not_determined_code);
    const double x1 = estimate_from_relative_humidity(from_humidity);
    update_qualified(x1, from_humidity, false);
    // A second quality object keeps the outcome of the first estimate from colouring this one.
    ORVEX::Quality_clad from_vapor_pressure(not_determined_code);
    const double x2 = estimate_from_vapor_pressure_nighttime(from_vapor_pressure);
    update_qualified(x2, from_vapor_pressure, false);
  }
  return get_code();
}

double Dew_point_temperature_minimum_calculator::estimate_from_relative_humidity(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  // The counterpart of the maximum: the air is most humid, in relative terms, when it is coldest.
  return estimate_dew_point_from_humidity(*this, relative_humidity_max, air_temperature_min, quality);
}

double Dew_point_temperature_minimum_calculator::estimate_from_vapor_pressure_nighttime(ORVEX::Quality &quality) {
  if (vapor_pressure_nighttime == nullptr) {
    quality.set_code(missing_code);
    return 0.0;
  }
  // Read first, so that the code and the validity tested below are those after any recalculation.
  const double e = vapor_pressure_nighttime->get_value_updating();
  quality.set_code(ORVEX::derived_quality(*vapor_pressure_nighttime, 1));
  if (!vapor_pressure_nighttime->is_valid()) return 0.0;
  // The minimum temperature is only the reference of the conversion here; 10 degrees replaces it
  // when no such element is given.
  const float reference =
      air_temperature_min != nullptr ? static_cast<float>(air_temperature_min->get_value_updating()) : 10.0f;
  if (reference > highest_temperature) {
    // The refusal is recorded on this element itself as well as in the error stream.
    set_code(136);
    errors << "X";
    return refused_estimate;
  }
  const double result = Vapor_pressure_interface::calc_dew_point_temperature(e, reference, true);
  update_qualified(result, quality, false);
  return result;
}

Dew_point_temperature_average_calculator::Dew_point_temperature_average_calculator(
    VD::Parameter_float64 *air_temperature_avg_, VD::Parameter_float64 *relative_humidity_avg_, std::ostream &errors_)
    : Dew_point_temperature_calculator(errors_),
      air_temperature_avg(air_temperature_avg_),
      relative_humidity_avg(relative_humidity_avg_) {}

// Solves for the dew point directly, without iteration. For 20 degrees and 50 %, the first term of
// gamma is 1.3352 and ln(0.5) is -0.6931, so gamma is 0.6420 and the result is 238.88 * 0.6420 /
// (17.368 - 0.6420), about 9.17 degrees.
double Dew_point_temperature_average_calculator::calc_dew_point_Buck(double relative_humidity, double temperature) {
  // The air temperature, not the dew point, picks the constants; exactly 0 degrees takes the first
  // pair.
  const bool above_freezing = temperature >= 0.0;
  const double b = above_freezing ? 17.368 : 17.966;
  const double c = above_freezing ? 238.88 : 247.15;
  const double d = 234.5;
  // ln(exp(x) · RH / 100) = x + ln(RH / 100); RH of 0 or less has no dew
  // point, so the humidity is taken as at least 0.001 %.
  const double rh = relative_humidity > 0.001 ? relative_humidity : 0.001;
  // With the humidity floor the logarithm goes no lower than about -11.5, so gamma stays finite
  // for completely dry air.
  const double gamma = (b - temperature / d) * (temperature / (c + temperature)) + std::log(rh * 0.01);
  return c * gamma / (b - gamma);
}

int32_t Dew_point_temperature_average_calculator::update() {
  // A valid average is kept, and a nested call during an update gets the present code.
  if (is_valid() || suppressed) return get_code();
  Updating_guard guard(suppressed);
  if (air_temperature_avg != nullptr && relative_humidity_avg != nullptr) {
    const double rh = relative_humidity_avg->get_value_updating();
    const double t = air_temperature_avg->get_value_updating();
    // Tested after both reads, which may have made an input valid. If either is still not valid,
    // nothing is stored and the element keeps its code.
    if (air_temperature_avg->is_valid() && relative_humidity_avg->is_valid()) {
      const int32_t code =
          ORVEX::derived_quality(ORVEX::worse_quality(*air_temperature_avg, *relative_humidity_avg), 4);
      update_qualified(calc_dew_point_Buck(rh, t), code, false);
    }
  }
  return get_code();
}
