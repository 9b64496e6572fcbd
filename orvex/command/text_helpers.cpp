#include "orvex/command/text_helpers.h"

#include "orvex/container/container.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace {

template <typename Text, typename Char>
Text &trim_text(Text &text, uint8_t mode, Char character) {
  if (mode == 0 || mode == 2) text.erase(0, text.find_first_not_of(character));
  if (mode == 1 || mode == 2) {
    const auto last = text.find_last_not_of(character);
    text.erase(last == Text::npos ? 0 : last + 1);
  }
  return text;
}

}  // namespace

std::string &trim(std::string &text, uint8_t mode, char character) { return trim_text(text, mode, character); }

std::wstring &trim_wide(std::wstring &text, uint8_t mode, wchar_t character) {
  return trim_text(text, mode, character);
}

std::string &append_quoted(std::string &target, const std::string &text, bool append) {
  if (!append) target.clear();
  target += '"';
  for (const char c : text) {
    if (c == '"') target += '"';
    target += c;
  }
  target += '"';
  return target;
}

std::string &append_nat32(uint32_t value, std::string &text, uint8_t radix, uint16_t width, char fill) {
  return ORVEX_append_uint32_to_string(value, text, radix, width, fill);
}

std::string &append_int16(int16_t value, std::string &text, uint8_t radix, uint16_t width, char fill) {
  return ORVEX_append_int16_to_string(value, text, radix, width, fill);
}

std::vector<std::string> split_text(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const auto end = text.find(separator);
    if (const auto piece = text.substr(0, end); !piece.empty()) pieces.emplace_back(piece);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

std::vector<std::string> split_words(std::string_view line) {
  constexpr std::string_view blanks = " \t";
  std::vector<std::string> words;
  for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;) {
    const std::size_t end = line.find_first_of(blanks, start);
    words.emplace_back(line.substr(start, end - start));
    start = end == std::string_view::npos ? end : line.find_first_not_of(blanks, end);
  }
  return words;
}

double cstr_to_float64(const char *text) { return ORVEX_str_to_float64(text); }

std::vector<std::string> texts_of(const Container &list) {
  std::vector<std::string> texts;
  auto it = list.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    std::string text;
    item->append_to_string(text);
    texts.push_back(text);
  }
  return texts;
}

bool take_option_word(const std::string &word, const std::function<bool(const std::string &)> &take) {
  const bool long_form = word.size() > 1 && word[1] == '-';
  const std::string name = word.substr(long_form ? 2 : 1);
  if (take(name)) return true;
  if (long_form && !name.empty()) return false;
  bool taken = true;
  for (const char letter : name) taken = take(std::string(1, letter)) && taken;
  return taken;
}

}  // namespace ORVEX
