#include "orvex/string/string_conversion.h"

#include <type_traits>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "orvex/string/ascii.h"
#include "orvex/string/short_decimal.h"

namespace {

constexpr char digit_chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

uint32_t writing_radix(uint8_t radix) { return (radix >= 2 && radix <= 36) ? radix : 10; }

// The digits of magnitude, with a leading "-" when negative, padded to width.
std::string compose_integer(uint32_t magnitude, bool negative, uint8_t radix, uint16_t width, char fill) {
  const uint32_t base = writing_radix(radix);
  char digits[33];
  std::size_t n = 0;
  do {
    digits[n++] = digit_chars[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  const std::size_t length = n + (negative ? 1 : 0);
  const std::size_t pad = (fill != 0 && width > length) ? width - length : 0;
  std::string text;
  text.reserve(length + pad);
  if (fill == '0' && negative) {
    // Zeros go between the sign and the digits so the text reads back.
    text.push_back('-');
    text.append(pad, '0');
  } else {
    text.append(pad, fill);
    if (negative) text.push_back('-');
  }
  while (n > 0) text.push_back(digits[--n]);
  return text;
}

// The two digits of each number from 0 to 99.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of n (at least one) backwards, ending before end; the first.
char *write_digits_before(uint64_t n, char *end) {
  while (n >= 100) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

}  // namespace

// A magnitude below 10^15 is composed from its one rounded integer: the
// scaled value's fraction decides, except when it is one half, where the
// product's exact error (by Dekker's splitting) tells a value above or below
// the tie from a true tie, which rounds to even as to_chars does. The others
// by to_chars.
std::size_t ORVEX_write_fixed(double value, int decimals, char *buffer) {
  static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals < 0) decimals = 6;  // as printf does for a negative precision
  if (decimals <= 9) {
    const double scale = powers[decimals];
    const double magnitude = std::fabs(value) * scale;
    // Neither an infinity nor NaN is below.
    if (magnitude < 1e15) {
      // The floor of a positive magnitude below 2^63.
      const auto whole_digits = static_cast<uint64_t>(static_cast<int64_t>(magnitude));
      const auto whole = static_cast<double>(whole_digits);
      const double fraction = magnitude - whole;
      // Any other fraction lies at least a unit of the product's last place
      // from one half, farther than its error.
      bool up = fraction > 0.5;
      if (fraction == 0.5) {
        const double a = std::fabs(value);
        const double split_a = 134217729.0 * a, a_high = split_a - (split_a - a), a_low = a - a_high;
        const double split_b = 134217729.0 * scale, b_high = split_b - (split_b - scale), b_low = scale - b_high;
        const double error = ((a_high * b_high - magnitude) + a_high * b_low + a_low * b_high) + a_low * b_low;
        up = error > 0 || (error == 0 && whole_digits % 2 == 1);
      }
      // The rounded digits, composed backwards before the end of a block of
      // 32 characters (at most 18 of them: sign, 16 digits and the point),
      // which then goes to the buffer whole.
      uint64_t rounded = whole_digits + (up ? 1u : 0u);
      char digits[64];
      char *const end = digits + 32;
      char *first = end;
      for (int i = 0; i < decimals; ++i, rounded /= 10) *--first = static_cast<char>('0' + rounded % 10);
      if (decimals > 0) *--first = '.';
      first = write_digits_before(rounded, first);
      if (std::signbit(value)) *--first = '-';
      std::memcpy(buffer, first, 32);
      return static_cast<std::size_t>(end - first);
    }
  }
  const auto result = std::to_chars(buffer, buffer + decimals + 330, value, std::chars_format::fixed, decimals);
  return static_cast<std::size_t>(result.ptr - buffer);
}

namespace {

std::size_t write_fixed(double value, int decimals, char *buffer) { return ORVEX_write_fixed(value, decimals, buffer); }

std::string fixed_text(double value, int decimals) {
  if (decimals < 0) decimals = 6;  // as printf does for a negative precision
  std::string text(static_cast<std::size_t>(decimals) + 330, '\0');
  text.resize(write_fixed(value, decimals, text.data()));
  return text;
}

std::string padded_text(double value, uint8_t width, uint8_t decimals, char decimal_mark, bool free_format) {
  std::string number = fixed_text(value, free_format ? 6 : decimals);
  std::string text;
  if (number.size() < width) text.assign(width - number.size(), ' ');
  text += number;
  for (char &c : text)
    if (c == '.') c = decimal_mark;
  return text;
}

std::string &append_float_text(double value, uint8_t decimals, std::string &target, uint16_t width, char fill) {
  char buffer[255 + 330];
  const std::string_view number(buffer, write_fixed(value, decimals, buffer));
  const std::size_t pad = number.size() < width ? width - number.size() : 0;
  if (fill == '0' && !number.empty() && number[0] == '-') {
    // Zeros go between the sign and the digits so the text reads back.
    target += '-';
    target.append(pad, '0');
    return target.append(number.substr(1));
  }
  target.append(pad, fill);
  return target += number;
}

bool is_blank(unsigned c) { return c < 128 && ORVEX::ascii::is_space(static_cast<char>(c)); }
bool is_digit(unsigned c) { return c < 128 && ORVEX::ascii::is_digit(static_cast<char>(c)); }
bool is_letter(unsigned c) { return c < 128 && ORVEX::ascii::is_alpha(static_cast<char>(c)); }

// Value of c as a digit of a base up to 36 (letters from 10), or 99.
unsigned digit_value(unsigned c) {
  if (is_digit(c)) return c - '0';
  if (is_letter(c)) return static_cast<unsigned>(ORVEX::ascii::to_lower(static_cast<char>(c)) - 'a') + 10;
  return 99;
}

// Reads an integer by the C strtoul/strtol rules. Sets negative and reports
// overflow when the magnitude exceeds 32 bits.
struct Integer_read {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;
};

template <typename Char>
Integer_read read_integer(const Char *text, unsigned base) {
  Integer_read result;
  if (!text || base == 1 || base > 36) return result;
  const Char *p = text;
  while (is_blank(static_cast<unsigned>(*p))) ++p;
  if (*p == '+' || *p == '-') {
    result.negative = (*p == '-');
    ++p;
  }
  const bool hex_prefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(static_cast<unsigned>(p[2])) < 16;
  if (base == 0) base = hex_prefix ? 16 : (p[0] == '0' ? 8 : 10);
  if (base == 16 && hex_prefix) p += 2;
  for (; *p; ++p) {
    const unsigned c = static_cast<unsigned>(*p);
    if (c > 0x7F) break;
    const unsigned d = digit_value(c);
    if (d >= base) break;
    if (!result.overflow) {
      result.magnitude = result.magnitude * base + d;
      if (result.magnitude > std::numeric_limits<uint32_t>::max()) result.overflow = true;
    }
  }
  return result;
}

template <typename Char>
uint8_t select_radix(const Char *text, uint8_t radix) {
  if (radix != 0 || !text || text[0] != '0') return radix;
  switch (text[1]) {
    case 'o':
    case 'O':
      return 8;
    case 'x':
    case 'X':
      return 16;
    case 'b':
    case 'B':
      return 2;
    default:
      return 10;
  }
}

// The text after a radix prefix that select_radix recognised.
template <typename Char>
const Char *after_prefix(const Char *text, uint8_t radix, uint8_t selected) {
  return (radix == 0 && selected != 10 && selected != 0) ? text + 2 : text;
}

uint32_t to_uint32(const Integer_read &r) {
  if (r.overflow) return std::numeric_limits<uint32_t>::max();
  const uint32_t m = static_cast<uint32_t>(r.magnitude);
  return r.negative ? 0u - m : m;
}

int32_t to_int32(const Integer_read &r) {
  if (r.negative) {
    if (r.overflow || r.magnitude > 0x80000000ull) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(-static_cast<int64_t>(r.magnitude));
  }
  if (r.overflow || r.magnitude > 0x7FFFFFFFull) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r.magnitude);
}

template <typename Char>
int32_t text_to_int32(const Char *text, uint8_t radix) {
  if (!text) return 0;
  const uint8_t selected = select_radix(text, radix);
  return to_int32(read_integer(after_prefix(text, radix, selected), selected));
}

// A number of at most 15 digits with an optional decimal point and no
// exponent, as the whole digits over a power of ten: both are exact, so the
// one division rounds as a full conversion does. None for other numbers.
std::optional<double> plain_decimal(const char *p, const char *end) {
  std::uint64_t digits = 0;
  int count = 0, decimals = 0;
  for (; p < end && is_digit(*p); ++p, ++count) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  if (p < end && *p == '.')
    for (++p; p < end && is_digit(*p); ++p, ++count, ++decimals)
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  if (count == 0 || count > 15 || (p < end && (*p == 'e' || *p == 'E'))) return std::nullopt;
  return ORVEX::decimal_value(digits, static_cast<std::size_t>(decimals), false);
}

// Reads a decimal floating-point number by the atof rules, independent of
// the locale.
double read_float(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const char *begin = text.data() + i;
  const char *end = text.data() + text.size();
  if (begin == end || *begin == '+' || *begin == '-') return 0.0;
  // A number begins with a digit or a decimal point and a digit: the words
  // "nan", "inf" and "infinity" are text without a number.
  if (!is_digit(*begin) && !(*begin == '.' && begin + 1 < end && is_digit(begin[1]))) return 0.0;
  if (const std::optional<double> plain = plain_decimal(begin, end)) return negative ? -*plain : *plain;
  double value = 0.0;
  const auto result = std::from_chars(begin, end, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0.0;
  if (result.ec == std::errc::result_out_of_range) {
    // The decimal exponent of the first significant digit decides between
    // overflow (infinite) and underflow (zero).
    long exponent = 0;
    bool significant = false, after_point = false;
    const char *p = begin;
    for (; p < result.ptr && (is_digit(static_cast<unsigned char>(*p)) || *p == '.'); ++p) {
      if (*p == '.')
        after_point = true;
      else if (*p != '0')
        significant = true;
      if (!after_point && significant)
        ++exponent;
      else if (after_point && !significant && *p == '0')
        --exponent;
    }
    if (p < result.ptr && (*p == 'e' || *p == 'E')) {
      std::string_view digits(p + 1, static_cast<std::size_t>(result.ptr - p - 1));
      long e = 0;
      bool e_negative = false;
      std::size_t k = 0;
      if (k < digits.size() && (digits[k] == '+' || digits[k] == '-')) e_negative = digits[k++] == '-';
      for (; k < digits.size() && e < 100000000; ++k) e = e * 10 + (digits[k] - '0');
      exponent += e_negative ? -e : e;
    }
    value = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// Wide text as narrow for number reading: characters outside ASCII become
// an unusable character, so they never read as digits.
std::string ascii_of(const wchar_t *text) {
  std::string narrow;
  if (text)
    for (; *text; ++text)
      narrow.push_back(static_cast<unsigned long>(*text) < 0x80 ? static_cast<char>(*text) : '\x7F');
  return narrow;
}

template <typename String>
String &strip(String &text, uint8_t mode, typename String::value_type character) {
  if (mode > 2) return text;
  if (mode == 0 || mode == 2) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == character) ++n;
    text.erase(0, n);
  }
  if ((mode == 1 || mode == 2) && !text.empty()) {
    std::size_t end = text.size();
    while (end > 1 && text[end - 1] == character) --end;
    text.erase(end);
  }
  return text;
}

}  // namespace

// ---- Integers to text -------------------------------------------------------

std::string ORVEX_int32_to_str(int32_t value, uint8_t radix, uint16_t width, char fill) {
  const bool negative = value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return compose_integer(magnitude, negative, radix, width, fill);
}

std::string ORVEX_uint32_to_str(uint32_t value, uint8_t radix, uint16_t width, char fill) {
  return compose_integer(value, false, radix, width, fill);
}

std::string ORVEX_int8_to_str(int8_t value, uint8_t radix, uint16_t width, char fill) {
  return ORVEX_int32_to_str(value, radix, width, fill);
}

std::string ORVEX_int16_to_str(int16_t value, uint8_t radix, uint16_t width, char fill) {
  return ORVEX_int32_to_str(value, radix, width, fill);
}

std::string ORVEX_uint16_to_str(uint16_t value, uint8_t radix, uint16_t width, char fill) {
  return ORVEX_uint32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_int8_to_string(int8_t value, std::string &target, uint8_t radix, uint16_t width, char fill) {
  return target += ORVEX_int32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_uint8_to_string(uint8_t value, std::string &target, uint8_t radix, uint16_t width,
                                          char fill) {
  return target += ORVEX_int32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_int16_to_string(int16_t value, std::string &target, uint8_t radix, uint16_t width,
                                          char fill) {
  return target += ORVEX_int32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_uint16_to_string(uint16_t value, std::string &target, uint8_t radix, uint16_t width,
                                           char fill) {
  return target += ORVEX_uint32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_int32_to_string(int32_t value, std::string &target, uint8_t radix, uint16_t width,
                                          char fill) {
  return target += ORVEX_int32_to_str(value, radix, width, fill);
}

std::string &ORVEX_append_uint32_to_string(uint32_t value, std::string &target, uint8_t radix, uint16_t width,
                                           char fill) {
  return target += ORVEX_uint32_to_str(value, radix, width, fill);
}

// ---- Floating point to text -------------------------------------------------

std::string ORVEX_float32_to_str(float value, int decimals) { return fixed_text(value, decimals); }

std::string ORVEX_float64_to_str(double value, int decimals) { return fixed_text(value, decimals); }

std::string ORVEX_float32_to_str_padded(float value, uint8_t width, uint8_t decimals, char decimal_mark,
                                        bool free_format) {
  return padded_text(value, width, decimals, decimal_mark, free_format);
}

std::string ORVEX_float64_to_str_padded(double value, uint8_t width, uint8_t decimals, char decimal_mark,
                                        bool free_format) {
  return padded_text(value, width, decimals, decimal_mark, free_format);
}

std::string &ORVEX_append_float32_to_string(float value, uint8_t decimals, std::string &target, uint16_t width,
                                            char fill) {
  return append_float_text(value, decimals, target, width, fill);
}

std::string &ORVEX_append_float64_to_string(double value, uint8_t decimals, std::string &target, uint16_t width,
                                            char fill) {
  return append_float_text(value, decimals, target, width, fill);
}

// ---- Text to numbers --------------------------------------------------------

uint8_t ORVEX_str_radix(const char *text, uint8_t radix) { return select_radix(text, radix); }

uint8_t ORVEX_wstr_radix(const wchar_t *text, uint8_t radix) { return select_radix(text, radix); }

uint32_t ORVEX_str_to_uint32(const char *text, uint8_t radix) {
  if (!text) return 0;
  const uint8_t selected = select_radix(text, radix);
  return to_uint32(read_integer(after_prefix(text, radix, selected), selected));
}

uint16_t ORVEX_str_to_uint16(const char *text, uint8_t radix) {
  const uint32_t value = ORVEX_str_to_uint32(text, radix);
  return value > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(value);
}

int32_t ORVEX_str_to_int32(const char *text, uint8_t radix) { return text_to_int32(text, radix); }

int32_t ORVEX_wstr_to_int32(const wchar_t *text, uint8_t radix) { return text_to_int32(text, radix); }

double ORVEX_str_to_float64(const char *text) { return text ? read_float(text) : 0.0; }

double ORVEX_wstr_to_float64(const wchar_t *text) { return read_float(ascii_of(text)); }

namespace {

// The number test on character codes: narrow text by its bytes, wide text by
// the low byte of each character.
// The station importers' older test knows neither the minus sign after a
// digit nor the decimal mark; the rotation editor's knows the minus sign only,
// and the agency weather importer's stops at the first fault.
template <typename Char>
bool scan_is_number(const Char *text, unsigned decimal_mark, Number_test test = Number_test::newest) {
  if (!text) return true;
  const bool newest = test == Number_test::newest;
  const bool minus_rule = test != Number_test::station_importers;
  const bool stop_at_fault = test == Number_test::first_fault_decides;
  bool result = true;
  bool digit_seen = false;
  bool mark_seen = false;
  for (const Char *p = text; *p; ++p) {
    const unsigned c = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(*p)) & 0xFFu;
    if (minus_rule && c == '-' && digit_seen) result = false;
    if (is_digit(c)) digit_seen = true;
    if (is_blank(c) && digit_seen) return true;
    if (is_letter(c)) result = false;
    if (stop_at_fault && !result) return false;
    if (newest && c == decimal_mark) mark_seen = true;
    if (mark_seen && digit_seen) return true;
  }
  return result;
}

}  // namespace

bool is_number(const char *text, char decimal_mark) {
  return scan_is_number(text, static_cast<unsigned char>(decimal_mark));
}

bool is_number(const wchar_t *text, wchar_t decimal_mark) {
  return scan_is_number(text, static_cast<unsigned>(decimal_mark));
}

bool is_number(const char *text, Number_test test) { return scan_is_number(text, '.', test); }

namespace ORVEX {

double string_to_float64(const std::string &text) { return read_float(text); }

// ---- Narrow and wide text -----------------------------------------------------

std::string &append_wstring_to_string(const std::wstring &source, std::string &target) {
  target.reserve(target.size() + source.size());
  for (const wchar_t c : source)
    target.push_back(static_cast<char>(static_cast<unsigned char>(static_cast<unsigned long>(c) & 0xFF)));
  return target;
}

std::string &wstring_to_string(const std::wstring &source, std::string &target) {
  target.clear();
  return append_wstring_to_string(source, target);
}

std::string &wcstr_to_string(const wchar_t *source, std::string &target) {
  target.clear();
  return source ? append_wstring_to_string(source, target) : target;
}

std::wstring &append_string_to_wstring(const std::string &source, std::wstring &target) {
  target.reserve(target.size() + source.size());
  for (const char c : source) target.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return target;
}

std::wstring &append_cstr_to_wstring(const char *source, std::wstring &target) {
  return source ? append_string_to_wstring(source, target) : target;
}

std::wstring &string_to_wstring(const std::string &source, std::wstring &target) {
  target.clear();
  return append_string_to_wstring(source, target);
}

std::wstring &cstr_to_wstring(const char *source, std::wstring &target) {
  target.clear();
  return append_cstr_to_wstring(source, target);
}

// ---- Trimming -----------------------------------------------------------------

std::string &strip_string(std::string &text, uint8_t mode, char character) { return strip(text, mode, character); }

std::wstring &strip_wstring(std::wstring &text, uint8_t mode, wchar_t character) {
  return strip(text, mode, character);
}

std::optional<double> number_in_field(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars takes no plus sign; one is allowed before the digits.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
  if (const std::optional<double> plain = short_decimal(text)) return plain;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace ORVEX
