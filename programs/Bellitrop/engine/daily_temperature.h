#pragma once
// The day's air temperatures as values with a quality code: the engine's
// maximum, minimum and the average derived from them.

#include <cstdint>

namespace VD {

namespace quality_code {
constexpr uint8_t measured = 0;
constexpr uint8_t not_valid = 128;
constexpr uint8_t missing = 130;
constexpr uint8_t unknown = 191;
}  // namespace quality_code

// A temperature (°C) with its quality; codes below 128 are valid values.
class Temperature {
public:
  Temperature() = default;
  Temperature(double value, uint8_t quality) : value(value), quality(quality) {}

  double get() const { return value; }
  uint8_t get_quality() const { return quality; }
  void set(double new_value, uint8_t new_quality) {
    value = new_value;
    quality = new_quality;
  }
  void copy_from(const Temperature &other) { set(other.value, other.quality); }
  bool is_valid() const { return quality < quality_code::not_valid; }
  bool is_measured() const { return quality == quality_code::measured; }
  bool is_unknown() const { return quality == quality_code::unknown; }
  // Forgets the value's validity: the next update recomputes it.
  void invalidate() { quality = quality_code::unknown; }

private:
  double value = 0;
  uint8_t quality = quality_code::unknown;
};

// The average of a maximum and a minimum element (either may be absent),
// recomputed only while it holds no valid value.
class Air_temperature_average_calculator : public Temperature {
public:
  Air_temperature_average_calculator(const Temperature *maximum, const Temperature *minimum)
      : maximum(maximum), minimum(minimum) {}
  // Half the sum of the extremes, with the worse (larger) of their quality
  // codes; true.
  bool update();

private:
  const Temperature *maximum;  // not owned, may be null
  const Temperature *minimum;  // not owned, may be null
  bool busy = false;
};

}  // namespace VD
