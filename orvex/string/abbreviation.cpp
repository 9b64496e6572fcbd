/*
 * Shortens a name in stages, each run only while the text is still longer than the maximum: other
 * characters out, vowels out, regular thinning, then a plain cut.
 */
#include "orvex/string/abbreviation.h"

#include "orvex/string/ascii.h"

namespace ORVEX {

bool isvowel(char c) {
  switch (ascii::to_lower(c)) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
      return true;
    default:
      return false;
  }
}

std::string shrink_to(std::size_t maximum, std::string_view long_name) {
  std::string kept;
  for (const char c : long_name)
    if (ascii::is_alnum(c)) kept += c;
  if (kept.size() > maximum) {
    std::string consonants;
    for (const char c : kept)
      if (!isvowel(c)) consonants += c;
    kept = consonants;
  }
  if (kept.size() > maximum) {
    const std::size_t n = kept.size();
    // n exceeds maximum here, so the divisor is not 0 and k is at least 1.
    const std::size_t k = n / (n - maximum);
    std::string thinned;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < n; ++i) {
      thinned += kept[i];
      if (copied % k == 0) ++i;  // skip the character after copies 1, 1 + k, 1 + 2k ...
      ++copied;
    }
    kept = thinned;
  }
  // Thinning drops at most every second character: 10 characters for a maximum of 3 give k = 1 and
  // leave 5.
  if (kept.size() > maximum) kept.resize(maximum);
  return ascii::to_upper(kept);
}

}  // namespace ORVEX
