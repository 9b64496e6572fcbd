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
  constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = !field.empty() && field.front() == '-';
  if (negative) field.remove_prefix(1);
  std::uint64_t digits = 0;
  std::size_t count = 0, fraction = 0, at = 0;
  bool point = false;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      if (point) ++fraction;
    } else if (c == '.' && !point && count > 0) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0 || count > 15 || (point && fraction == 0)) return std::nullopt;
  const double magnitude = static_cast<double>(digits) / powers_of_ten[fraction];
  return negative ? -magnitude : magnitude;
}

}  // namespace ORVEX
