/*
 * Turns a pattern such as "YYYY-MM-DD" into the part ordering, style bits and separator that
 * describe a date text. One pass over the pattern gathers local flags, and the ordering and styles
 * are stored only once the whole pattern is accepted. The shared default formats defined here are
 * built from the same encoding.
 */
#include "orvex/chronometry/date_format.h"

#include <string_view>

namespace ORVEX {

// 83 is 1 * 64 + 2 * 8 + 3: year, month, day. 0x88 joins zero_padded (0x08) and month_number
// (0x80).
constinit Date_format default_date_format(83, 0x88, '-', false);
constinit Date_format default_date_format_with_DOY(83, 0x88, '-', true);
constinit Date_format year_only_date_format(1, 0, '-', false);

namespace {

// Appends a part digit unless the last digit already is that part.
void append_part(uint16_t &ordering, uint16_t part) {
  // The low octal digit is the last part added. Skipping a repeat lets "YY" count as one year, and
  // "YYYY-MM-DD" grows the ordering 0, 1, 10, 83.
  if ((ordering & 7) != part) ordering = static_cast<uint16_t>(ordering * 8 + part);
}

}  // namespace

bool Date_format::set_format_string(const char *pattern) {
  if (pattern == nullptr) return false;
  const std::string_view text(pattern);
  // Both lookups answer '\0' outside the text, so the tests below can look past either end without
  // a range check.
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  auto at_back = [&](std::size_t i, std::size_t back) { return i >= back ? text[i - back] : '\0'; };

  separator = 0;
  uint16_t new_ordering = 0;
  uint16_t new_styles = 0;
  bool year_seen = false, four_digit_year = false, month_seen = false, month_abbreviated_ = false, month_full = false,
       two_digit_month = false, zero_padding = false, blank_before_month = false;

  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case 'Y':
        if (at(i + 3) == 'Y') {
          four_digit_year = true;
          i += 3;
        }
        append_part(new_ordering, year_part);
        year_seen = true;
        break;
      case 'M':
        // An M near a colon, or with an S two or three places on, means minutes. An M at index 0
        // skips this test.
        if (i > 0 && (at_back(i, 1) == ':' || at_back(i, 2) == ':' || at(i + 1) == ':' || at(i + 2) == ':' ||
                      at(i + 2) == 'S' || at(i + 3) == 'S'))
          return false;  // a time pattern
        // "Mmm" asks for the short name; a fourth letter m asks for the full one.
        if (at(i + 1) == 'm') {
          if (at(i + 3) != 'm')
            month_abbreviated_ = true;
          else
            month_full = true;
        }
        // A blank before a single M, as in "D M YYYY", asks for blank padding; "MM" cancels it.
        if (at_back(i, 1) == ' ') blank_before_month = true;
        if (at(i + 1) == 'M') {
          two_digit_month = true;
          zero_padding = true;
          blank_before_month = false;
          ++i;
        }
        append_part(new_ordering, month_part);
        month_seen = true;
        break;
      case 'D':
        if (at(i + 1) == 'D' && at(i + 2) == 'D') {
          append_part(new_ordering, day_of_year_part);
          zero_padding = true;
          new_styles |= unpadded;
          i += 2;
        } else if (at(i + 1) == 'D') {
          append_part(new_ordering, day_of_month_part);
          zero_padding = true;
          ++i;
        } else {
          // The latest numeric field decides the padding: "D/MM" ends up zero padded, "MM/D" does
          // not.
          append_part(new_ordering, day_of_month_part);
          zero_padding = false;
        }
        break;
      case '-':
      case '.':
      case '/':
        separator = text[i];
        break;
      case '0':
        new_styles |= relative;
        break;
      case '1':
        new_styles |= one_based;
        break;
      case '(':
        // Without a "(" the indicator keeps its earlier value. The skip below passes the marker,
        // whose D and Y would otherwise be read as parts.
        DOY_indicator = text.substr(i + 1, 4) == "DOY)";
        i += 4;
        break;
      default:
        break;
    }
  }

  ordering = new_ordering;
  if (year_seen && !four_digit_year) new_styles |= two_digit_year;
  // Exactly one padding is chosen here, zero before blank before none. "DDD" has already added
  // unpadded, so "YYYYDDD" gives 0x0C.
  if (zero_padding)
    new_styles |= zero_padded;
  else if (blank_before_month)
    new_styles |= blank_padded;
  else
    new_styles |= unpadded;
  // At most one month style is set; a lone M sets none.
  if (month_seen) {
    if (month_abbreviated_)
      new_styles |= month_abbreviated;
    else if (month_full)
      new_styles |= month_full_name;
    else if (two_digit_month)
      new_styles |= month_number;
  }
  styles = new_styles;
  return true;
}

bool Date_format::set_format_string(const std::string &pattern) { return set_format_string(pattern.c_str()); }

bool Date_format::is_relative() const { return (styles & relative) != 0; }

bool Date_format::is_1_based() const { return (styles & one_based) != 0; }

bool Date_format::set_relative(bool relative_) {
  if (relative_) styles ^= relative;
  return is_relative();
}

}  // namespace ORVEX
