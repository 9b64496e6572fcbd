#include "orvex/tabular/sdf_list.h"

namespace ORVEX {

SDF_List::SDF_List(const char *text_, bool blank_separates)
    : text(text_ ? text_ : ""), blank_separates_(blank_separates) {
  parse();
}

void SDF_List::parse() {
  constexpr char quote = '"';
  std::string field;
  bool in_quotes = false;
  bool started = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const bool at_end = i + 1 >= text.size();
    if (c == quote) {
      if (!in_quotes) {
        // Text gathered before the quote stays; the quoted text joins it.
        started = in_quotes = true;
      } else if (!at_end && next == quote) {
        field += quote;
        ++i;
      } else {  // the closing quote ends the field, even an empty one
        add_string(field);
        field.clear();
        if (!at_end && next == ',') ++i;
        started = in_quotes = false;
      }
    } else if (c == ' ' || c == ',') {
      const bool separator = c == ',' || blank_separates_;
      if (in_quotes) {
        field += c;
      } else if (started && separator) {
        add_string(field);
        field.clear();
        started = false;
      } else if (c == ',') {
        // A comma that ends no field is an empty one; blanks since the last
        // field are dropped.
        add_string(std::string());
        field.clear();
      } else {
        field += c;
      }
    } else {
      field += c;
      started = true;
    }
  }
  if (!field.empty()) add_string(field);
}

}  // namespace ORVEX
