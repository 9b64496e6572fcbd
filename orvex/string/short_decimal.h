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
  const char *at = field.data();
  const char *const end = at + field.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  std::uint64_t digits = 0;
  // The digits up to a point or the end, then those after the point.
  const auto take_digits = [&] {
    const char *const from = at;
    for (; at != end && static_cast<unsigned char>(*at - '0') < 10; ++at)
      digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    return static_cast<std::size_t>(at - from);
  };
  std::size_t count = take_digits(), fraction = 0;
  if (at != end) {
    if (*at != '.' || count == 0) return std::nullopt;
    ++at;
    fraction = take_digits();
    if (at != end || fraction == 0) return std::nullopt;
    count += fraction;
  }
  if (count == 0 || count > 15) return std::nullopt;
  const double magnitude = static_cast<double>(digits) / powers_of_ten[fraction];
  return negative ? -magnitude : magnitude;
}

}  // namespace ORVEX
