/*
 * Derives daily humidity, dew point and vapour pressure values from one another on demand. A read
 * goes through read_link to get, which calculates a value that is not valid; calculate runs the
 * class's derive, which reads further links and offers its results to set, where the quality codes
 * decide what stays. Links may lead back to a parameter that is still being calculated, which then
 * answers its stored value with the undetermined code. A change counter shared by all threads and
 * a trace kept per thread let calculate skip a derivation that would again change nothing.
 */
#include "programs/Tollimer/engine/weather/weather_parameters.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <iostream>

#include "common/physics/vapor_pressure_interface.h"
#include "common/weather/atmospheric_pressure.h"
#include "orvex/geocoordinates/geolocation.h"
#include "programs/Tollimer/engine/weather/weather_location.h"

namespace Tollimer {

namespace wq = weather_quality;

double saturation_vapor_pressure(double temperature) {
  return physics::saturation_vapor_pressure_over_water(temperature);
}

double saturation_vapor_pressure_slope(double temperature) {
  return physics::saturation_vapor_pressure_slope(temperature);
}

double dew_point_of_vapor_pressure(double vapor_pressure) {
  return physics::Vapor_pressure_interface::calc_dew_point_temperature(vapor_pressure, 0.0, true);
}

// The humidity is taken as a share of the saturation pressure: 50 % at 20 °C is about 0.5 * 2.34 =
// 1.17 kPa, whose dew point is near 9.3 °C.
double dew_point_of_relative_humidity(double relative_humidity, double temperature) {
  return dew_point_of_vapor_pressure(relative_humidity * 0.01 * saturation_vapor_pressure(temperature));
}

namespace {

// Counts the changes of any parameter (and draws of any generator): a
// calculation that leaves it unchanged changed nothing.
std::atomic<uint64_t> network_generation{0};

// The calculations running on this thread: how deep, the bits of the
// running parameters, and what the innermost one has found so far.
struct Calculation_trace {
  // Open sessions count here as well as calculations. At 0 nothing is known about edits made since
  // the last calculation.
  int depth = 0;
  // A parameter without a network bit runs without appearing here.
  uint64_t running = 0;
  // These two sets are the conditions under which the calculation's outcome holds. Both also
  // include what nested calculations have seen.
  uint64_t seen_running = 0;
  uint64_t seen_not_running = 0;
  bool untraceable = false;  // it read a parameter without a network bit
};
// One trace per thread, because a calculation and all it reads run on a single thread. The
// generation is shared instead, so a change made on another thread also ends the reuse here.
thread_local Calculation_trace trace;

}  // namespace

// Relaxed order is enough for counting without losing increments; it does not order the writes to
// the parameters themselves between threads.
void note_network_change() { network_generation.fetch_add(1, std::memory_order_relaxed); }

uint64_t network_changes() { return network_generation.load(std::memory_order_relaxed); }

// Advancing the state counts as a change, so a derivation that draws is not taken as settled and
// runs anew each time. The state wraps modulo 2^32. From the seed 1 it becomes 1103527590, and the
// first draw is 16838.
int32_t Fixed_seed_generator::draw() {
  note_network_change();
  state = state * 1103515245u + 12345u;
  return static_cast<int32_t>((state / 65536u) % 32768u);
}

// Writing back the identical state is not counted, which is what allows a repeated calculation to
// settle. Values are compared by their bits: the same NaN is no change, but 0.0 against -0.0 is
// one.
void Weather_parameter::assign(double new_value, int32_t new_quality, bool new_changed) {
  if (restore_quietly(new_value, new_quality, new_changed)) note_network_change();
}

// A lower code is better, and a tie goes to the newcomer, so among derivations with equal codes
// the last one wins. The first call after a reset is accepted with whatever code it brings, even
// one that is not valid. The answer is the stored value, which differs from new_value when the
// offer was refused.
double Weather_parameter::set(double new_value, int32_t quality_code, bool force) {
  if (!changed || quality_code <= quality || force) assign(new_value, quality_code, true);
  return value;
}

// Only the outermost session starts a new generation, since the parameters may have been edited
// before it. The raised depth then keeps calculate from starting one for each call, so settled
// results remain usable between calls.
Calculation_session::Calculation_session() {
  if (trace.depth == 0) note_network_change();
  ++trace.depth;
}

// Must run on the thread that opened the session, as the depth belongs to that thread.
Calculation_session::~Calculation_session() { --trace.depth; }

// The shift needs a bit in 0 ... 63. Reading a parameter without one marks the running calculation
// untraceable, and calculate passes that mark on to those around it.
void Weather_parameter::observe() const {
  if (network_bit < 0)
    trace.untraceable = true;
  else if (busy)
    trace.seen_running |= uint64_t{1} << network_bit;
  else
    trace.seen_not_running |= uint64_t{1} << network_bit;
}

// A calculation may still fail to find a valid value, so callers must check the code before using
// the result. A valid value is answered as stored, without running the derivations again.
double Weather_parameter::get(int32_t &quality_out) {
  observe();
  if (busy) {
    quality_out = wq::undetermined;
    return value;
  }
  if (!is_valid()) calculate();
  quality_out = quality;
  return value;
}

// Unlike get, this also runs the derivations for a value that is already valid; their results then
// compete with it in set.
int32_t Weather_parameter::calculate() {
  // Has to come before the early returns and before the trace is replaced below, so that the
  // observation is credited to the enclosing calculation.
  observe();
  if (busy || (skips_measured() && is_measured())) return quality;
  // What a calculation does follows from the parameters' values and codes
  // and from which of those it reads are running (they answer their values
  // as they stand). Outside calculations anything may have changed.
  if (trace.depth == 0) note_network_change();
  const uint64_t generation = network_generation.load(std::memory_order_relaxed);
  const uint64_t outer_running = trace.running;
  const uint64_t running = network_bit < 0 ? outer_running : outer_running | uint64_t{1} << network_bit;
  // Those found running then must be running now, and those found idle must not be. Example:
  // settled while bit 0 ran around it, settled_running is 1; if bit 1 is now calculated alone,
  // running is 2, and 1 & ~2 is not 0, so it derives again.
  if (settled && settled_generation == generation && (settled_running & ~running) == 0 &&
      (settled_not_running & running) == 0) {
    // The enclosing calculation inherits the conditions as though derive had run; without them it
    // could settle on too few and be reused where it should not be.
    trace.seen_running |= settled_running;
    trace.seen_not_running |= settled_not_running;
    return quality;
  }
  // The sets are emptied so that this calculation collects only its own observations; the saved
  // ones are merged back at the end.
  const Calculation_trace outer = trace;
  trace.seen_running = trace.seen_not_running = 0;
  trace.untraceable = false;
  trace.running = running;
  ++trace.depth;
  // Set before derive, so that a link leading back here ends in get or calculate instead of
  // recursing without end.
  busy = true;
  derive();
  busy = false;
  --trace.depth;
  trace.running = outer_running;
  // A run that stored something new has moved the generation and does not settle. A later run that
  // arrives at the same bits does, and from then on it can be skipped.
  settled = network_bit >= 0 && !trace.untraceable && network_generation.load(std::memory_order_relaxed) == generation;
  if (settled) {
    settled_generation = generation;
    settled_running = trace.seen_running;
    settled_not_running = trace.seen_not_running;
  }
  // Merged only after the settled sets were taken, so that this parameter's own conditions do not
  // include what its caller saw earlier.
  trace.seen_running |= outer.seen_running;
  trace.seen_not_running |= outer.seen_not_running;
  trace.untraceable = trace.untraceable || outer.untraceable;
  return quality;
}

namespace {

double limit_percent(double value) { return std::clamp(value, 0.0, 100.0); }

// The relative humidity (%) at which a dew point's vapour pressure saturates
// the air at a temperature, with its code; 0 and 128 when either input is
// not valid.
double humidity_of_dew_point(const Linked_value &dew_point, const Linked_value &temperature, int32_t &quality_out) {
  quality_out = wq::derived(wq::calculated, wq::worse(dew_point.quality, temperature.quality));
  if (!wq::is_valid(quality_out)) {
    quality_out = wq::not_valid;
    return 0.0;
  }
  return limit_percent(saturation_vapor_pressure(dew_point.value) / saturation_vapor_pressure(temperature.value) *
                       100.0);
}

// A measured dew point average counts as "other real" (3).
Linked_value dew_point_average(Weather_parameter *link) {
  Linked_value average = read_link(link);
  // Only the local copy is changed; the linked parameter keeps its measured code.
  if (average.quality == wq::measured) average.quality = wq::other_real;
  return average;
}

}  // namespace

// An offer that is not valid leaves the parameter untouched, even right after a reset, where the
// base class would store it. The derivations below rely on this when they pass on a failed result.
// Example: 104 is stored as 100, with a code derived as interpolated.
double Relative_humidity_parameter::set(double new_value, int32_t quality_code, bool force) {
  (void)force;  // humidities are never forced
  if (!wq::is_valid(quality_code)) return 0.0;
  if (new_value > 100.0 || new_value < 1.0) {
    new_value = std::clamp(new_value, 1.0, 100.0);
    quality_code = wq::derived(wq::interpolated, quality_code);
  }
  return Weather_parameter::set(new_value, quality_code, false);
}

// ---- dew points -------------------------------------------------------------

double Dew_point_temperature_maximum_parameter::from_relative_humidity(int32_t &quality_out) {
  const Linked_value humidity = read_link(relative_humidity_min);
  const Linked_value temperature = read_link(air_temperature_max);
  quality_out = wq::derived(wq::calculated, wq::worse(humidity.quality, temperature.quality));
  return wq::is_valid(quality_out) ? dew_point_of_relative_humidity(humidity.value, temperature.value) : 0.0;
}

double Dew_point_temperature_maximum_parameter::from_deficit(int32_t &quality_out) {
  const Linked_value deficit = read_link(vapor_pressure_deficit_max);
  if (!wq::is_valid(deficit.quality)) {
    quality_out = deficit.quality;
    return 0.0;
  }
  const Linked_value temperature = read_link(air_temperature_max);
  quality_out = wq::derived(wq::generated, deficit.quality);
  return dew_point_of_vapor_pressure(saturation_vapor_pressure(temperature.value) - deficit.value);
}

// The average is offered last, so it replaces the humidity's result when other_real is the same or
// a better code. It is used as it stands, with no correction from average to maximum.
void Dew_point_temperature_maximum_parameter::derive() {
  int32_t q = wq::missing;
  const double from_humidity = from_relative_humidity(q);
  set(from_humidity, q);
  if (dew_point_temperature_avg != nullptr) {
    const Linked_value average = read_link(dew_point_temperature_avg);
    if (wq::is_real(average.quality)) set(average.value, wq::other_real);
  }
}

double Dew_point_temperature_minimum_parameter::from_relative_humidity(int32_t &quality_out) {
  const Linked_value humidity = read_link(relative_humidity_max);
  const Linked_value temperature = read_link(air_temperature_min);
  quality_out = wq::derived(wq::calculated, wq::worse(humidity.quality, temperature.quality));
  return wq::is_valid(quality_out) ? dew_point_of_relative_humidity(humidity.value, temperature.value) : 0.0;
}

// Stores its result itself and answers what is stored afterwards, which is the earlier value if
// that had a better code.
double Dew_point_temperature_minimum_parameter::from_vapor_pressure(int32_t &quality_out) {
  const Linked_value pressure = read_link(vapor_pressure_min);
  quality_out = wq::derived(wq::calculated, pressure.quality);
  if (!wq::is_valid(quality_out)) return 0.0;
  return set(dew_point_of_vapor_pressure(pressure.value), quality_out);
}

void Dew_point_temperature_minimum_parameter::derive() {
  int32_t q = wq::missing;
  const double from_humidity = from_relative_humidity(q);
  set(from_humidity, q);
  // For a valid code the result is already stored or refused inside the call, so the set that
  // follows changes nothing more.
  const double from_pressure = from_vapor_pressure(q);
  set(from_pressure, q);
  if (dew_point_temperature_avg != nullptr) {
    const Linked_value average = read_link(dew_point_temperature_avg);
    // Stricter than for the maximum: only a measured average counts here, not every real one.
    if (average.quality == wq::measured) set(average.value, wq::other_real);
  }
}

// ---- relative humidities ----------------------------------------------------

double Relative_humidity_maximum_parameter::from_dew_point_min(int32_t &quality_out) {
  return humidity_of_dew_point(read_link(dew_point_temperature_min), read_link(air_temperature_min), quality_out);
}

double Relative_humidity_maximum_parameter::from_dew_point_avg(int32_t &quality_out) {
  return humidity_of_dew_point(dew_point_average(dew_point_temperature_avg), read_link(air_temperature_min),
                               quality_out);
}

void Relative_humidity_maximum_parameter::derive() {
  if (vapor_pressure_min != nullptr && air_temperature_min != nullptr) {
    const Linked_value pressure = read_link(vapor_pressure_min);
    const Linked_value temperature = read_link(air_temperature_min);
    const int32_t q = wq::derived(wq::estimated, wq::worse(pressure.quality, temperature.quality));
    // The strict comparison lets an existing value with an equal code stand, where set alone would
    // replace it. A q that is not valid may still pass this test, but then the humidity's set
    // refuses it.
    if (q < quality) set(pressure.value / saturation_vapor_pressure(temperature.value) * 100.0, q);
  }
  int32_t q = wq::missing;
  if (dew_point_temperature_min != nullptr) {
    const double from_minimum = from_dew_point_min(q);
    set(from_minimum, q);
  }
  if (dew_point_temperature_avg != nullptr) {
    const double from_average = from_dew_point_avg(q);
    set(from_average, q);
  }
}

// Also stores its result. The code handed back is that of this derivation, not necessarily that of
// the value kept.
double Relative_humidity_minimum_parameter::from_dew_point_max(int32_t &quality_out) {
  const Linked_value dew_point = read_link(dew_point_temperature_max);
  if (!wq::is_valid(dew_point.quality)) {
    quality_out = dew_point.quality;
    return 0.0;
  }
  const double humidity = humidity_of_dew_point(dew_point, read_link(air_temperature_max), quality_out);
  return set(humidity, quality_out);
}

// With a saturation of 4.0 kPa and a deficit of 1.0 kPa, (4.0 - 1.0) / 4.0 gives 75 %.
double Relative_humidity_minimum_parameter::from_deficit(int32_t &quality_out) {
  const Linked_value deficit = read_link(vapor_pressure_deficit_max);
  const Linked_value temperature = read_link(air_temperature_max);
  quality_out = wq::derived(wq::estimated, wq::worse(deficit.quality, temperature.quality));
  if (!wq::is_valid(quality_out)) {
    quality_out = wq::not_valid;
    return 0.0;
  }
  const double saturation = saturation_vapor_pressure(temperature.value);
  return limit_percent((saturation - deficit.value) / saturation * 100.0);
}

double Relative_humidity_minimum_parameter::from_dew_point_avg(int32_t &quality_out) {
  return humidity_of_dew_point(dew_point_average(dew_point_temperature_avg), read_link(air_temperature_max),
                               quality_out);
}

// The same ratio without a limit of its own; set brings it into 1 ... 100. Saturation 2.0 and
// deficit 2.5 kPa give -25, stored as 1 with an interpolated code.
double Relative_humidity_minimum_parameter::from_deficit_vapor_pressure(int32_t &quality_out) {
  const Linked_value deficit = read_link(vapor_pressure_deficit_max);
  const Linked_value temperature = read_link(air_temperature_max);
  quality_out = wq::derived(wq::estimated, wq::worse(deficit.quality, temperature.quality));
  double saturation = saturation_vapor_pressure(temperature.value);
  // Keeps the division below finite.
  if (saturation == 0.0) saturation = 0.00001;
  return (saturation - deficit.value) / saturation * 100.0;
}

void Relative_humidity_minimum_parameter::derive() {
  int32_t q = wq::missing;
  const double from_maximum = from_dew_point_max(q);
  if (wq::is_valid(q)) set(from_maximum, q);
  // The plain calculated code ends the search, so the deficit and the average dew point are not
  // read at all.
  if (q == wq::calculated) return;
  if (vapor_pressure_deficit_max != nullptr) {
    const double from_max_deficit = from_deficit(q);
    set(from_max_deficit, q);
  }
  if (dew_point_temperature_avg != nullptr) {
    const double from_average = from_dew_point_avg(q);
    set(from_average, q);
  }
  const double from_pressure = from_deficit_vapor_pressure(q);
  set(from_pressure, q);
}

// ---- vapour pressures -------------------------------------------------------

void Vapor_pressure_maximum_parameter::derive() {
  // Uses assign because set would refuse the worse code. The value and the changed flag stay as
  // they were.
  if (dew_point_temperature_max == nullptr && relative_humidity_min == nullptr) assign(value, wq::missing, changed);
  if (dew_point_temperature_max != nullptr) {
    const Linked_value dew_point = read_link(dew_point_temperature_max);
    const int32_t q = wq::derived(wq::calculated, dew_point.quality);
    set(wq::is_valid(q) ? saturation_vapor_pressure(dew_point.value) : 0.0, q);
  }
  if (relative_humidity_min != nullptr && air_temperature_max != nullptr) {
    const Linked_value humidity = read_link(relative_humidity_min);
    const Linked_value temperature = read_link(air_temperature_max);
    const int32_t q = wq::derived(wq::calculated, wq::worse(humidity.quality, temperature.quality));
    set(wq::is_valid(q) ? saturation_vapor_pressure(temperature.value) * humidity.value * 0.01 : 0.0, q);
  }
}

// Three sources in turn: the minimum dew point, a seasonal share of the maximum vapour pressure,
// and the maximum humidity. Each later one wins a tie in the codes.
void Vapor_pressure_minimum_parameter::derive() {
  const Linked_value dew_point = read_link(dew_point_temperature_min);
  const int32_t from_dew_point = wq::derived(wq::calculated, dew_point.quality);
  if (wq::is_valid(from_dew_point)) set(saturation_vapor_pressure(dew_point.value), from_dew_point);
  const Geolocation *geolocation = location != nullptr ? location->get_geolocation() : nullptr;
  if (vapor_pressure_max != nullptr && dew_point_temperature_max != nullptr && geolocation != nullptr) {
    const Linked_value maximum = read_link(vapor_pressure_max);
    const Linked_value dew_point_max = read_link(dew_point_temperature_max);
    const int32_t q = wq::derived(wq::estimated, wq::worse(maximum.quality, dew_point_max.quality));
    if (wq::is_valid(q)) {
      constexpr double two_pi = 6.283185307179586;
      // Shifts the sine's peak to about day 9 north of the equator (9 + 82 = 91, a quarter of 365)
      // and to about day 191 elsewhere, latitude 0 included.
      const double phase = geolocation->latitude > 0.0f ? 82.0 : 265.0;
      const double seasonal = location->VPmaxmin_ratio_mean + location->VPmaxmin_ratio_half_amplitude *
                                                                  std::sin((day_of_year + phase) * two_pi / 365.0);
      // Spreads the ratio evenly around the seasonal one: 0.6 with a coefvar of 0.1 gives 0.54 at
      // u = 0 and 0.66 at u = 1. The draw happens even if set then refuses the estimate.
      const double u = generator.draw() / 32767.0;
      // Leaving this draw out would shift the sequence and alter every later estimate.
      generator.draw();  // the estimate draws twice
      const double ratio =
          std::clamp(seasonal + seasonal * location->VPmaxmin_ratio_coefvar * (2.0 * u - 1.0), 0.0, 1.0);
      set(ratio * maximum.value, q);
    }
  }
  if (relative_humidity_max != nullptr && air_temperature_min != nullptr) {
    const Linked_value humidity = read_link(relative_humidity_max);
    const Linked_value temperature = read_link(air_temperature_min);
    const int32_t q = wq::derived(wq::calculated, wq::worse(humidity.quality, temperature.quality));
    set(wq::is_valid(q) ? saturation_vapor_pressure(temperature.value) * humidity.value * 0.01 : 0.0, q);
  }
}

// The first branch that applies decides; if none does, 0.0 is offered as missing. When the
// full-day deficit has to be calculated for the third branch, it reads this parameter back, finds
// it busy and undetermined, and falls back on its share of the maximum deficit.
void Vapor_pressure_actual_parameter::derive() {
  double result = 0.0;
  int32_t q = wq::missing;
  const Linked_value dew_max = read_link(dew_point_temperature_max);
  const Linked_value dew_min = read_link(dew_point_temperature_min);
  const Linked_value humidity_max = read_link(relative_humidity_max);
  const Linked_value humidity_min = read_link(relative_humidity_min);
  const Linked_value temperature_max = read_link(air_temperature_max);
  const Linked_value temperature_min = read_link(air_temperature_min);
  // The dew points are preferred only if each has a strictly better code than the matching
  // humidity; on a tie the humidities are used.
  if (wq::is_valid(dew_max.quality) && wq::is_valid(dew_min.quality) && dew_max.quality < humidity_max.quality &&
      dew_min.quality < humidity_min.quality) {
    result = (saturation_vapor_pressure(dew_min.value) + saturation_vapor_pressure(dew_max.value)) / 2.0;
    q = wq::worse(dew_max.quality, dew_min.quality);
  } else if (wq::is_valid(humidity_max.quality) && wq::is_valid(humidity_min.quality)) {
    // The highest humidity is paired with the lowest temperature and the reverse, as the two occur
    // together in a day.
    result = (saturation_vapor_pressure(temperature_min.value) * humidity_max.value * 0.01 +
              saturation_vapor_pressure(temperature_max.value) * humidity_min.value * 0.01) /
             2.0;
    q = wq::worse(humidity_max.quality, humidity_min.quality);
  } else if (wq::is_valid(temperature_max.quality) && wq::is_valid(temperature_min.quality) &&
             vapor_pressure_deficit_fullday != nullptr) {
    const Linked_value fullday = read_link(vapor_pressure_deficit_fullday);
    const double saturation_max = saturation_vapor_pressure(temperature_max.value);
    // A vapour pressure is never negative (a deficit larger than the mean
    // saturation would make one).
    if (fullday.quality < wq::estimated)
      result = std::max(0.0, (saturation_max + saturation_vapor_pressure(temperature_min.value)) / 2.0 - fullday.value);
    else
      result = std::max(saturation_max - read_link(vapor_pressure_deficit_max).value, 0.1);
    q = wq::derived(wq::calculated, temperature_max.quality);
  }
  set(result, q);
}

void Vapor_pressure_deficit_max_parameter::derive() {
  const Linked_value temperature_max = read_link(air_temperature_max);
  const Linked_value temperature_min = read_link(air_temperature_min);
  {
    // An aridity factor or slope still at its default reports missing, which switches this
    // estimate off and leaves the two derivations below.
    const int32_t aridity_quality = location ? location->get_aridity_factor_quality() : wq::missing;
    const int32_t slope_quality = location ? location->get_VPD_slope_quality() : wq::missing;
    int32_t q = wq::derived(wq::estimated, wq::worse(wq::worse(temperature_max.quality, temperature_min.quality),
                                                     wq::worse(aridity_quality, slope_quality)));
    double deficit = 0.0;
    if (wq::is_valid(q)) {
      const double range =
          saturation_vapor_pressure(temperature_max.value) - saturation_vapor_pressure(temperature_min.value);
      const double aridity = location ? location->get_aridity_factor() : 0.03;
      const double slope = location ? location->VPD_parameters.VPDmax_slope : 1.0;
      const double intercept = location ? location->VPD_parameters.VPDmax_intercept : 0.0;
      // Example: a range of 2.0 kPa and an aridity of 0.05 give a product of 0.1; with slope 0.9
      // and intercept 0 the deficit is 2.0 / 0.9 * 0.9 = 2.0 kPa.
      const double product = range * aridity;
      // Only a notice for a product close to 1; the calculation goes on, and the limits below
      // bound the result.
      if (product > 0.9999 && product < 1.0001) std::clog << "div zero\n";
      const double denominator = 1.0 - product;
      // No finite quotient at exactly 1: the deficit's upper limit.
      deficit = denominator == 0.0 ? 7.0 : std::clamp(range / denominator * slope + intercept, 0.0, 7.0);
    } else {
      q = wq::not_valid;
    }
    set(deficit, q);
  }
  {
    const Linked_value humidity = read_link(relative_humidity_min);
    const int32_t q = wq::derived(wq::calculated, wq::worse(temperature_max.quality, humidity.quality));
    set(wq::is_valid(q) ? saturation_vapor_pressure(temperature_max.value) * (1.0 - humidity.value * 0.01) : 0.0, q);
  }
  {
    // Offered last, so with equal codes the dew point's result replaces the humidity's.
    const Linked_value dew_point = read_link(dew_point_temperature_max);
    int32_t q = wq::derived(wq::calculated, wq::worse(temperature_max.quality, dew_point.quality));
    double deficit = 0.0;
    if (wq::is_valid(q))
      deficit = saturation_vapor_pressure(temperature_max.value) - saturation_vapor_pressure(dew_point.value);
    else
      q = wq::not_valid;
    set(deficit, q);
  }
}

void Vapor_pressure_deficit_fullday_parameter::derive() {
  const Linked_value actual = read_link(vapor_pressure_actual);
  const Linked_value temperature_max = read_link(air_temperature_max);
  const Linked_value temperature_min = read_link(air_temperature_min);
  const Linked_value maximum = read_link(vapor_pressure_deficit_max);
  const int32_t q = wq::worse(actual.quality, wq::worse(temperature_max.quality, temperature_min.quality));
  // The mean saturation less the actual pressure is used only if its worst input has a strictly
  // better code than the maximum deficit. Otherwise 45 % of the maximum is taken: 2.0 kPa gives
  // 0.9.
  if (q < maximum.quality)
    set((saturation_vapor_pressure(temperature_max.value) + saturation_vapor_pressure(temperature_min.value)) / 2.0 -
            actual.value,
        wq::derived(wq::calculated, q));
  else
    set(maximum.value * 0.45, wq::derived(wq::calculated, maximum.quality));
}

void Vapor_pressure_deficit_daytime_parameter::derive() {
  // Without the link the state stays as it is, rather than becoming missing. With it, a maximum of
  // 2.0 kPa gives 1.32.
  if (vapor_pressure_deficit_max == nullptr) return;
  const Linked_value maximum = read_link(vapor_pressure_deficit_max);
  set(maximum.value * 0.66, wq::derived(wq::estimated, maximum.quality));
}

void Atmospheric_pressure_parameter::derive() {
  // An elevation that is no finite number is not given: the standard height of a site without a place.
  const bool given = geolocation != nullptr && std::isfinite(geolocation->elevation);
  // A NaN or infinite elevation would otherwise carry through into the pressure. The result is
  // offered as estimated even for a given elevation, so a stored value with a better code stays.
  const double elevation = given ? geolocation->elevation : 200.0;
  set(Atmospheric_pressure(elevation).calc_pressure(), wq::estimated);
}

}  // namespace Tollimer
