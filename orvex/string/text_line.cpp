/*
 * Reads lines straight from a stream's buffer, measures their lengths without storing them, and
 * writes quoted names into a list. read_bounded_line names its outcome in its result, while
 * read_line reports only through the stream's state. first_line_longer_than can run ahead of
 * either on a seekable stream, because it returns to where it began. Nothing is kept between
 * calls.
 */
#include "orvex/string/text_line.h"

#include <cstring>
#include <istream>
#include <streambuf>

namespace ORVEX {

Line_read read_bounded_line(std::istream &stream, std::string &line, std::size_t limit) {
  line.clear();
  // The argument true keeps leading blanks, which belong to the line.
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
    // Tested after the "\n", so a line of exactly limit bytes passes. With limit 3, "abcd" leaves
    // "abc" in line, and the "d" is already consumed.
    if (line.size() >= limit) {
      stream.setstate(std::ios::failbit);
      return Line_read::too_long;
    }
    line.push_back(character);
  }
}

std::uint64_t first_line_longer_than(std::istream &stream, std::size_t limit) {
  const std::istream::pos_type start = stream.tellg();
  std::uint64_t line = 1, found = 0;
  std::size_t length = 0;
  char chunk[65536];
  while (found == 0 && stream) {
    stream.read(chunk, sizeof chunk);
    const std::streamsize got = stream.gcount();
    // From line end to line end: the bytes between them are counted at once.
    for (const char *at = chunk, *end = chunk + got; at < end;) {
      const auto *newline = static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      const auto run = static_cast<std::size_t>((newline ? newline : end) - at);
      // length never exceeds limit, so the subtraction cannot wrap. With limit 5 and 3 bytes
      // carried over from the last chunk, a run of 3 is too long.
      if (run > limit - length) {
        found = line;
        break;
      }
      if (!newline) {
        length += run;
        break;
      }
      ++line;
      length = 0;
      at = newline + 1;
    }
    if (got == 0) break;
  }
  // Reading to the end sets failbit, and seekg does nothing while it is set.
  stream.clear();
  stream.seekg(start);
  return found;
}

}  // namespace ORVEX

namespace ORVEX {

std::istream &read_line(std::istream &stream, std::string &line, bool skip_leading_blanks) {
  using traits = std::istream::traits_type;
  line.clear();
  std::streambuf *buffer = stream.rdbuf();
  if (!buffer || !stream.good()) {
    stream.setstate(std::ios::failbit);
    return stream;
  }
  if (skip_leading_blanks)
    for (;;) {
      // Only looks at the character, so the first one that is not blank stays for the loop below.
      const traits::int_type c = buffer->sgetc();
      if (traits::eq_int_type(c, traits::eof())) break;
      const char character = traits::to_char_type(c);
      if (character == '\n' ||
          !(character == ' ' || character == '\t' || character == '\r' || character == '\v' || character == '\f'))
        break;
      buffer->sbumpc();
    }
  for (;;) {
    const traits::int_type c = buffer->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) {
      // Sets no failbit even if nothing was read: after "a\n" a second call gives an empty line,
      // and only the third fails.
      stream.setstate(std::ios::eofbit);
      break;
    }
    const char character = traits::to_char_type(c);
    if (character == '\n') break;
    line.push_back(character);
  }
  return stream;
}

void append_quoted(const std::string &file_name, std::string &list, bool append) {
  if (!append)
    list.clear();
  else if (!list.empty())
    list += ',';
  list += '"';
  for (const char character : file_name) {
    if (character == '"') list += '"';
    list += character;
  }
  list += '"';
}

}  // namespace ORVEX
