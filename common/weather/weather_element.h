#pragma once
// Helpers shared by the calculators of the weather elements. A weather
// element is a VD::Parameter_float64; its updating mark is the parameter's
// suppressed flag, so that an element in the middle of its update reads 0
// through get_value_updating, which ends cycles in the wiring.

#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"

#include <cstdint>

namespace weather_element {

constexpr int32_t not_valid_code = 128;
constexpr int32_t missing_code = 130;
constexpr int32_t not_determined_code = 191;

// Sets an updating mark for the life of the guard.
class Updating_guard {
  bool &mark;

public:
  explicit Updating_guard(bool &mark_) : mark(mark_) { mark = true; }
  ~Updating_guard() { mark = false; }
  Updating_guard(const Updating_guard &) = delete;
  Updating_guard &operator=(const Updating_guard &) = delete;
};

// The element's value, brought up to date; 0 for an absent element.
inline double read(VD::Parameter_float64 *element) { return element != nullptr ? element->get_value_updating() : 0.0; }

// The quality code the element holds now; 130 (missing) for an absent one.
inline int32_t code_of(const VD::Parameter_float64 *element) {
  return element != nullptr ? element->get_code() : missing_code;
}

inline bool is_valid_code(int32_t code) { return code < not_valid_code; }
inline int32_t worse_code(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace weather_element
