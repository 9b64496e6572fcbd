#include "common/weather/solar_radiation.h"

#include <cmath>

#include "orvex/units/units_codes.h"

Solar_radiation::Solar_radiation() : VD::Parameter_float64(false, 0.0, ORVEX::units_code::MJ_per_m2, 191) {}

Solar_radiation_with_estimation_parameter::Solar_radiation_with_estimation_parameter(
    const Location_parameters::Solar_radiation &parameters_,
    const VD::Solar_radiation_extraterrestrial &extraterrestrial_, Air_temperature_maximum &temperature_max_,
    Air_temperature_minimum &temperature_min_, Air_temperature_average_calculator &temperature_average_)
    : parameters(parameters_),
      extraterrestrial(extraterrestrial_),
      temperature_max(temperature_max_),
      temperature_min(temperature_min_),
      temperature_average(temperature_average_) {}

int32_t Solar_radiation_with_estimation_parameter::update() {
  estimation_quality.set_code(ORVEX::derived_quality(ORVEX::worse_quality(temperature_max, temperature_min), 4));
  temperature_range = temperature_max.get_value_updating() - temperature_min.get_value_updating();
  extraterrestrial_today = extraterrestrial.get_MJ_per_m2_day(0);
  return estimation_quality.get_code();
}

int32_t Solar_radiation_with_Quorbish_Campbell_estimation_parameter::update() {
  if (is_valid()) return get_code();
  Solar_radiation_with_estimation_parameter::update();
  if (temperature_max.is_valid() && temperature_min.is_valid()) {
    const double minimum = temperature_min.get_value_updating();
    set_qualified(calc_transmissivity_estimate(), estimation_quality);
    previous_temperature_min = minimum;
  }
  return get_code();
}

double Solar_radiation_with_Quorbish_Campbell_estimation_parameter::calc_transmissivity_estimate() const {
  const double Tnc = parameters.Tnc;
  if (std::fabs(Tnc) <= 0.0000001) return 0.0;
  const double Tmax = temperature_max.get_amount();
  const double Tmin = temperature_min.get_amount();
  const double Tn = (Tmin + previous_temperature_min.value_or(Tmin)) * 0.5;
  const double range = Tmax - Tn;
  const double Ta = (Tmax + Tn) * 0.5;
  const double f_Ta = 0.017 * std::exp(std::exp(-0.053 * Ta));
  const double f_Tn = std::exp(Tn / Tnc);
  const double transmissivity =
      parameters.clear_sky_transmission_coef * (1.0 - std::exp(-parameters.fitted_B * f_Ta * range * range * f_Tn));
  const double Rs = extraterrestrial_today * transmissivity;
  return Rs > 0.8 ? Rs : 0.8;
}
