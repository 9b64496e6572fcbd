#pragma once
// Settings of the one-line progress display of the console tools: which
// elements the line shows, in which order, with which glyphs, and how often
// it is refreshed (--progress, --progress-frequency).

#include <array>
#include <cstdint>
#include <string>

#include "orvex/units/units_clad.h"

namespace ORVEX {

// Codes of the layout elements; an element set is their bitwise OR.
namespace layout_element {
constexpr uint8_t count = 1;
constexpr uint8_t elapsed = 2;
constexpr uint8_t throbber = 4;
constexpr uint8_t marquee = 8;
constexpr uint8_t percent = 16;
constexpr uint8_t bar = 32;
constexpr uint8_t remaining = 64;
constexpr uint8_t estimated_completion = 128;
}  // namespace layout_element

class Progress_parameter {
public:
  static constexpr std::size_t max_elements = 8;

  virtual ~Progress_parameter() = default;

  // "--progress" sets the layout, "--progress-frequency" the frequency;
  // other keys are refused.
  virtual bool take_option(const std::string &key, const std::string &value);
  // Adds one element ("count", "bar:#." ...); true when the element was
  // recognised or only the step is shown. Elements beyond the eighth are
  // not stored (the element set still takes them).
  virtual bool set_layout(const std::string &value);
  // The leading decimal number; with ":units" it is converted from those
  // units into the display's frequency units code.
  virtual bool set_frequency(const std::string &value);

  uint8_t element_count = 0;
  bool step_only = false;
  std::array<uint8_t, max_elements> elements{};
  uint8_t element_set = 0;
  std::string glyphs;
  uint8_t glyph_count = 1;
  uint32_t frequency = 0;
  Units_clad frequency_units{2};
  Units_clad second_units{2};
  uint8_t flag = 0;

  // Units code of the stored frequency.
  static constexpr Units_code frequency_code = 0x13;
};

// The display built on the settings. The tools of this suite set it up from
// their command lines; none of them draws the line yet.
class Progress_display : public Progress_parameter {
public:
  // Prepares the layout for a run without an expected number of steps (only
  // count, elapsed, throbber and marquee stay, in their order) and sets the
  // step count back to 0. True.
  bool reset();

  uint32_t expected_count = 0;  // 0: no expected number of steps
  uint32_t current_count = 0;
};

// The program's progress display, created on first use.
Progress_display &provide_progress_display();
// Whether provide_progress_display has created it.
bool has_progress_display();

}  // namespace ORVEX
