/*
 * Estimates a day's highest and lowest relative humidity from other weather elements when the
 * element has no valid value of its own. update() tries its estimates in order; each returns a
 * percentage and reports through a Quality whether it may be used, and set_limited() passes on
 * only those with a valid quality. The estimates divide an actual vapour pressure by the
 * saturation pressure at a temperature. While they run, the suppressed flag is held by a guard, so
 * that an input which asks for this element again does not start a second round.
 */
#include "common/weather/relative_humidity.h"

#include "common/physics/vapor_pressure_interface.h"
#include "common/weather/vapor_pressure.h"
#include "common/weather/weather_element.h"

using namespace weather_element;
using physics::saturation_vapor_pressure_over_water;
using physics::Vapor_pressure_interface;

namespace {

// e° below this is taken as this, so that no ratio divides by zero.
constexpr double least_saturation_vapor_pressure = 0.00001;

// The result is not limited here: 2.5 over a saturation of 2.0 gives 125, which set_limited()
// later cuts to 100.
double ratio_percent(double e, double saturation) {
  return 100.0 * e / (saturation > least_saturation_vapor_pressure ? saturation : least_saturation_vapor_pressure);
}

// Sets the quality of an estimate that lacks an input (130) or whose inputs
// are not valid (128); answers whether the estimate can go on.
bool inputs_usable(const VD::Parameter_float64 *a, const VD::Parameter_float64 *b, ORVEX::Quality &quality) {
  // Has to come before the inputs are read, since the estimates dereference both pointers right
  // after it.
  if (a == nullptr || b == nullptr) {
    quality.set_code(missing_code);
    return false;
  }
  return true;
}

// Takes the worse code of two inputs that have already been read. It touches the quality only on
// failure; on success the estimate sets its own code.
bool inputs_valid(int32_t combined, ORVEX::Quality &quality) {
  if (!is_valid_code(combined)) {
    quality.set_code(not_valid_code);
    return false;
  }
  return true;
}

}  // namespace

// The initial 0 is no real humidity; update() in both calculators treats 0 as missing.
Relative_humidity::Relative_humidity() : VD::Parameter_float64(false, 0.0, percent, not_determined_code) {}

// The pointers are kept as given and may be null, because the estimates test them before use.
Relative_humidity_calculator::Relative_humidity_calculator(VD::Parameter_float64 *dew_point_temperature_avg_,
                                                           Vapor_pressure_deficit_max *vapor_pressure_deficit_max_,
                                                           VD::Parameter_float64 *air_temperature_max_)
    : dew_point_temperature_avg(dew_point_temperature_avg_),
      vapor_pressure_deficit_max(vapor_pressure_deficit_max_),
      air_temperature_max(air_temperature_max_) {}

double Relative_humidity_calculator::set_limited(double value, const ORVEX::Quality &quality) {
  // An estimate that failed returns 0.0 with a quality that is not valid; leaving here keeps that
  // 0.0 out of the element.
  if (!quality.is_valid()) return 0.0;
  int32_t code = quality.get_code();
  // Values outside 1 to 100 are moved to the nearer limit and their code is derived anew with 2,
  // so 104 becomes 100 and 0.4 becomes 1, both marked as adjusted.
  if (value > 100.0 || value < 1.0) {
    value = value > 100.0 ? 100.0 : 1.0;
    code = ORVEX::derived_quality(code, 2);
  }
  update_qualified(value, code, false);
  return read_value();
}

