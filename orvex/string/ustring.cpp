/*
 * Edits the string in place and builds its searches and its quoting on the standard string's own
 * calls. The editing calls return the string itself, so they can be chained.
 */
#include "orvex/string/ustring.h"

#include "orvex/string/ascii.h"

namespace ORVEX {

Ustring &Ustring::prepend(const std::string &front) {
  insert(0, front);
  return *this;
}

bool Ustring::contains(std::string_view text) const { return find(text) != npos; }

Ustring &Ustring::to_lower() {
  for (char &c : *this) c = ascii::to_lower(c);
  return *this;
}

Ustring &Ustring::strip_self(std::uint8_t kind, char character) {
  // In a string made up of the character alone, find_first_not_of gives npos, which the minimum
  // turns into the full size: "xxx" stripped of 'x' becomes empty.
  if (kind == 0 || kind == 2) erase(0, std::min(size(), find_first_not_of(character)));
  if (kind == 1 || kind == 2) {
    const size_type last = find_last_not_of(character);
    erase(last == npos ? 0 : last + 1);
  }
  return *this;
}

int Ustring::find_substring(std::string_view text) const {
  if (text.empty()) return empty() ? -1 : 0;
  const size_type found = find(text);
  return found == npos ? -1 : static_cast<int>(found);
}

Ustring &Ustring::get_SDF(Ustring &result, bool append) const {
  if (append && !result.empty())
    result += ',';
  else
    result.clear();
  result += '"';
  for (const char c : *this) {
    if (c == '"') result += '"';
    result += c;
  }
  result += '"';
  return result;
}

}  // namespace ORVEX
