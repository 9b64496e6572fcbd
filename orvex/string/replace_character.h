#pragma once
// Replacing or removing one character throughout a narrow text.

#include <string>

namespace ORVEX {

// Replaces every `from` in the text by `to`, in place; a `to` of NUL removes
// the character, and NUL characters already in the text are dropped. Returns
// the text.
std::string &replace_character(std::string &text, char from, char to);

}  // namespace ORVEX
