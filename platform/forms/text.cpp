/*
 * Converts between narrow bytes and QString so that a text can return in the encoding it was read
 * in. is_valid_utf8 picks the encoding for the text as a whole, to_qstring reports the choice, and
 * the caller hands that flag back to from_qstring.
 */
#include "platform/forms/text.h"

#include <array>
#include <cstdint>

namespace platform::forms {
namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F (0 for the five unused).
constexpr std::array<char16_t, 32> cp1252_high = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// The lead byte gives the length of a sequence and its first bits, and each following byte adds
// six more: C3 A9 gives 3, then 3 * 64 + 41 = 233. Empty text is valid.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = code << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

QString to_qstring(std::string_view narrow, bool *utf8) {
  const bool valid = is_valid_utf8(narrow);
  if (utf8) *utf8 = valid;
  if (valid) return QString::fromUtf8(narrow.data(), qsizetype(narrow.size()));
  QString text;
  text.reserve(qsizetype(narrow.size()));
  for (const char byte : narrow) {
    // char may be signed; without the cast, bytes from 0x80 up would compare as negative.
    const auto c = static_cast<unsigned char>(byte);
    const char16_t wide = (c >= 0x80 && c <= 0x9F && cp1252_high[c - 0x80]) ? cp1252_high[c - 0x80] : char16_t(c);
    text.append(QChar(wide));
  }
  return text;
}

std::string from_qstring(const QString &text, bool utf8) {
  if (utf8) return text.toStdString();
  std::string narrow;
  narrow.reserve(std::size_t(text.size()));
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    // Stays '?' if no byte fits. The loop goes by UTF-16 unit, so a character stored as a
    // surrogate pair becomes two.
    char byte = '?';
    // 0x80 to 0x9F: the bytes that Windows-1252 leaves unused, shown as such.
    if (c <= 0xFF && (c < 0x80 || c >= 0xA0 || !cp1252_high[c - 0x80])) {
      byte = char(c);
    } else {
      for (std::size_t k = 0; k < cp1252_high.size(); ++k)
        if (cp1252_high[k] == c) byte = char(0x80 + k);
    }
    narrow.push_back(byte);
  }
  return narrow;
}

}  // namespace platform::forms
