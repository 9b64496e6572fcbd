#pragma once
// The older library generation's growable arrays: the station importers'
// build, except that the extremes of an empty float array are the float
// limits (the greatest float for the minimum, the lowest for the maximum).

#include <cstdint>
#include <limits>

#include "orvex/container/dynamic_float_array.h"

namespace legacy::ORVEX {

class Dynamic_float_array : public ::ORVEX::Dynamic_float_array {
public:
  using ::ORVEX::Dynamic_float_array::Dynamic_float_array;

  // Smallest / greatest of elements 0 to last (at most the last in use).
  float find_minimum(uint32_t last) const { return is_empty() ? std::numeric_limits<float>::max() : min(last); }
  float find_maximum(uint32_t last) const { return is_empty() ? std::numeric_limits<float>::lowest() : max(last); }
  float get_min() const override { return find_minimum(static_cast<uint32_t>(get_last_index())); }
  float get_max() const override { return find_maximum(static_cast<uint32_t>(get_last_index())); }
};

using Dynamic_uint8_array = ::ORVEX::Dynamic_uint8_array;

}  // namespace legacy::ORVEX
