#pragma once
// Items that are a standard string (8-bit) or a wide string themselves.
// Their key is their text.

#include <iosfwd>
#include <string>
#include <string_view>

#include "orvex/container/item.h"

namespace ORVEX {

class Item_string : public std::string, public virtual Item {
public:
  explicit Item_string(const char *text);  // null gives the empty text
  // The count characters from start (the rest when fewer follow; empty when
  // start is past the end).
  Item_string(std::string_view text, std::size_t start, std::size_t count);
  using Item::compare;
  const char *label_string(std::string &buffer) const override;
  const wchar_t *label_wstring(std::wstring &buffer) const override;
  bool write(std::ostream &out) const override;
  bool is_key_cstr(const char *key) const override;
  bool is_key_string(const std::string &key) const override;
  Item *clone() const override;
  const char *append_to_string(std::string &buffer) const override;
  const wchar_t *append_to_wstring(std::wstring &buffer) const override;
  ~Item_string() override = default;
};

class Item_wstring : public std::wstring, public virtual Item {
public:
  explicit Item_wstring(const wchar_t *text);  // null gives the empty text
  explicit Item_wstring(const std::wstring &text);
  using Item::compare;
  Item *clone() const override;
  // Appends the text narrowed.
  const char *append_to_string(std::string &buffer) const override;
  const wchar_t *append_to_wstring(std::wstring &buffer) const override;
  bool is_key_wstr(const wchar_t *key) const override;
  bool is_key_wstring(const std::wstring &key) const override;
  ~Item_wstring() override = default;
};

}  // namespace ORVEX
