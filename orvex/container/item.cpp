#include "orvex/container/item.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace {

void write_text(std::ostream &out, const char *text) {
  if (text) out << text;
}

void write_indent(std::ostream &out, char indent_char, uint16_t indent_level) {
  if (indent_char != 0) out << std::string(indent_level, indent_char);
}

}  // namespace

Item *Item::clone() const { return nullptr; }

const char *Item::label_string(std::string &buffer) const { return buffer.c_str(); }

const wchar_t *Item::label_wstring(std::wstring &buffer) const { return buffer.c_str(); }

int32_t Item::compare(const Item &other) const {
  std::wstring a, b;
  key_wstring(a);
  other.key_wstring(b);
  if (a.empty() && b.empty()) {
    // Items without key text: by their numeric keys, compared as values so
    // that the order stays consistent whatever the keys are.
    const uint32_t mine = get_key_nat32();
    const uint32_t theirs = other.get_key_nat32();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
  }
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

const char *Item::key_string(std::string &buffer) const { return append_to_string(buffer); }

const wchar_t *Item::key_wstring(std::wstring &buffer) const {
  std::string key;
  key_string(key);
  return append_string_to_wstring(key, buffer).c_str();
}

uint32_t Item::get_key_nat32() const {
  // The item's address folded to 32 bits: stable for the item's life.
  const uint64_t address = reinterpret_cast<std::uintptr_t>(this);
  return static_cast<uint32_t>(address ^ (address >> 32));
}

bool Item::is_key_cstr(const char *) const { return false; }

bool Item::is_key_string(const std::string &key) const { return is_key_cstr(key.c_str()); }

bool Item::is_key_wstr(const wchar_t *) const { return false; }

bool Item::is_key_wstring(const std::wstring &key) const { return is_key_wstr(key.c_str()); }

bool Item::is_key_nat32(uint32_t) const { return false; }

std::ostream &Item::write_key(std::ostream &out) const {
  std::string key;
  key_string(key);
  return out << key;
}

const wchar_t *Item::append_to_wstring(std::wstring &buffer) const {
  std::string text;
  append_to_string(text);
  return append_string_to_wstring(text, buffer).c_str();
}

const char *Item::append_to_string(std::string &buffer) const { return buffer.c_str(); }

bool Item::write(std::ostream &out) const {
  std::string text;
  append_to_string(text);
  out << text;
  return true;
}

bool Item::write_formatted(std::ostream &out, const Item_format &format, uint16_t indent_level) const {
  std::string text;
  append_to_string(text);
  write_indent(out, format.indent_char, indent_level);
  write_text(out, format.item_begin);
  if (format.show_key) {
    write_text(out, format.key_begin);
    write_key(out);
    write_text(out, format.key_end);
    write_text(out, format.key_separator);
  }
  out << text;
  write_indent(out, format.indent_char, indent_level);
  write_text(out, format.item_end);
  return true;
}

uint32_t Item::write_binary(Binary_file_abstract &) const { return 0; }

uint32_t Item::read_binary(Binary_file_abstract &) { return 0; }

bool Item::setup_structure(Data_record &, bool) { return true; }

bool Item::is_enabled() const { return true; }

bool Item::is_selected() const { return false; }

bool Item::is_checked() const { return false; }

bool Item::set_selected(bool) { return false; }

bool Item::set_checked(bool) { return false; }

bool Item::matches_filter(Filter filter) const {
  switch (filter) {
    case filter_all:
    case filter_any:
      return true;
    case filter_selected:
      return is_selected();
    case filter_checked:
      return is_checked();
    case filter_neither_selected_nor_checked:
      return !is_selected() && !is_checked();
    case filter_unselected:
      return !is_selected();
    case filter_unchecked:
      return !is_checked();
    case filter_not_selected_and_checked:
      return !(is_selected() && is_checked());
    default:
      return false;
  }
}

}  // namespace ORVEX
