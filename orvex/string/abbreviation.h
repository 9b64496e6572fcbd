#pragma once
// Short upper-case abbreviations of names (station names into short file
// names and field names).

#include <cstddef>
#include <string>
#include <string_view>

namespace ORVEX {

// a, e, i, o or u in either case.
bool isvowel(char c);

// At most maximum characters: the letters and digits of the name; when too
// long, without vowels; when still too long, every k-th character dropped
// (k = n / (n - maximum), the first after the first character); then cut
// and in upper case.
std::string shrink_to(std::size_t maximum, std::string_view long_name);

}  // namespace ORVEX
