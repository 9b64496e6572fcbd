/*
 * Turns a handwritten coordinate into signed decimal degrees, or nothing if some part of it does
 * not fit. The helpers consume the text from the front, so the main loop alternates between a
 * number and its mark until the text or a hemisphere letter ends it.
 */
#include "convert/stations/geocoordinate_text.h"

#include <charconv>
#include <cmath>

#include "orvex/string/ascii.h"

namespace ZEB {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A number of digits with an optional decimal point at the text's start.
std::optional<double> take_number(std::string_view &text) {
  std::size_t length = 0;
  bool point = false;
  while (length < text.size() &&
         (ORVEX::ascii::is_digit(text[length]) || (text[length] == '.' && !point && (point = true)))) {
    ++length;
  }
  // A lone point has no digits and is no number.
  if (length == 0 || (length == 1 && point)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Removes a unit mark: degrees, minutes or seconds; which one, or 0.
int take_mark(std::string_view &text) {
  if (text.starts_with("\xC2\xB0")) {
    text.remove_prefix(2);
    return 1;
  }
  if (text.starts_with("\xB0") || text.starts_with("d") || text.starts_with("D")) {
    text.remove_prefix(1);
    return 1;
  }
  // Two single quotes must be tried before one; otherwise 10'' would be taken as minutes with a
  // stray quote, and the whole text refused.
  if (text.starts_with("''")) {
    text.remove_prefix(2);
    return 3;
  }
  if (text.starts_with("'")) {
    text.remove_prefix(1);
    return 2;
  }
  if (text.starts_with("\"")) {
    text.remove_prefix(1);
    return 3;
  }
  return 0;
}

void skip_blanks(std::string_view &text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
}

}  // namespace

std::optional<double> read_coordinate_text(std::string_view text) {
  skip_blanks(text);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double parts[4] = {0, 0, 0, 0};
  int last_part = 0;
  bool any = false;
  while (!text.empty()) {
    skip_blanks(text);
    if (text.empty()) break;
    const char c = ORVEX::ascii::to_upper(text.front());
    if (c == 'N' || c == 'S' || c == 'E' || c == 'W') {
      // The letter sets the sign and does not flip it, so "-28 S" stays -28.
      if (c == 'S' || c == 'W') negative = true;
      text.remove_prefix(1);
      skip_blanks(text);
      if (!text.empty()) return std::nullopt;
      break;
    }
    const std::optional<double> number = take_number(text);
    if (!number) return std::nullopt;
    skip_blanks(text);
    int part = take_mark(text);
    // A bare number is degrees first, then the part after the last one.
    if (part == 0) part = last_part + 1;
    // Parts must come in falling size without repetition, which also keeps the index within the
    // array: after seconds a bare number would be part 4.
    if (part <= last_part || part > 3) return std::nullopt;
    parts[part] = *number;
    last_part = part;
    any = true;
  }
  // Sixty minutes or seconds are refused, not carried over, and a letter without a number is no
  // coordinate.
  if (!any || parts[2] >= 60 || parts[3] >= 60) return std::nullopt;
  const double degrees = parts[1] + parts[2] / 60.0 + parts[3] / 3600.0;
  if (!std::isfinite(degrees) || degrees > 360) return std::nullopt;
  return negative ? -degrees : degrees;
}

}  // namespace ZEB
