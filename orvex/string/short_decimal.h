#pragma once
// A fast exact reading of the short decimal numbers that weather files hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ORVEX {

// The number of a field of at most 15 digits in the form [-]digits[.digits],
// read exactly as from_chars reads it: both the digits as a whole number and
// the power of ten are exact doubles, and their quotient is correctly
// rounded. None for any other text.
inline std::optional<double> short_decimal(std::string_view field) {
  static constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char *p = field.data();
  const char *const end = p + field.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Only a digit gives a value below 10 here.
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0'); };
  std::uint64_t digits = 0;
  const char *const whole = p;
  for (; p != end && digit(*p) < 10; ++p) digits = digits * 10 + digit(*p);
  std::size_t count = static_cast<std::size_t>(p - whole), fraction = 0;
  if (p != end && *p == '.' && count > 0) {
    const char *const decimals = ++p;
    for (; p != end && digit(*p) < 10; ++p) digits = digits * 10 + digit(*p);
    fraction = static_cast<std::size_t>(p - decimals);
    if (fraction == 0) return std::nullopt;
    count += fraction;
  }
  if (p != end || count == 0 || count > 15) return std::nullopt;
  const double magnitude = static_cast<double>(digits) / powers_of_ten[fraction];
  return negative ? -magnitude : magnitude;
}

}  // namespace ORVEX
