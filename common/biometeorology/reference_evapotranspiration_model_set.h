#pragma once
// Reference evapotranspiration of grass for the current day by several
// models from the same daily weather elements, and the element that the
// injector updates once a day.

#include <array>
#include <cstdint>
#include <ostream>

#include "common/biometeorology/et_reference_common.h"
#include "common/weather/et_reference.h"
#include "orvex/quality/quality.h"
#include "orvex/units/units_codes.h"

class Weather_provider;
class Wind_speed;

// Model numbers: the index of a model's estimate and its bit in the set of
// models computed today. 0 and 5 to 12 are reserved and never computed.
enum ET_model : uint8_t {
  priestley_taylor = 1,
  penman_monteith = 2,
  hargreaves = 3,
  hargreaves_adjusted = 4,
  penman_monteith_FAO56 = 13,
  ET_model_count = 14
};

// One model's daily estimate, mm.
class Evapotranspiration_parameter : public VD::Parameter_float64 {
public:
  Evapotranspiration_parameter() : VD::Parameter_float64(true, 0.0, ORVEX::units_code::mm, 191) {}
};

// The older query interface: estimates by model number.
class ET_reference_interface_obsolete {
public:
  virtual ~ET_reference_interface_obsolete() = default;
  virtual double get_estimate_m(uint8_t model) const = 0;
  virtual double get_estimate_mm(uint8_t model) const = 0;
};

class Reference_evapotranspiration_model_set : public ET_Reference_common,
                                               public virtual ET_reference_interface_obsolete {
public:
  // The provider must outlive the set; day_length points at today's day
  // length in hours.
  Reference_evapotranspiration_model_set(float elevation, const double *day_length, Weather_provider &weather,
                                         bool advection_adjusted);

  // Starts the day: every estimate invalidated, the shared terms computed.
  // True when the inputs that every model needs are valid.
  virtual bool reset();
  double get_estimate_m(uint8_t model) const override;
  double get_estimate_mm(uint8_t model) const override;
  virtual double get_placeholder() const { return 0.0; }
  // ASCE-EWRI short reference: the full estimate over its radiation part.
  virtual double get_ASCE_ratio(ORVEX::Quality &quality);
  void write_header(std::ostream &stream) const override;
  void write_values(std::ostream &stream) override;

  // Each model, computed once a day: answers mm/day and copies the
  // estimate's quality into the argument.
  double calc_priestley_taylor(ORVEX::Quality &quality);
  double calc_penman_monteith(ORVEX::Quality &quality);
  double calc_hargreaves(ORVEX::Quality &quality);
  double calc_hargreaves_adjusted(ORVEX::Quality &quality);
  double calc_penman_monteith_FAO56(ORVEX::Quality &quality);
  // ASCE-EWRI standardized equation (not kept): terms bit 1 radiation, bit 2
  // aerodynamic; Cn and Cd the reference's coefficients.
  double calc_ASCE(ORVEX::Quality &quality, uint8_t terms, double Cn, double Cd);

  bool is_computed(uint8_t model) const { return model < ET_model_count && (computed & (1u << model)) != 0; }

protected:
  VD::Parameter_float64 &temperature_average;
  Wind_speed &wind;
  VD::Parameter_float64 &vapor_pressure_deficit;

public:
  double wind_speed_2m = 0.0;  // m/s
  double VPD = 0.0;            // kPa
  double soil_heat_flux = 0.0;
  double net_radiation_day = 0.0;
  double aerodynamic_resistance_FAO56 = 0.0;  // day/m
  double radiation_term = 0.0;
  double priestley_taylor_alpha = 1.26;
  bool advection_adjusted;
  double hargreaves_slope = 0.0;
  double hargreaves_intercept = 0.0;
  bool hargreaves_calibrated = false;
  std::array<Evapotranspiration_parameter, ET_model_count> estimates;
  uint16_t computed = 0;

private:
  // The estimate of a model already computed today, with its quality.
  bool recall(uint8_t model, ORVEX::Quality &quality, double &value) const;
  // Keeps an estimate (mm) with its quality for the day; answers it.
  double keep(uint8_t model, double value, int32_t quality_code, ORVEX::Quality &quality);
  // The worst code of the inputs, derived by 4 steps.
  int32_t estimated_from(std::initializer_list<const ORVEX::Quality *> inputs) const;
  double average_temperature();
  // The psychrometric constant, slope and latent heat as recomputed today.
  double slope_value() { return slope.get_amount(); }
  double gamma_value() { return psychrometric_constant.get_amount(); }
  double lambda_value() { return latent_heat.get_amount(); }
};

class ET_Reference_calculator : public ET_Reference {
public:
  ET_Reference_calculator(float elevation, const double *day_length, Weather_provider &weather);
  // The day's estimate: Penman-Monteith, else the calibrated Hargreaves,
  // else Priestley-Taylor, in metres; quality 1 when the model used had
  // valid inputs, otherwise not valid (128). Answers the quality code.
  int32_t update() override;
  virtual Slope_saturated_vapor_pressure_plus_psychrometric_resistance &get_slope_plus_psychrometric_resistance() {
    return model_set.slope_plus_psychrometric_resistance;
  }
  virtual double *get_aerodynamic_resistance_daily() { return model_set.get_aerodynamic_resistance_daily(); }

  Reference_evapotranspiration_model_set model_set;
};
