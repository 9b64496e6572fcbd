#pragma once
// ASCII character classes, case folding, trimming and percent-encoding, for
// texts of files, command lines and URLs. Only the 128 ASCII characters have
// a class or a case: every byte above 127 (UTF-8 or Windows-1252 alike) is in
// no class and folds to itself, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace ORVEX::ascii {

constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_alpha(char c) { return is_upper(c) || is_lower(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }
constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of a hexadecimal digit; -1 for any other character.
constexpr int hex_digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
// Equal when folded to lower case (ASCII letters only).
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The text without the characters of blanks at its start and end; at its
// end only for trimmed_end.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t");
std::string_view trimmed_end(std::string_view text, std::string_view blanks = " \t");

// Letters, digits and "-._~": what a URL carries unencoded.
constexpr bool is_unreserved(char c) { return is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// Every byte except the unreserved ones and those of keep becomes "%XX"
// (upper-case hexadecimal).
std::string percent_encode(std::string_view text, std::string_view keep = {});
// "%XX" becomes its byte; a "%" without two hexadecimal digits after it
// stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace ORVEX::ascii
