#include "orvex/container/item_string.h"

#include <ostream>

#include "orvex/string/string_conversion.h"

namespace ORVEX {

Item_string::Item_string(const char *text) : std::string(text ? text : "") {}

Item_string::Item_string(std::string_view text, std::size_t start, std::size_t count)
    : std::string(start < text.size() ? text.substr(start, count) : std::string_view()) {}

const char *Item_string::label_string(std::string &buffer) const { return (buffer += *this).c_str(); }

const wchar_t *Item_string::label_wstring(std::wstring &buffer) const {
  return append_string_to_wstring(*this, buffer).c_str();
}

bool Item_string::write(std::ostream &out) const {
  out << static_cast<const std::string &>(*this);
  return true;
}

bool Item_string::is_key_cstr(const char *key) const { return key && *this == key; }

bool Item_string::is_key_string(const std::string &key) const { return *this == key; }

Item *Item_string::clone() const { return new Item_string(c_str()); }

const char *Item_string::append_to_string(std::string &buffer) const { return (buffer += *this).c_str(); }

const wchar_t *Item_string::append_to_wstring(std::wstring &buffer) const {
  return append_string_to_wstring(*this, buffer).c_str();
}

Item_wstring::Item_wstring(const wchar_t *text) : std::wstring(text ? text : L"") {}

Item_wstring::Item_wstring(const std::wstring &text) : std::wstring(text) {}

Item *Item_wstring::clone() const { return new Item_wstring(static_cast<const std::wstring &>(*this)); }

const char *Item_wstring::append_to_string(std::string &buffer) const {
  return append_wstring_to_string(*this, buffer).c_str();
}

const wchar_t *Item_wstring::append_to_wstring(std::wstring &buffer) const { return (buffer += *this).c_str(); }

bool Item_wstring::is_key_wstr(const wchar_t *key) const { return key && *this == key; }

bool Item_wstring::is_key_wstring(const std::wstring &key) const { return *this == key; }

}  // namespace ORVEX
