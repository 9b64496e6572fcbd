/*
 * Splits and joins lists of text in which an item with separators stands in double quotes and a
 * quote inside it is doubled.
 */
#include "platform/forms/comma_text.h"

namespace platform::forms {

// Blanks separate items as commas do: a b,"c ""d""", gives a, b, c "d" and an empty item for the
// comma at the end. An unclosed quote takes the rest of the text, and an empty text gives no
// items.
std::vector<std::string> split_comma_text(const std::string &text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  // The test for above 0 keeps out bytes that are negative where char is signed, such as those of
  // accented letters in UTF-8.
  const auto blank = [&](std::size_t k) { return k < text.size() && text[k] > 0 && text[k] <= ' '; };
  while (blank(i)) ++i;
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item.push_back(text[i++]);
      }
    } else {
      while (i < text.size() && text[i] != ',' && !blank(i)) item.push_back(text[i++]);
    }
    items.push_back(item);
    while (blank(i)) ++i;
    if (i < text.size() && text[i] == ',') {
      ++i;
      while (blank(i)) ++i;
      if (i == text.size()) items.emplace_back();
    }
  }
  return items;
}

std::string join_comma_text(const std::vector<std::string> &items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k) text.push_back(',');
    const std::string &item = items[k];
    // An empty item is quoted because a list of just one would otherwise become the empty text,
    // which splits into no items.
    const bool quote = item.empty() || item.find_first_of(" ,\"\t") != std::string::npos;
    text += quote ? double_quoted(item) : item;
  }
  return text;
}

std::string double_quoted(const std::string &text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace platform::forms
