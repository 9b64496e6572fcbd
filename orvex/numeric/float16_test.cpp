/*
 * Tests the half-precision conversions against an independent reference and against each other.
 * The widening direction is compared with a table printed by a Python script for the 65536
 * patterns; the narrowing direction is then tested by sending those patterns through the widening
 * one and back. Smaller tables pin the boundaries: overflow, subnormals, signed zeros and NaN
 * payloads.
 */
#include "platform/os/testdata/run_program.h"

#include <sstream>
#include "orvex/numeric/float16.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>

using namespace ORVEX;

namespace {

// Comparing bits separates what float comparison can't: -0.0 equals 0.0, and a NaN equals nothing.
uint32_t bits32(float value) { return std::bit_cast<uint32_t>(value); }

// Python's reading of every 16-bit pattern, from the committed script; an
// entry is the 32-bit float's bits, or none for a NaN.
std::map<uint16_t, std::optional<uint32_t>> python_table() {
  std::map<uint16_t, std::optional<uint32_t>> table;
  const std::string python = "/usr/bin/python3";
  // Without the interpreter the table stays empty, and the size assertion in the calling test
  // reports it.
  if (access(python.c_str(), X_OK) != 0) return table;
  std::istringstream lines(test_support::run_program({python, std::string(TESTDATA_DIR) + "/float16_table.py"}).output);
  std::string line;
  while (std::getline(lines, line)) {
    unsigned half = 0;
    char rest[16] = {};
    // The width 15 leaves room for the terminator in rest. Lines without two fields are passed
    // over, so a failed script run shows up as a table that is too small.
    if (std::sscanf(line.c_str(), "%x %15s", &half, rest) != 2) continue;
    if (std::string(rest) == "nan")
      table[static_cast<uint16_t>(half)] = std::nullopt;
    else
      table[static_cast<uint16_t>(half)] = static_cast<uint32_t>(std::stoul(rest, nullptr, 16));
  }
  return table;
}

}  // namespace

TEST(float16_to_float32, EveryPatternMatchesPythonStructHalf) {
  const auto table = python_table();
  // The keys are distinct 16-bit numbers, so this size proves that no pattern is absent.
  ASSERT_EQ(table.size(), 65536u) << "needs /usr/bin/python3 to run orvex/numeric/testdata/float16_table.py";
  for (const auto &[half, expected] : table) {
    const float value = float16_to_float32(half);
    if (!expected) {
      ASSERT_TRUE(std::isnan(value)) << std::hex << half;
      // A NaN keeps its sign and its payload.
      ASSERT_EQ(bits32(value), (uint32_t{half & 0x8000u} << 16) | 0x7F800000u | (uint32_t{half & 0x3FFu} << 13))
          << std::hex << half;
    } else {
      ASSERT_EQ(bits32(value), *expected) << std::hex << half;
    }
  }
}

TEST(float32_to_float16, EveryHalfValueRoundTripsAndValuesBetweenTruncate) {
  for (uint32_t h = 0; h < 65536; ++h) {
    const uint16_t half = static_cast<uint16_t>(h);
    const float value = float16_to_float32(half);
    if (std::isnan(value)) {
      const uint16_t back = float32_to_float16(value);
      // Exponent bits all set and a non-zero fraction are what make a half a NaN; a zero fraction
      // would be infinity.
      ASSERT_EQ(back & 0x7C00u, 0x7C00u) << std::hex << h;
      ASSERT_NE(back & 0x3FFu, 0u) << "a NaN stays a NaN: " << std::hex << h;
      continue;
    }
    ASSERT_EQ(float32_to_float16(value), half) << std::hex << h;
    // The largest float below the next half value still gives this one.
    if ((h & 0x7FFFu) < 0x7BFFu) {
      // The limit of 0x7BFF keeps the next pattern finite. Beyond it the next value is infinity,
      // and the largest float below that converts to infinity, not to 65504.
      const float next = float16_to_float32(static_cast<uint16_t>(h + 1));
      // Stepping towards zero shrinks the magnitude for both signs, so negative patterns are
      // covered by the same line.
      const float below = std::nextafter(next, 0.0f);
      ASSERT_EQ(float32_to_float16(below), half) << std::hex << h;
    }
  }
}

