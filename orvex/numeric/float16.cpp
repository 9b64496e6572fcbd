/*
 * Converts between 32-bit and 16-bit floats with integer steps on the bit pattern: the sign is set
 * aside, the exponent is rebased and the fraction shifted by 13 bits. The precision check runs a
 * value through both directions.
 */
#include "orvex/numeric/float16.h"

#include <bit>
#include <cmath>

namespace ORVEX {

uint16_t float32_to_float16(float value) {
  const uint32_t x = std::bit_cast<uint32_t>(value);
  const uint32_t sign = x & 0x80000000u;
  uint32_t v = x ^ sign;
  if (v < 0x38800000u) {
    // Below the smallest normal half value: the subnormal fraction, truncated.
    const long double scaled = static_cast<long double>(std::bit_cast<float>(v)) * 137438953472.0L;  // 2^37
    v = static_cast<uint32_t>(scaled);
  }
  if (v > 0x477FE000u && v < 0x7F800000u) v = 0x7F800000u;  // finite and above 65504: infinity
  if (v > 0x7F800000u && v < 0x7F802000u) v = 0x7F802000u;  // a NaN whose payload the shift would lose stays a NaN
  v >>= 13;
  // The exponent biases differ by 112, which is 0x1C000 after the shift. Normal values need it
  // taken off once: 1.0 is 0x1FC00 and becomes 0x3C00. Infinity and NaN go from exponent 255 to
  // 31, twice that distance: 0x3FC00 becomes 0x23C00, then 0x7C00. Subnormals stay at or below
  // 0x3FF and skip both.
  if (v > 0x23BFFu) v -= 0x1C000u;
  if (v > 0x3FFu) v -= 0x1C000u;
  return static_cast<uint16_t>((sign >> 16) | (v & 0xFFFFu));
}

uint16_t float64_to_float16(double value) { return float32_to_float16(static_cast<float>(value)); }

float float16_to_float32(uint16_t bits) {
  const uint32_t sign = bits & 0x8000u;
  uint32_t v = bits & 0x7FFFu;
  // The same two steps in reverse; infinity goes from 0x7C00 through 0x23C00 to 0x3FC00.
  if (v > 0x3FFu) v += 0x1C000u;
  if (v > 0x23BFFu) v += 0x1C000u;
  uint32_t result;
  if (v < 0x400u)
    result = std::bit_cast<uint32_t>(static_cast<float>(v) * std::bit_cast<float>(0x33800000u));  // 2^-24
  else
    result = v << 13;
  return std::bit_cast<float>(result | (sign << 16));
}

bool float16_preserves_precision(double value, uint8_t decimals) {
  const double stored = float16_to_float32(float64_to_float16(value));
  // A NaN makes the comparison false, so it counts as not preserved, as does a value stored as
  // infinity.
  return std::fabs(stored - value) * std::pow(10.0, decimals) <= 1.0;
}

}  // namespace ORVEX
