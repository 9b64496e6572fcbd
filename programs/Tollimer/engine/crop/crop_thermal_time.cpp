/*
 * Turns a day's temperatures into degree days and adds them to two accumulations. advance_day
 * drives the rest: it counts vernalization, picks the hourly or the daily formula, works out the
 * photoperiod factor and applies the smaller of the two factors in the stages where they act.
 * Vernalization carries state from day to day, and its completion depends on the caller moving the
 * status to in_progress. The function at the end stands apart and computes a maximum temperature
 * raised by water stress.
 */
#include "programs/Tollimer/engine/crop/crop_thermal_time.h"

#include <algorithm>
#include <cmath>

namespace Tollimer {

Crop_thermal_time::Crop_thermal_time(const Thermal_time_parameters &parameters, bool fruit_crop,
                                     const Vernalization_parameters *vernalization,
                                     const Photoperiod_parameters *photoperiod)
    : parameters(parameters), fruit_crop(fruit_crop), vernalization(vernalization), photoperiod(photoperiod) {}

void Crop_thermal_time::clear_accumulations() {
  accumulation_0 = 0;
  accumulation_1 = 0;
  zero_day_count = 0;
}

// Holds the mean between base and cutoff before subtracting the base: with base 3 and cutoff 22,
// 40/20 has mean 30, is cut to 22 and gives 19.
double Crop_thermal_time::daily_thermal_time(double max_temperature_adjusted, double min_temperature) const {
  const double base = parameters.base_temp;
  const double mean = (max_temperature_adjusted + min_temperature) / 2;
  return std::min<double>(parameters.cutoff_temp, std::max(base, mean)) - base;
}

double Crop_thermal_time::hourly_thermal_time(std::span<const float> hourly) const {
  if (hourly.empty()) return 0;
  const double base = parameters.base_temp, optimal = parameters.optimal_temp, maximum = parameters.maximum_temp;
  const double above_optimum_span = maximum - optimal;
  double sum = 0;
  for (const float temperature : hourly) {
    double g;
    // Rises by one per degree up to the optimum, then falls in a straight line to 0 at the
    // maximum. With 3, 22 and 35, an hour at 28.5 gives 6.5 × 19 / 13 = 9.5.
    if (temperature < optimal)
      g = temperature - base;
    else if (above_optimum_span > 0)
      g = (maximum - temperature) * (optimal - base) / above_optimum_span;
    else
      g = temperature > optimal ? 0.0 : optimal - base;
    // Floored hour by hour, so a cold hour cannot cancel the gain of a warm one.
    sum += std::max(g, 0.0);
  }
  return sum / static_cast<double>(hourly.size());
}

double Crop_thermal_time::photoperiod_factor(double day_length) const {
  if (!photoperiod) return 1;
  const double high = std::max(photoperiod->start, photoperiod->end);
  const double low = std::min(photoperiod->start, photoperiod->end);
  double d;
  // With equal limits these two tests cover every day length, so the division below never sees a
  // zero span.
  if (day_length >= high)
    d = 1;
  else if (day_length <= low)
    d = 0;
  else
    d = (day_length - low) / (high - low);
  return photoperiod->start >= photoperiod->end ? d : 1 - d;
}

double Crop_thermal_time::vernalization_factor(double mean_temperature) {
  if (!vernalization) return 1;
  // A day within the low to high range counts whole; outside it the count falls by 1/7 per degree
  // and reaches 0 at 7 degrees. With a high of 10, 13.5 counts 0.5.
  double effective = 1;
  if (mean_temperature > vernalization->high_temp)
    effective = 1 - (mean_temperature - vernalization->high_temp) / 7;
  else if (mean_temperature < vernalization->low_temp)
    effective = 1 - (vernalization->low_temp - mean_temperature) / 7;
  vernalization_days += std::max(effective, 0.0);
  double factor = 1;
  if (vernalization_days > vernalization->start) {
    const double span = vernalization->end - vernalization->start;
    // An end not after the start completes vernalization at once; past the end
    // the factor stays at 1 rather than speeding development up.
    factor = span > 0 ? std::min(1.0, (vernalization_days - vernalization->start) / span) : 1.0;
    // A status of in_progress must survive here, since the completion test below requires it.
    if (vernalization_status != in_progress) vernalization_status = started;
  }
  if (vernalization_days >= vernalization->end && vernalization_status == in_progress) {
    factor = 1;
    vernalization_days = 0;
    vernalization_status = complete;
  }
  return factor;
}

double Crop_thermal_time::advance_day(double max_temperature_adjusted, double min_temperature, double mean_temperature,
                                      std::span<const float> hourly, double day_length, uint32_t stage_code) {
  // Called at every stage, even where the factor is then ignored, because the call also advances
  // the vernalization day count and status.
  const double vernalization_effect = vernalization_factor(mean_temperature);
  today = parameters.is_hourly() && !hourly.empty() ? hourly_thermal_time(hourly)
                                                    : daily_thermal_time(max_temperature_adjusted, min_temperature);
  const double photoperiod_effect = photoperiod_factor(day_length);
  // Relies on the stage codes being ordered, with later stages above flowering.
  const bool factors_act = stage_code != stage::preemergence && stage_code <= stage::flowering;
  const double development = factors_act ? std::min(photoperiod_effect, vernalization_effect) : 1.0;
  accumulation_0 += today * development;
  accumulation_1 += today * development;
  // Tests the thermal time before the factors, so a day held back only by photoperiod or
  // vernalization does not count as a zero day. The tenth zero day in a row clears both
  // accumulations and the count.
  if (fruit_crop && std::fabs(today) < 0.001) {
    if (++zero_day_count >= 10) clear_accumulations();
  } else {
    zero_day_count = 0;
  }
  return today;
}

double stress_adjusted_max_temperature(double water_stress_sensitivity, double max_temperature,
                                       double green_area_relative_to_peak, double water_stress_index,
                                       double max_vapor_pressure_deficit, uint32_t stage_code, bool senesces) {
  double h = 1;
  // A ratio near 0 leaves h at 1, so the vapour pressure term keeps its full weight instead of
  // vanishing.
  if (senesces && stage_code < stage::maturity && std::fabs(green_area_relative_to_peak) >= 1e-5)
    h = green_area_relative_to_peak;
  h = std::clamp(h, 0.0, 1.0);
  return max_temperature + water_stress_sensitivity * water_stress_index * (1 + 1.5 * max_vapor_pressure_deficit * h);
}

}  // namespace Tollimer
