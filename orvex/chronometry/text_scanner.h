#pragma once
// A bounded reader of date and time texts: numbers of limited width, words and
// literal separators, read as the C scanf family reads them but never into a
// fixed buffer and independent of the locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ORVEX {

class Text_scanner {
public:
  explicit Text_scanner(std::string_view text) : text_(text) {}

  // Skips white space, then reads an optional sign and decimal digits, at most
  // `width` characters with the sign (0: no limit). False when no digit follows.
  bool read_int(std::size_t width, int32_t &value);
  // Skips white space, then reads letters (at most `width`, 0: no limit).
  // False when no letter follows.
  bool read_letters(std::size_t width, std::string &word);
  // Matches a literal text: white space in it matches any run of white space
  // (none included), every other character itself.
  bool match(std::string_view literal);

private:
  void skip_space();

  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace ORVEX
