/*
 * Turns each day's temperatures into thermal time and keeps two running totals of it, one seasonal
 * and one of growing degree days. accumulate drives a day: it advances a started vernalization,
 * gets the raw value from the derived class's daily_thermal_time, scales it by the photoperiod or
 * vernalization factor and adds it to both totals. end_day then copies today's totals to
 * yesterday's slots. Temperatures and day length are held by reference, so they must be up to date
 * before accumulate runs.
 */
#include "programs/Bellitrop/engine/thermal_time.h"

#include <algorithm>
#include <cmath>

#include "programs/Bellitrop/engine/growth_stage.h"

namespace Verdano {

double Thermal_time_common::Vernalization::update(double average_temperature) {
  double efficiency = 1.0;
  // A day between low_temp and high_temp counts in full; outside, each degree takes off a seventh,
  // so 3.5 degrees above high_temp gives 0.5. The floor of 0 keeps an extreme day from taking back
  // days already gathered.
  if (average_temperature > parameters.high_temp)
    efficiency = 1.0 - (average_temperature - parameters.high_temp) / 7.0;
  else if (average_temperature < parameters.low_temp)
    efficiency = 1.0 - (parameters.low_temp - average_temperature) / 7.0;
  days += std::max(efficiency, 0.0);
  if (days > parameters.start) {
    factor = (days - parameters.start) / (parameters.end - parameters.start);
    status = 1;
  } else {
    factor = 1.0;
  }
  return factor;
}

namespace {

constexpr uint32_t degree_days = 0x19000100;
const ORVEX::Parameter_properties_literal growing_degree_days_properties{
    "growing_degree_days", "GDDs", "growing degree days", nullptr, "thermal_time", degree_days, "°C-days"};
const ORVEX::Parameter_properties_literal seasonal_thermal_time_properties{
    "seasonal_thermal_time", "GDDseasonal", "seasonal thermal time", nullptr, "thermal_time", degree_days, "°C-days"};

}  // namespace

const VD::Emanator *Thermal_time_common::register_inspection(const int32_t &today_date, VD::Inspectors &inspections,
                                                             VD::Emanator *context) {
  if (!emission) emission = std::make_unique<Emission>(today_date);
  const VD::Emanator *emanator = emission->emanate({}, context, "thermal_time");
  const uint8_t level = inspections.get_level();
  inspections.add(std::make_unique<VD::Inspector>(growing_degree_days[today], growing_degree_days_properties, emanator,
                                                  level, false));
  inspections.add(
      std::make_unique<VD::Inspector>(seasonal[today], seasonal_thermal_time_properties, emanator, level, false));
  return emanator;
}

Thermal_time_common::Thermal_time_common(const Parameters &parameters, const VD::Temperature &maximum,
                                         const VD::Temperature &minimum, const VD::Temperature &average,
                                         const double &day_length, bool fruit_crop, const Vernalization_parameters *,
                                         const Photoperiod *photoperiod)
    : parameters(parameters),
      fruit_crop(fruit_crop),
      photoperiod(photoperiod),
      maximum(maximum),
      minimum(minimum),
      average(average),
      day_length(day_length) {
  reset();
}

double Thermal_time_common::photoperiod_factor() const {
  if (!photoperiod) return 1.0;
  const double stop = photoperiod->stop;
  const double unconstrain = photoperiod->unconstrain;
  const double length = day_length;
  // Answered first, since a day length equal to both limits would otherwise end in 0 / 0 below.
  if (stop == unconstrain) return 1.0;
  // Short days hold the crop back: with stop 10 and unconstrain 14, a day length of 12 gives 0.5.
  // The lines after this branch mirror it for long days.
  if (stop < unconstrain) {
    if (length <= stop) return 0.0;
    if (length > unconstrain) return 1.0;
    return (length - stop) / (unconstrain - stop);
  }
  if (length > stop) return 0.0;
  if (length < unconstrain) return 1.0;
  return (stop - length) / (stop - unconstrain);
}

double Thermal_time_common::accumulate(int32_t growth_stage) {
  double vernalization_factor = 1.0;
  if (vernalization) vernalization_factor = vernalization->update(average.get());
  daily = daily_thermal_time(maximum.get(), minimum.get());
  // The stronger limit alone counts, not the product: 0.5 and 0.8 give 0.5.
  const double factor = growth_stage == stage::germination || growth_stage > stage::flowering
                            ? 1.0
                            : std::min(photoperiod_factor(), vernalization_factor);
  const double adjusted = daily * factor;
  seasonal[today] += adjusted;
  growing_degree_days[today] += adjusted;
  // Tests the unadjusted value, so a day held back only by photoperiod or vernalization is no idle
  // day. The tenth idle day in a row clears both totals of a fruit crop.
  if (fruit_crop && daily > -0.001 && daily < 0.001) {
    if (++days_without_thermal_time >= 10) reset();
  } else {
    days_without_thermal_time = 0;
  }
  return daily;
}

double Thermal_time_common::get_accumulated(uint8_t total, uint8_t day) const {
  const int which = day == 0 ? today : yesterday;
  return total == 0 ? seasonal[which] : growing_degree_days[which];
}

void Thermal_time_common::reset() {
  seasonal[today] = seasonal[yesterday] = 0;
  growing_degree_days[today] = growing_degree_days[yesterday] = 0;
  days_without_thermal_time = 0;
}

// A second call starts again from zero days. The parameters are kept by reference and must outlive
// the vernalization.
void Thermal_time_common::start_vernalization(const Vernalization_parameters &vernalization_parameters) {
  vernalization = std::make_unique<Vernalization>(vernalization_parameters);
}

bool Thermal_time_common::end_day() {
  seasonal[yesterday] = seasonal[today];
  growing_degree_days[yesterday] = growing_degree_days[today];
  return true;
}

// The limits apply to the mean, not to tmax and tmin: with base 8 and cutoff 30, a day of 36 and
// 28 has the mean 32, taken as 30, and gives 22.
double Thermal_time_daily_linear::daily_thermal_time(double tmax, double tmin) const {
  double mean = (tmax + tmin) * 0.5;
  if (mean < parameters.base_temp) mean = parameters.base_temp;
  if (mean > parameters.cutoff_temp) mean = parameters.cutoff_temp;
  return mean - parameters.base_temp;
}

bool Thermal_time_daily_nonlinear::parameters_valid(const Parameters &p) {
  return p.base_temp < p.optimal_temp && p.optimal_temp < p.maximum_temp;
}

double Thermal_time_daily_nonlinear::daily_thermal_time(double tmax, double tmin) const {
  const double mean = (tmax + tmin) * 0.5;
  const double base = parameters.base_temp;
  const double maximum_temp = parameters.maximum_temp;
  const double D = parameters.optimal_temp - base;
  // Strictly rising temperatures keep D and the logarithm in alpha above zero, so this must come
  // before the divisions.
  if (mean <= base || mean >= maximum_temp || !parameters_valid(parameters)) return 0.0;
  const double d = mean - base;
  const double alpha = std::log(2.0) / std::log((maximum_temp - base) / D);
  // Peaks at 1 where the mean is the optimum and falls to 0 at base and maximum. With 0, 20 and
  // 40, alpha is 1 and a mean of 10 gives 0.75, so 15 degree days.
  const double f =
      (2.0 * std::pow(d, alpha) * std::pow(D, alpha) - std::pow(d, 2.0 * alpha)) / std::pow(D, 2.0 * alpha);
  return D * f;
}

}  // namespace Verdano
