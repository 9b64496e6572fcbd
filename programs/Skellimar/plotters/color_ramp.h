#pragma once
// Colour ramps: a table of colours from a low through an optional middle to
// a high colour, and a ramp scaled to a value range that maps a value to its
// colour. Colours are VCL values 0x00BBGGRR.

#include <cstdint>
#include <vector>

namespace ORVEX {

class Color_ramp_2points {
public:
  // count colours from low towards high; the last stops one step short of high.
  Color_ramp_2points(std::uint16_t count, std::uint32_t low, std::uint32_t high);
  virtual ~Color_ramp_2points() = default;
  std::vector<std::uint32_t> colours;
  std::uint32_t low_colour, high_colour;
  std::uint16_t count;
};

class Color_ramp_3points : public Color_ramp_2points {
public:
  // Entry count / 2 is exactly middle.
  Color_ramp_3points(std::uint16_t count, std::uint32_t low, std::uint32_t middle, std::uint32_t high);
  std::uint32_t middle_colour;
};

class Scaled_color_ramp : public Color_ramp_3points {
public:
  Scaled_color_ramp(float low, float high, std::uint16_t steps, std::uint32_t low_colour, std::uint32_t middle_colour,
                    std::uint32_t high_colour);
  // The entry of trunc((value - low) x (steps - 1) / range), kept within the
  // table: entry 0 below low, the last above high (and for an empty range).
  // Black for a ramp of no steps, which draws nothing.
  std::uint32_t colour_of(float value) const;
  // The entry colour_of reads; -1 for a ramp of no steps.
  int index_of(float value) const;
  float range, low, high;
};

}  // namespace ORVEX
