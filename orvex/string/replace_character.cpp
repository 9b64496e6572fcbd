/*
 * Builds the changed text in a second string, leaving out NULs, and moves it back into the
 * caller's.
 */
#include "orvex/string/replace_character.h"

namespace ORVEX {

std::string &replace_character(std::string &text, char from, char to) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    const char r = c == from ? to : c;
    if (r != '\0') result += r;
  }
  text = std::move(result);
  return text;
}

}  // namespace ORVEX
