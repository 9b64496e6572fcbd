/*
 * Turns progress options into a list of layout elements and an update frequency, and manages the
 * one shared display. Options of the form "element:glyphs" and "number:unit" are split at the
 * first colon. Elements are kept twice, in order in elements and as bits in element_set, and reset
 * thins out both when no total is known.
 */
#include "orvex/command/progress_display.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "orvex/string/string_conversion.h"
#include "orvex/units/units_convertor.h"
#include "orvex/units/units_identify.h"

namespace ORVEX {

namespace {

struct Element_keyword {
  std::string_view text;
  uint8_t code;  // 0: "step"
};

// Keywords in the order they are tried; the text must match exactly.
constexpr Element_keyword element_keywords[] = {
    {"step", 0},
    {"count", layout_element::count},
    {"elapsed", layout_element::elapsed},
    {"throbber", layout_element::throbber},
    {"marquee", layout_element::marquee},
    {"%", layout_element::percent},
    {"percent", layout_element::percent},
    {"bar", layout_element::bar},
    {"remaining", layout_element::remaining},
    {"etc ", layout_element::estimated_completion},
    {"ETC", layout_element::estimated_completion},
};

constexpr std::string_view throbber_glyphs = "|/-\\";
constexpr std::string_view bar_glyphs = "_|";

// The function-local static is built on first use, so it does not depend on the initialization
// order of other files.
std::unique_ptr<Progress_display> &progress_display_pointer() {
  static std::unique_ptr<Progress_display> display;
  return display;
}

}  // namespace

bool Progress_parameter::take_option(const std::string &key, const std::string &value) {
  if (key == "--progress") return set_layout(value);
  if (key == "--progress-frequency") {
    set_frequency(value);
    return true;
  }
  return false;
}

bool Progress_parameter::set_layout(const std::string &value) {
  // Without a colon, find returns npos and substr takes the whole text.
  const auto colon = value.find(':');
  const std::string_view element = std::string_view(value).substr(0, colon);
  bool recognized = false;
  for (const auto &keyword : element_keywords) {
    if (keyword.text != element) continue;
    recognized = true;
    if (keyword.code == 0) {
      step_only = true;
      break;
    }
    // Default glyphs are set here and replaced further down if the option brings its own: "bar:.#"
    // ends with ".#".
    if (keyword.code == layout_element::throbber)
      glyphs = throbber_glyphs;
    else if (keyword.code == layout_element::bar)
      glyphs = bar_glyphs;
    // The bound keeps repeated options from writing past the array.
    if (element_count < max_elements) elements[element_count++] = keyword.code;
    element_set |= keyword.code;
    // A real element cancels an earlier "step".
    step_only = false;
    break;
  }
  if (colon != std::string::npos) {
    glyphs = value.substr(colon + 1);
    glyph_count = static_cast<uint8_t>(glyphs.size());
  }
  return recognized || step_only;
}

bool Progress_parameter::set_frequency(const std::string &value) {
  frequency = ORVEX_str_to_uint32(value.c_str(), 10);
  const auto colon = value.find(':');
  if (colon == std::string::npos) return true;
  frequency_units.set(U_identify_units_code(std::string_view(value).substr(colon + 1)));
  float converted = 0;
  // On failure frequency keeps the number as given, not converted, while frequency_units already
  // holds the new unit.
  if (!units_convertor().convert(static_cast<float>(frequency), frequency_units.get(), converted, frequency_code))
    return false;
  // Fractions are cut off: 2.9 becomes 2, and anything between 0 and 1 becomes 0.
  frequency = static_cast<uint32_t>(std::trunc(converted));
  return true;
}

bool Progress_display::reset() {
  if (expected_count == 0) {
    // Without an expected count only elements in the low four bits remain. Codes 0x01, 0x20, 0x04
    // would shrink to 0x01, 0x04, in the same order.
    element_set &= 0x0F;
    uint8_t kept = 0;
    // Compacts in place; kept never exceeds i, so no unread element is overwritten.
    for (uint8_t i = 0; i < element_count && i < max_elements; ++i)
      if (elements[i] & element_set) elements[kept++] = elements[i];
    element_count = kept;
  }
  current_count = 0;
  return true;
}

// Creates the display on the first call; the static pointer owns it and callers only borrow the
// reference.
Progress_display &provide_progress_display() {
  auto &display = progress_display_pointer();
  if (!display) display = std::make_unique<Progress_display>();
  return *display;
}

// Asks without creating, unlike provide_progress_display.
bool has_progress_display() { return progress_display_pointer() != nullptr; }

}  // namespace ORVEX
