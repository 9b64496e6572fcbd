/*
 * Turns a pattern text into an ordering, styles and a separator with one scan that notes which of
 * H, M and S occur and keeps the last separator seen.
 */
#include "orvex/chronometry/time_format.h"

#include <string_view>

namespace ORVEX {

// constinit sets the fields before any dynamic initialization, so static objects can already use
// them.
constinit Time_format default_time_format(1, 0, ':');

Time_format::Time_format(const char *format_text) : ordering(0), styles(0), separator(0) {
  set_format_string(format_text);
}

bool Time_format::set_format_string(const char *pattern) {
  if (pattern == nullptr) return false;
  const std::string_view text(pattern);
  if (text.empty()) {
    // Styles and separator keep their old values here.
    ordering = no_time;
    return true;
  }
  char new_separator = 0;
  bool hours = false, minutes = false, seconds = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case 'H':
        hours = true;
        break;
      case '.':
      case ':':
        new_separator = text[i];
        break;
      case 'M':
        // In "HHMMSS" no separator comes first; the M at index 2 counts as minutes because index 4
        // holds an S.
        if (new_separator != 0 || (i + 2 < text.size() && text[i + 2] == 'S')) minutes = true;
        break;
      case 'S':
        seconds = true;
        break;
      default:
        break;
    }
  }
  if (hours)
    ordering = minutes ? (seconds ? hours_minutes_seconds : hours_minutes) : hours_only;
  else if (minutes)
    ordering = seconds ? minutes_seconds : minutes_only;
  else
    ordering = seconds ? seconds_only : no_time;
  styles = hour_zero_padded;
  separator = new_separator;
  return true;
}

bool Time_format::set_format_string(const std::string &pattern) { return set_format_string(pattern.c_str()); }

bool Time_format::clear() {
  ordering = 0;
  styles = 0;
  separator = 0;
  return true;
}

}  // namespace ORVEX
