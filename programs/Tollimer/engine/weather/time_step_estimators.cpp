/*
 * Turns daily extremes into one value per time step by weighting a maximum and a minimum with a
 * precomputed diurnal fraction. The constructor fixes the steps and the curve; initialize or shift
 * supplies the extremes, and fill or step_value then reads them. Both go through the same helper,
 * so a single step equals the one in the filled array. Temperature and humidity differ in which
 * extreme the fraction weights and which neighbouring day they borrow from.
 */
#include "programs/Tollimer/engine/weather/time_step_estimators.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Tollimer {

// 60 minutes give 24 intervals, morning up to step 5 and afternoon after step 14. The other
// members are computed from intervals, so it must stay declared before them.
Min_max_to_timestep_estimator::Min_max_to_timestep_estimator(int32_t minutes_per_step)
    : intervals(1440 / std::clamp(minutes_per_step, 1, 1440)),
      morning_step(static_cast<int32_t>(intervals * 0.20833333333333334)),
      afternoon_step(static_cast<int32_t>(intervals * 0.5833333381944444)),
      diurnal_fraction(static_cast<size_t>(intervals) + 1, 0.0f) {
  constexpr double pi = 3.141592653589793;
  const int32_t half = std::max(intervals / 2, 1);  // one step a day has no half
  // With 24 steps the fraction is about 0.03 at step 5 and peaks near 0.997 at step 14.
  for (int32_t i = 1; i <= intervals; ++i)
    diurnal_fraction[i] =
        static_cast<float>(0.44 - 0.46 * std::sin(i * pi / half + 0.9) + 0.11 * std::sin(2.0 * i * pi / half + 0.9));
}

namespace {

// The step's value (1 ... n) through an interpolation.
template <typename Interpolation>
float step_of(const Min_max_to_timestep_estimator &estimator, int32_t step, Interpolation interpolate) {
  return static_cast<float>(
      interpolate(estimator.diurnal_fraction[step], step <= estimator.morning_step, step > estimator.afternoon_step));
}

// The steps of a day through an interpolation.
template <typename Interpolation>
void fill_steps(const Min_max_to_timestep_estimator &estimator, std::vector<float> &values, Interpolation interpolate) {
  const int32_t intervals = estimator.intervals;
  // Only grows: a longer array keeps its entries beyond the day's steps.
  if (values.size() < static_cast<size_t>(intervals)) values.resize(static_cast<size_t>(intervals), 0.0f);
  for (int32_t i = 1; i <= intervals; ++i) values[i - 1] = step_of(estimator, i, interpolate);
}

}  // namespace

void Min_max_to_timestep_estimator::fill(std::vector<float> &values) const {
  fill_steps(*this, values, [this](double f, bool m, bool a) { return interpolate(f, m, a); });
}

// The estimators' own interpolations are called directly (a fill is made
// every day); a class that interpolates otherwise goes through its own.
void Temperature_estimator::fill(std::vector<float> &values) const {
  // The exact type is compared, so a derived class takes the base path, where interpolate is a
  // virtual call and its override is used.
  if (typeid(*this) != typeid(Temperature_estimator)) return Min_max_to_timestep_estimator::fill(values);
  fill_steps(*this, values, [this](double f, bool m, bool a) { return Temperature_estimator::interpolate(f, m, a); });
}

void Relative_humidity_estimator::fill(std::vector<float> &values) const {
  if (typeid(*this) != typeid(Relative_humidity_estimator)) return Min_max_to_timestep_estimator::fill(values);
  fill_steps(*this, values,
             [this](double f, bool m, bool a) { return Relative_humidity_estimator::interpolate(f, m, a); });
}

bool Temperature_estimator::step_value(int32_t step, float &value) const {
  // On false the output value is left untouched.
  if (typeid(*this) != typeid(Temperature_estimator) || step < 1 || step > intervals) return false;
  value =
      step_of(*this, step, [this](double f, bool m, bool a) { return Temperature_estimator::interpolate(f, m, a); });
  return true;
}

bool Relative_humidity_estimator::step_value(int32_t step, float &value) const {
  if (typeid(*this) != typeid(Relative_humidity_estimator) || step < 1 || step > intervals) return false;
  value = step_of(*this, step,
                  [this](double f, bool m, bool a) { return Relative_humidity_estimator::interpolate(f, m, a); });
  return true;
}

// The extremes change day where they weigh least: the maximum after step 5, at a fraction near
// 0.03, and the minimum after step 14, near 0.997. In the morning, 20 yesterday and 10 today at
// 0.03 give 10.3.
double Temperature_estimator::interpolate(double fraction, bool morning, bool afternoon) const {
  const double maximum = morning ? max_yesterday : max_today;
  const double minimum = afternoon ? min_tomorrow : min_today;
  return fraction * maximum + (1.0 - fraction) * minimum;
}

// The old values must move before the new ones overwrite them.
void Temperature_estimator::shift(double max_today_new, double min_tomorrow_new) {
  max_yesterday = max_today;
  min_today = min_tomorrow;
  max_today = max_today_new;
  min_tomorrow = min_tomorrow_new;
}

void Temperature_estimator::initialize(double max_today_, double max_yesterday_, double min_today_,
                                       double min_tomorrow_) {
  max_today = max_today_;
  max_yesterday = max_yesterday_;
  min_today = min_today_;
  min_tomorrow = min_tomorrow_;
}

// The fraction weights the minimum here, so humidity is lowest at the temperature peak: 40 and 90
// at 0.997 give 40.15.
double Relative_humidity_estimator::interpolate(double fraction, bool morning, bool afternoon) const {
  const double minimum = morning ? min_previous : min_today;
  const double maximum = afternoon ? max_next : max_today;
  return fraction * minimum + (1.0 - fraction) * maximum;
}

void Relative_humidity_estimator::initialize(double max_today_, double max_next_, double min_today_,
                                             double min_previous_) {
  max_today = max_today_;
  max_next = max_next_;
  min_today = min_today_;
  min_previous = min_previous_;
}

// Takes the minimum first, unlike initialize, which starts with the maxima. The maximum is known a
// day ahead, the minimum only for the new day.
void Relative_humidity_estimator::shift(double min_today_new, double max_next_new) {
  min_previous = min_today;
  min_today = min_today_new;
  max_today = max_next;
  max_next = max_next_new;
}

int32_t minutes_per_time_step(uint32_t code) {
  if (code == 0x1700) return 1;
  if (code == 0x1800) return 60;
  // 0x140F has kind 20 and count 15, so 15 minutes; 0x1503 has kind 21 and count 3, so 180. Large
  // hour counts can exceed a day, which the estimator's constructor limits to 1440.
  const uint32_t kind = (code >> 8) & 0x7F;
  const auto count = static_cast<int32_t>(code & 0x7F);
  if (kind == 20) return count;
  if (kind == 21) return 60 * count;
  return 60;
}

}  // namespace Tollimer
