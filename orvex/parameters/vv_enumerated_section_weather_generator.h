#pragma once
// The numbered-section families of the weather-generator converter's library
// generation: a count that is kept when set still grows while it is 0.

#include <cstdint>

#include "orvex/parameters/vv_section.h"

namespace weather_generator::ORVEX {

// Family is a family of the newest build (the container family, or one of a
// program's own); its count follows this generation's rule.
template <typename Family>
class VV_enumerated_section : public Family {
public:
  using Family::Family;

  // The count becomes the larger of the two unless it is kept and already
  // set (not 0).
  void set_count(uint16_t new_count, bool keep_when_set) override {
    uint16_t &count = this->ref_count();
    if ((!keep_when_set || count == 0) && new_count > count) count = new_count;
  }
};

}  // namespace weather_generator::ORVEX
