#pragma once
// The station's location parameters as the calibrator's weather model reads
// them: the calibrator's location record with the seasonal vapour-pressure
// ratio, the specified wind speeds and the reference ET model.

#include <cstdint>

#include "programs/Tollimer/engine/location_labels.h"

namespace Tollimer {

class Weather_location_parameters : public Location_parameters {
public:
  // The fitted solar radiation coefficient and its temperature scale start
  // at 0 (the latitude form of the radiation estimate).
  explicit Weather_location_parameters(bool create_geolocation = false);

  // 130 (missing) while the factor or the slope holds its default (0.03,
  // 1.0), 0 otherwise.
  int32_t get_aridity_factor_quality() const;
  int32_t get_VPD_slope_quality() const;
  const Geolocation *get_geolocation() const { return geolocation.get(); }

  float VPmaxmin_ratio_mean = 0.0f;
  float VPmaxmin_ratio_half_amplitude = 0.0f;
  float VPmaxmin_ratio_coefvar = 0.0f;
  float wind_speed_spring_summer = 3.0f;  // m/s, for the "specified" class
  float wind_speed_fall_winter = 3.0f;    // m/s
  LOC_ET_Model_labeled ET_model;
};

}  // namespace Tollimer
