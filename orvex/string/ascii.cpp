#include "orvex/string/ascii.h"

#include "platform/os/ascii.h"

// Case folding, trimming and percent-encoding follow the platform layer's rules, so that
// a text the class library folds or encodes is the one the platform sees.
namespace ORVEX::ascii {

std::string to_lower(std::string_view text) { return platform::ascii::to_lower(text); }

std::string to_upper(std::string_view text) {
  std::string result(text);
  for (char &c : result) c = to_upper(c);
  return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) { return platform::ascii::equal_ignoring_case(a, b); }

std::string_view trimmed(std::string_view text, std::string_view blanks) {
  return platform::ascii::trimmed(text, blanks);
}

std::string_view trimmed_end(std::string_view text, std::string_view blanks) {
  return platform::ascii::trimmed_end(text, blanks);
}

std::string percent_encode(std::string_view text, std::string_view keep) {
  return platform::ascii::percent_encode(text, keep);
}

std::string percent_decode(std::string_view text) { return platform::ascii::percent_decode(text); }

}  // namespace ORVEX::ascii
