#pragma once
// Reading one line of an outside text with a bound on its length, so that a
// file without line ends (or a device that never ends) cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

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

// The number (from 1) of the first line longer than limit bytes (its "\n"
// not counted), or 0 when there is none; reads the stream to its end in
// constant memory and puts it back where it stood.
std::uint64_t first_line_longer_than(std::istream &stream, std::size_t limit = longest_text_line);

// The line without the "\r"s at its end: a line of a CR LF text, read up to
// its "\n", ends in one; a line of a text that went through two CR LF
// conversions (CR CR LF) in two.
constexpr std::string_view without_line_end(std::string_view line) {
  std::size_t length = line.size();
  while (length > 0 && line[length - 1] == '\r') --length;
  return line.substr(0, length);
}

// The same in place, for a line std::getline read.
inline void remove_line_end(std::string &line) { line.resize(without_line_end(line).size()); }

// Calls visit(text, end) for each line of a text held whole: end is the
// line's "\n" with the "\r"s before it, empty for a last line without one;
// text and end together are the line's bytes, so the lines' texts and ends
// one after another give back the text.
template <typename Visit>
void for_each_text_line(std::string_view whole, Visit &&visit) {
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t newline = whole.find('\n', at);
    const std::size_t next = newline == std::string_view::npos ? whole.size() : newline + 1;
    const std::size_t text_end =
        newline == std::string_view::npos ? next : at + without_line_end(whole.substr(at, newline - at)).size();
    visit(whole.substr(at, text_end - at), whole.substr(text_end, next - text_end));
    at = next;
  }
}

}  // namespace ORVEX

namespace ORVEX {

// Reads one line into line, whatever its length, and answers the stream for
// chaining. With skip_leading_blanks, white space other than "\n" before the
// line is dropped first. The "\n" ending the line is consumed; a last line
// without one is returned whole.
std::istream &read_line(std::istream &stream, std::string &line, bool skip_leading_blanks = false);

// Appends file_name to a comma-separated list of quoted names: a comma first
// when appending to a list that is not empty (without append the list is
// emptied first), then the name in double quotes, each double quote inside
// it doubled.
void append_quoted(const std::string &file_name, std::string &list, bool append = true);

}  // namespace ORVEX