double Relative_humidity_extreme_calculator::estimate_from_dew_point_avg(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  // The subclass supplies the temperature, which lets the maximum and the minimum share this
  // estimate.
  VD::Parameter_float64 *temperature = get_temperature();
  if (!inputs_usable(temperature, dew_point_temperature_avg, quality)) return 0.0;
  // get_value_updating() may recompute an input and change its code, so both values are fetched
  // before any code is looked at.
  const double t = temperature->get_value_updating();
  const double dew_point = dew_point_temperature_avg->get_value_updating();
  // A dew point with code 0 counts as 3 here, so an estimate from the daily average does not rank
  // as if its input were of the best quality.
  const int32_t dew_point_code = dew_point_temperature_avg->get_code() == 0 ? 3 : dew_point_temperature_avg->get_code();
  const int32_t combined = worse_code(dew_point_code, temperature->get_code());
  if (!inputs_valid(combined, quality)) return 0.0;
  quality.set_code(ORVEX::derived_quality(combined, 4));
  // The saturation pressure at the dew point is the actual vapour pressure. A dew point of 10 °C
  // in air of 20 °C gives about 1.23 / 2.34 kPa, or 52 %.
  return ratio_percent(saturation_vapor_pressure_over_water(dew_point), saturation_vapor_pressure_over_water(t));
}

Relative_humidity_maximum_calculator::Relative_humidity_maximum_calculator(
    VD::Parameter_float64 *air_temperature_max_, VD::Parameter_float64 *air_temperature_min_,
    VD::Parameter_float64 *dew_point_temperature_min_, Vapor_pressure_deficit_max *vapor_pressure_deficit_max_,
    VD::Parameter_float64 *dew_point_temperature_avg_, VD::Parameter_float64 *vapor_pressure_nighttime_)
    : Relative_humidity_extreme_calculator(dew_point_temperature_avg_, vapor_pressure_deficit_max_,
                                           air_temperature_max_),
      air_temperature_min(air_temperature_min_),
      dew_point_temperature_min(dew_point_temperature_min_),
      vapor_pressure_nighttime(vapor_pressure_nighttime_) {}

int32_t Relative_humidity_maximum_calculator::update() {
  // A stored 0 is marked missing first; otherwise a 0 with a valid code would pass the next test
  // and be returned as a humidity.
  if (is_zero()) set_code(missing_code);
  // A valid value is kept, so measured data is not overwritten and an estimate is not repeated. A
  // nested call under suppression gets the present code unchanged.
  if (is_valid() || suppressed) return get_code();
  {
    Updating_guard guard(suppressed);
    ORVEX::Quality_clad quality(not_determined_code);
    double x = estimate_from_dew_point_min(quality);
    if (quality.is_valid()) set_limited(x, quality);
    // Asks for more than validity: a first estimate that is valid but not real has been stored,
    // and the other sources are still tried.
    if (!quality.is_real()) {
      x = estimate_from_vapor_pressure_nighttime(quality);
      set_limited(x, quality);
      if (dew_point_temperature_avg != nullptr) {
        x = estimate_from_dew_point_avg(quality);
        set_limited(x, quality);
      }
    }
    // Narrower than the limits of set_limited(): a result of 8 % passes there and is raised to 15
    // here. The minimum uses 10 as its floor.
    clamp_amount(15.0, 100.0);
  }
  return get_code();
}

double Relative_humidity_maximum_calculator::estimate_from_dew_point_min(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (!inputs_usable(air_temperature_min, dew_point_temperature_min, quality)) return 0.0;
  const double t = air_temperature_min->get_value_updating();
  const double dew_point = dew_point_temperature_min->get_value_updating();
  const int32_t combined = worse_code(air_temperature_min->get_code(), dew_point_temperature_min->get_code());
  if (!inputs_valid(combined, quality)) return 0.0;
  // The inputs' code is passed on without derived_quality(), unlike in the other estimates. Equal
  // air and dew point temperatures give 100 %.
  quality.set_code(combined);
  return ratio_percent(saturation_vapor_pressure_over_water(dew_point), saturation_vapor_pressure_over_water(t));
}

