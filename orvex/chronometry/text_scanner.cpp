/*
 * Reads numbers, words and literals from a text view, moving one position forward as it goes. Each
 * call continues where the last one stopped, so callers must ask for the parts in text order. The
 * view does not own its text, which must outlive the scanner.
 */
#include "orvex/chronometry/text_scanner.h"

#include <algorithm>
#include <limits>

#include "orvex/string/ascii.h"

namespace ORVEX {
namespace {

using ascii::is_digit;
using ascii::is_space;
constexpr bool is_letter(char c) { return ascii::is_alpha(c); }

}  // namespace

void Text_scanner::skip_space() {
  while (position_ < text_.size() && is_space(text_[position_])) ++position_;
}

// On failure value is untouched, but white space already skipped stays skipped. The width is
// counted after that white space.
bool Text_scanner::read_int(std::size_t width, int32_t &value) {
  skip_space();
  const std::size_t limit = width == 0 ? text_.size() : std::min(text_.size(), position_ + width);
  std::size_t at = position_;
  bool negative = false;
  if (at < limit && (text_[at] == '+' || text_[at] == '-')) {
    negative = text_[at] == '-';
    ++at;
  }
  if (at >= limit || !is_digit(text_[at])) return false;
  int64_t magnitude = 0;
  // One above the int32 maximum, so that -2147483648 can still be represented; longer digit runs
  // stop here and the clamp below brings positive ones to 2147483647.
  constexpr int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; at < limit && is_digit(text_[at]); ++at) magnitude = std::min(cap, magnitude * 10 + (text_[at] - '0'));
  const int64_t signed_value = negative ? -magnitude : magnitude;
  value = static_cast<int32_t>(
      std::clamp<int64_t>(signed_value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  position_ = at;
  return true;
}

bool Text_scanner::read_letters(std::size_t width, std::string &word) {
  skip_space();
  const std::size_t limit = width == 0 ? text_.size() : std::min(text_.size(), position_ + width);
  std::size_t at = position_;
  while (at < limit && is_letter(text_[at])) ++at;
  if (at == position_) return false;
  word.assign(text_.substr(position_, at - position_));
  position_ = at;
  return true;
}

// Characters matched before a mismatch stay consumed. An empty literal succeeds at once.
bool Text_scanner::match(std::string_view literal) {
  for (const char c : literal) {
    if (is_space(c)) {
      skip_space();
    } else {
      if (position_ >= text_.size() || text_[position_] != c) return false;
      ++position_;
    }
  }
  return true;
}

}  // namespace ORVEX
