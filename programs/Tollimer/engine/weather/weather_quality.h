#pragma once
// Quality codes of the calibrator's weather values and the rule by which a
// derived value's code follows from the codes of its inputs. Lower codes are
// better; codes of 128 and above are not valid.

#include <algorithm>
#include <cstdint>

namespace Tollimer::weather_quality {

constexpr int32_t measured = 0;
constexpr int32_t calculated = 1;
constexpr int32_t interpolated = 2;
constexpr int32_t other_real = 3;
constexpr int32_t estimated = 4;
constexpr int32_t forecasted = 5;
constexpr int32_t generated = 6;
constexpr int32_t not_valid = 128;
constexpr int32_t missing = 130;
constexpr int32_t undetermined = 191;

constexpr bool is_valid(int32_t code) { return code >= 0 && code < not_valid; }
// A real value is valid and neither estimated (bit 2) nor derived from an
// estimate (bit 5).
constexpr bool is_real(int32_t code) { return is_valid(code) && (code & 0x04) == 0 && (code & 0x20) == 0; }
constexpr int32_t worse(int32_t a, int32_t b) { return std::max(a, b); }

// The code of a value of kind `kind` derived from a value of code `source`:
// bits 0 to 2 hold the kind, bits 3 to 5 the kind it was derived from (the
// worse of the source's own kind and its origin; the source's origin when
// that equals the new kind). Codes that are not valid pass unchanged.
constexpr int32_t derived(int32_t kind, int32_t source) {
  if (!is_valid(source)) return source;
  const int32_t own = source & 0x07;
  const int32_t origin = (source >> 3) & 0x07;
  const int32_t from = std::max(own, origin);
  return kind | ((from == kind ? origin : from) << 3);
}

}  // namespace Tollimer::weather_quality
