/*
 * Gives dates and times their comparison and text forms, built on two functions a derived class
 * supplies: get_datetime64 for the value and append_to_string for the text. The other text
 * functions all lead to append_to_string, and c_str keeps its result in the mutable label. Even
 * const calls of c_str on one value therefore change shared state and must not run at the same
 * time.
 */
#include "orvex/chronometry/legacy_temporal.h"

#include "orvex/chronometry/calendar.h"

namespace legacy::ORVEX {

int Temporal_base::temporal_compare(const Temporal_base &other) const {
  const double mine = get_datetime64();
  const double theirs = other.get_datetime64();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

std::wstring &Temporal_base::append_to_wstring(std::wstring &buffer) const {
  const std::string text = as_string();
  buffer.clear();
  // Through unsigned char a byte of 0x80 or above stays positive; a signed char would be
  // sign-extended into a different wide code.
  for (const char c : text) buffer += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return buffer;
}

std::string Temporal_base::as_string() const {
  std::string text;
  append_to_string(text);
  return text;
}

std::string &Temporal_base::text_str(std::string &buffer) const {
  buffer.clear();
  return append_to_string(buffer);
}

const char *Temporal_base::c_str() const { return text_str(label).c_str(); }

const Date_vocabulary &date_vocabulary() {
  static const char *const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char *const labels[] = {"Day",   "Days", "Day of the month", "Day of the year", "Month", "Year",
                                       "Years", "Date"};
  static const Date_vocabulary vocabulary{::ORVEX::date_month_abbreviations, ::ORVEX::date_month_names, weekdays,
                                          labels};
  return vocabulary;
}

}  // namespace legacy::ORVEX
