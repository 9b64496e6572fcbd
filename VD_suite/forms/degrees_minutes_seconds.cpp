/*
 * Splits a decimal angle into whole degrees, whole minutes and fractional seconds, and joins them
 * again, with the sign kept apart in positive.
 */
#include "VD_suite/forms/degrees_minutes_seconds.h"

#include <cmath>

namespace Nestrival {

Degrees_minutes_seconds decompose_degrees(float value) {
  Degrees_minutes_seconds parts;
  parts.positive = value > 0;
  const double a = std::fabs(double(value));
  parts.degrees = std::int16_t(a);
  // For -10.2578125: degrees 10, minutes 15 from 15.46875, seconds 28.125, positive false.
  const double minutes = (a - parts.degrees) * 60.0;
  parts.minutes = std::int16_t(std::fabs(std::trunc(minutes)));
  parts.seconds = float((minutes - parts.minutes) * 60.0);
  return parts;
}

float compose_degrees(const Degrees_minutes_seconds &parts) {
  const double value = parts.degrees + (parts.minutes + double(parts.seconds) / 60.0) / 60.0;
  return float(parts.positive ? value : -value);
}

}  // namespace Nestrival
