#pragma once
// A word of a command line as a message names it.

#include <string>
#include <string_view>

namespace platform::os {

// The word itself; an empty word, which would show as nothing, by name.
inline std::string said_word(std::string_view word) {
  return word.empty() ? std::string("\"\" (an empty word)") : std::string(word);
}

}  // namespace platform::os
