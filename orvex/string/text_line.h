#pragma once
// Reading one line of an outside text with a bound on its length, so that a
// file without line ends (or a device that never ends) cannot exhaust memory.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace ORVEX {

// The longest line the readers of parameter and response files take.
inline constexpr std::size_t longest_text_line = std::size_t{1} << 20;

enum class Line_read {
  line,      // a line (its "\n" removed; a "\r" before it is kept)
  end,       // no more lines
  too_long,  // the line goes on past the limit; the stream stays inside it
};

// Like std::getline with "\n", but stops after limit bytes of a line.
Line_read read_bounded_line(std::istream &stream, std::string &line, std::size_t limit = longest_text_line);

}  // namespace ORVEX
