#pragma once
// A fast exact reading of the short decimal numbers that weather files hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ORVEX {

// A decimal of at most 15 digits, given as all its digits read as one whole
// number and how many of them follow the point, read exactly as from_chars
// reads it: both the whole number and the power of ten are exact doubles,
// and their quotient is correctly rounded.
inline double decimal_value(std::uint64_t digits, std::size_t fraction, bool negative) {
  static constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / powers_of_ten[fraction];
  return negative ? -magnitude : magnitude;
}

// Only a digit gives a value below 10.
inline unsigned decimal_digit(char c) { return static_cast<unsigned char>(c - '0'); }

// The decimal [-]digits[.digits] at the start of a text, read up to the first
// character that cannot continue it. The text must hold such a character
// (a NUL after it does): the scan has no other bound.
struct Decimal_scan {
  const char *end;       // where the reading stopped (when count is not 0)
  std::uint64_t digits;  // every digit, as one whole number
  std::size_t count;     // how many digits; 0 when the text starts no decimal ("-", ".5", "5.")
  std::size_t fraction;  // how many of them follow the point
  bool negative;
  double value() const { return decimal_value(digits, fraction, negative); }
};

inline Decimal_scan scan_decimal(const char *p) {
  Decimal_scan scan{p, 0, 0, 0, *p == '-'};
  if (scan.negative) ++p;
  const char *const whole = p;
  for (unsigned d = 0; (d = decimal_digit(*p)) < 10; ++p) scan.digits = scan.digits * 10 + d;
  scan.count = static_cast<std::size_t>(p - whole);
  if (*p == '.') {
    if (scan.count == 0) return scan;
    const char *const decimals = ++p;
    for (unsigned d = 0; (d = decimal_digit(*p)) < 10; ++p) scan.digits = scan.digits * 10 + d;
    scan.fraction = static_cast<std::size_t>(p - decimals);
    if (scan.fraction == 0) {
      scan.count = 0;
      return scan;
    }
    scan.count += scan.fraction;
  }
  scan.end = p;
  return scan;
}

// The number of a field of at most 15 digits in the form [-]digits[.digits],
// read as decimal_value reads it. None for any other text.
inline std::optional<double> short_decimal(std::string_view field) {
  const char *p = field.data();
  const char *const end = p + field.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  const char *const whole = p;
  for (; p != end && decimal_digit(*p) < 10; ++p) digits = digits * 10 + decimal_digit(*p);
  std::size_t count = static_cast<std::size_t>(p - whole), fraction = 0;
  if (p != end && *p == '.' && count > 0) {
    const char *const decimals = ++p;
    for (; p != end && decimal_digit(*p) < 10; ++p) digits = digits * 10 + decimal_digit(*p);
    fraction = static_cast<std::size_t>(p - decimals);
    if (fraction == 0) return std::nullopt;
    count += fraction;
  }
  if (p != end || count == 0 || count > 15) return std::nullopt;
  return decimal_value(digits, fraction, negative);
}

}  // namespace ORVEX
