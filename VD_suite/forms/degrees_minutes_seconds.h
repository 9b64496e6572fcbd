#pragma once
// Degrees, minutes and seconds of the geolocation form's edits.

#include <cstdint>

namespace Nestrival {

// Degrees, minutes and seconds of a decimal-degrees value (0 counts as
// South or West), and back; fractional seconds are kept.
struct Degrees_minutes_seconds {
  std::int16_t degrees = 0;
  std::int16_t minutes = 0;
  float seconds = 0;
  bool positive = false;
};
Degrees_minutes_seconds decompose_degrees(float value);
float compose_degrees(const Degrees_minutes_seconds &parts);

}  // namespace Nestrival
