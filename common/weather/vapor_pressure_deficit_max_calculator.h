#pragma once
// The estimate of the day's maximum vapour pressure deficit, with its
// coefficients, which location parameter files carry.

#include "common/weather/vapor_pressure.h"
#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

class Vapor_pressure_deficit_max_calculator : public Vapor_pressure_deficit_max, public Vapor_pressure_parameter {
public:
  // Coefficients of the estimate from the air temperature range, kept with
  // the location parameters (section "vapor_pressure_deficit").
  struct Parameters {
    float aridity_factor = 0.03f;
    float VPDmax_slope = 1.0f;
    float VPDmax_intercept = 0.0f;
    VD::Parameter_float64 VPDmax_adj{false, 0.0, 0, 191};                             // unitless
    VD::Parameter_float64 VPDavg_seasonal_fullday_observed{false, 0.0, 0x5803, 191};  // kilopascal
    VD::Parameter_float64 RHavg_seasonal_observed{false, 0.0, 0x0003, 191};           // percent

    // Aridity factor 0, slope 1, intercept 0, the three parameters 0.
    void reset();
    // After reading: observed values within 1e-7 of 0 are missing (130),
    // others measured (0); a non-zero adjustment stays (quality 0), else it
    // is 0.0134 · RHavg + 0.1587 (quality 1) when RHavg is valid, else 1
    // (quality 130).
    void complete();
  };

private:
  Parameters *parameters = nullptr;  // not owned

public:
  Vapor_pressure_deficit_max_calculator(VD::Parameter_float64 *dew_point_temperature_max,
                                        VD::Parameter_float64 *relative_humidity_min,
                                        VD::Parameter_float64 *air_temperature_max,
                                        VD::Parameter_float64 *air_temperature_min);
  void set_parameters(Parameters *parameters);
  double actual_vapor_pressure(bool over_water) override;
  // The temperature-range estimate, then the minimum relative humidity
  // estimate and the dew point estimate, each stored as a qualified update.
  int32_t update() override;

  // The estimates; each sets the quality argument.
  double estimate_from_temperature_range(ORVEX::Quality &quality);
  double estimate_from_relative_humidity_min(ORVEX::Quality &quality);
  double estimate_from_dew_point(ORVEX::Quality &quality);
};
