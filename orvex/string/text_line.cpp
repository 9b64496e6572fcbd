#include "orvex/string/text_line.h"

#include <istream>
#include <streambuf>

namespace ORVEX {

Line_read read_bounded_line(std::istream &stream, std::string &line, std::size_t limit) {
  line.clear();
  const std::istream::sentry sentry(stream, true);
  if (!sentry) return Line_read::end;
  std::streambuf *buffer = stream.rdbuf();
  for (;;) {
    const std::streambuf::int_type c = buffer->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
      // As std::getline: a last line without "\n" is a line; then the end.
      stream.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return line.empty() ? Line_read::end : Line_read::line;
    }
    const char character = std::streambuf::traits_type::to_char_type(c);
    if (character == '\n') return Line_read::line;
    if (line.size() >= limit) {
      stream.setstate(std::ios::failbit);
      return Line_read::too_long;
    }
    line.push_back(character);
  }
}

}  // namespace ORVEX
