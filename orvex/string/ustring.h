#pragma once
// The narrow library string of the older library generation: a standard
// string with a few virtual text operations of its own.

#include <cstdint>
#include <string>
#include <string_view>

namespace ORVEX {

class Ustring : public std::string {
public:
  Ustring() = default;
  Ustring(const std::string &text) : std::string(text) {}
  Ustring(std::string &&text) : std::string(std::move(text)) {}
  Ustring(const char *text) : std::string(text ? text : "") {}
  Ustring(const Ustring &) = default;
  Ustring(Ustring &&) = default;
  Ustring &operator=(const Ustring &) = default;
  Ustring &operator=(Ustring &&) = default;
  virtual ~Ustring() = default;

  // The front text followed by the old text.
  virtual Ustring &prepend(const std::string &front);
  // Whether the text occurs in the string.
  virtual bool contains(std::string_view text) const;
  // ASCII letters in lower case, in place.
  virtual Ustring &to_lower();

  // Removes runs of the character from the start (kind 0), the end (1) or
  // both ends (2); other kinds change nothing.
  Ustring &strip_self(std::uint8_t kind, char character);
  // Index of the first occurrence, -1 for none; the empty text is found at
  // 0 unless the string is empty.
  int find_substring(std::string_view text) const;
  // The string as one quoted field of a comma-delimited line (each double
  // quote doubled), appended after a comma to a non-empty result when
  // appending, else replacing it; returns result.
  Ustring &get_SDF(Ustring &result, bool append) const;
};

}  // namespace ORVEX
