/*
 * Fills tables of colours and picks an entry from them by value. The classes build on one another:
 * the two-colour constructor sizes and fills the table, the three-colour one overwrites its
 * entries, and the scaled one adds the limits that turn a value into an index.
 */
#include "programs/Skellimar/plotters/color_ramp.h"

#include <cmath>

#include "Plexadane/bound_controls.h"

namespace ORVEX {

namespace {
constexpr std::uint32_t colour_mask = 0xFFFFFF;
}

Color_ramp_2points::Color_ramp_2points(std::uint16_t count_, std::uint32_t low, std::uint32_t high)
    : colours(count_), low_colour(low & colour_mask), high_colour(high & colour_mask), count(count_) {
  if (count == 0) return;
  if (count == 1) {
    colours[0] = low_colour;
    return;
  }
  float channel[3], half_step[3];
  for (int k = 0; k < 3; ++k) {
    channel[k] = float((low_colour >> (8 * k)) & 0xFF);
    // Half steps are added twice, making one step of (high - low) / count: with a count of 4, a
    // channel from 0 to 200 gives 0, 50, 100, 150.
    half_step[k] = (float((high_colour >> (8 * k)) & 0xFF) - channel[k]) / float(count) / 2.0f;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    colours[i] = std::uint32_t(channel[0]) | std::uint32_t(channel[1]) << 8 | std::uint32_t(channel[2]) << 16;
    for (int k = 0; k < 3; ++k) channel[k] = channel[k] + half_step[k] + half_step[k];
  }
}

Color_ramp_3points::Color_ramp_3points(std::uint16_t count_, std::uint32_t low, std::uint32_t middle,
                                       std::uint32_t high)
    : Color_ramp_2points(count_, low, high), middle_colour(middle & colour_mask) {
  // The bound controls' three-colour ramp, which the colour buttons paint.
  const std::vector<std::uint32_t> ramp = Plexadane::color_ramp(count, low_colour, middle_colour, high_colour);
  for (std::size_t i = 0; i < ramp.size() && i < colours.size(); ++i) colours[i] = ramp[i];
}

Scaled_color_ramp::Scaled_color_ramp(float low_, float high_, std::uint16_t steps, std::uint32_t low_colour_,
                                     std::uint32_t middle_colour_, std::uint32_t high_colour_)
    : Color_ramp_3points(steps, low_colour_, middle_colour_, high_colour_),
      range(high_ - low_),
      low(low_),
      high(high_) {}

int Scaled_color_ramp::index_of(float value) const {
  if (count == 0) return -1;
  if (range == 0.0f || std::isnan(value)) return 0;
  const float position = (value - low) * float(count - 1) / range;
  // Limits are tested as floats, before the cast, because converting a float too large for int is
  // undefined. With 5 steps from 0 to 2, 0.9 gives 0.9 x 4 / 2 = 1.8, entry 1.
  if (!(position > 0.0f)) return 0;
  if (position >= float(count - 1)) return count - 1;
  return int(position);
}

std::uint32_t Scaled_color_ramp::colour_of(float value) const {
  const int index = index_of(value);
  return index < 0 ? 0 : colours[std::size_t(index)];
}

}  // namespace ORVEX
