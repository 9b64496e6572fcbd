#pragma once
// The two labelled enumerations of the weather location parameters in the
// calibrator's build (values are bytes), and the aridity factor its location
// parameters give.

#include <array>
#include <cstdint>

#include "Verdano/source/labeled_enum_clad.h"
#include "common/weather/location_parameters.h"

namespace Tollimer {

class Wind_speed_classification_labeled : public Labeled_enum_clad {
public:
  enum : uint8_t { very_low, low, medium, medium_high, high, very_high, specified };
  explicit Wind_speed_classification_labeled(uint8_t initial = medium);
};

// Labels with their descriptions ("Priestley - Taylor" ...).
class LOC_ET_Model_labeled : public Labeled_enum_clad {
public:
  enum : uint8_t { automatic, PRIESTLEY_TAYLOR, PENMAN_MONTEITH };
  explicit LOC_ET_Model_labeled(uint8_t initial = PENMAN_MONTEITH);
};

// The location parameters with the seasonal aridity factors of the
// calibrator's build (one per season quarter: spring, summer, fall, winter),
// each starting at the general factor's default.
class Location_parameters : public ::Location_parameters {
public:
  static constexpr float default_aridity_factor = 0.03f;
  explicit Location_parameters(bool create_geolocation) : ::Location_parameters(create_geolocation) {}
  // The first seasonal factor, unless it still holds the default while the
  // general factor does not: then the general one.
  float get_aridity_factor() const;

  std::array<float, 4> seasonal_aridity_factors{default_aridity_factor, default_aridity_factor, default_aridity_factor,
                                                default_aridity_factor};
};

}  // namespace Tollimer
