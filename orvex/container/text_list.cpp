#include "orvex/container/text_list.h"

#include <string_view>

#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace {

using ascii::equal_ignoring_case;

}  // namespace

Text_list::Text_list(bool unique_keys, bool owns_items) : Bidirectional_list(unique_keys, owns_items) {}

Text_list::Text_list(const wchar_t *text, wchar_t separator) : Bidirectional_list(false, true) {
  if (!text) return;
  std::wstring piece;
  for (const wchar_t *p = text;; ++p) {
    if (*p == separator || *p == L'\0') {
      if (!piece.empty()) add_wstring(piece);
      piece.clear();
      if (*p == L'\0') break;
    } else {
      piece.push_back(*p);
    }
  }
}

Text_list::Text_list(const Container &source) : Bidirectional_list(false, true) {
  auto it = source.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    if (const auto *narrow = dynamic_cast<const Item_string *>(item)) {
      add_string(*narrow);
    } else if (const auto *wide = dynamic_cast<const Item_wstring *>(item)) {
      std::string text;
      add_string(wstring_to_string(*wide, text));
    }
  }
}

Item *Text_list::find_string(const std::string &key, bool case_sensitive) const {
  return find_text(key.c_str(), case_sensitive);
}

Item *Text_list::find_wstring(const std::wstring &key, bool case_sensitive) const {
  std::string narrow;
  return find_text(wstring_to_string(key, narrow).c_str(), case_sensitive);
}

Item *Text_list::find_text(const char *text, bool case_sensitive) const {
  if (!text) return nullptr;
  const std::string_view wanted(text);
  auto it = iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    std::string form;
    item->append_to_string(form);
    if (case_sensitive ? form == wanted : equal_ignoring_case(form, wanted)) return item;
  }
  return nullptr;
}

Item_string *Text_list::add_cstr(const char *text) { return add_cstr(text, unique_keys); }

Item_string *Text_list::add_cstr(const char *text, bool unique) {
  if (!text || (unique && find_text(text, true))) return nullptr;
  auto *item = new Item_string(text);
  return append(item) ? item : nullptr;
}

Item_string *Text_list::add_string(const std::string &text) { return add_cstr(text.c_str()); }

Item_wstring *Text_list::add_wstr(const wchar_t *text) {
  if (!text) return nullptr;
  auto *item = new Item_wstring(text);
  return append(item) ? item : nullptr;
}

Item_string *Text_list::add_wstr(const wchar_t *text, bool unique) {
  if (!text) return nullptr;
  std::string narrow;
  return add_cstr(wcstr_to_string(text, narrow).c_str(), unique);
}

Item_wstring *Text_list::add_wstring(const std::wstring &text) { return add_wstr(text.c_str()); }

}  // namespace ORVEX
