#pragma once
// Daily thermal time (°C-days) from the day's mean air temperature, scaled by
// the photoperiod (and a vernalization state when one was started), with the
// seasonal and growing-degree-day totals since planting.

#include <cstdint>
#include <memory>
#include <string>

#include "Verdano/source/crop_parameters.h"
#include "Verdano/source/inspectors.h"
#include "programs/Bellitrop/engine/daily_temperature.h"

namespace Verdano {

class Thermal_time_common {
public:
  using Parameters = Crop_parameters::Thermal_time;
  using Photoperiod = Crop_parameters::Photoperiod;
  using Vernalization_parameters = Crop_parameters::Vernalization;

  class Vernalization {
  public:
    explicit Vernalization(const Vernalization_parameters &parameters) : parameters(parameters) {}
    // Adds the day's vernalization; answers the factor.
    double update(double average_temperature);
    const Vernalization_parameters &parameters;
    double days = 0;
    double factor = 1.0;
    int32_t status = 0;
  };

  // The temperatures and the day length must outlive the object; the
  // photoperiod may be none.
  Thermal_time_common(const Parameters &parameters, const VD::Temperature &maximum, const VD::Temperature &minimum,
                      const VD::Temperature &average, const double &day_length, bool fruit_crop,
                      const Vernalization_parameters *vernalization, const Photoperiod *photoperiod);
  virtual ~Thermal_time_common() = default;

  virtual double daily_thermal_time(double maximum, double minimum) const = 0;
  // Accumulates the day for the growth stage; answers the unadjusted value.
  virtual double accumulate(int32_t growth_stage);
  virtual void set_growing_degree_days(double value) { growing_degree_days[today] = value; }
  virtual double get_daily_thermal_time() const { return daily; }
  // total 0: seasonal, 1: growing degree days; day 0 today, 1 yesterday.
  virtual double get_accumulated(uint8_t total, uint8_t day) const;
  virtual const double &ref_growing_degree_days() const { return growing_degree_days[today]; }
  virtual void reset();
  virtual void start_vernalization(const Vernalization_parameters &parameters);
  virtual bool end_day();

  // 1 without photoperiod parameters or with stop equal to unconstrain.
  double photoperiod_factor() const;

  // Registers the thermal time for output (an emanator of the run's
  // registry, of the category "thermal_time") and adds its two inspectors in
  // degree days to the set: "growing_degree_days" on today's growing degree
  // days and "seasonal_thermal_time" on today's seasonal total. Answers the
  // emanator; none when the run keeps no examination (the inspectors then
  // have no context).
  const VD::Emanator *register_inspection(const int32_t &today_date, VD::Inspectors &inspections,
                                          VD::Emanator *context = nullptr);

protected:
  static constexpr int today = 0;
  static constexpr int yesterday = 1;
  const Parameters &parameters;
  bool fruit_crop;
  const Photoperiod *photoperiod;  // not owned, may be null
  const VD::Temperature &maximum;
  const VD::Temperature &minimum;
  const VD::Temperature &average;
  const double &day_length;
  std::unique_ptr<Vernalization> vernalization;
  double daily = 0;
  int32_t days_without_thermal_time = 0;
  double seasonal[2] = {0, 0};
  double growing_degree_days[2] = {0, 0};

private:
  // What the registry knows the thermal time by.
  class Emission : public VD::Simulation_element_abstract {
  public:
    using Simulation_element_abstract::Simulation_element_abstract;
    std::string get_emanation_name() const override { return "thermal_time"; }
  };
  std::unique_ptr<Emission> emission;
};

class Thermal_time_daily_linear : public Thermal_time_common {
public:
  using Thermal_time_common::Thermal_time_common;
  double daily_thermal_time(double maximum, double minimum) const override;
};

// A beta function of the mean temperature; needs base < optimal < maximum
// (parameters_valid), outside that it has no value.
class Thermal_time_daily_nonlinear : public Thermal_time_common {
public:
  using Thermal_time_common::Thermal_time_common;
  double daily_thermal_time(double maximum, double minimum) const override;
  static bool parameters_valid(const Parameters &parameters);
};

}  // namespace Verdano
