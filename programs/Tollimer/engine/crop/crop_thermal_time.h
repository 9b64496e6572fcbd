#pragma once
// The crop's development clock in degree days: a daily or hourly thermal time,
// slowed by vernalization and photoperiod between emergence and flowering, in
// two accumulations (0: since the last clearing; 1: phenological, which a
// clipping can set back).

#include <cstdint>
#include <span>

#include "programs/Tollimer/engine/crop_mass_fate.h"
#include "programs/Tollimer/engine/crop_parameters.h"

namespace Tollimer {

// What the canopy and the roots may read of the crop's thermal time.
class Crop_thermal_time_interface_immutable {
public:
  // Accumulation 1 (phenological) when `phenological`, else accumulation 0.
  virtual double get_accumulated(bool phenological) const = 0;
  virtual ~Crop_thermal_time_interface_immutable() = default;
};

class Crop_thermal_time : public Crop_thermal_time_interface_immutable {
public:
  using Thermal_time_parameters = Crop_parameters::Thermal_time;
  using Vernalization_parameters = Crop_parameters::Vernalization;
  using Photoperiod_parameters = Crop_parameters::Photoperiod;

  // Vernalization status values; the crop reports and advances 1 -> 2 and 3 -> 0.
  enum Vernalization_status : uint8_t { none = 0, started = 1, in_progress = 2, complete = 3 };

  // The parameters are not owned; vernalization and photoperiod are null when
  // they are not enabled.
  Crop_thermal_time(const Thermal_time_parameters &parameters, bool fruit_crop,
                    const Vernalization_parameters *vernalization, const Photoperiod_parameters *photoperiod);

  double get_accumulated(bool phenological) const override { return phenological ? accumulation_1 : accumulation_0; }
  // Today's thermal time before the vernalization and photoperiod factors.
  double get_today() const { return today; }
  void clear_accumulations();
  void set_phenological_accumulation(double value) { accumulation_1 = value; }

  // Advances both accumulations by one day. `hourly` holds the day's 24 hourly
  // temperatures or is empty (then the daily formula is used whatever the
  // resolution); `day_length` is in hours. Returns today's thermal time.
  double advance_day(double max_temperature_adjusted, double min_temperature, double mean_temperature,
                     std::span<const float> hourly, double day_length, uint32_t stage);

  // The parts of a day's step, for callers and tests.
  double daily_thermal_time(double max_temperature_adjusted, double min_temperature) const;
  // 0 for an hour at or above `maximum_temp`, also when `optimal_temp` is not
  // below `maximum_temp` (the hour then counts fully up to the optimum).
  double hourly_thermal_time(std::span<const float> hourly) const;
  // 1 without photoperiod parameters; rises with the day length when `start` is
  // at least `end`, falls with it otherwise; a step at equal limits.
  double photoperiod_factor(double day_length) const;

  uint8_t vernalization_status = none;
  double get_vernalization_days() const { return vernalization_days; }
  int32_t get_zero_day_count() const { return zero_day_count; }

private:
  // Counts the day's vernalization and returns its factor (1 without vernalization).
  double vernalization_factor(double mean_temperature);

  const Thermal_time_parameters &parameters;
  bool fruit_crop;
  const Vernalization_parameters *vernalization;  // not owned, may be null
  const Photoperiod_parameters *photoperiod;      // not owned, may be null
  double vernalization_days = 0;
  double today = 0;
  int32_t zero_day_count = 0;
  double accumulation_0 = 0;
  double accumulation_1 = 0;
};

// The canopy-temperature proxy of a day: Tx + s × W × (1 + 1.5 × Dx × h), with
// h the green area relative to its peak for a senescing crop before maturity
// (when that is not 0), else 1. W is the water stress index, Dx the day's
// maximum vapour pressure deficit (kPa).
double stress_adjusted_max_temperature(double water_stress_sensitivity, double max_temperature,
                                       double green_area_relative_to_peak, double water_stress_index,
                                       double max_vapor_pressure_deficit, uint32_t stage, bool senesces);

}  // namespace Tollimer
