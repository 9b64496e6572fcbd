/*
 * Builds comparison and text conversion for all temporal values on two virtual functions,
 * get_datetime64 and append_to_string. Comparisons look only at the numeric value, so two objects
 * with different formats can be equal.
 */
#include "orvex/chronometry/temporal.h"

#include <cmath>

namespace ORVEX {

// If either value is NaN, both tests fail and the answer is 0, although operator== answers false.
int Temporal::temporal_compare(const Temporal &other) const {
  const double mine = get_datetime64();
  const double theirs = other.get_datetime64();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

// The pointer returned belongs to the caller's buffer and holds until that buffer is changed or
// destroyed.
const wchar_t *Temporal::c_str(std::wstring &buffer) const {
  buffer.clear();
  for (const char c : as_string()) buffer.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return buffer.c_str();
}

std::string Temporal::as_string() const {
  std::string text;
  append_to_string(text, nullptr, nullptr);
  return text;
}

// Drops the time of day: 2009064.75 gives 2009064.
int32_t Temporal::get_date32() const { return static_cast<int32_t>(std::trunc(get_datetime64())); }

// A date has no time of day; this value is what dates answer.
uint32_t Temporal::get_minutes_after_midnight() const { return 7200; }

uint32_t Temporal::minutes_after_midnight() const { return 7200; }

bool Temporal::operator<(const Temporal &other) const { return get_datetime64() < other.get_datetime64(); }

bool Temporal::operator<=(const Temporal &other) const { return get_datetime64() <= other.get_datetime64(); }

bool Temporal::operator>(const Temporal &other) const { return get_datetime64() > other.get_datetime64(); }

bool Temporal::operator>=(const Temporal &other) const { return get_datetime64() >= other.get_datetime64(); }

bool Temporal::operator==(const Temporal &other) const { return get_datetime64() == other.get_datetime64(); }

bool Temporal::operator!=(const Temporal &other) const { return get_datetime64() != other.get_datetime64(); }

int Temporal::compare(const Temporal &other) const { return temporal_compare(other); }

}  // namespace ORVEX