double Relative_humidity_maximum_calculator::estimate_from_vapor_pressure_nighttime(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (!inputs_usable(vapor_pressure_nighttime, air_temperature_min, quality)) return 0.0;
  const double e = vapor_pressure_nighttime->get_value_updating();
  const double t = air_temperature_min->get_value_updating();
  const int32_t combined = worse_code(vapor_pressure_nighttime->get_code(), air_temperature_min->get_code());
  if (!inputs_valid(combined, quality)) return 0.0;
  // A lower code is better: a derived 4 is dropped when the element already holds 3. The quality
  // then stays not determined, as set at the top, and the 0.0 is not meant as a humidity.
  const int32_t code = ORVEX::derived_quality(combined, 4);
  // Applies only when better than what the element holds now.
  if (code >= get_code()) return 0.0;
  quality.set_code(code);
  return ratio_percent(e, Vapor_pressure_interface::calc_saturation_vapor_pressure(t, t, false));
}

Relative_humidity_minimum_calculator::Relative_humidity_minimum_calculator(
    VD::Parameter_float64 *air_temperature_max_, VD::Parameter_float64 *dew_point_temperature_max_,
    Vapor_pressure_deficit_max *vapor_pressure_deficit_max_, VD::Parameter_float64 *dew_point_temperature_avg_)
    : Relative_humidity_extreme_calculator(dew_point_temperature_avg_, vapor_pressure_deficit_max_,
                                           air_temperature_max_),
      dew_point_temperature_max(dew_point_temperature_max_) {}

int32_t Relative_humidity_minimum_calculator::update() {
  if (is_zero()) set_code(missing_code);
  if (is_valid()) return get_code();
  // Tested after validity, so a nested call still gets a valid value. Unlike the maximum, the
  // minimum marks itself not determined when it is asked again during its own update.
  if (suppressed) {
    set_code(not_determined_code);
    return get_code();
  }
  {
    Updating_guard guard(suppressed);
    ORVEX::Quality_clad quality(not_determined_code);
    double x = estimate_from_vapor_pressure_deficit_max(quality);
    // Needs no test of the quality first, since set_limited() makes that test itself.
    set_limited(x, quality);
    if (!quality.is_real()) {
      if (vapor_pressure_deficit_max != nullptr) {
        x = estimate_from_vapor_pressure_deficit(quality);
        set_limited(x, quality);
      }
      if (dew_point_temperature_avg != nullptr) {
        x = estimate_from_dew_point_avg(quality);
        set_limited(x, quality);
      }
    }
    clamp_amount(10.0, 100.0);
  }
  return get_code();
}

double Relative_humidity_minimum_calculator::estimate_from_vapor_pressure_deficit_max(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (!inputs_usable(air_temperature_max, vapor_pressure_deficit_max, quality)) return 0.0;
  const double t = air_temperature_max->get_value_updating();
  // The deficit element supplies the actual vapour pressure directly here; its code is read
  // afterwards, once that call is done.
  const double e = vapor_pressure_deficit_max->actual_vapor_pressure(true);
  const int32_t combined = worse_code(air_temperature_max->get_code(), vapor_pressure_deficit_max->get_code());
  if (!inputs_valid(combined, quality)) return 0.0;
  quality.set_code(ORVEX::derived_quality(combined, 2));
  return ratio_percent(e, saturation_vapor_pressure_over_water(t));
}

double Relative_humidity_minimum_calculator::estimate_from_vapor_pressure_deficit(ORVEX::Quality &quality) {
  quality.set_code(not_determined_code);
  if (!inputs_usable(vapor_pressure_deficit_max, air_temperature_max, quality)) return 0.0;
  const double deficit = vapor_pressure_deficit_max->get_value_updating();
  const double t = air_temperature_max->get_value_updating();
  const int32_t combined = worse_code(vapor_pressure_deficit_max->get_code(), air_temperature_max->get_code());
  if (!inputs_valid(combined, quality)) return 0.0;
  quality.set_code(ORVEX::derived_quality(combined, 4));
  const double saturation = saturation_vapor_pressure_over_water(t);
  // The actual pressure is what remains of saturation after the deficit: 4.24 - 2.12 kPa over 4.24
  // gives 50 %. A deficit larger than saturation turns the result negative, which set_limited()
  // raises to 1.
  return ratio_percent(saturation - deficit, saturation);
}
