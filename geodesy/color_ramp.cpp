/*
 * Computes all colours of a ramp once, in the constructor, so that get_color is a plain table
 * lookup with its index clamped.
 */
#include "geodesy/color_ramp.h"

namespace ORVEX {

namespace {

float channel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFFu); }

}  // namespace

Color_ramp_2points::Color_ramp_2points(uint16_t count_, uint32_t start_color_, uint32_t end_color_)
    : colors(count_), start_color(start_color_ & 0x00FFFFFFu), end_color(end_color_ & 0x00FFFFFFu), count(count_) {
  // A single entry is the start colour itself and needs no step.
  if (count == 1) {
    colors[0] = start_color;
    return;
  }
  float red = channel(start_color, 0);
  float green = channel(start_color, 8);
  float blue = channel(start_color, 16);
  const float n = static_cast<float>(count);
  // Half of one step, added twice per entry. From 204 to 0 in 8 entries the step is -25.5, so
  // half_red is -12.75.
  const float half_red = (channel(end_color, 0) - red) / n / 2.0f;
  const float half_green = (channel(end_color, 8) - green) / n / 2.0f;
  const float half_blue = (channel(end_color, 16) - blue) / n / 2.0f;
  for (uint32_t &color : colors) {
    // Packed before the step is added, so entry 0 is exactly the start colour. The casts drop the
    // fraction: 178.5 is stored as 178.
    color = static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
    red += half_red;
    red += half_red;
    green += half_green;
    green += half_green;
    blue += half_blue;
    blue += half_blue;
  }
}

uint32_t Color_ramp_2points::get_color(uint16_t index) const {
  if (colors.empty()) return start_color;
  return index < colors.size() ? colors[index] : colors.back();
}

uint16_t Color_ramp_2points::get_count() const { return count; }

}  // namespace ORVEX
