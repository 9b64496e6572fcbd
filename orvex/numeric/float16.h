#pragma once
// IEEE 754 binary16 values kept in a 16-bit word, with truncating
// conversions from 32- and 64-bit floats and the exact conversion back.

#include <cstdint>

namespace ORVEX {

uint16_t float32_to_float16(float value);
// The value is first rounded to 32 bits.
uint16_t float64_to_float16(double value);
// Exact: every 16-bit value is a 32-bit float.
float float16_to_float32(uint16_t bits);

// True when the value, stored as 16 bits and read back, is within
// 10^-decimals of itself.
bool float16_preserves_precision(double value, uint8_t decimals);

struct float16 {
  uint16_t bits = 0;  // bit 15 sign, bits 14-10 exponent (bias 15), bits 9-0 fraction

  float16() = default;
  explicit float16(float value) : bits(float32_to_float16(value)) {}
  explicit float16(double value) : bits(float64_to_float16(value)) {}
};

}  // namespace ORVEX