TEST(float32_to_float16, KnownValuesAndTruncation) {
  struct Case {
    float value;
    uint16_t half;
  };
  // The single payload bit lies among the 13 that the shift drops; without special care the result
  // would be infinity, 0x7C00, instead of 0x7C01.
  const float nan_low_payload = std::bit_cast<float>(0x7F800001u);
  // Several rows tell truncation from rounding to nearest: 65519 would round down to 65504 but is
  // expected as infinity, and 1.9 * 2^-25, which is 0.95 of the smallest subnormal, becomes zero
  // rather than 0x0001.
  const Case cases[] = {
      {1.0f, 0x3C00},
      {-2.0f, 0xC000},
      {65504.0f, 0x7BFF},
      {65504.5f, 0x7C00},
      {65519.0f, 0x7C00},
      {100000.0f, 0x7C00},
      {-1e30f, 0xFC00},
      {std::numeric_limits<float>::infinity(), 0x7C00},
      {0.0f, 0x0000},
      {-0.0f, 0x8000},
      {std::ldexp(1.0f, -14), 0x0400},
      {std::ldexp(1.0f, -24), 0x0001},
      {-std::ldexp(1.0f, -24), 0x8001},
      {std::ldexp(1.0f, -25), 0x0000},
      {std::ldexp(1.9f, -25), 0x0000},
      {std::ldexp(3.0f, -25), 0x0001},
      {1.0009765625f, 0x3C01},
      {1.00048828125f, 0x3C00},
      {1.0009765f, 0x3C00},
      {0.1f, 0x2E66},
      {nan_low_payload, 0x7C01},
  };
  for (const Case &c : cases) EXPECT_EQ(float32_to_float16(c.value), c.half) << c.value;

  EXPECT_EQ(float64_to_float16(1.0), 0x3C00);
  // The literal's type picks the constructor: 65504.0 goes through the double one, -2.0f through
  // the float one.
  EXPECT_EQ(float16(65504.0).bits, 0x7BFF);
  EXPECT_EQ(float16(-2.0f).bits, 0xC000);
  EXPECT_EQ(float16().bits, 0x0000);
}

TEST(float16_to_float32, SpecialPatterns) {
  EXPECT_EQ(float16_to_float32(0x7C00), std::numeric_limits<float>::infinity());
  EXPECT_EQ(float16_to_float32(0xFC00), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(float16_to_float32(0x0001), std::ldexp(1.0f, -24));
  EXPECT_EQ(float16_to_float32(0x8001), -std::ldexp(1.0f, -24));
  // Checked by bits, since a lost sign on zero would pass a float comparison.
  EXPECT_EQ(bits32(float16_to_float32(0x8000)), 0x80000000u);
  EXPECT_EQ(float16_to_float32(0x3C00), 1.0f);
}

TEST(float16_preserves_precision, ComparesStoredValueWithDecimals) {
  struct Case {
    double value;
    uint8_t decimals;
    bool preserved;
  };
  // Halves between 512 and 1024 lie 0.5 apart, so 1000.1 is stored as 1000: the error 0.1 is
  // within 1 but not within 0.001. In the same way 12.345 is stored as 12.34375, off by 0.00125,
  // which passes at two decimals and fails at three.
  const Case cases[] = {
      {0.5, 3, true},     {1000.1, 3, false}, {1000.1, 0, true},   {12.345, 2, true},
      {12.345, 3, false}, {-3.25, 6, true},   {70000.0, 0, false}, {std::numeric_limits<double>::quiet_NaN(), 3, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(float16_preserves_precision(c.value, c.decimals), c.preserved) << c.value << " " << int(c.decimals);
}
