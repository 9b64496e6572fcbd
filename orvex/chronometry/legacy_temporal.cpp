#include "orvex/chronometry/legacy_temporal.h"

namespace legacy::ORVEX {

int Temporal_base::temporal_compare(const Temporal_base &other) const {
  const double mine = get_datetime64();
  const double theirs = other.get_datetime64();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

std::wstring &Temporal_base::append_to_wstring(std::wstring &buffer) const {
  const std::string text = as_string();
  buffer.clear();
  for (const char c : text) buffer += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return buffer;
}

std::string Temporal_base::as_string() const {
  std::string text;
  append_to_string(text);
  return text;
}

}  // namespace legacy::ORVEX
