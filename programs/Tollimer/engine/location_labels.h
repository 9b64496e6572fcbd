#pragma once
// The two labelled enumerations of the weather location parameters in the
// calibrator's build (values are bytes).

#include <cstdint>

#include "Verdano/source/labeled_enum_clad.h"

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

}  // namespace Tollimer
