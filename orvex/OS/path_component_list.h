#pragma once
// Path components as plain texts: conversion between a list of text items and
// a vector of wide strings, and joining components into a path text.

#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {
class Container;
}

namespace ORVEX::OS {

// The separator of texts this library composes where no separator is given.
inline constexpr wchar_t composed_separator = L'/';

inline bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Narrow text widened (a null text gives the empty text), and wide text narrowed.
inline std::wstring widened(const char *text) {
  std::wstring wide;
  if (text) ORVEX::cstr_to_wstring(text, wide);
  return wide;
}
inline std::string narrowed(const std::wstring &text) {
  std::string narrow;
  return ORVEX::wstring_to_string(text, narrow);
}

// The text forms of a container's items, in order.
std::vector<std::wstring> component_texts(const ORVEX::Container &list);

// The components of a name (list_path_components) as texts.
std::vector<std::wstring> component_texts(const Directory_entry_name &name, Components components);

// Appends component to path with a separator between them; no separator is
// added to an empty path nor after a path that ends in a separator.
void append_component(std::wstring &path, const std::wstring &component, wchar_t separator = composed_separator);

// The components joined by append_component.
std::wstring join_components(const std::vector<std::wstring> &components, std::size_t from = 0,
                             wchar_t separator = composed_separator);

}  // namespace ORVEX::OS
