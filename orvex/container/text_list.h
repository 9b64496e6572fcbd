#pragma once
// A doubly linked list of string and wide-string items with text search that
// can ignore letter case.

#include <string>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item_string.h"

namespace ORVEX {

class Text_list : public Bidirectional_list {
public:
  explicit Text_list(bool unique_keys = false, bool owns_items = true);
  // One wide-string item per non-empty piece of text between separators.
  Text_list(const wchar_t *text, wchar_t separator);
  // A string item copy of every string and wide-string item of source (wide
  // texts narrowed), in its order; other items are skipped.
  explicit Text_list(const Container &source);

  Item *find_string(const std::string &key, bool case_sensitive = true) const override;
  Item *find_wstring(const std::wstring &key, bool case_sensitive = true) const override;
  // The first item whose text form equals text, byte for byte or, when not
  // case_sensitive, with letters compared without regard to case.
  virtual Item *find_text(const char *text, bool case_sensitive = true) const;

  // New items holding a copy of the text; none when the list refuses them.
  Item_string *add_cstr(const char *text);
  Item_string *add_string(const std::string &text);
  Item_wstring *add_wstr(const wchar_t *text);
  // The older generation's forms (the weather-generator converter's): the
  // caller says whether a held equal text refuses the new one (none then);
  // a wide text is narrowed, each character to its low byte.
  Item_string *add_cstr(const char *text, bool unique);
  Item_string *add_wstr(const wchar_t *text, bool unique);
  Item_wstring *add_wstring(const std::wstring &text);
};

}  // namespace ORVEX
